/*
 * Runs a category form over the tree-view maintenance base against the same recording engine and
 * store object, and checks how it syncs, deletes, hides its images button and closes. Three
 * categories are inserted before any form opens, and the tests count down from them. Unlike the
 * flat form's engine, this one logs, so each sync needs the path in engine().syncLog and sole hold
 * of that file. The scripts are shared within a test, so recorded calls add up until they are
 * reset.
 */
#include "../FormsTestSupport.h"

#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkHostCallButton.h"
#include "bkDisappearingCommandButton.h"
#include "bkWaitMessage.h"
#include "bkwMaintForm.h"
#include "bkwMaintFormTreeView.h"

#include <QLineEdit>

namespace {

using namespace formstest;

// The categories under the tree-view base.
class CategoryTree : public bkwMaintFormTreeView {
public:
    // With false the delete stays local and the store object is not called.
    explicit CategoryTree(bool webDelete = true)
    {
        m_cSyncClass = QStringLiteral("webAppCategory");
        m_syncCall = bkwSyncCall{QStringLiteral("syncCategories"), {bkwSyncCall::recordKey}};
        m_lAutoDeleteWebObject = webDelete;
        m_lCanDelete = true;
        m_cFilterField = QStringLiteral("name");
    }

protected:
    void addCursorAdapters() override { addCursorAdapter(QStringLiteral("category2")); }
};

class TreeMaintForm : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // Rows are in the table before a test opens its form, so init() already finds them.
        for (const char* name : {"Tools", "Hardware", "Paint"}) insertRow("category2", {"name", "fkParent", "webFKTree"}, {bk::Value(name), bk::Value(int64_t(0)), bk::Value(int64_t(1))});
    }
    int64_t categoryCount() { return stored("select count(*) from category2").toInt(); }
};

// The engine of a tree logs, so it is refused while another holder has the
// newest sync log; once that holder lets go the same form syncs.
TEST_F(TreeMaintForm, SyncIsRefusedWhileTheSyncLogIsHeldElsewhere)
{
    auto* f = open(new CategoryTree());
    {
        // The holder lives in this block alone; its closing brace frees the log for the second
        // sync.
        bk::FreeTable::create(engine().syncLog.toStdString(), bk::Schema::parse("request M, response M"), true);
        const auto held = bk::FreeTable::open(engine().syncLog.toStdString(), true);
        // The engine's start() fails to open the held log, catches the error, posts the message
        // and answers false, so neither beforeSync nor the operation is reached.
        EXPECT_FALSE(f->sync());
        EXPECT_EQ(services.messages, QStringList{QStringLiteral("Sync running on another workstation.")});
        EXPECT_FALSE(engine().calls.contains("syncCategories"));
        EXPECT_TRUE(flagsOff());
        EXPECT_FALSE(bar.contains(QStringLiteral("Syncing...")));
    }
    services.messages.clear();
    f->oCursor()->goto_(bk::Value(int64_t(2)));
    const bk::Value key = f->oCursor()->getValue(QStringLiteral("pk"));
    EXPECT_TRUE(f->sync());
    const EngineScript& e = engine();
    // The script is not reset between the two syncs: the first "start" is the refused one, the
    // other three calls belong to the second.
    EXPECT_EQ(e.calls, (QStringList{"start", "start", "beforeSync", "syncCategories"}));
    EXPECT_EQ(e.key.toLongLong(), key.toInt());
    // None of the flat form's flags: it logs, does not force and sends
    // changed images.
    EXPECT_FALSE(e.lNoLog);
    EXPECT_FALSE(e.lForce);
    EXPECT_FALSE(e.lNoImages);
    // The application's force flag is up although the engine's own lForce is not; the two are
    // separate.
    EXPECT_TRUE(e.appForce);
    EXPECT_FALSE(e.appForceImages);
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(bar.last(), QStringLiteral("Sync complete."));
    EXPECT_TRUE(flagsOff());
    // The engine let the log go with its end.
    EXPECT_NO_THROW(bk::FreeTable::open(engine().syncLog.toStdString(), true));
}

TEST_F(TreeMaintForm, AFailedOperationIsReportedAndTheSyncStillCompletes)
{
    const struct {
        const char* error;
        const char* message;
    } cases[] = {{"", "Sync failed."}, {"HTTP 500", "Sync failed.\r\n\r\nHTTP 500"}};
    auto* f = open(new CategoryTree());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Fields are set one by one, because a new EngineScript would blank syncLog and the
        // logging engine could not open its file.
        engine().answer = false;
        engine().errorText = QString::fromLatin1(c.error);
        services.messages.clear();
        // The tree form answers true even though the operation failed; the failure shows in the
        // message alone. The flat form answers false here.
        EXPECT_TRUE(f->sync(true));
        EXPECT_TRUE(engine().appForceImages);
        EXPECT_EQ(services.messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(bar.last(), QStringLiteral("Sync complete."));
        EXPECT_TRUE(flagsOff());
    }
}

TEST_F(TreeMaintForm, AnEngineFaultPutsBackTheFlagsAndTheTimer)
{
    engine().throws = true;
    auto* f = open(new CategoryTree());
    EXPECT_THROW(f->cmdSync->click(), bkRuntimeError);
    // Off while the operation ran, and active again below although the fault left by way of an
    // exception.
    EXPECT_EQ(engine().timerOn, std::optional<bool>(false));
    EXPECT_TRUE(flagsOff());
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(f->oWait->isHidden());
}

// One delete over the tree. webDeletes is how often the store object must be called, and a null
// message means nothing may be posted.
struct TreeDeleteCase {
    const char* name;
    bool webDelete;
    bool webAnswer;
    const char* webError;
    bool localDeleted;
    int webDeletes;
    const char* message;
};

TEST_F(TreeMaintForm, DeleteGoesThroughTheStoreUnlessTheFormDeletesOnlyHere)
{
    // Only the local delete reports success; one that went through the store stays silent unless
    // it failed.
    const TreeDeleteCase cases[] = {
        {"store deleted it", true, true, "", true, 1, nullptr},
        {"store never had it", true, false, "The object could not be found.", true, 1, nullptr},
        {"store kept it", true, false, "Server error 500", false, 1, "Delete failed: Server error 500"},
        {"deleted here only", false, true, "", true, 0, "Successfully deleted."},
    };
    for (const TreeDeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case, as the table is not refilled: 3 to 2, 2 to 1, still 1 when
        // the store keeps it, then 1 to 0. Another deleting case would need another row.
        const int64_t before = categoryCount();
        web() = WebScript{c.webAnswer, QString::fromLatin1(c.webError)};
        services.messages.clear();
        services.questions.clear();
        auto* f = open(new CategoryTree(c.webDelete));
        EXPECT_EQ(f->delete_(), c.localDeleted);
        EXPECT_EQ(categoryCount(), c.localDeleted ? before - 1 : before);
        EXPECT_EQ(web().deletes, c.webDeletes);
        // SetUp turns lConfirmDeletes on, so exactly one question is due, whichever way the delete
        // goes.
        EXPECT_EQ(services.questions.size(), 1);
        EXPECT_EQ(services.messages, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        EXPECT_FALSE(f->property("lDeleteConfirmed").toBool());
    }
}

TEST_F(TreeMaintForm, AConfirmedDeleteAsksNothing)
{
    auto* f = open(new CategoryTree(false));
    // Stands for a confirmation already given: the question is skipped and one of the three
    // categories goes.
    f->setProperty("lDeleteConfirmed", true);
    EXPECT_TRUE(f->delete_());
    EXPECT_TRUE(services.questions.isEmpty());
    EXPECT_EQ(categoryCount(), 2);
}

// Over a tree "Sync+images" goes almost as soon as the mouse leaves; over
// a grid it waits a quarter of a second.
TEST_F(TreeMaintForm, TheImagesButtonHidesAfterItsBasesDelay)
{
    auto* tree = open(new CategoryTree());
    ASSERT_NE(tree->cmdSyncImages, nullptr);
    tree->cmdSyncImages->show();
    tree->cmdSyncImages->startTimeout();
    EXPECT_EQ(tree->cmdSyncImages->oHideTimer()->interval(), 1);
    // timeout is a private signal of QTimer and cannot be emitted from here, so it is fired by
    // name; this also spares the test a real wait.
    QMetaObject::invokeMethod(tree->cmdSyncImages->oHideTimer(), "timeout");
    EXPECT_TRUE(tree->cmdSyncImages->isHidden());
    EXPECT_LE(tree->cmdSyncImages->y() + tree->cmdSyncImages->height(), tree->cmdSync->y());
    EXPECT_TRUE(tree->cmdSync->isEnabled());
    EXPECT_FALSE(tree->cmdDelete->isHidden());
    // The base leaves the framework's close: the tree form is released.
    QPointer<CategoryTree> gone = tree;
    tree->show();
    tree->closeRequest();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    // The first form has been destroyed by now, so the picture needs a new one.
    auto* shown = open(new CategoryTree());
    shown->resize(720, 480);
    shown->show();
    // Shown by hand, since the button starts hidden and would be missing from the picture.
    shown->cmdSyncImages->show();
    screenshot(shown, QStringLiteral("forms_category_tree_base"));
}

} // namespace

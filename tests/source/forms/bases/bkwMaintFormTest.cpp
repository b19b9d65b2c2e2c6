#include "../FormsTestSupport.h"

#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkDisappearingCommandButton.h"
#include "bkHostCallButton.h"
#include "bkWaitMessage.h"
#include "bkwMaintForm.h"

#include <QLineEdit>

#include <functional>

namespace {

using namespace formstest;

// The brands under the flat base, with the hooks settable by the test.
class BrandsForm : public bkwMaintForm {
public:
    explicit BrandsForm(bool withSync = true)
    {
        m_cSyncClass = QStringLiteral("webAppOEM");
        // Without this call the form has no sync operation at all, which the test for missing sync
        // buttons relies on.
        if (withSync) m_syncCall = bkwSyncCall{QStringLiteral("syncOEM"), {bkwSyncCall::recordKey}};
        m_lCanDelete = true;
    }
    // An empty hook falls through to the base's own step, so a test sets just the one it wants to
    // steer.
    std::function<bool()> before, after;
    void setSyncClass(const QString& c) { m_cSyncClass = c; }
    void setNotFoundMessage(const QString& m) { m_cDeleteNotFoundMessage = m; }
    void setSyncErrorText(const QString& t) { m_cSyncErrorText = t; }

protected:
    void addCursorAdapters() override { addCursorAdapter(QStringLiteral("oem"), {}, QStringLiteral("name")); }
    void addFilterFields() override { addFilterField(QStringLiteral("name")); }
    bool presync(bkCursorAdapter* m, bkwSyncEngine* e) override { return before ? before() : bkwMaintForm::presync(m, e); }
    bool postsync(bkCursorAdapter* m, bkwSyncEngine* e) override { return after ? after() : bkwMaintForm::postsync(m, e); }
};

class MaintForm : public FormsTest {
protected:
    int64_t brandCount() { return stored("select count(*) from OEM").toInt(); }
};

// One delete: what the store answers, what the form knows, and what must follow. The flag deleted
// stands both for the return value and for the row being gone; a null message means that nothing
// may be posted.
struct DeleteCase {
    const char* name;
    bool webAnswer;
    const char* webError;
    bool notFound;
    const char* notFoundMessage;
    bool confirm;
    bool answerYes;
    bool deleted;
    const char* message;
};

TEST_F(MaintForm, DeleteGoesLocallyOnlyWhenTheStoreNoLongerHasTheObject)
{
    // The third and fourth cases differ just in the form's own not-found text. With it the store's
    // refusal counts as "already gone" and two rows become one; without it both rows stay and the
    // text is reported after "Delete failed: ".
    const DeleteCase cases[] = {
        {"store deleted it", true, "", false, "", true, true, true, nullptr},
        {"store never had it", false, "The object could not be found.", false, "", true, true, true, nullptr},
        {"form's own not-found text, any case", false, "Unable to locate the requested product", false,
         "unable to locate the requested product", true, true, true, nullptr},
        {"same text, form knows no such text", false, "Unable to locate the requested product", false, "", true, true,
         false, "Delete failed: Unable to locate the requested product"},
        {"store answered not found", false, "Delete failed: endpoint not found.", true, "", true, true, true, nullptr},
        {"another error keeps the row", false, "Server error 500", false, "", true, true, false,
         "Delete failed: Server error 500"},
        {"question declined", true, "", false, "", true, false, false, nullptr},
        {"no question asked", true, "", false, "", false, false, true, nullptr},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Forms of earlier cases are still open, but the table starts again at two rows, so the
        // expected count is 1 or 2 in each case.
        store().exec("delete from OEM", {});
        brands({"Acme", "Bolt"});
        // A fresh script also zeroes the delete counter and drops the record kept from the case
        // before.
        web() = WebScript{c.webAnswer, QString::fromLatin1(c.webError), c.notFound};
        services.messages.clear();
        services.questions.clear();
        services.answerYes = c.answerYes;
        app.setProperty("lConfirmDeletes", c.confirm);
        auto* f = open(new BrandsForm());
        f->setNotFoundMessage(QString::fromLatin1(c.notFoundMessage));
        // Read before the delete, because afterwards the cursor no longer stands on that row.
        const QString current = f->oCursor()->getValue(QStringLiteral("name")).toString().c_str();

        EXPECT_EQ(f->delete_(), c.deleted);
        EXPECT_EQ(brandCount(), c.deleted ? 1 : 2);
        // One question at most: the framework's delete does not ask again.
        EXPECT_EQ(services.questions.size(), c.confirm ? 1 : 0);
        // True when the question was asked and declined. The store must then see no delete, and
        // the record in the script is not read, since the reset left it null.
        const bool asked = c.confirm && !c.answerYes;
        EXPECT_EQ(web().deletes, asked ? 0 : 1);
        if (!asked) EXPECT_EQ(QString::fromStdString(web().record->getProperty("name").toString()).trimmed(), current.trimmed());
        EXPECT_EQ(services.messages, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        // Must be down after a declined or failed delete as well, or the confirmation would carry
        // over to a later one.
        EXPECT_FALSE(f->property("lDeleteConfirmed").toBool());
    }
}

TEST_F(MaintForm, DeleteIsOfferedOnlyWhereTheStoreObjectCanBeMade)
{
    brands({"Acme"});
    auto* with = open(new BrandsForm());
    // isHidden() is asked because the form is never shown: isVisible() would be false for both
    // buttons.
    EXPECT_FALSE(with->cmdDelete->isHidden());
    auto* without = new BrandsForm();
    // Cleared before open(), since open() runs init() and the button is checked right after it.
    without->setSyncClass({});
    open(without);
    EXPECT_TRUE(without->cmdDelete->isHidden());
}

TEST_F(MaintForm, SyncHandsTheEngineTheCurrentRowsKeyWithItsFlags)
{
    brands({"Acme", "Bolt", "Crane"});
    auto* f = open(new BrandsForm());
    EXPECT_EQ(f->cSyncMethodCall(), QStringLiteral("syncOEM(key)"));
    f->oCursor()->goto_(bk::Value(int64_t(2)));
    // Taken from the cursor after the move, so the test assumes no particular key value.
    const bk::Value key = f->oCursor()->getValue(QStringLiteral("pk"));
    EXPECT_TRUE(f->sync(false, true));
    EngineScript& e = engine();
    EXPECT_EQ(e.calls, (QStringList{"start", "beforeSync", "syncOEM"}));
    EXPECT_EQ(e.key.toLongLong(), key.toInt());
    EXPECT_TRUE(e.lForce);
    EXPECT_TRUE(e.lNoLog);
    EXPECT_TRUE(e.lNoImages);
    EXPECT_TRUE(e.lForceQty);
    // Recorded inside the operation; flagsOff() below then shows that the application's flags were
    // up for the sync alone.
    EXPECT_TRUE(e.appForce);
    EXPECT_FALSE(e.appForceImages);
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(bar.last(), QStringLiteral("Sync complete."));
    EXPECT_TRUE(flagsOff());
}

struct SyncCase {
    const char* name;
    bool refuse;
    bool answer;
    const char* engineError;
    // Makes the postsync hook answer false, with hookError as the reason it leaves behind.
    bool postFails;
    const char* hookError;
    QStringList messages;
    bool operationRan;
};

TEST_F(MaintForm, SyncAnswersItsOutcomeAndAlwaysEndsComplete)
{
    const SyncCase cases[] = {
        {"presync refuses", true, true, "", false, "", {"Brand has no name."}, false},
        {"operation fails silently", false, false, "", false, "", {"Sync failed."}, true},
        {"operation fails with text", false, false, "HTTP 422", false, "", {"Sync failed.\r\n\r\nHTTP 422"}, true},
        {"postsync fails", false, true, "", true, "Logo too large", {"Sync failed.\r\n\r\nLogo too large"}, true},
    };
    brands({"Acme"});
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This also blanks syncLog, which matters to an engine that logs; with lNoLog set, start()
        // returns before it reads the path.
        engine() = EngineScript{c.answer, QString::fromLatin1(c.engineError)};
        services.messages.clear();
        bar.clear();
        auto* f = open(new BrandsForm());
        // f is copied because the form outlives this pass of the loop. The rest is held by
        // reference, which is enough as the hooks run within the sync call below.
        f->before = [&, f] {
            // The refusal posts its own message, and the case expects that one alone, with no
            // "Sync failed." added.
            if (c.refuse) services.postMessage(QStringLiteral("Brand has no name."), false, 0, 0, false);
            return !c.refuse;
        };
        f->after = [&, f] {
            f->setSyncErrorText(QString::fromLatin1(c.hookError));
            return !c.postFails;
        };
        EXPECT_FALSE(f->sync());
        EXPECT_EQ(services.messages, c.messages);
        EXPECT_EQ(engine().calls.contains("syncOEM"), c.operationRan);
        // last() on an empty list is undefined, so the test stops here if the bar never got a
        // text.
        ASSERT_FALSE(bar.isEmpty());
        EXPECT_EQ(bar.last(), QStringLiteral("Sync complete."));
        EXPECT_TRUE(flagsOff());
        // A reason left standing would turn up in the message of the next sync.
        EXPECT_TRUE(f->property("cSyncErrorText").toString().isEmpty());
        EXPECT_TRUE(f->updatesEnabled());
    }
}

TEST_F(MaintForm, AnEngineFaultPutsBackTheFlagsTheTimerAndTheDrawing)
{
    brands({"Acme"});
    engine().throws = true;
    auto* f = open(new BrandsForm());
    // Without an error manager the fault reaches the caller of the click.
    EXPECT_THROW(f->cmdSync->click(), bkRuntimeError);
    EXPECT_TRUE(engine().calls.contains("syncOEM"));
    // The recorder notes the timer before it throws. The optional tells "seen switched off" from
    // "never looked at".
    EXPECT_EQ(engine().timerOn, std::optional<bool>(false));
    EXPECT_TRUE(flagsOff());
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(f->updatesEnabled());
    EXPECT_TRUE(f->oWait->isHidden());
}

TEST_F(MaintForm, SyncWithImagesForcesImagesForThatSyncOnly)
{
    brands({"Acme"});
    auto* f = open(new BrandsForm());
    ASSERT_NE(f->cmdSyncImages, nullptr);
    EXPECT_TRUE(f->cmdSyncImages->isHidden());
    EXPECT_EQ(f->cmdSyncImages->y() + f->cmdSyncImages->height() <= f->cmdSync->y(), true);
    EXPECT_EQ(f->cmdSyncImages->x(), f->cmdSync->x());
    // click() works on a hidden button as long as it is enabled, so no mouse movement has to be
    // played.
    f->cmdSyncImages->click();
    EXPECT_TRUE(engine().appForceImages);
    EXPECT_FALSE(engine().lNoImages);
    EXPECT_TRUE(flagsOff());
    f->cmdSync->click();
    EXPECT_FALSE(engine().appForceImages);
    EXPECT_TRUE(engine().lNoImages);
    // Two clicks, two engines: none is kept from one sync to the next.
    EXPECT_EQ(engine().made, 2);
}

TEST_F(MaintForm, AFormWithoutASyncOperationOffersNoSync)
{
    brands({"Acme"});
    auto* f = open(new BrandsForm(false));
    EXPECT_EQ(f->cmdSync, nullptr);
    EXPECT_EQ(f->cmdSyncImages, nullptr);
    // Looks by object name too, so a button created but not stored in the member would be caught.
    EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("cmdSync")), nullptr);
}

TEST_F(MaintForm, SyncIsEnabledOnlyWithRowsInTheGrid)
{
    auto* f = open(new BrandsForm());
    EXPECT_FALSE(f->cmdSync->isEnabled());
    // The row goes in behind the form's back; the query and the grid refresh have to run before
    // the button can follow.
    brands({"Acme"});
    f->query();
    f->refreshGridPage();
    EXPECT_TRUE(f->cmdSync->isEnabled());
}

TEST_F(MaintForm, ACategoryFilteredFormIsReleasedOnCloseAnUnfilteredOneHidden)
{
    brands({"Acme"});
    for (int category : {0, 7}) {
        SCOPED_TRACE(category);
        // A QPointer turns null when the form is destroyed, which is how release is told from
        // hiding.
        QPointer<BrandsForm> f = open(new BrandsForm());
        f->setProperty("nFKCategory", category);
        f->show();
        f->closeRequest();
        // No event loop runs here, so a deletion put off with deleteLater() happens only when its
        // event is sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (category == 0) {
            ASSERT_FALSE(f.isNull());
            EXPECT_FALSE(f->isVisible());
        } else {
            EXPECT_TRUE(f.isNull());
        }
    }
}

} // namespace

// The groups, redirects and B2B Wave statuses forms: what each sets on the
// maintenance base, the group's refusal while a product or family carries
// it and its re-sync marking after an edit, the redirect's sync and its
// delete on the store first, which form is kept on close, and the "+"
// callers of the collection and status panels adding through them.

#include "../FormsTestSupport.h"

#include "HostEditor.h"
#include "ModalDriver.h"
#include "bkCombobox.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkHostCallButton.h"
#include "bkPage.h"
#include "bkWaitMessage.h"
#include "bkTextBox.h"
#include "bkwGroupForm.h"
#include "bkwRedirectForm.h"
#include "bkwStatuses.h"

#include <QEnterEvent>

namespace {

using namespace formstest;
using bk::Value;

// What the re-sync marking told its progress window.
struct ProgressScript {
    // Holds the last caption set.
    QString caption;
    // The style passed to each show(), in call order, so the list's length tells how often the
    // window was shown.
    QList<int> shows;
    // One entry for each setTotal() call, so two marking passes leave two numbers.
    QList<qint64> totals;
    // The made counter tells "no window was created" apart from "a window was created but not
    // used".
    int resets = 0, updates = 0, hides = 0, made = 0;
};

ProgressScript& progress()
{
    // Shared by every recorder and the tests. The counts stay readable after the form has let go
    // of its window.
    static ProgressScript s;
    return s;
}

// Stands in for the progress window. It keeps nothing itself and writes each call into progress(),
// and the methods are invokable so that they can be called by name.
class RecordingProgress : public QObject {
    Q_OBJECT
public:
    RecordingProgress() { ++progress().made; }
    Q_INVOKABLE void setCaption(const QString& c) { progress().caption = c; }
    Q_INVOKABLE void show(int style) { progress().shows << style; }
    Q_INVOKABLE void reset() { ++progress().resets; }
    Q_INVOKABLE void setTotal(qint64 n) { progress().totals << n; }
    Q_INVOKABLE void update() { ++progress().updates; }
    Q_INVOKABLE void hide() { ++progress().hides; }
};

// Base of the group, redirect and status tests: two groups, a fresh progress record and small row
// builders.
class SmallForms : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        if (HasFatalFailure()) return;
        // The record is static, so counts from an earlier test would otherwise add to this one's.
        progress() = ProgressScript{};
        // Found through the factory key "progress" and its class-lookup row.
        bkObjectFactory::registerClass(QStringLiteral("bkwProgress"), [](const QVariantList&) -> QObject* { return new RecordingProgress; });
        // GROUP is a reserved word in SQL, so the table name is quoted here and in every query on
        // it.
        insertRow("\"GROUP\"", {"pk", "name"}, {Value(int64_t(1)), Value("Boots")});
        insertRow("\"GROUP\"", {"pk", "name"}, {Value(int64_t(2)), Value("Laces")});
    }
    // Takes whatever follows "from", so a condition can travel along, as in count("product where
    // lastSave is not null").
    int count(const std::string& sql) { return int(stored("select count(*) from " + sql).toInt()); }
    // Type 0 makes a plain product and group 0 leaves it without one of the seeded groups. The
    // name follows the key, so product 3 is "P3".
    void product(int pk, int type, int group)
    {
        insertRow("product", {"pk", "name", "fkCollectionType", "fkGroup"},
                  {Value(int64_t(pk)), Value("P" + std::to_string(pk)), Value(int64_t(type)), Value(int64_t(group))});
    }
    void family(int pk, int group)
    {
        insertRow("family", {"pk", "name", "fkGroup"}, {Value(int64_t(pk)), Value("F" + std::to_string(pk)), Value(int64_t(group))});
    }
    // Nothing marked yet: a stamp after a save is the save's.
    void unstamp()
    {
        // Has to run after the rows are inserted and before the save under test, or a stamp could
        // not be traced to that save.
        store().exec("update product set lastSave = null", {});
        store().exec("update family set lastSave = null", {});
    }
    // setText() on a Qt line edit sends no textEdited, which is the sign of a person typing, so it
    // is emitted by hand for whatever listens to it.
    static void type(bkTextBox* box, const QString& text)
    {
        box->setFocus();
        box->setText(text);
        emit box->textEdited(text);
    }
};

TEST_F(SmallForms, EachFormSetsTheBaseAsItsTableAsks)
{
    struct FormCase {
        const char* key;
        const char* caption;
        QStringList filters;
        // Stands for two things that go together: the form has a Sync button, and a delete goes to
        // the store as well.
        bool sync;
        bool keptOnClose;
    };
    const FormCase cases[] = {
        {"bkwGroupForm", "Groups", {"transform(pk)", "name"}, false, true},
        {"bkwStatuses", "B2B Wave Statuses", {"transform(pk)", "name"}, false, true},
        {"bkwRedirectForm", "Redirects", {"sourcePath", "ref", "type"}, true, false},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.key);
        auto* f = made<bkwMaintForm>(c.key);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(f->aFilterFields(), c.filters);
        // A form that does not sync has no button at all, not a hidden one.
        EXPECT_EQ(f->cmdSync != nullptr, c.sync);
        EXPECT_TRUE(f->property("lCanAdd").toBool() && f->property("lCanDelete").toBool());
        EXPECT_EQ(f->property("lAutoDeleteWebObject").toBool(), c.sync) << "only a redirect lives on the store";
        // A QPointer turns null when its object is destroyed, so it can tell a closed form that
        // was kept from one that was deleted.
        QPointer<bkwMaintForm> alive(f);
        f->show();
        f->close();
        // Closing may only schedule the deletion. This carries it out now, since no event loop
        // runs here, and it must come before the pointer is tested.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(!alive.isNull(), c.keptOnClose);
        if (alive) {
            EXPECT_TRUE(alive->isHidden());
        }
    }
}

// Three cases for group 2: used by a product, used by a family alone, and unused. The first two
// must keep the row and say why, and the third must delete it.
TEST_F(SmallForms, AGroupCarriedByAProductOrOnlyByAFamilyIsKept)
{
    struct UseCase {
        const char* name;
        bool byProduct, byFamily;
        bool deleted;
    };
    const UseCase cases[] = {
        {"product", true, false, false}, {"family only", false, true, false}, {"unused", false, false, true}};
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so the users left by the previous case are removed first.
        store().exec("delete from product", {});
        store().exec("delete from family", {});
        if (c.byProduct) product(1, 0, 2);
        if (c.byFamily) family(1, 2);
        // Another group's use does not count.
        product(2, 0, 1);
        auto* f = made<bkwGroupForm>("bkwGroupForm");
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(2)), QStringLiteral("pk")));
        // Emptied just before the delete, so a refusal found afterwards belongs to this case.
        bar.clear();
        EXPECT_EQ(f->delete_(), c.deleted);
        EXPECT_EQ(count("\"GROUP\" where pk = 2"), c.deleted ? 0 : 1);
        // The message must appear when the delete is refused and must be missing when it succeeds.
        EXPECT_EQ(bar.contains(QStringLiteral("Delete failed. Group is in use.")), !c.deleted) << bar.join('|').toStdString();
        if (!c.deleted) EXPECT_EQ(f->property("cMessage").toString(), QStringLiteral("Group is in use."));
    }
}

TEST_F(SmallForms, AnEditedGroupMarksWhatPublishesItsNameAndANewOneNothing)
{
    // Marked: collection products of type 1 and above 2 whatever their
    // group, products and families of the group. Not: type 2 and plain
    // products and families of another group.
    product(1, 1, 0);
    // Traced with group 1 as the edited one: product 1 is marked for type 1, 3 and 6 for types
    // above 2, and 4 for its group. Product 2 is type 2 and product 5 belongs to group 2, so both
    // stay unmarked.
    product(2, 2, 0);
    product(3, 3, 2);
    product(4, 0, 1);
    product(5, 0, 2);
    product(6, 4, 0);
    family(1, 1);
    family(2, 2);
    unstamp();
    auto* f = made<bkwGroupForm>("bkwGroupForm");
    ASSERT_NE(f, nullptr);

    // The new group is saved first, while no record has a stamp, so even the collection products
    // that any edit would mark must stay untouched.
    f->add();
    type(f->txtName, QStringLiteral("Heels"));
    ASSERT_TRUE(f->save());
    EXPECT_EQ(count("\"GROUP\" where name = 'Heels'"), 1);
    EXPECT_EQ(progress().made, 0) << "a new group is carried by nothing";
    EXPECT_EQ(count("product where lastSave is not null"), 0);

    // Adding left another row current, so the form is put back on group 1.
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(1)), QStringLiteral("pk")));
    f->edit();
    type(f->txtName, QStringLiteral("Work Boots"));
    ASSERT_TRUE(f->save());
    EXPECT_EQ(stored("select name from \"GROUP\" where pk = 1").toString().substr(0, 10), "Work Boots");
    // Lists the keys of a table's stamped rows. The order by makes the list comparable with a
    // fixed one.
    const auto marked = [this](const char* table) {
        QList<int> keys;
        bk::CursorPtr c = store().select(std::string("select pk from ") + table + " where lastSave is not null order by pk");
        // Record numbers run from 1 to reccount(), so an empty result gives an empty list.
        for (bk::RecNo r = 1; r <= c->reccount(); ++r) keys << int(c->value(r, 0).toInt());
        return keys;
    };
    EXPECT_EQ(marked("product"), (QList<int>{1, 3, 4, 6}));
    EXPECT_EQ(marked("family"), (QList<int>{1}));
    EXPECT_EQ(progress().caption, QStringLiteral("Marking records for re-sync"));
    EXPECT_EQ(progress().shows, (QList<int>{2})) << "shown without holding the form";
    // One reset for each pass, products first and then families.
    EXPECT_EQ(progress().resets, 2);
    EXPECT_EQ(progress().totals, (QList<qint64>{4, 1}));
    // One update for each marked record: 4 products and 1 family make 5.
    EXPECT_EQ(progress().updates, 5);
    EXPECT_EQ(progress().hides, 1);
    // Product 3 was saved again to get its stamp, and its name must have survived that. Two
    // characters are compared, so padding in the column does not matter.
    EXPECT_EQ(stored("select name from product where pk = 3").toString().substr(0, 2), "P3") << "saved unchanged";
}

TEST_F(SmallForms, AGroupsPassesBindItsKeyAsAParameter)
{
    // A key is never pasted into the select text: the marking finds the
    // group's own records only, whatever its key.
    insertRow("\"GROUP\"", {"pk", "name"}, {Value(int64_t(12)), Value("Straps")});
    // Product 2 sits in group 1, whose key is also the first digit of 12, so matching on part of
    // the key would mark it too.
    product(1, 0, 12);
    product(2, 0, 1);
    family(1, 12);
    unstamp();
    auto* f = made<bkwGroupForm>("bkwGroupForm");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(12)), QStringLiteral("pk")));
    f->edit();
    // Saved with nothing typed, and the records are still marked, so the marking follows the save
    // of an existing group and not a change of its name.
    ASSERT_TRUE(f->save());
    EXPECT_EQ(count("product where lastSave is not null"), 1);
    EXPECT_EQ(stored("select pk from product where lastSave is not null").toInt(), 1);
    EXPECT_EQ(count("family where lastSave is not null"), 1);
}

// Adds two redirects with web keys 40 and 41. Their paths, types and refs differ, so a filter text
// can single out one row.
class Redirects : public SmallForms {
protected:
    void SetUp() override
    {
        SmallForms::SetUp();
        if (HasFatalFailure()) return;
        insertRow("redirect", {"pk", "sourcePath", "type", "ref", "webPK"},
                  {Value(int64_t(1)), Value("/old-boots"), Value("manual"), Value("/boots"), Value(int64_t(40))});
        insertRow("redirect", {"pk", "sourcePath", "type", "ref", "webPK"},
                  {Value(int64_t(2)), Value("/a-laces"), Value("product"), Value("77"), Value(int64_t(41))});
    }
};

TEST_F(Redirects, SyncSendsTheCurrentRedirectAloneWithoutAnImagesButton)
{
    auto* f = made<bkwRedirectForm>("bkwRedirectForm");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cSyncMethodCall(), QStringLiteral("syncRedirects(key)"));
    EXPECT_EQ(f->property("cSyncClass").toString(), QStringLiteral("webAppRedirect"));
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(1)), QStringLiteral("pk")));
    f->cmdSync->click();
    EXPECT_EQ(engine().calls.filter(QStringLiteral("syncRedirects")).size(), 1);
    EXPECT_EQ(engine().key.toLongLong(), 1);
    // The sync of a single row is forced and leaves no log.
    EXPECT_TRUE(engine().lForce && engine().lNoLog);
    // Entering Sync brings up no second button.
    f->show();
    // The enter event is sent directly to the button, as no real pointer moves in the test.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(f->cmdSync, &enter);
    for (QWidget* w : f->bkPage1->findChildren<QWidget*>(QStringLiteral("cmdSyncImages")))
        EXPECT_TRUE(w->isHidden());
}

TEST_F(Redirects, ARedirectTheStoreNoLongerHasIsDeletedHere)
{
    struct StoreCase {
        const char* name;
        bool answer, notFound;
        bool deleted;
    };
    // The middle case is the special one: the store answers no because the redirect is already
    // gone there, and that counts as deleted. A plain refusal keeps the row.
    const StoreCase cases[] = {{"deleted", true, false, true}, {"not found", false, true, true}, {"refused", false, false, false}};
    int pk = 1;
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys 11, 12 and 13 with web keys 51, 52 and 53, clear of the fixture's two rows.
        insertRow("redirect", {"pk", "sourcePath", "webPK"}, {Value(int64_t(10 + pk)), Value("/x"), Value(int64_t(50 + pk))});
        // A new script for each case also restarts its delete count, so 1 is the right number
        // every time.
        web() = WebScript{c.answer, QStringLiteral("Server said no"), c.notFound};
        auto* f = made<bkwRedirectForm>("bkwRedirectForm");
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(10 + pk)), QStringLiteral("pk")));
        EXPECT_EQ(f->delete_(), c.deleted);
        EXPECT_EQ(web().deletes, 1);
        EXPECT_EQ(count("redirect where pk = " + std::to_string(10 + pk)), c.deleted ? 0 : 1);
        ++pk;
    }
}

TEST_F(Redirects, TheEditPageBindsSourceTypeRefAndTheStatusFields)
{
    auto* f = made<bkwRedirectForm>("bkwRedirectForm");
    ASSERT_NE(f, nullptr);
    // The filter looks at the source path, the ref and the type.
    for (auto [typed, left] : {std::pair{"LACES", 1}, std::pair{"/", 2}, std::pair{"MANUAL", 1}, std::pair{"77", 1}}) {
        // "LACES" finds /a-laces whatever the case, "/" finds both paths, "MANUAL" finds the type
        // of row 1 and "77" the ref of row 2.
        f->filterGrid(QString::fromLatin1(typed));
        EXPECT_EQ(f->oCursor()->nFilterCount(), left) << typed;
    }
    f->filterGrid(QString());
    QStringList types;
    for (int i = 0; i < f->cboType->count(); ++i) types << f->cboType->itemText(i);
    EXPECT_EQ(types, (QStringList{"manual", "product", "category"}));
    EXPECT_EQ(f->txtSourcePath->maxLength(), 240);
    EXPECT_EQ(f->txtRef->maxLength(), 240);
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(2)), QStringLiteral("pk")));
    f->edit();
    EXPECT_EQ(f->txtSourcePath->text().trimmed(), QStringLiteral("/a-laces"));
    EXPECT_EQ(f->cboType->currentText(), QStringLiteral("product"));
    ASSERT_NE(f->ctrStatusFields, nullptr);
    auto* web = f->ctrStatusFields->findChild<bkTextBox*>(QStringLiteral("txtWebPK"));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->text().trimmed(), QStringLiteral("41"));
    // The web key is shown but cannot be edited.
    EXPECT_FALSE(web->isEnabled());
    const int category = f->cboType->findText(QStringLiteral("category"));
    f->cboType->setCurrentIndex(category);
    // Choosing an entry in code does not send activated, which Qt keeps for a person's choice, so
    // it is emitted after the index is set.
    emit f->cboType->activated(category);
    ASSERT_TRUE(f->save());
    EXPECT_EQ(stored("select type from redirect where pk = 2").toString().substr(0, 8), "category");
}

// The collection panel's and the status panel's "+": the form added to and
// shown modally, the new name read from its name box.
struct PlusCase {
    const char* form;
    // Written as it goes into SQL, quotes included where the name needs them.
    const char* table;
    const char* typed;  // empty: cancelled
};

// Joins the fixture with the parameter, so every case starts from freshly seeded tables.
class PlusCallers : public SmallForms, public ::testing::WithParamInterface<PlusCase> {};

TEST_P(PlusCallers, AddThroughTheFormAnswersTheNameOrNothing)
{
    const PlusCase& c = GetParam();
    const QString typed = QString::fromLatin1(c.typed);
    const int before = count(c.table);
    // Must be in place before the form opens: addThroughForm() does not return until the modal
    // form closes, so the person's part has to run from inside that call.
    bk::test::WhenShown<bkwMaintForm> person([&](bkwMaintForm* form) {
        EXPECT_TRUE(form->lAdding());
        if (typed.isEmpty()) {
            form->cmdCancel->click();
            return;
        }
        // The two forms share the base class used here, which leaves the name box to be found by
        // its object name.
        type(form->findChild<bkTextBox*>(QStringLiteral("txtName")), typed);
        form->cmdSave->click();
    });
    QWidget panel;
    const std::optional<QString> name = bk::editors::addThroughForm(&panel, QString::fromLatin1(c.form));
    // The form was shown exactly once. Without this, a form that never opened could pass as a
    // cancelled one.
    EXPECT_EQ(person.times, 1);
    if (typed.isEmpty()) {
        EXPECT_FALSE(name.has_value()) << "lCanceled answers the caller";
        EXPECT_EQ(count(c.table), before);
    } else {
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(*name, typed);
        EXPECT_EQ(count(std::string(c.table) + " where name = '" + c.typed + "'"), 1);
    }
}

// The test name drops the first three letters of the form and adds the outcome, as in
// GroupFormSaved or StatusesCancelled. GoogleTest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(Forms, PlusCallers,
                         ::testing::Values(PlusCase{"bkwGroupForm", "\"GROUP\"", "Outdoor"}, PlusCase{"bkwGroupForm", "\"GROUP\"", ""},
                                           PlusCase{"bkwStatuses", "status", "Clearance"}, PlusCase{"bkwStatuses", "status", ""}),
                         [](const auto& info) { return std::string(info.param.form + 3) + (*info.param.typed ? "Saved" : "Cancelled"); });

} // namespace

#include "bkwGroupRedirectStatusFormsTest.moc"

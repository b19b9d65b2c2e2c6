// The family form: its grid filters, the early store of a new family, the
// SKU rule and the save checks in their order, the members' push after the
// family and the delete of a family with its members.

#include "FamilyFormSupport.h"

#include "registerWebApiClasses.h"

#include <QFileInfo>
#include <QTest>

namespace {

using namespace familytest;

// GoogleTest builds a fresh fixture object for each test, so a test plants its own catalogue
// before it opens a form; the tests that delete families inside a loop plant it once per case
// instead.
class FamilyForm : public FamilyFormTest {};

// One form serves the whole table. Each case sets its boxes and compares the grid's SKUs as an
// ordered list, so a wrong sort order fails as surely as a wrong filter.
TEST_F(FamilyForm, TheStatusAndMissingBoxesFilterTheGrid)
{
    catalogue();
    bkwFamilyForm* f = openForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Product Families"));
    // The casts give the braced list one element type, whatever classes the two buttons have. A
    // button without the property would read as 0 and fail, since an invalid QVariant converts to
    // 0.
    for (QWidget* hover : {static_cast<QWidget*>(f->cmdSyncImages), static_cast<QWidget*>(f->cmdSyncQty)})
        EXPECT_EQ(hover->property("nTimeout").toInt(), 500) << hover->objectName().toStdString();
    // The grid lists by SKU, descending.
    EXPECT_EQ(gridSkus(f), (QStringList{"W-1", "FAMILY12", "FAMILY0005"}));
    struct Case {
        const char* label;
        bool active, inactive;
        // A pointer to member, because the table is written without reference to a particular
        // form; nullptr means the case ticks none of the "Missing" boxes.
        bkCheckBox* bkwFamilyForm::*missing;
        QStringList skus;
    } cases[] = {
        {"both status boxes off", false, false, nullptr, {}},
        {"only active", true, false, nullptr, {"FAMILY12", "FAMILY0005"}},
        {"only inactive", false, true, nullptr, {"W-1"}},
        {"missing description", true, true, &bkwFamilyForm::chkMissingDescription, {"W-1"}},
        {"missing images", true, true, &bkwFamilyForm::chkMissingImages, {"W-1", "FAMILY0005"}},
        {"missing categories, active only", true, false, &bkwFamilyForm::chkMissingCategories, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Without the reset, the "Missing" box of one case would still narrow the grid of the
        // next.
        f->resetFormState();
        // Both status boxes are set in each case, so the outcome does not rest on the state the
        // reset leaves them in. W-1 is the inactive family, so it can be expected only where the
        // inactive box is on.
        f->chkActiveProducts->setChecked(c.active);
        f->chkInactiveProducts->setChecked(c.inactive);
        // The parentheses are needed: the call binds tighter than ->*, so without them the
        // expression would not compile.
        if (c.missing) (f->*c.missing)->setChecked(true);
        EXPECT_EQ(gridSkus(f), c.skus);
    }
    // The "Missing" boxes exclude each other.
    f->resetFormState();
    f->chkMissingDescription->setChecked(true);
    // The second tick must undo the first without help from the test, so nothing is reset between
    // the two.
    f->chkMissingImages->setChecked(true);
    EXPECT_FALSE(f->chkMissingDescription->isChecked());
    // The list proves the exclusion as well as the box does: the description filter gives W-1 and
    // the image filter gives W-1 and FAMILY0005, so both together would leave W-1 alone.
    EXPECT_EQ(gridSkus(f), (QStringList{"W-1", "FAMILY0005"}));
}

// Category 4 has a single linked family, so choosing it shrinks the grid from three rows to one,
// and the reset has to bring all three back.
TEST_F(FamilyForm, TheCategoryFilterListsTheLinkedFamiliesAndResetListsAll)
{
    catalogue();
    bkwFamilyForm* f = openForm();
    ASSERT_NE(f, nullptr);
    // findText answers -1 when the text is absent, so any index from 0 up will do. The entry shows
    // the whole path of the category, not just its last name.
    EXPECT_GE(f->cboCategory->findText(QStringLiteral("Apparel/Shoes/Boots")), 0);
    f->setNFKCategory(4);
    EXPECT_EQ(gridSkus(f), (QStringList{"FAMILY0005"}));
    // The category already chosen reads nothing again.
    const bk::Cursor* read = f->getGridCursorAdapter()->cursor().get();
    f->setNFKCategory(4);
    // The cursor's address stands in for "no new query": a second read would give the adapter
    // another cursor object, and the pointers would differ.
    EXPECT_EQ(f->getGridCursorAdapter()->cursor().get(), read);
    // Ticked so that the reset has two filters to undo, the category and a "Missing" box.
    f->chkMissingImages->setChecked(true);
    f->resetFormState();
    // Key 0 means that no category is chosen.
    EXPECT_EQ(f->nFKCategory(), 0);
    EXPECT_FALSE(f->chkMissingImages->isChecked());
    EXPECT_EQ(gridSkus(f), (QStringList{"W-1", "FAMILY12", "FAMILY0005"}));
}

// The rule builds the SKU from the primary key, not from what was typed: 12 is padded to
// FAMILY0012, while 67890 already has five digits and is kept whole as FAMILY67890. With SKU
// editing allowed the typed text stands.
TEST_F(FamilyForm, TheSkuRuleGivesFamilyAndTheKeyInFourDigits)
{
    catalogue();
    // Keeps the meta tag warning out of these saves, which leave the meta fields as planted.
    app.setProperty("lWarnIfMetaDataEmpty", false);
    struct Case {
        const char* label;
        int64_t pk;
        const char* typed;
        bool allowEdit;
        const char* saved;
    } cases[] = {
        {"key 12 typed as FAMILY12", 12, "FAMILY12", false, "FAMILY0012"},
        {"key 67890", 67890, "W-1", false, "FAMILY67890"},
        {"typed SKU kept while SKUs may be edited", 12, "MY-OWN", true, "MY-OWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Set before the form is opened, so the setting holds for the whole case, opening
        // included.
        app.setProperty("lAllowFamilySKUEdit", c.allowEdit);
        bkwFamilyForm* f = editing(c.pk);
        ASSERT_NE(f, nullptr);
        set(f, "sku", bk::Value(c.typed));
        // A family without any category makes save() ask a question first. Ticking category 3
        // where nothing is ticked, as for 67890, keeps the SKU rule the only thing under test.
        if (!f->tvCategories->anyTicked()) tick(f, 3, true);
        EXPECT_TRUE(f->save());
        // Read from the database and not from the form's cursor, as the replaced SKU has to reach
        // the stored row.
        EXPECT_EQ(storedText("select sku from family where pk = " + std::to_string(c.pk)), c.saved);
        f->release();
    }
}

// Leaving the description page inserts the new record at once, and the later Save has to update
// that same row. The second form never leaves the page, so its first insert comes from save()
// itself.
TEST_F(FamilyForm, ANewFamilyIsStoredWhenTheDescriptionPageIsLeft)
{
    catalogue();
    bkwFamilyForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->add();
    EXPECT_EQ(f->pgfFamily->currentWidget(), f->pageDescription);
    set(f, "name", bk::Value("Autumn Set"));
    set(f, "sku", bk::Value("AUT-1"));
    // This page change is what sets off the store; nothing here calls save().
    f->pgfFamily->setCurrentWidget(f->pageImages);
    // Add mode has to end with the early store, or the Save below would insert a second family
    // instead of updating this one.
    EXPECT_FALSE(f->lAdding());
    EXPECT_TRUE(bar.contains(QStringLiteral("Saving...")));
    EXPECT_TRUE(bar.contains(QStringLiteral("Data saved")));
    // The early store runs none of the checks and no SKU rule.
    EXPECT_EQ(storedText("select sku from family where name = 'Autumn Set'"), "AUT-1");
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_TRUE(services.questions.isEmpty());
    // The stored family is listed and stays current through the Save that follows.
    const int64_t key = stored("select pk from family where name = 'Autumn Set'").toInt();
    // The category and the description below are what the Save's own checks look at; the early
    // store needed neither.
    tick(f, 2, true);
    set(f, "naturalSearchDescription", bk::Value("Autumn things"));
    EXPECT_TRUE(f->save());
    // The SKU is looked up by key rather than expected to be AUT-1, since the Save, unlike the
    // early store, may apply the SKU rule to a family that is already stored.
    EXPECT_TRUE(gridSkus(f).contains(QString::fromStdString(
        storedText("select sku from family where pk = " + std::to_string(key)))));
    EXPECT_EQ(f->getGridCursorAdapter()->getPK(), key);
    // A count of 1 shows that the early store and the Save wrote one row between them.
    EXPECT_EQ(stored("select count(*) from family where name = 'Autumn Set'").toInt(), 1);
    // A new family keeps its SKU on its first store by Save too.
    bkwFamilyForm* g = openForm();
    // No page change follows, so this record is still unstored when save() is called.
    g->add();
    set(g, "name", bk::Value("Spring Set"));
    set(g, "sku", bk::Value("SPR-1"));
    tick(g, 2, true);
    EXPECT_TRUE(g->save());
    EXPECT_EQ(storedText("select sku from family where name = 'Spring Set'"), "SPR-1");
}

// The insert is refused by the database, not by a check of the form. The form must then still
// treat the record as new and must not report success.
TEST_F(FamilyForm, AFailedEarlyStoreKeepsAddMode)
{
    catalogue();
    // The trigger makes SQLite abort each insert into family from here on. It is created after the
    // catalogue is planted, because planting inserts families too.
    store().exec("create trigger refuse before insert on family begin select raise(abort, 'refused'); end", {});
    bkwFamilyForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->add();
    set(f, "name", bk::Value("Autumn Set"));
    f->pgfFamily->setCurrentWidget(f->pagePrice);
    // Were add mode dropped here, a later store would try to update a row that does not exist.
    EXPECT_TRUE(f->lAdding());
    EXPECT_FALSE(bar.contains(QStringLiteral("Data saved")));
    EXPECT_EQ(stored("select count(*) from family where name = 'Autumn Set'").toInt(), 0);
}

// Each case opens a family for editing, spoils or fills some fields, saves, and compares the
// messages, the questions, the page shown and the result. Several cases break more than one rule
// on purpose, so that what is not reported shows the order: a blank name is reported alone
// although the meta fields are empty too.
TEST_F(FamilyForm, TheSaveChecksActInTheirOrderAndBringTheirPageForward)
{
    catalogue();
    // With the warning on, a case that passes the other checks with an empty description posts it
    // and still saves. Cases that fill naturalSearchDescription do so to keep it out of their
    // expected messages.
    app.setProperty("lWarnIfMetaDataEmpty", true);
    // The SKU rule would otherwise replace a typed SKU before the checks.
    app.setProperty("lAllowFamilySKUEdit", true);
    const QString meta = QStringLiteral("WARNING: Meta tags are empty or incomplete.  Supplying values is recommended.  Use "
                                        "Tools>Product Maintenance to fill automatically.");
    const QString noCategory = QStringLiteral("No categories specified. The family will not sync to BigCommerce without at "
                                              "least one category. Save anyway?");
    // The answer goes to whatever question the save asks, and saved is both the result of save()
    // and the choice of the expected page of pgfData. A null page means that the page shown
    // afterwards is not checked, not that it must stay unchanged.
    struct Case {
        const char* label;
        int64_t pk;
        std::function<void(bkwFamilyForm*)> change;
        bool answer;
        QStringList messages, questions;
        bkPage* bkwFamilyForm::*page;
        bool saved;
    } cases[] = {
        {"By Date without dates", 12, [](bkwFamilyForm* f) { set(f, "availabilityDescByDate", bk::Value(true)); }, true,
         {"You must enter start and expire dates if you select \"By date\""}, {}, nullptr, false},
        {"By Date with a start date only", 12,
         [](bkwFamilyForm* f) {
             set(f, "availabilityDescByDate", bk::Value(true));
             set(f, "availabilityDescStartDate", bk::Value(bk::Date::fromYmd(2026, 5, 1)));
             set(f, "naturalSearchDescription", bk::Value("Summer things"));
         },
         true, {}, {}, nullptr, true},
        {"a required option left blank on a member", 12,
         [](bkwFamilyForm* f) {
             set(f, "attribute2Label", bk::Value("Size"));
             set(f, "attribute2Values", bk::Value("S,M"));
             set(f, "attribute2Required", bk::Value(true));
         },
         true, {"At least one member has at least one unmapped option."}, {}, &bkwFamilyForm::pageMembers, false},
        {"a blank name before the meta warning", 12, [](bkwFamilyForm* f) { set(f, "name", bk::Value("  ")); }, true,
         {"Family name cannot be blank."}, {}, nullptr, false},
        {"a product's name, Yes saves without the category check", 67890,
         [](bkwFamilyForm* f) { set(f, "name", bk::Value("red shoe")); }, true, {},
         {"A product with the name \"red shoe\" already exists. Save anyway?"}, nullptr, true},
        {"another family's name, No", 12, [](bkwFamilyForm* f) { set(f, "name", bk::Value("Garden Set")); }, false, {},
         {"A product with the name \"Garden Set\" already exists. Save anyway?"}, nullptr, false},
        {"a product's SKU while SKUs may be edited", 12,
         [](bkwFamilyForm* f) { set(f, "sku", bk::Value("rs-3")); },
         true, {"A product with the SKU \"rs-3\" already exists."}, {}, nullptr, false},
        {"no category, No", 67890, [](bkwFamilyForm*) {}, false, {}, {noCategory}, &bkwFamilyForm::pageCategory, false},
        // Only the first case that applies is acted on: no meta warning after it.
        {"no category, Yes", 67890, [](bkwFamilyForm*) {}, true, {}, {noCategory}, nullptr, true},
        {"values 3 without a label 3", 12,
         [](bkwFamilyForm* f) {
             set(f, "attribute3Values", bk::Value("Wool"));
             set(f, "naturalSearchDescription", bk::Value("Summer things"));
         },
         true, {"Options are incomplete."}, {}, &bkwFamilyForm::pageOptions, false},
        {"a label 2 without values", 12, [](bkwFamilyForm* f) { set(f, "attribute2Label", bk::Value("Size")); }, true,
         {"Options are incomplete."}, {}, &bkwFamilyForm::pageOptions, false},
        {"a label 2 that is not required asks no member for a value", 12,
         [](bkwFamilyForm* f) {
             set(f, "attribute2Label", bk::Value("Size"));
             set(f, "attribute2Values", bk::Value("S,M"));
             set(f, "attribute2Required", bk::Value(false));
         },
         true, {meta}, {}, nullptr, true},
        {"everything in order, meta warning only", 12, [](bkwFamilyForm*) {}, true, {meta}, {}, nullptr, true},
    };
    // A saved case really changes its row, such as the name "red shoe" on 67890, so the update at
    // the end of each round puts back the columns these cases write. A case that saves a further
    // column has to add it there, or the cases after it start from altered data.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bkwFamilyForm* f = editing(c.pk);
        ASSERT_NE(f, nullptr);
        c.change(f);
        // None of the cases expects the status page, so finding the expected page in front
        // afterwards shows that save() moved to it.
        f->pgfFamily->setCurrentWidget(f->pageStatus);
        // Cleared only after the form is open and changed, so the lists hold just what save()
        // itself posts and asks.
        services.messages.clear();
        services.questions.clear();
        services.answerYes = c.answer;
        EXPECT_EQ(f->save(), c.saved);
        // Joining the texts lets one comparison cover their wording, number and order, and a
        // failure prints them readably. Two empty lists join to two empty strings, which are
        // equal.
        EXPECT_EQ(services.messages.join(QStringLiteral(" | ")).toStdString(), c.messages.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(services.questions.join(QStringLiteral(" | ")).toStdString(), c.questions.join(QStringLiteral(" | ")).toStdString());
        if (c.page) EXPECT_EQ(f->pgfFamily->currentWidget(), f->*c.page);
        // A saved family takes the form back to page 1; a refused save stays on page 2, where the
        // entry can be corrected.
        EXPECT_EQ(f->pgfData->activePage(), c.saved ? 1 : 2);
        // Ends the edit that a refused save leaves open before the form is let go.
        f->cancelEdit();
        f->release();
        // Each case starts from the catalogue as planted.
        store().exec("update family set name = case pk when 12 then 'Summer Set' when 67890 then 'Winter Set' else name end, "
                     "sku = case pk when 12 then 'FAMILY12' when 67890 then 'W-1' else sku end, naturalSearchDescription = '', "
                     "availabilityDescByDate = 0, availabilityDescStartDate = null, attribute2Label = '', attribute2Values = ''",
                     {});
    }
}

// The duplicate check must leave out empty SKUs, or a second family or product without a SKU could
// not be saved.
TEST_F(FamilyForm, AnEmptySkuIsNeverADuplicate)
{
    catalogue();
    // Gives the empty SKU an equal among the products; without this row the test would pass even
    // if empty SKUs were compared.
    store().exec("update product set sku = '' where pk = 3", {});
    // Otherwise the SKU rule would fill in a SKU from the key, and the empty one would never reach
    // the check.
    app.setProperty("lAllowFamilySKUEdit", true);
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    set(f, "sku", bk::Value(""));
    set(f, "naturalSearchDescription", bk::Value("Summer things"));
    EXPECT_TRUE(f->save());
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(FamilyForm, TheTopNodeCountsForTheQuestionButOnlyCategoriesBecomeLinks)
{
    catalogue();
    // The save cases show this family to have no category of its own, so the links found at the
    // end come from the ticks made here.
    bkwFamilyForm* f = editing(67890);
    ASSERT_NE(f, nullptr);
    {
        // The tree takes a tick off the top node as it is clicked; one that is there all the same counts.
        const QSignalBlocker quiet(f->tvCategories);
        QTreeWidgetItem* top = f->tvCategories->topLevelItem(0);
        ASSERT_NE(top, nullptr);
        // Signals are blocked in this scope, so the tree's own handler does not see the change and
        // cannot take the tick off again.
        top->setCheckState(0, Qt::Checked);
    }
    // The blocker is gone by now, so this tick goes through the tree's normal handling.
    tick(f, 6, true);
    EXPECT_TRUE(f->save());
    EXPECT_TRUE(services.questions.isEmpty());
    // "Ridgeline Outlet" merely begins with the company name: its link stays.
    EXPECT_EQ(storedLinks(67890), (std::vector<int64_t>{6}));
    // Two nodes are ticked but the count is 1: it follows the links that are stored, and the top
    // node gives none.
    EXPECT_EQ(stored("select categoryCount from family where pk = 67890").toInt(), 1);
}

// The recorded engine calls show the path of a sync: start, beforeSync, the family itself, then
// the members in a call of their own. With one pass on, that last call must not happen. A failure
// in it makes the whole sync fail, although the family was already pushed.
TEST_F(FamilyForm, SyncPushesTheMembersAfterTheFamilyUnlessOnePass)
{
    catalogue();
    struct Case {
        const char* label;
        bool onePass;
        bool membersAnswer;
        QStringList calls;
        bool synced;
    } cases[] = {
        {"one pass", true, true, {"start", "beforeSync", "syncProducts"}, true},
        {"members after the family", false, true, {"start", "beforeSync", "syncProducts", "syncFamilyProducts"}, true},
        {"a failing member", false, false, {"start", "beforeSync", "syncProducts", "syncFamilyProducts"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        oWebApp->set("lSyncFamiliesOnePass", bk::Value(c.onePass));
        // The engine outlives the cases, so the calls of the last case would otherwise stand
        // before those of this one.
        engine().calls.clear();
        engine().membersAnswer = c.membersAnswer;
        // Scripted in each case, but it may show up only where the members' call answers false.
        engine().membersError = QStringLiteral("SKU: MEM-2\r\n\r\nThe option value is not on the store.");
        services.messages.clear();
        bkwFamilyForm* f = openForm();
        ASSERT_NE(f, nullptr);
        select(f, 12);
        EXPECT_EQ(f->sync(), c.synced);
        EXPECT_EQ(engine().calls, c.calls);
        // The members' push is asked for by the family's key, not by the key of a member, so 12 is
        // expected in all three cases.
        EXPECT_EQ(engine().key.toLongLong(), 12);
        if (!c.synced) {
            // An assertion that ends the test, because first() must not be called on an empty
            // list.
            ASSERT_EQ(services.messages.size(), 1);
            EXPECT_TRUE(services.messages.first().startsWith(QStringLiteral("Sync failed.")));
            EXPECT_TRUE(services.messages.first().contains(QStringLiteral("SKU: MEM-2")));
        }
        f->release();
    }
}

// The answer to the members' question decides between deleting and detaching them. A member that
// also syncs as a product is the exception: member 4 of family 5 is detached whatever the answer,
// and the form says where it has to be deleted.
TEST_F(FamilyForm, DeleteWithOrWithoutMembers)
{
    struct Case {
        const char* label;
        int64_t family;
        bool withMembers;
        // The members' (pk, fkFamily) after the delete; -1: the row is gone.
        std::vector<std::pair<int64_t, int64_t>> members;
        bool productFormMessage;
    } cases[] = {
        {"members deleted too", 12, true, {{1, -1}, {2, -1}}, false},
        {"members kept, detached", 12, false, {{1, 0}, {2, 0}}, false},
        {"a member that also syncs as a product, Yes", 5, true, {{4, 0}}, true},
        {"a member that also syncs as a product, No", 5, false, {{4, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Planted in each round, since each case deletes a family. The deletes at the end of the
        // round empty the tables, so the same keys can be inserted again.
        catalogue();
        services.messages.clear();
        services.questions.clear();
        services.answerYes = true;
        // A fresh script puts the count of web deletes back to zero.
        web() = WebScript{};
        bkwFamilyForm* f = openForm();
        ASSERT_NE(f, nullptr);
        select(f, c.family);
        // Without the confirmation the members' question is the only one.
        app.setProperty("lConfirmDeletes", false);
        // Set only now, so that the answer belongs to the members' question and to nothing asked
        // while the form opened.
        services.answerYes = c.withMembers;
        EXPECT_TRUE(f->delete_());
        EXPECT_EQ(services.questions, (QStringList{"Delete family member records too?"}));
        // One web delete even where members go too: the family is taken off the store, and its
        // members are not deleted there one by one.
        EXPECT_EQ(web().deletes, 1);
        EXPECT_EQ(stored("select count(*) from family where pk = " + std::to_string(c.family)).toInt(), 0);
        for (const auto& [pk, fk] : c.members) {
            const bk::Value v = stored("select fkFamily from product where pk = " + std::to_string(pk));
            // A deleted row yields no value, while a detached member is still there with fkFamily
            // 0. The two have to be told apart, as toInt() could give 0 for both.
            if (fk < 0) EXPECT_TRUE(v.isNull() || v.isEmpty()) << pk;
            else EXPECT_EQ(v.toInt(), fk) << pk;
        }
        // Compared with the flag rather than just expected, so that the cases without such a
        // member also prove the message absent.
        EXPECT_EQ(services.messages.contains(QStringLiteral(
                      "Some members of this family also sync as products. These must be deleted from the Product form.")),
                  c.productFormMessage);
        f->release();
        store().exec("delete from family", {});
        store().exec("delete from product", {});
        store().exec("delete from catlink", {});
        store().exec("delete from category2", {});
        store().exec("delete from photo", {});
    }
}

// The web delete comes first and its failure ends the whole delete, so the family does not vanish
// here while it is still sold on the store.
TEST_F(FamilyForm, AFamilyWhoseWebDeleteFailsKeepsItsMembers)
{
    catalogue();
    web().answer = false;
    web().errorText = QStringLiteral("The store is down.");
    app.setProperty("lConfirmDeletes", false);
    // With Yes, the members would be deleted if the form went on after the failure, so their
    // survival shows that it stopped.
    services.answerYes = true;
    bkwFamilyForm* f = openForm();
    ASSERT_NE(f, nullptr);
    select(f, 12);
    EXPECT_FALSE(f->delete_());
    EXPECT_EQ(stored("select count(*) from family where pk = 12").toInt(), 1);
    EXPECT_EQ(stored("select count(*) from product where fkFamily = 12").toInt(), 2);
    ASSERT_FALSE(services.messages.isEmpty());
    EXPECT_TRUE(services.messages.last().startsWith(QStringLiteral("Delete failed: ")));
}

// Removing a member detaches it locally in all cases. What varies is its attributeID: it becomes 0
// only once the store has confirmed the delete. With 900 and a refusing store it stays 77, so the
// key of the variant still on the store is not lost.
TEST_F(FamilyForm, RemoveProductDetachesTheMemberAndKeepsItsWebKeysOffTheStore)
{
    catalogue();
    store().exec("update product set attributeID = 77, familyProductNumber = 500 where pk = 2", {});
    struct Case {
        const char* label;
        int64_t familyWebKey;
        bool storeAnswer;
        int webDeletes;
        int64_t attributeIDAfter;
    } cases[] = {
        {"never synced: no web call", 0, true, 0, 77},
        {"on the store, the variant removed", 900, true, 1, 0},
        {"on the store, the store refusing", 900, false, 1, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Puts the member back into the family, as the last case has detached it.
        // familyProductNumber is left out on purpose, since removal is expected to leave the 500
        // alone each time.
        store().exec("update product set fkFamily = 12, attributeText1 = 'Blue', attributeID = 77 where pk = 2", {});
        // A productNumber of 0 marks a family that was never synced, for which the form must not
        // call the web at all.
        store().exec("update family set productNumber = " + std::to_string(c.familyWebKey) + " where pk = 12", {});
        web() = WebScript{};
        web().answer = c.storeAnswer;
        bkwFamilyForm* f = editing(12);
        ASSERT_NE(f, nullptr);
        bkCursorAdapter* members = f->cursorAdapter(QStringLiteral("bkfamilyproduct"));
        // removeProduct() takes no argument and works on the current member row, so the seek
        // chooses which member goes.
        ASSERT_TRUE(members->seek(bk::Value("MEM-2"), QStringLiteral("sku")));
        EXPECT_TRUE(f->removeProduct());
        EXPECT_EQ(web().deletes, c.webDeletes);
        // The record handed to the web call must still carry the key, because the variant could
        // not be found on the store without it. It is looked at only when a call was made.
        if (c.webDeletes) EXPECT_EQ(web().record->get("attributeID").toInt(), 77);
        EXPECT_EQ(stored("select fkFamily from product where pk = 2").toInt(), 0);
        EXPECT_EQ(storedText("select attributeText1 from product where pk = 2"), "");
        EXPECT_EQ(stored("select attributeID from product where pk = 2").toInt(), c.attributeIDAfter);
        EXPECT_EQ(stored("select familyProductNumber from product where pk = 2").toInt(), 500);
        EXPECT_TRUE(bar.contains(QStringLiteral("Removing member...")));
        f->release();
    }
}

// The copy runs before the checks, so even a refused save leaves the new file in the folder and
// its bare name in the photo row.
TEST_F(FamilyForm, SaveCopiesNewlyPickedImagesUnderTheFamilysImageNameBeforeTheChecks)
{
    catalogue();
    bk::webapi::registerImageClasses();
    oWebApp->set("lUseMultiImage", bk::Value(true));
    const QString picks = QString::fromStdString(dir.file("picks/"));
    QDir().mkpath(picks);
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A real picture is written, so the copy has a readable file to start from.
    ASSERT_TRUE(picture.save(picks + QStringLiteral("beach.jpg")));
    // The full path marks the image as newly picked. It joins the planted photo of family 12,
    // which gives the two rows expected below.
    insertRow("photo", {"parent", "fk", "ordinal", "imageSource"},
              {bk::Value("FAMILY"), bk::Value(12), bk::Value(2), bk::Value((picks + QStringLiteral("beach.jpg")).toStdString())});
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    bkCursorAdapter* photo = f->cursorAdapter(QStringLiteral("bkphoto"));
    ASSERT_EQ(photo->reccount(), 2);
    // A blank name refuses the save after the copy: the copy stays.
    set(f, "name", bk::Value(""));
    EXPECT_FALSE(f->save());
    EXPECT_TRUE(bar.contains(QStringLiteral("Copying images...")));
    QStringList sources;
    bk::CursorPtr c = photo->cursor();
    for (bk::RecNo r : photo->visibleRows()) sources << QString::fromStdString(c->value(r, "imageSource").toString()).trimmed();
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources.at(0), QStringLiteral("summer.jpg")) << "a bare name is already in the folder";
    // Without a slash the source is a bare file name and no longer points to the folder it was
    // picked from.
    EXPECT_FALSE(sources.at(1).contains(QLatin1Char('/'))) << sources.at(1).toStdString();
    EXPECT_NE(sources.at(1), QStringLiteral("beach.jpg")) << "the copy takes the family's image name";
    EXPECT_TRUE(QFileInfo::exists(services.imagesFolder + sources.at(1)));
    // The count covers both rows and is set although the save was refused.
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("imageCount")).toInt(), 2);
    // The photo rows are the image panel's: moving through them writes each
    // row, so the row names the copy, which is in the folder.
    EXPECT_EQ(storedText("select imageSource from photo where fk = 12 and ordinal = 2"), sources.at(1).toStdString());
}

// The first edit is left on another page and cancelled, so the second one has to bring the
// description forward by itself; a form just opened could be there by chance.
TEST_F(FamilyForm, EditOpensOnTheDescriptionWithTheBrandsNameFromTheBrandTable)
{
    catalogue();
    brands({"Acme"});
    // The stored name disagrees with the brand table on purpose: only a lookup through fkOEM can
    // give "Acme".
    store().exec("update family set fkOEM = 1, oem = 'Old name' where pk = 12", {});
    bkwFamilyForm* f = openForm();
    ASSERT_NE(f, nullptr);
    select(f, 12);
    f->edit();
    f->pgfFamily->setCurrentWidget(f->pageStatus);
    f->cancelEdit();
    f->edit();
    EXPECT_EQ(f->pgfFamily->currentWidget(), f->pageDescription);
    // Trimmed, so that padding around the name does not matter.
    EXPECT_EQ(bk::catalog::alltrim(f->oCursor()->getValue(QStringLiteral("oem")).toString()), "Acme");
    EXPECT_EQ(f->cursorAdapter(QStringLiteral("bkfamilyproduct"))->reccount(), 2);
}

// A No has to end the delete before the members' question, the web call and any change to a row,
// hence the single question and the zero web deletes.
TEST_F(FamilyForm, DeleteAsksToConfirmFirstAndNoEndsIt)
{
    catalogue();
    app.setProperty("lConfirmDeletes", true);
    services.answerYes = false;
    bkwFamilyForm* f = openForm();
    ASSERT_NE(f, nullptr);
    select(f, 12);
    EXPECT_FALSE(f->delete_());
    EXPECT_EQ(services.questions, QStringList{QStringLiteral("Are you sure you wish to delete this record?")});
    EXPECT_EQ(web().deletes, 0);
    EXPECT_EQ(stored("select count(*) from product where fkFamily = 12").toInt(), 2);
}

TEST_F(FamilyForm, AFamilyRowThatCannotBeDeletedKeepsItsMembers)
{
    catalogue();
    // Makes SQLite refuse to delete the family row, which fails the delete at the database and not
    // at the store.
    store().exec("create trigger keep before delete on family begin select raise(abort, 'kept'); end", {});
    app.setProperty("lConfirmDeletes", false);
    // Both answers are tried because they take different routes: Yes would delete the members and
    // No would detach them. Neither may start before the family's row is gone.
    for (bool withMembers : {true, false}) {
        SCOPED_TRACE(withMembers);
        services.answerYes = withMembers;
        bkwFamilyForm* f = openForm();
        ASSERT_NE(f, nullptr);
        select(f, 12);
        EXPECT_FALSE(f->delete_());
        EXPECT_EQ(stored("select count(*) from family where pk = 12").toInt(), 1);
        EXPECT_EQ(stored("select count(*) from product where fkFamily = 12").toInt(), 2);
        // Removing a member blanks its option text, so "Red" still being there shows that
        // detaching was not even begun.
        EXPECT_EQ(storedText("select attributeText1 from product where pk = 1"), "Red");
        f->release();
    }
}

TEST_F(FamilyForm, TheCustomPageReadsTheFamilysFieldsAgainEachTimeItShows)
{
    catalogue();
    app.setProperty("lShowCustomFields", true);
    app.setProperty("lUseLinkedCustomFields", false);
    // Writes straight to the table, past the form, as another program or form would.
    const auto field = [&](const char* name) {
        insertRow("CustomField", {"parent", "fkParent", "name", "text"},
                  {bk::Value("FAMILY"), bk::Value(12), bk::Value(name), bk::Value("x")});
    };
    field("Fabric");
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->pageCustom, nullptr);
    ASSERT_NE(f->ctrCustom, nullptr);
    // Answers -1 when the control has no cursor, so that a missing cursor is not taken for an
    // empty list.
    const auto shownRows = [&] {
        auto* rows = qobject_cast<bkCursorAdapter*>(f->ctrCustom->property("oCursor").value<QObject*>());
        return rows ? int(rows->visibleRows().size()) : -1;
    };
    f->pgfFamily->setCurrentWidget(f->pageCustom);
    EXPECT_EQ(shownRows(), 1);
    // Written elsewhere while another page shows: the next showing has it.
    f->pgfFamily->setCurrentWidget(f->pageStatus);
    field("Care");
    // Still the old count: the new row is in the table, but the list is read when the page shows,
    // not when the table changes.
    EXPECT_EQ(shownRows(), 1);
    f->pgfFamily->setCurrentWidget(f->pageCustom);
    EXPECT_EQ(shownRows(), 2);
}

// The product list is read before the delete, so it has to be read again for a member that has
// just become a free product to appear with its new state.
TEST_F(FamilyForm, ADeleteThatDetachedMembersReadsTheProductListAgain)
{
    struct Case {
        const char* label;
        int64_t family;
        bool withMembers;
        const char* member;
        bool alsoProduct;
    } cases[] = {
        {"members kept", 12, false, "MEM-1", false},
        {"members deleted but one also syncs as a product", 5, true, "GM-4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        catalogue();
        app.setProperty("lConfirmDeletes", false);
        services.answerYes = c.withMembers;
        // The product list is read once the family is edited.
        bkwFamilyForm* f = editing(c.family);
        ASSERT_NE(f, nullptr);
        bkCursorAdapter* products = f->cursorAdapter(QStringLiteral("bkproduct"));
        // A member is listed only while it also syncs as a product.
        const bool listedBefore = products->seek(bk::Value(c.member), QStringLiteral("sku"));
        // Fixes the starting point: MEM-1 is not listed and has to appear, while GM-4 is listed
        // already.
        EXPECT_EQ(listedBefore, c.alsoProduct);
        if (listedBefore) EXPECT_EQ(products->getValue(QStringLiteral("fkFamily")).toInt(), c.family);
        EXPECT_TRUE(f->delete_());
        // The detached member is a free product in the list at once.
        ASSERT_TRUE(products->seek(bk::Value(c.member), QStringLiteral("sku")));
        // Finding the SKU is not enough for GM-4, which an old list would contain too, still with
        // fkFamily 5. The 0 shows that the list was read again.
        EXPECT_EQ(products->getValue(QStringLiteral("fkFamily")).toInt(), 0);
        f->release();
        for (const char* t : {"family", "product", "catlink", "category2", "photo"})
            store().exec(std::string("delete from ") + t, {});
    }
}

} // namespace

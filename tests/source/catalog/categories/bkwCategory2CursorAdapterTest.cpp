// The category tree on the native back end.

#include "CategoryCases.h"

#include "../base/NativeCatalog.h"
#include "../support/CatalogRecorders.h"
#include "QObjectAdapter.h"
#include "SqliteDatabase.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkErrorMgr.h"
#include "bkException.h"

#include <functional>
#include <vector>

using namespace catalogtest;

// The bodies take the fixture by reference, so the same checks run against either back end. Tests
// written on CatalogBase itself share one suite name, so each test name must be unique within it.
TEST_F(CatalogBase, CategoryMoveAndRenameReachEveryDescendant) { moveAndRenameReachEveryDescendant(*this); }
TEST_F(CatalogBase, CategoryPathLongerThanTheFieldIsCut) { longPathIsCut(*this); }
TEST_F(CatalogBase, CategoryMissingParentHealsAtTheNextQuery) { missingParentHealsAtTheNextQuery(*this); }
TEST_F(CatalogBase, CategoryListArrayFromTheTable) { listArrayFromTheTable(*this); }
TEST_F(CatalogBase, CategoryBranchDeleteFromATopLevelCursor) { branchDeleteFromATopLevelCursor(*this); }
TEST_F(CatalogBase, CategoryCycleRefusedAndWalksStop) { cycleRefusedAtSave(*this); }
TEST_F(CatalogBase, CategoryWalksAndBranchQueries) { walksAndBranchQueries(*this); }

namespace {
// Adds only a factory: each call to w() builds another adapter on the fixture's store, so a test
// can hold two cursors over the same rows at once.
struct Categories2 : CatalogBase {
    Categories w() { return make<bkwCategory2CursorAdapter>(); }
};
} // namespace

TEST_F(Categories2, CategoryDefaultsFollowTreeAndStore)
{
    auto t = w();
    // Defaults are filled in by new_(), so each setting is changed before it, and cancel() drops
    // the record again without storing a row.
    t->new_();
    EXPECT_EQ(t->getValue(QStringLiteral("webFKTree")).toInt(), 1);
    EXPECT_EQ(bk::rtrim(t->getValue(QStringLiteral("template")).toString()), "");
    t->cancel();
    t->setNWebFKTree(3);
    t->new_();
    EXPECT_EQ(t->getValue(QStringLiteral("webFKTree")).toInt(), 3);
    t->cancel();
    // Tree 3 is still set here, yet the new record gets 0: the all-trees setting wins over a
    // chosen tree.
    t->setLAllTrees(true);
    t->new_();
    EXPECT_EQ(t->getValue(QStringLiteral("webFKTree")).toInt(), 0);
    t->cancel();

    oApp->set("cWebApp", bk::Value("BigCommerce"));
    // A second adapter is made once cWebApp is set; the template default that was blank for the
    // first is now category.html.
    auto bc = w();
    bc->new_();
    EXPECT_EQ(bk::rtrim(bc->getValue(QStringLiteral("template")).toString()), "category.html");
    bc->cancel();
}

TEST_F(Categories2, CategoryNameAndWebKeyLookUps)
{
    auto t = w();
    // The name goes in with two trailing blanks, and getName() must give it back without them.
    const int64_t a = addCategory(*t, "Apparel  ");
    // addCategory() leaves the cursor on the new row, so this replace and the save below reach
    // Apparel.
    t->replace(QStringLiteral("webPK"), bk::Value(int64_t(812)));
    ASSERT_TRUE(t->save());
    // Moves the cursor off Apparel; otherwise the check that getName() moves the pointer would
    // hold without any move.
    addCategory(*t, "Gifts");
    EXPECT_EQ(t->getName(a).toStdString(), "Apparel");
    EXPECT_EQ(t->getPK(), a) << "the pointer moved there";
    EXPECT_EQ(t->getName(999).toStdString(), "");
    EXPECT_EQ(t->getPKByWebPK(812), a);
    EXPECT_EQ(t->getPKByWebPK(813), 0);
    auto fresh = w();
    // With its cursor closed this adapter has no rows to search, so the look-up has to fetch them
    // itself.
    fresh->cursorClose();
    EXPECT_EQ(fresh->getPKByWebPK(812), a) << "queries first";
}
TEST_F(CatalogBase, CategoryLinkScopeAndIsLinked) { linkScopeAndIsLinked(*this); }
TEST_F(CatalogBase, CategoryLinkAnswersFromTheTree) { linkAnswersFromTheTree(*this); }
TEST_F(CatalogBase, CategoryTwoSessionsMakeOnePath) { twoSessionsMakeOnePath(*this); }

TEST_F(Categories2, CategoryPathsFoundOrCreated)
{
    auto t = w();
    const int64_t apparel = addCategory(*t, "Apparel");
    const int64_t shoes = addCategory(*t, "Shoes", apparel);
    // Creation is allowed here, but the path matches regardless of case, so nothing is added. The
    // next call finds no Boots and may not create it, hence 0 and still two rows.
    EXPECT_EQ(t->getPKByName(QStringLiteral("APPAREL:shoes"), true), shoes);
    EXPECT_EQ(t->getPKByName(QStringLiteral("Apparel:Shoes:Boots"), false), 0);
    EXPECT_EQ(rows(*this, "category2"), 2);
    const int64_t boots = t->getPKByName(QStringLiteral("Apparel:Shoes:Boots"), true);
    // The stored path starts with one blank per level below the top: Boots is two levels down,
    // Socks further on is one.
    EXPECT_EQ(storedFullName(*this, boots), blanks(2) + "Apparel:Shoes:Boots");
    EXPECT_EQ(rows(*this, "category2", "impFlag"), 1);
    const int64_t socks = t->getPKByName(QStringLiteral("Gifts:Socks"), true);
    EXPECT_EQ(storedFullName(*this, socks), blanks(1) + "Gifts:Socks");
    // Only categories created from a path carry impFlag: Boots made one, and Gifts and Socks, both
    // missing, bring it to three.
    EXPECT_EQ(rows(*this, "category2", "impFlag"), 3);

    // A second session sees the first one's rows when it creates the same path.
    bk::DataSession other;
    auto second = make<bkwCategory2CursorAdapter>(other.id());
    EXPECT_EQ(second->getPKByName(QStringLiteral("Apparel:Shoes:Boots"), true), boots);
    EXPECT_EQ(rows(*this, "category2", "name = 'Boots'"), 1);

    // The first call creates the category, hidden on the storefront; later calls must return the
    // same key instead of adding another.
    const int64_t none = t->getNoCategoryPK();
    EXPECT_EQ(t->getNoCategoryPK(), none) << "made once";
    EXPECT_EQ(stored("select hideOnStoreFront from category2 where pk = " + std::to_string(none)).toBool(), true);
}

TEST_F(Categories2, CategoryLinkAndUnlinkAProduct)
{
    auto t = w();
    const int64_t gifts = addCategory(*t, "Gifts");
    auto product = bk::Record::make();
    product->set("pk", bk::Value(int64_t(7)));
    product->set("fkFamily", bk::Value(int64_t(0)));
    // A string is taken as a path and a number as a category key. The last argument lets missing
    // levels of a path be created.
    EXPECT_TRUE(t->link(QVariant(QStringLiteral("Apparel:Shoes")), product, true));
    EXPECT_FALSE(t->link(QVariant(QStringLiteral("Apparel:Shoes")), product, true)) << "already linked";
    EXPECT_FALSE(t->link(QVariant(qint64(999)), product)) << "no such category";
    // The link holds the path without the leading blank that category2 keeps for a second-level
    // category.
    EXPECT_EQ(stored("select categoryName from CatLink where parent = 'PRODUCT' and fkParent = 7").toString(),
              "Apparel:Shoes");
    EXPECT_TRUE(t->link(QVariant(qint64(gifts)), product));
    // Two links from four calls: the repeated path and the unknown key 999 returned false and left
    // no row behind.
    EXPECT_EQ(rows(*this, "CatLink"), 2);
    EXPECT_TRUE(t->unlink(QVariant(qint64(gifts)), product));
    EXPECT_FALSE(t->unlink(QVariant(QStringLiteral("Toys")), product)) << "a path is never created";
    EXPECT_EQ(rows(*this, "CatLink"), 1);
    EXPECT_EQ(rows(*this, "category2", "name = 'Toys'"), 0);
}

TEST_F(Categories2, LinksAreSoughtByCategoryNameIndentedOrNot)
{
    auto links = make<bkwCatLinkCursorAdapter>();
    // The scope is set before any row is added. The loop below fills in only the category fields,
    // and the query after it must count both rows under PRODUCT 7.
    links->setCParent(QStringLiteral("PRODUCT"));
    links->setNParentPK(7);
    // As the maintenance forms store it, and as this subsystem does.
    for (auto [category, name] : {std::pair{int64_t(3), "          Apparel:Shoes:Boots"}, std::pair{int64_t(4), "Gifts"}}) {
        links->new_();
        links->replace(QStringLiteral("fkCategory"), bk::Value(category));
        links->replace(QStringLiteral("categoryName"), bk::Value(name));
        ASSERT_TRUE(links->save());
    }
    ASSERT_EQ(links->query(), 2);
    for (auto [sought, category] : {std::pair{"APPAREL:SHOES:BOOTS", int64_t(3)}, std::pair{"GIFTS", int64_t(4)}}) {
        SCOPED_TRACE(sought);
        // The sought text is upper case and has no leading blanks, so it must match both the
        // indented row and the plain one.
        ASSERT_TRUE(links->seek(bk::Value(sought), QStringLiteral("catName")));
        EXPECT_EQ(links->getValue(QStringLiteral("fkCategory")).toInt(), category);
    }
    EXPECT_FALSE(links->seek(bk::Value("TOYS"), QStringLiteral("catName")));
}

TEST_F(Categories2, ForcedBackOfficeCategoryLeavesTheOneLink)
{
    auto t = w();
    const int64_t gifts = addCategory(*t, "Gifts");
    const int64_t toys = addCategory(*t, "Toys");
    const int64_t apparel = addCategory(*t, "Apparel");
    auto product = bk::Record::make();
    product->set("pk", bk::Value(int64_t(7)));
    product->set("fkFamily", bk::Value(int64_t(0)));
    // Two links are made while the option is absent, so there is something to clear once it is on.
    ASSERT_TRUE(t->link(QVariant(qint64(gifts)), product));
    ASSERT_TRUE(t->link(QVariant(qint64(toys)), product));

    // The option lives on the back-office profile, read at each link.
    auto profile = bk::Record::make();
    profile->set("lForceBackOfficeCategory", bk::Value(true));
    bk::GlobalScope backOffice("oBackOfficeApp", bk::Value(std::shared_ptr<bk::Object>(profile)));
    EXPECT_TRUE(t->link(QVariant(qint64(apparel)), product));
    // Linking Apparel removed Gifts and Toys: two links plus one new leaves one, and the query
    // below shows it is Apparel's.
    EXPECT_EQ(rows(*this, "CatLink"), 1);
    EXPECT_EQ(stored("select fkCategory from CatLink where parent = 'PRODUCT' and fkParent = 7").toInt(), apparel);
    EXPECT_FALSE(t->link(QVariant(qint64(apparel)), product)) << "nothing left to change";
}

TEST_F(Categories2, PushRecordIsNotMadeWhenTheTableCannotBeRead)
{
    auto t = w();
    const int64_t top = addCategory(*t, "Hidden");
    // The parent is hidden and has web key 77 so that a correct record for the child depends on
    // reading the parent's row.
    t->replace(QStringLiteral("hideOnStoreFront"), bk::Value(true));
    t->replace(QStringLiteral("webPK"), bk::Value(int64_t(77)));
    ASSERT_TRUE(t->save());
    const int64_t child = addCategory(*t, "Child", top);
    ASSERT_TRUE(t->seek(bk::Value(child), QStringLiteral("PK")));
    ASSERT_TRUE(t->getRecord()) << "made while the table reads";

    // An error manager that lets each fault pass, as a development run may.
    auto* em = new PassingErrorMgr;
    ASSERT_TRUE(em->init());
    bk::GlobalScope global("oErrorMgr", bk::QObjectAdapter::wrap(em));
    // Renaming the table makes the next read of it fail, while the cursor still stands on the
    // child it found earlier.
    store().exec("alter table category2 rename to category2_away", {});
    // Sent with parent key 0 and shown on the storefront, it would undo the
    // store's tree: no record rather than a wrong one.
    EXPECT_FALSE(t->getRecord());
    // The fault count shows that the missing record comes from a failed read that was reported,
    // not from some quiet refusal.
    EXPECT_GT(em->faults, 0);
    store().exec("alter table category2_away rename to category2", {});
    em->release();
}

// A walk reads each category of the parent chains once and keeps it; what
// another connection, or another table object on the walk's own connection,
// writes meanwhile is in the next push record.
TEST_F(Categories2, PushRecordsOfAWalkSeeWritesMadeMeanwhile)
{
    auto t = w();
    const int64_t top = addCategory(*t, "Top");
    const int64_t mid = addCategory(*t, "Mid", top);
    const int64_t leaf = addCategory(*t, "Leaf", mid);
    // Makes each web key differ from its primary key, so a record that carried the parent's pk by
    // mistake would fail. It runs before the query so that t loads these values.
    store().exec("update category2 set webPK = pk + 100", {});
    ASSERT_EQ(t->query(), 3);
    // Visits all rows before going to the leaf, so the parents' values are already kept when the
    // next write comes. The checks inside are EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    auto leafRecord = [&] {
        for (t->goTop(); !t->eof(); t->skip()) EXPECT_TRUE(t->getRecord()); // the walk fills what is kept
        EXPECT_TRUE(t->seek(bk::Value(leaf), QStringLiteral("PK")));
        return t->getRecord();
    };
    bk::RecordPtr rec = leafRecord();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->get("webFKParent").toInt(), mid + 100);
    EXPECT_FALSE(rec->get("hideOnStoreFront").toBool());

    struct Case {
        const char* what;
        std::function<void()> write;
        int64_t webFKParent;
        bool hidden;
    };
    // Made without a session id, as t is, so both work in the same session; store() plays the
    // other connection.
    auto sibling = w();
    // The cases run in order and build on each other: the key set to 7 first is still expected in
    // the next two, which change only the hidden flag, and the last makes it 8.
    const std::vector<Case> cases{
        {"another connection sets the parent's web key",
         [&] { store().exec("update category2 set webPK = 7 where pk = ?1", {bk::Value(mid)}); }, 7, false},
        {"another connection hides the grandparent",
         [&] { store().exec("update category2 set hideOnStoreFront = 1 where pk = ?1", {bk::Value(top)}); }, 7, true},
        {"a table object of the session shows it again",
         [&] {
             // The sibling queries only now, after the flag was set, so changing it to false is a
             // real change to save. A failed ASSERT here leaves just this lambda, and the loop
             // goes on to its own checks.
             ASSERT_EQ(sibling->query(), 3) << "it reads the hidden flag written above";
             ASSERT_TRUE(sibling->seek(bk::Value(top), QStringLiteral("PK")));
             sibling->replace(QStringLiteral("hideOnStoreFront"), bk::Value(false));
             ASSERT_TRUE(sibling->save()) << sibling->cErrorText().toStdString();
         },
         7, false},
        {"a write on the session's connection changes the parent's web key",
         [&] { t->connection().exec("update category2 set webPK = 8 where pk = ?1", {bk::Value(mid)}); }, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        // t is not queried again after the write, so getRecord() itself has to notice that the
        // kept parent values are out of date.
        rec = leafRecord();
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->get("webFKParent").toInt(), c.webFKParent);
        EXPECT_EQ(rec->get("hideOnStoreFront").toBool(), c.hidden);
    }
}

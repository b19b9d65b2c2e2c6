/*
 * Holds the category tree's checks as free functions over a CatalogWorld, so that each back end's
 * tests can call the same ones. A case builds a small tree through the table class, changes it by
 * save, delete or query, and then compares the object's answers with the rows in the store. Rows a
 * table object would not write itself, such as a missing parent or a ring, are put in by raw
 * insert or SQL, and an object that already holds a cursor must query again to see them. Later
 * cases add the links of products and families, a race of two sessions and the sub-category view.
 */
#pragma once

// The category tree's cases, run on each back end.

#include "../base/CatalogWorld.h"
#include "ServerBackend.h"
#include "bkwCategory2CursorAdapter.h"

#include <QThread>

#include <array>
#include <functional>
#include <latch>
#include <mutex>
#include <string>
#include <vector>

namespace catalogtest {

using Categories = Owned<bkwCategory2CursorAdapter>;

// Adds through the object and not by SQL, so that save() composes fullName from the parents.
// Parent 0 means the top level, and a parent must be saved first because its key is needed here.
// The object stays on the new row, which callers use to replace further fields without a seek.
inline int64_t addCategory(bkwCategory2CursorAdapter& t, const std::string& name, int64_t parent = 0)
{
    t.new_();
    t.replace(QStringLiteral("name"), bk::Value(name));
    t.replace(QStringLiteral("fkParent"), bk::Value(parent));
    EXPECT_TRUE(t.save()) << t.cErrorText().toStdString();
    return t.getPK();
}

// A full name is indented by five blanks for each level below the top, so blanks(3) is 15 blanks.
inline std::string blanks(int levels) { return std::string(std::size_t(5 * levels), ' '); }

// Reads the table itself and not the cursor, so a check sees what was really written.
inline std::string storedFullName(CatalogWorld& w, int64_t pk)
{
    return w.stored("select fullName from category2 where pk = " + std::to_string(pk)).toString();
}
// With the world's clock moved between steps, this stamp shows which step last saved the row.
inline bk::DateTime storedSave(CatalogWorld& w, int64_t pk)
{
    return w.storedTime("select lastSave from category2 where pk = " + std::to_string(pk));
}
// The table and the condition go into the statement as they stand; without a condition all rows
// are counted.
inline int64_t rows(CatalogWorld& w, const std::string& table, const std::string& where = "1 = 1")
{
    return w.stored("select count(*) from " + table + " where " + where).toInt();
}

// Apparel > Shoes > Boots > Laces, and Gifts beside it.
struct Tree {
    int64_t apparel, shoes, boots, laces, gifts;
};
// Creates parents before children, as each child stores its parent's key. All five rows get the
// stamp of the world's clock at that time.
inline Tree plantTree(bkwCategory2CursorAdapter& t)
{
    Tree k{};
    k.apparel = addCategory(t, "Apparel");
    k.shoes = addCategory(t, "Shoes", k.apparel);
    k.boots = addCategory(t, "Boots", k.shoes);
    k.laces = addCategory(t, "Laces", k.boots);
    k.gifts = addCategory(t, "Gifts");
    return k;
}

// A category's full name repeats the names above it, so moving or renaming a parent has to rewrite
// the whole branch. The clock is advanced before each save, and the stamps then show which rows
// that save reached.
inline void moveAndRenameReachEveryDescendant(CatalogWorld& w)
{
    auto t = w.make<bkwCategory2CursorAdapter>();
    const Tree k = plantTree(*t);
    EXPECT_EQ(storedFullName(w, k.laces), blanks(3) + "Apparel:Shoes:Boots:Laces");

    // A save that changes neither name nor parent touches no other row.
    w.clock = at(16, 0, 0);
    ASSERT_TRUE(t->seek(bk::Value(k.apparel), QStringLiteral("PK")));
    ASSERT_TRUE(t->save());
    // Still the time of planting, 15:04:05, and not 16:00: the save of Apparel did not go down the
    // branch.
    EXPECT_EQ(storedSave(w, k.shoes), at(15, 4, 5));

    w.clock = at(17, 0, 0);
    ASSERT_TRUE(t->seek(bk::Value(k.apparel), QStringLiteral("PK")));
    // Puts the whole branch one level deeper. Laces goes from three levels to four, so its
    // indentation grows from 15 blanks to 20 along with the new first name.
    t->replace(QStringLiteral("fkParent"), bk::Value(k.gifts));
    ASSERT_TRUE(t->save());
    EXPECT_EQ(storedFullName(w, k.apparel), blanks(1) + "Gifts:Apparel");
    EXPECT_EQ(storedFullName(w, k.shoes), blanks(2) + "Gifts:Apparel:Shoes");
    EXPECT_EQ(storedFullName(w, k.laces), blanks(4) + "Gifts:Apparel:Shoes:Boots:Laces");
    EXPECT_EQ(storedSave(w, k.laces), at(17, 0, 0));
    EXPECT_EQ(storedSave(w, k.gifts), at(15, 4, 5)) << "the new parent is not saved again";

    // A rename with three levels below rewrites them all in the same save.
    w.clock = at(18, 0, 0);
    // The object still stands on Apparel after the last save. Parent and name change together, and
    // the descendants must get both in one pass.
    t->replace(QStringLiteral("fkParent"), bk::Value(int64_t(0)));
    t->replace(QStringLiteral("name"), bk::Value("Clothing"));
    ASSERT_TRUE(t->save());
    EXPECT_EQ(storedFullName(w, k.boots), blanks(2) + "Clothing:Shoes:Boots");
    EXPECT_EQ(storedFullName(w, k.laces), blanks(3) + "Clothing:Shoes:Boots:Laces");
    EXPECT_EQ(storedSave(w, k.laces), at(18, 0, 0));
    EXPECT_EQ(storedSave(w, k.gifts), at(15, 4, 5));
}

// The full name holds 240 characters. Here it would be 10 blanks, three names of 85 and two
// colons, 267 in all, so the last name keeps only 58 of its letters. The save must succeed with
// the name cut and not fail on the length.
inline void longPathIsCut(CatalogWorld& w)
{
    auto t = w.make<bkwCategory2CursorAdapter>();
    const std::string n85(85, 'n');
    const int64_t a = addCategory(*t, n85);
    const int64_t b = addCategory(*t, n85, a);
    const int64_t c = addCategory(*t, n85, b);
    const std::string full = blanks(2) + n85 + ":" + n85 + ":" + n85;
    EXPECT_EQ(storedFullName(w, c), full.substr(0, 240));
    // The names are given from the top down, and the indentation follows from their number: two
    // names make one level.
    EXPECT_EQ(bkwCategory2CursorAdapter::composeFullName({"A", "B"}).toStdString(), blanks(1) + "A:B");
}

inline void missingParentHealsAtTheNextQuery(CatalogWorld& w)
{
    // Written past the table class, because category 50 names a parent 40 that does not exist yet.
    w.insertRow("category2", {"pk", "name", "fkparent", "webfktree"},
                {bk::Value(int64_t(50)), bk::Value("Orphan"), bk::Value(int64_t(40)), bk::Value(int64_t(1))});
    auto t = w.make<bkwCategory2CursorAdapter>();
    EXPECT_EQ(t->getFullName(50).toStdString(), "");
    ASSERT_TRUE(t->seek(bk::Value(int64_t(50)), QStringLiteral("PK")));
    // A missing parent does not stop the save. The full name stays empty instead of showing a path
    // that lacks its upper part.
    ASSERT_TRUE(t->save());
    EXPECT_EQ(storedFullName(w, 50), "");
    w.insertRow("category2", {"pk", "name", "fkparent", "webfktree", "fullname"},
                {bk::Value(int64_t(40)), bk::Value("Found"), bk::Value(int64_t(0)), bk::Value(int64_t(1)),
                 bk::Value("Found")});
    // The parent is there now, so the query can compose the name. It is first seen on the cursor's
    // row and reaches the table when the cursor closes.
    ASSERT_GE(t->query(), 0);
    ASSERT_TRUE(t->seek(bk::Value(int64_t(50)), QStringLiteral("PK")));
    EXPECT_EQ(bk::rtrim(t->getValue(QStringLiteral("fullName")).toString()), blanks(1) + "Found:Orphan");
    t->cursorClose();
    EXPECT_EQ(storedFullName(w, 50), blanks(1) + "Found:Orphan") << "written as the cursor lets the row go";
}

// The list is meant for choosing a category: indented full names with their keys, sorted by path
// and padded to one width.
inline void listArrayFromTheTable(CatalogWorld& w)
{
    auto t = w.make<bkwCategory2CursorAdapter>();
    // With an empty table the list still has one element, a blank text with key 0, so a caller
    // always gets a row.
    EXPECT_EQ(t->getListArray(), (QVariantList{QVariantList{QString(), qint64(0)}}));
    // B is saved before A, and C before b, so an answer in order of saving would fail the
    // comparison below.
    const int64_t b = addCategory(*t, "B");
    const int64_t a = addCategory(*t, "A");
    const int64_t ac = addCategory(*t, "C", a);
    const int64_t ab = addCategory(*t, "b", a);
    const int64_t abc = addCategory(*t, "C", ab);
    // Z is created in web tree 2. The object then goes back to tree 1, and the list still has six
    // elements because it does not filter by tree.
    t->setNWebFKTree(2);
    addCategory(*t, "Z");
    t->setNWebFKTree(1);
    const QVariantList list = t->getListArray();
    ASSERT_EQ(list.size(), 6) << "every web tree";
    const int w10 = 10 + 5; // the longest path: two levels of indentation and "A:b:C"
    // The order is by path and ignores case: A:b comes before A:C, although a plain comparison of
    // bytes puts capital letters first. The indentation plays no part, or the deeper rows would
    // come first. Z is the sixth element and is covered by the size alone.
    const std::vector<std::pair<std::string, int64_t>> want{
        {"A", a}, {blanks(1) + "A:b", ab}, {blanks(2) + "A:b:C", abc}, {blanks(1) + "A:C", ac}, {"B", b}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        const QVariantList row = list[int(i)].toList();
        EXPECT_EQ(row[0].toString(), QString::fromStdString(want[i].first).leftJustified(w10));
        EXPECT_EQ(row[1].toLongLong(), want[i].second);
    }
}

inline void branchDeleteFromATopLevelCursor(CatalogWorld& w)
{
    Tree k{};
    {
        // The planting object ends with this block, so the one that deletes starts from its own
        // read of the table.
        auto t = w.make<bkwCategory2CursorAdapter>();
        k = plantTree(*t);
    }
    int64_t link = 1;
    // Two links point into the Apparel branch, one of a P owner and one of an F owner, and the
    // third to Gifts outside it. A delete limited to one kind of owner would leave a link behind.
    for (auto [owner, cat] : {std::pair{"P", k.laces}, std::pair{"F", k.shoes}, std::pair{"P", k.gifts}})
        w.insertRow("CatLink", {"pk", "parent", "fkparent", "fkcategory"},
                    {bk::Value(link++), bk::Value(owner), bk::Value(int64_t(7)), bk::Value(cat)});
    auto top = w.make<bkwCategory2CursorAdapter>();
    // The cursor now holds only the two top-level rows. Shoes, Boots and Laces are not in it, so
    // the delete has to find them in the table.
    top->setLAllCategories(false);
    ASSERT_TRUE(top->seek(bk::Value(k.apparel), QStringLiteral("PK")));
    EXPECT_EQ(top->reccount(), 2);
    ASSERT_TRUE(top->delete_());
    // Four of five categories go and two of three links. What is left is Gifts and its link.
    EXPECT_EQ(rows(w, "category2"), 1);
    EXPECT_EQ(rows(w, "category2", "pk = " + std::to_string(k.gifts)), 1);
    EXPECT_EQ(rows(w, "CatLink"), 1);
    EXPECT_EQ(rows(w, "CatLink", "fkCategory = " + std::to_string(k.gifts)), 1);
}

// A category may not end up below itself, or walks up and down the tree would run in a circle. The
// case covers the refusal at save, rings that are already in the table, and the way out of one.
inline void cycleRefusedAtSave(CatalogWorld& w)
{
    auto t = w.make<bkwCategory2CursorAdapter>();
    const Tree k = plantTree(*t);
    // Tries the category as its own parent, and then Laces three levels below, which only a walk
    // over the whole branch can find.
    for (int64_t below : {k.apparel, k.laces}) {
        ASSERT_TRUE(t->seek(bk::Value(k.apparel), QStringLiteral("PK")));
        t->replace(QStringLiteral("fkParent"), bk::Value(below));
        EXPECT_FALSE(t->save());
        EXPECT_TRUE(t->cErrorText().contains(QStringLiteral("cannot be moved below itself")));
        EXPECT_EQ(t->getValue(QStringLiteral("fkParent")).toInt(), 0) << "the stored parent is back";
    }
    // Closing the cursor lets go of its row, and the table is read only afterwards. A refused
    // parent still waiting to be written would show up here.
    t->cursorClose();
    EXPECT_EQ(w.stored("select fkParent from category2 where pk = " + std::to_string(k.apparel)).toInt(), 0);

    // A cycle another program wrote: the walks stop instead of hanging.
    w.store().exec("update category2 set fkParent = " + std::to_string(k.laces) +
                       " where pk = " + std::to_string(k.apparel),
                   {});
    auto again = w.make<bkwCategory2CursorAdapter>();
    EXPECT_EQ(again->getFullName(k.boots).toStdString(), "");
    ASSERT_TRUE(again->seek(bk::Value(k.gifts), QStringLiteral("PK")));
    again->replace(QStringLiteral("name"), bk::Value("Presents"));
    // Gifts lies outside the ring, so its rename must go through although four other rows are
    // broken.
    EXPECT_TRUE(again->save()) << again->cErrorText().toStdString();
    ASSERT_TRUE(again->seek(bk::Value(k.shoes), QStringLiteral("PK")));
    EXPECT_NE(again->getRecord(false, false), nullptr) << "the push record of a row inside the ring is made";
    again->replace(QStringLiteral("name"), bk::Value("Footwear"));
    EXPECT_FALSE(again->save()) << "a row inside the ring is refused until the ring is broken";
    ASSERT_TRUE(again->seek(bk::Value(k.apparel), QStringLiteral("PK")));
    // The branch of Apparel leads back to Apparel. The delete has to remember which keys it has
    // seen, and the four rows go while the renamed Gifts stays.
    EXPECT_TRUE(again->delete_());
    EXPECT_EQ(rows(w, "category2"), 1) << "the whole ring goes, the cascade ends";

    // Breaking a ring by a move to the top is allowed, and the push down ends.
    auto ring = w.make<bkwCategory2CursorAdapter>();
    const Tree r = plantTree(*ring);
    w.store().exec("update category2 set fkParent = " + std::to_string(r.laces) +
                       " where pk = " + std::to_string(r.apparel),
                   {});
    // The ring was written behind the cursor's back; without this query the object would still
    // hold the old parents.
    ASSERT_GE(ring->query(), 0);
    ASSERT_TRUE(ring->seek(bk::Value(r.shoes), QStringLiteral("PK")));
    // With Shoes at the top the chain is open again: Shoes, Boots, Laces, Apparel. Apparel, once
    // the top, is now three levels down, which gives the 15 blanks expected below. The push must
    // also stop at Apparel and not go round again.
    ring->replace(QStringLiteral("fkParent"), bk::Value(int64_t(0)));
    ring->replace(QStringLiteral("name"), bk::Value("Footwear"));
    ASSERT_TRUE(ring->save()) << ring->cErrorText().toStdString();
    EXPECT_EQ(storedFullName(w, r.apparel), blanks(3) + "Footwear:Boots:Laces:Apparel");
}

// Store (restricted, tax T1) > Mid (hidden, tax T2) > Leaf > Tip, and
// Side under Mid; Loose is a hidden top-level category; Orphan's parent is gone.
inline void walksAndBranchQueries(CatalogWorld& w)
{
    auto t = w.make<bkwCategory2CursorAdapter>();
    // Writes to the row the object stands on, which is the category added last. The calls below
    // depend on this order: a set placed after the next addCategory would change the wrong
    // category.
    auto set = [&](const char* field, const bk::Value& v) {
        t->replace(QString::fromLatin1(field), v);
        ASSERT_TRUE(t->save());
    };
    const int64_t store = addCategory(*t, "Store");
    set("isRestricted", bk::Value(true));
    set("taxProviderTaxCode", bk::Value("T1"));
    const int64_t mid = addCategory(*t, "Mid", store);
    set("hideOnStoreFront", bk::Value(true));
    set("taxProviderTaxCode", bk::Value("T2"));
    const int64_t leaf = addCategory(*t, "Leaf", mid);
    set("webPK", bk::Value(int64_t(4711)));
    const int64_t tip = addCategory(*t, "Tip", leaf);
    const int64_t side = addCategory(*t, "Side", mid);
    const int64_t loose = addCategory(*t, "Loose");
    set("hideOnStoreFront", bk::Value(true));
    const int64_t gone = addCategory(*t, "Gone");
    const int64_t orphan = addCategory(*t, "Orphan", gone);
    // Deleted by SQL, because delete_() takes the branch along and Orphan has to stay with a
    // parent key that leads nowhere.
    w.store().exec("delete from category2 where pk = " + std::to_string(gone), {});
    // Brings the cursor in step with the row deleted in the table, so Gone is no longer found
    // there.
    ASSERT_GE(t->query(), 0);

    auto keys = [](std::initializer_list<int64_t> ks) {
        QStringList out;
        for (int64_t k : ks) out << QString::number(k);
        return out.join(QLatin1Char(','));
    };
    // Turns yes and no into text, so that flags, tax codes and key lists can share one table of
    // cases.
    auto yes = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    struct Case {
        const char* what;
        std::function<QString()> ask;
        QString answer;
    };
    // The parent walk for hiding leaves out the category itself: Mid is hidden but Store above it
    // is not, so Mid answers false. A missing parent counts as hidden but not as restricted. For
    // Tip the tax code is T2, since Mid is nearer than Store. The branch keys go level by level,
    // Mid, Leaf, Side, Tip, while the lineage keeps the cursor's order, Mid, Leaf, Tip, Side.
    const std::vector<Case> cases{
        {"grandparent hidden", [&] { return yes(t->isParentHidden(tip)); }, "true"},
        {"own flag of the leaf", [&] { return yes(t->isHidden(tip)); }, "false"},
        {"hidden category's own flag not consulted", [&] { return yes(t->isParentHidden(mid)); }, "false"},
        {"top level", [&] { return yes(t->isParentHidden(loose)); }, "false"},
        {"missing parent hides", [&] { return yes(t->isParentHidden(orphan)); }, "true"},
        {"missing parent not restricted", [&] { return yes(t->isRestricted(orphan)); }, "false"},
        {"restricted three levels up", [&] { return yes(t->isRestricted(tip)); }, "true"},
        {"nearest tax code", [&] { return t->getTaxProviderTaxCode(tip); }, "T2"},
        {"tax code of a missing parent", [&] { return t->getTaxProviderTaxCode(orphan); }, ""},
        {"branch of a leaf", [&] { return t->getBranchKeysDown(tip); }, keys({tip})},
        {"branch of two children and a grandchild", [&] { return t->getBranchKeysDown(mid); },
         keys({mid, leaf, side, tip})},
        {"branch of a key not held", [&] { return t->getBranchKeysDown(999); }, ""},
        {"up from a grandchild", [&] { return t->getBranchKeysUp(tip); }, keys({tip, leaf, mid, store})},
        {"itself is no ancestor", [&] { return yes(t->isParent(store, store)); }, "false"},
        {"top above the grandchild", [&] { return yes(t->isParent(store, tip)); }, "true"},
        {"a sibling is no ancestor", [&] { return yes(t->isParent(side, tip)); }, "false"},
        {"leaf has no children", [&] { return yes(t->hasChildren(tip)); }, "false"},
        {"top has children", [&] { return yes(t->hasChildren(store)); }, "true"},
        {"lineage in cursor order",
         [&] {
             QStringList out;
             for (const QVariant& v : t->getLineageArray(mid)) out << v.toString();
             return out.join(QLatin1Char(','));
         },
         keys({mid, leaf, tip, side})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.ask().toStdString(), k.answer.toStdString());
    }

    // The pushed record of a category under a hidden grandparent.
    ASSERT_TRUE(t->seek(bk::Value(tip), QStringLiteral("PK")));
    // The record for the web store differs from the row. It is hidden because Mid is, and its
    // parent is given by Leaf's web key 4711, not by the local key.
    const bk::RecordPtr rec = t->getRecord();
    ASSERT_TRUE(rec);
    EXPECT_TRUE(rec->get("hideOnStoreFront").toBool());
    EXPECT_EQ(rec->get("webFKParent").toInt(), 4711);
    EXPECT_FALSE(t->getValue(QStringLiteral("hideOnStoreFront")).toBool()) << "the stored flag stays";

    // With the middle row out of the cursor the upward chain breaks.
    t->setFilter(QStringLiteral("pk <> ") + QString::number(leaf));
    // The walks read the rows the cursor shows. Leaf is filtered out, so Tip's chain stops at
    // once: no keys come back, and Tip counts as not restricted although Store in the table still
    // is.
    EXPECT_EQ(t->getBranchKeysUp(tip).toStdString(), "");
    EXPECT_FALSE(t->isRestricted(tip));
}

} // namespace catalogtest

#include "bkwCatLinkCursorAdapter.h"

namespace catalogtest {

// Apparel > Shoes > Boots; product 7 is linked to Boots (12) and Gifts (15).
inline void linkScopeAndIsLinked(CatalogWorld& w)
{
    // The keys are taken from addCategory as the table hands them out, so the checks do not rest
    // on fixed numbers.
    auto t = w.make<bkwCategory2CursorAdapter>();
    const int64_t apparel = addCategory(*t, "Apparel");
    const int64_t shoes = addCategory(*t, "Shoes", apparel);
    const int64_t boots = addCategory(*t, "Boots", shoes);
    const int64_t gifts = addCategory(*t, "Gifts");
    auto links = w.make<bkwCatLinkCursorAdapter>();
    // Owner kind and owner key together are the scope. It selects the links that are read and
    // fills parent and fkParent of new ones, which is why the loop sets neither. The kind is
    // stored in capitals.
    links->setCParent(QStringLiteral("product"));
    links->setNParentPK(7);
    for (auto [cat, name] : {std::pair{boots, "Apparel:Shoes:Boots"}, std::pair{gifts, "Gifts"}}) {
        links->new_();
        links->replace(QStringLiteral("fkCategory"), bk::Value(cat));
        links->replace(QStringLiteral("categoryName"), bk::Value(name));
        ASSERT_TRUE(links->save());
    }
    EXPECT_EQ(rows(w, "CatLink", "parent = 'PRODUCT' and fkParent = 7"), 2) << "the scope gives the defaults";
    w.insertRow("CatLink", {"pk", "parent", "fkparent", "fkcategory", "categoryname"},
                {bk::Value(int64_t(90)), bk::Value("FAMILY"), bk::Value(int64_t(7)), bk::Value(shoes),
                 bk::Value("Apparel:Shoes")});
    // The inserted link has the same owner key 7 but the kind FAMILY. Only a condition on both
    // fields keeps it out.
    ASSERT_GE(links->query(), 0);
    EXPECT_EQ(links->reccount(), 2) << "a family's link is out of the product's scope";

    // No link has the key gifts + 100, so the list can only match through Boots: one hit in the
    // list is enough.
    const QString keys = QString::number(boots) + QLatin1Char(',') + QString::number(gifts + 100);
    struct Case {
        const char* what;
        QVariant category;
        bool descendants;
        bool linked;
    };
    // A number is a key, and digits with commas are a list of keys. With descendants, a key also
    // matches links to its branch, so Shoes finds the link to Boots. A name is compared whole,
    // ignoring case and trailing blanks. With descendants it only has to be the start of a link's
    // name, and Apparel:Shoe therefore matches Apparel:Shoes:Boots without ending at a colon.
    for (const Case& k : {Case{"key", QVariant(qint64(boots)), false, true},
                          Case{"key of the parent", QVariant(qint64(shoes)), false, false},
                          Case{"parent with its branch", QVariant(qint64(shoes)), true, true},
                          Case{"key list", QVariant(keys), false, true},
                          Case{"name exactly", QVariant(QStringLiteral("apparel:shoes:boots  ")), false, true},
                          Case{"name of the parent", QVariant(QStringLiteral("Apparel:Shoes")), false, false},
                          Case{"start of the names", QVariant(QStringLiteral("Apparel:Shoes")), true, true},
                          Case{"Shoe is a start too", QVariant(QStringLiteral("Apparel:Shoe")), true, true},
                          Case{"no such name", QVariant(QStringLiteral("Toys")), true, false}}) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(links->isLinked(k.category, k.descendants), k.linked);
    }

    // Deleting a category removes its links of every owner and leaves no scope.
    ASSERT_TRUE(t->seek(bk::Value(shoes), QStringLiteral("PK")));
    // Shoes takes Boots along. The product's link to Boots and the family's link to Shoes both go,
    // although they belong to different owners, and only the link to Gifts is left.
    ASSERT_TRUE(t->delete_());
    EXPECT_EQ(rows(w, "CatLink"), 1);
    EXPECT_EQ(rows(w, "CatLink", "fkCategory = " + std::to_string(gifts)), 1);
}

} // namespace catalogtest

namespace catalogtest {

// Two workstations (two data sessions, each on its own thread) create the
// same path at the same moment, each with a cursor read before either
// wrote: one category per level results and both answer its key. Their
// objects are made one after the other; only the look-ups run together.
inline void twoSessionsMakeOnePath(CatalogWorld& w)
{
    {
        // Only the first level exists beforehand, so both sessions reuse Apparel and compete for
        // Shoes and Boots.
        auto t = w.make<bkwCategory2CursorAdapter>();
        addCategory(*t, "Apparel");
    }
    // Keeps the making and the disposal of the two objects apart, so that only the look-up between
    // them runs in parallel.
    std::mutex setup;
    // Holds each thread until both have read their cursors. Otherwise one could finish before the
    // other reads, and there would be no race to check.
    std::latch ready(2);
    // Each thread writes only its own element, and the results are read after both have ended, so
    // these arrays need no lock.
    std::array<int64_t, 2> got{};
    std::array<std::string, 2> failed;
    auto run = [&](std::size_t i) {
        bk::DataSession session;
        bk::SessionScope scope(session);
        Owned<bkwCategory2CursorAdapter> t;
        {
            std::lock_guard lock(setup);
            t.reset(new bkwCategory2CursorAdapter());
            // A failure is noted and not returned on: the thread still has to reach the latch, or
            // the other would wait there for good. The query must give one row, Apparel, which
            // shows that no new level has been seen yet.
            if (!t->init(QVariantList{session.id()}) || t->query() != 1) failed[i] = t->cErrorText().toStdString();
            t->new_(); // the field defaults' member is made now, not during the race
            t->cancel();
        }
        // Stands outside the locked block on purpose. A thread waiting here with the mutex held
        // would keep the other from finishing its set-up, and neither would go on.
        ready.arrive_and_wait();
        // With true, the look-up creates the levels that are missing. When the other session was
        // first, it must answer that session's key.
        if (failed[i].empty()) got[i] = t->getPKByName(QStringLiteral("Apparel:Shoes:Boots"), true);
        if (failed[i].empty() && !got[i]) failed[i] = t->cErrorText().toStdString();
        std::lock_guard lock(setup);
        // The native back end has no server object, so the session is closed only where there is
        // one. This happens while the table object still exists, as it is the one that knows the
        // server.
        if (bk::ServerBackend* server = t->serverBackend()) server->closeSession(session.id());
        t.reset();
    };
    // Threads of Qt's own, as the server connection's keep-alive timer needs.
    std::unique_ptr<QThread> first(QThread::create(run, 0)), second(QThread::create(run, 1));
    first->start();
    second->start();
    // Both waits must come before the checks: the threads use the local variables of this function
    // by reference.
    first->wait();
    second->wait();
    EXPECT_EQ(failed[0], "");
    EXPECT_EQ(failed[1], "");
    EXPECT_NE(got[0], 0);
    // Equal keys alone do not show that there is only one row per level; a stray second Shoes or
    // Boots is caught by the counts that follow.
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(rows(w, "category2", "name = 'Shoes'"), 1);
    EXPECT_EQ(rows(w, "category2", "name = 'Boots'"), 1);

    // A later look-up by path finds the one category, and the cursor that
    // created levels can seek them by key at once.
    auto later = w.make<bkwCategory2CursorAdapter>();
    // With false nothing is created, and the path is found whatever its case.
    EXPECT_EQ(later->getPKByName(QStringLiteral("apparel:shoes:boots"), false), got[0]);
    // Creates Socks and Wool under the existing Apparel and answers the key of the last level,
    // Wool. The seek then needs that row in the cursor without another query.
    const int64_t socks = later->getPKByName(QStringLiteral("Apparel:Socks:Wool"), true);
    ASSERT_NE(socks, 0);
    EXPECT_TRUE(later->seek(bk::Value(socks), QStringLiteral("PK"))) << later->cErrorText().toStdString();
    EXPECT_EQ(later->getPK(), socks);
}

// Apparel (restricted) > Shoes > Boots, with web keys 501 and 503 on
// Apparel and Boots; Gifts has none. Family 4 is linked to Boots, Gifts
// and Shoes, in that order.
inline void linkAnswersFromTheTree(CatalogWorld& w)
{
    auto t = w.make<bkwCategory2CursorAdapter>();
    const int64_t apparel = addCategory(*t, "Apparel");
    // The object still stands on Apparel here, as it does on Boots further down, so the flag and
    // the web keys land on the right rows.
    t->replace(QStringLiteral("isRestricted"), bk::Value(true));
    t->replace(QStringLiteral("webPK"), bk::Value(int64_t(501)));
    ASSERT_TRUE(t->save());
    const int64_t shoes = addCategory(*t, "Shoes", apparel);
    const int64_t boots = addCategory(*t, "Boots", shoes);
    t->replace(QStringLiteral("webPK"), bk::Value(int64_t(503)));
    ASSERT_TRUE(t->save());
    const int64_t gifts = addCategory(*t, "Gifts");

    auto links = w.make<bkwCatLinkCursorAdapter>();
    // Null, false and true are three answers: without an owner there is nothing to judge, while an
    // owner without links is simply not restricted, as checked a few lines below.
    EXPECT_FALSE(links->isRestricted().isValid()) << "no scope: null";
    links->setCParent(QStringLiteral("FAMILY"));
    links->setNParentPK(4);
    auto web = webObject({});
    links->populateCategoryArray(web.get());
    EXPECT_EQ(web->property("aCategories").toList(), QVariantList{QVariant()}) << "no links: one empty element";
    EXPECT_EQ(links->isRestricted(), QVariant(false));

    for (auto [cat, name] : {std::pair{gifts, "Gifts"}, std::pair{boots, "Apparel:Shoes:Boots"},
                             std::pair{shoes, "Apparel:Shoes"}}) {
        links->new_();
        links->replace(QStringLiteral("fkCategory"), bk::Value(cat));
        links->replace(QStringLiteral("categoryName"), bk::Value(name));
        ASSERT_TRUE(links->save());
    }
    // Gives the cursor a known place before the call, so that the check afterwards can tell
    // whether populating the array moved it.
    ASSERT_TRUE(links->seek(bk::Value(gifts), QStringLiteral("fkCategory")));
    // Of the three linked categories only Boots has a web key, 503. The 501 of Apparel must not
    // appear, because the family is linked below Apparel and not to it.
    links->populateCategoryArray(web.get());
    EXPECT_EQ(web->property("aCategories").toList(), (QVariantList{qint64(503)}))
        << "only categories with a web key, in link order";
    EXPECT_EQ(links->getValue(QStringLiteral("fkCategory")).toInt(), gifts) << "the cursor did not move";
    EXPECT_EQ(links->isRestricted(), QVariant(true)) << "Boots' grandparent is restricted";
    // With the links of all owners in the cursor there is no single owner to answer for, so the
    // result is null again.
    links->setLAllLinks(true);
    EXPECT_FALSE(links->isRestricted().isValid()) << "every link: null";

    // Only Gifts: no web key, not restricted.
    links->setCParent(QStringLiteral("PRODUCT"));
    // Naming one owner again ends the state of all links: the question below has an answer once
    // more.
    links->setNParentPK(9);
    links->new_();
    links->replace(QStringLiteral("fkCategory"), bk::Value(gifts));
    // Saved without a categoryName. The refresh further down has to fill it in.
    ASSERT_TRUE(links->save());
    EXPECT_EQ(links->isRestricted(), QVariant(false));
    // The web object still holds the 503 from before; it must be replaced by one empty element and
    // not kept.
    links->populateCategoryArray(web.get());
    EXPECT_EQ(web->property("aCategories").toList(), QVariantList{QVariant()});

    // A rename: every link follows, also one whose old name began with the
    // new one; a link to a category whose chain is broken keeps its name.
    w.insertRow("CatLink", {"pk", "parent", "fkparent", "fkcategory", "categoryname"},
                {bk::Value(int64_t(80)), bk::Value("PRODUCT"), bk::Value(int64_t(5)), bk::Value(int64_t(77)),
                 bk::Value("Old:Name")});
    // Category 77 names a parent 76 that does not exist, so no full name can be composed for it.
    // Its link keeps the old text instead of being blanked.
    w.insertRow("category2", {"pk", "name", "fkparent", "webfktree"},
                {bk::Value(int64_t(77)), bk::Value("Stray"), bk::Value(int64_t(76)), bk::Value(int64_t(1))});
    ASSERT_TRUE(t->seek(bk::Value(shoes), QStringLiteral("PK")));
    t->replace(QStringLiteral("name"), bk::Value("Shoe"));
    ASSERT_TRUE(t->save());
    // The scope is product 9 at this point, yet the family's links must be renamed as well. The
    // refresh works on all owners and then restores the scope, which is why one link is in the
    // cursor afterwards.
    links->refreshNames();
    EXPECT_EQ(links->reccount(), 1) << "the scope's links come back";
    // The owner kind is part of the condition because Gifts is linked to the family and to product
    // 9, and the query is to read one name.
    auto name = [&](int64_t cat, const char* owner) {
        return w.stored("select categoryName from CatLink where fkCategory = " + std::to_string(cat) +
                        " and parent = '" + owner + "'")
            .toString();
    };
    // A link stores the path without the indentation that the category's own full name has.
    EXPECT_EQ(name(boots, "FAMILY"), "Apparel:Shoe:Boots");
    EXPECT_EQ(name(shoes, "FAMILY"), "Apparel:Shoe");
    EXPECT_EQ(name(gifts, "PRODUCT"), "Gifts") << "the name a product's link was saved without";
    EXPECT_EQ(name(77, "PRODUCT"), "Old:Name");
    links->new_();
    EXPECT_EQ(bk::rtrim(links->getValue(QStringLiteral("parent")).toString()), "PRODUCT") << "the scope's defaults stay";
    links->cancel();
}

} // namespace catalogtest

#include "bkObjectFactory.h"
#include "bkwSubcategory2CursorAdapter.h"

namespace catalogtest {

// Apparel > Shoes, Gifts at the top: the pull stores sub-categories under
// the parent it names in fkCategory.
inline void subcategoryViewStoresUnderTheNamedParent(CatalogWorld& w)
{
    int64_t apparel = 0, shoes = 0, gifts = 0;
    {
        auto t = w.make<bkwCategory2CursorAdapter>();
        apparel = addCategory(*t, "Apparel");
        shoes = addCategory(*t, "Shoes", apparel);
        gifts = addCategory(*t, "Gifts");
    }
    // The factory must know the class by this key. The object made is only checked for its type
    // and released at once.
    QObject* made = bkObjectFactory::instance().make(QStringLiteral("subcategory2"));
    ASSERT_TRUE(qobject_cast<bkwSubcategory2CursorAdapter*>(made));
    qobject_cast<bkwSubcategory2CursorAdapter*>(made)->release();

    // This view works on the same table as the categories, but leaves out the top level and shows
    // the parent under the name fkCategory. Of the three rows only Shoes has a parent, so one is
    // read.
    auto s = w.make<bkwSubcategory2CursorAdapter>();
    EXPECT_EQ(s->alias(), QStringLiteral("bksubcategory2"));
    EXPECT_EQ(s->reccount(), 1) << "only categories with a parent";
    EXPECT_EQ(s->getValue(QStringLiteral("fkCategory")).toInt(), apparel);
    s->setCWhere(QStringLiteral("1 = 1"));
    // The condition 1 = 1 would let in all rows if it replaced the view's own rule; it is added to
    // it.
    EXPECT_EQ(s->query(), 1) << "a caller's condition keeps the rule";

    auto pulled = bk::Record::make();
    pulled->set("name", bk::Value("Boots"));
    // The record names its parent in fkCategory and has no fkParent. The save has to carry the key
    // over, or Boots would end up at the top level.
    pulled->set("fkCategory", bk::Value(shoes));
    s->insert(pulled);
    ASSERT_TRUE(s->save()) << s->cErrorText().toStdString();
    const int64_t boots = s->getPK();
    EXPECT_EQ(w.stored("select fkParent from category2 where pk = " + std::to_string(boots)).toInt(), shoes);
    EXPECT_EQ(bk::rtrim(s->getValue(QStringLiteral("fullName")).toString()), blanks(2) + "Apparel:Shoes:Boots");

    // A rename is not pushed down; a move follows fkCategory; a ring is refused.
    ASSERT_TRUE(s->seek(bk::Value(shoes), QStringLiteral("pk")));
    s->replace(QStringLiteral("name"), bk::Value("Footwear"));
    ASSERT_TRUE(s->save());
    ASSERT_TRUE(s->seek(bk::Value(boots), QStringLiteral("pk")));
    // Boots still shows the old name of its parent. Unlike the category object, this view rewrites
    // only the row it saves.
    EXPECT_EQ(storedFullName(w, boots), blanks(2) + "Apparel:Shoes:Boots");
    EXPECT_EQ(storedFullName(w, shoes), blanks(1) + "Apparel:Footwear");
    // Boots moves from below Shoes to below Gifts. Its depth falls from two to one, so its full
    // name is composed anew with five blanks.
    s->replace(QStringLiteral("fkCategory"), bk::Value(gifts));
    ASSERT_TRUE(s->save());
    ASSERT_TRUE(s->seek(bk::Value(shoes), QStringLiteral("pk")));
    EXPECT_EQ(storedFullName(w, boots), blanks(1) + "Gifts:Boots");
    EXPECT_EQ(w.stored("select fkParent from category2 where pk = " + std::to_string(boots)).toInt(), gifts);
    // The object stands on Shoes, so this makes Shoes its own parent. The refusal puts the field
    // back to Apparel, the parent in the table.
    s->replace(QStringLiteral("fkCategory"), bk::Value(shoes));
    EXPECT_FALSE(s->save()) << "Shoes below itself";
    EXPECT_EQ(s->getValue(QStringLiteral("fkCategory")).toInt(), apparel);
}

} // namespace catalogtest

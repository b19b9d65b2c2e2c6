/*
 * Plants a small tree of categories and subcategories and checks what renaming or deleting a
 * category does to the rows that hang on it. Both cases call plantLegacy() first, change Men
 * through the category adapter, and then read the tables with plain queries, so only what reached
 * the database counts. They take the world as a parameter, which lets the fixture of each back end
 * pass itself in. A failed ASSERT leaves only the case function, which must therefore return void.
 */
#pragma once

// The two-level category model's cases, run on each back end.

#include "../base/CatalogWorld.h"
#include "bkwCategoryCursorAdapter.h"
#include "bkwSubcatLinkCursorAdapter.h"
#include "bkwSubcategoryCursorAdapter.h"

#include <string>

namespace legacytest {

using namespace catalogtest;

// The default condition is true for every row, so the statement stays valid when the whole table
// is counted.
inline int64_t count(CatalogWorld& w, const std::string& table, const std::string& where = "1 = 1")
{
    return w.stored("select count(*) from " + table + " where " + where).toInt();
}
inline std::string parentOf(CatalogWorld& w, int64_t pk)
{
    return w.stored("select parent from SUBCATEGORY where pk = " + std::to_string(pk)).toString();
}

// Men and Women; Shirts under Men, Dress under Shirts, Tops under Women,
// and Both, which names Men and Shirts at once.
struct Legacy {
    // Categories and subcategories use separate key ranges, so a key looked up in the wrong table
    // finds no planted row.
    int64_t men = 1, women = 2, shirts = 11, dress = 12, tops = 13, both = 14;
};
inline Legacy plantLegacy(CatalogWorld& w)
{
    Legacy k;
    for (auto [pk, name] : {std::pair{k.men, "Men"}, std::pair{k.women, "Women"}})
        w.insertRow("category", {"pk", "name", "lastsave"}, {bk::Value(pk), bk::Value(name), bk::Value(at(9, 0, 0))});
    // A 0 in category or parentSub means no such parent. The parent text holds the names above the
    // row, joined by colons and without its own: Dress has "Men:Shirts".
    struct Sub {
        int64_t pk, category, parentSub;
        const char* name;
        const char* parent;
    };
    for (const Sub& s : {Sub{k.shirts, k.men, 0, "Shirts", "Men"}, Sub{k.dress, 0, k.shirts, "Dress", "Men:Shirts"},
                         Sub{k.tops, k.women, 0, "Tops", "Women"}, Sub{k.both, k.men, k.shirts, "Both", "Men:Shirts"}})
        w.insertRow("SUBCATEGORY", {"pk", "fkcategory", "fksubcategory", "name", "parent", "lastsave"},
                    {bk::Value(s.pk), bk::Value(s.category), bk::Value(s.parentSub), bk::Value(s.name),
                     bk::Value(s.parent), bk::Value(at(9, 0, 0))});
    return k;
}

inline void renameFlowsIntoSubcategoryPaths(CatalogWorld& w)
{
    const Legacy k = plantLegacy(w);
    auto cats = w.make<bkwCategoryCursorAdapter>();
    // The planted rows were stamped at 9:00. With the clock at 10:00, an unwanted save of Tops
    // would show in its lastSave.
    w.clock = at(10, 0, 0);
    ASSERT_TRUE(cats->seek(bk::Value(k.men), QStringLiteral("PK")));
    cats->replace(QStringLiteral("name"), bk::Value("Mens"));
    ASSERT_TRUE(cats->save()) << cats->cErrorText().toStdString();
    EXPECT_EQ(parentOf(w, k.shirts), "Mens");
    // Dress has no category key, so the new name reaches it only by way of Shirts.
    EXPECT_EQ(parentOf(w, k.dress), "Mens:Shirts");
    EXPECT_EQ(parentOf(w, k.tops), "Women");
    EXPECT_EQ(w.storedTime("select lastSave from SUBCATEGORY where pk = " + std::to_string(k.tops)), at(9, 0, 0))
        << "another category's subcategory is not saved";
    EXPECT_EQ(w.stored("select fkCategory from SUBCATEGORY where pk = " + std::to_string(k.both)).toInt(), 0)
        << "a row with both parents loses the category";
    EXPECT_EQ(parentOf(w, k.both), "Mens:Shirts");
}

inline void deleteTakesLinksAndTheWholeBranch(CatalogWorld& w)
{
    const Legacy k = plantLegacy(w);
    // The key runs on through both link tables: 1 to 3 in CatLink, 4 to 6 in SubcatLink, then 7
    // for the late CatLink row.
    int64_t pk = 1;
    for (auto [owner, cat] : {std::pair{"PRODUCT", k.men}, std::pair{"FAMILY", k.men}, std::pair{"PRODUCT", k.women}})
        w.insertRow("CatLink", {"pk", "parent", "fkparent", "fkcategory"},
                    {bk::Value(pk++), bk::Value(owner), bk::Value(int64_t(7)), bk::Value(cat)});
    for (auto [owner, sub] : {std::pair{"PRODUCT", k.shirts}, std::pair{"FAMILY", k.dress}, std::pair{"PRODUCT", k.tops}})
        w.insertRow("SubcatLink", {"pk", "parent", "fkparent", "fksubcategory"},
                    {bk::Value(pk++), bk::Value(owner), bk::Value(int64_t(7)), bk::Value(sub)});
    auto cats = w.make<bkwCategoryCursorAdapter>();
    // The members exist before more rows arrive: the delete still takes them.
    ASSERT_TRUE(cats->getCatLinkCursor());
    ASSERT_TRUE(cats->getSubCatCursor());
    w.insertRow("CatLink", {"pk", "parent", "fkparent", "fkcategory"},
                {bk::Value(pk++), bk::Value("PRODUCT"), bk::Value(int64_t(8)), bk::Value(k.men)});
    w.insertRow("SUBCATEGORY", {"pk", "fkcategory", "name", "parent"},
                {bk::Value(int64_t(15)), bk::Value(k.men), bk::Value("Hats"), bk::Value("Men")});

    // delete_() works on the current row, so the seek chooses the category.
    ASSERT_TRUE(cats->seek(bk::Value(k.men), QStringLiteral("PK")));
    ASSERT_TRUE(cats->delete_()) << cats->cErrorText().toStdString();
    EXPECT_EQ(count(w, "category"), 1);
    // Three of the four links point to Men. The total shows that they are gone, and the count by
    // key that the remaining one belongs to Women; the other tables are checked in the same way.
    EXPECT_EQ(count(w, "CatLink"), 1);
    EXPECT_EQ(count(w, "CatLink", "fkCategory = " + std::to_string(k.women)), 1);
    EXPECT_EQ(count(w, "SUBCATEGORY"), 1) << "Shirts, Dress, Both and Hats go";
    EXPECT_EQ(count(w, "SUBCATEGORY", "pk = " + std::to_string(k.tops)), 1);
    // The link on Dress goes too, although Dress is tied to Men only through Shirts.
    EXPECT_EQ(count(w, "SubcatLink"), 1);
    EXPECT_EQ(count(w, "SubcatLink", "fkSubcategory = " + std::to_string(k.tops)), 1);
}

} // namespace legacytest

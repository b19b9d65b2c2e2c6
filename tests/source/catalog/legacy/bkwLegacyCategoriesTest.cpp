// The two-level category model on the native back end: the category and
// subcategory tables, the subcategory links, the linker's lists and the
// read-only subcategory list.

#include "LegacyCases.h"

#include "../base/NativeCatalog.h"
#include "../support/CatalogRecorders.h"
#include "GridColumns.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCategoryNotInBackOfficeCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "bkwSubcatListCursorAdapter.h"

#include <tuple>

using namespace legacytest;

using catalogtest::ColumnRecorder;

// The case body takes the fixture as its argument, so this wrapper adds nothing but the native
// catalogue that CatalogBase sets up.
TEST_F(CatalogBase, LegacyRenameFlowsIntoSubcategoryPaths) { renameFlowsIntoSubcategoryPaths(*this); }
TEST_F(CatalogBase, LegacyDeleteTakesLinksAndTheWholeBranch) { deleteTakesLinksAndTheWholeBranch(*this); }

TEST_F(CatalogBase, LegacyNamesPathsAndLists)
{
    // The planted tree has two categories and four subcategories: Shirts under Men, Dress and Both
    // under Shirts, Tops under Women. With the four rows inserted below, the table holds eight,
    // the number the list and the final count expect.
    const Legacy k = plantLegacy(*this);
    // Lost under a missing category, and a ring of two another program wrote.
    insertRow("SUBCATEGORY", {"pk", "fkcategory", "fksubcategory", "name", "subcategoryid"},
              {bk::Value(int64_t(20)), bk::Value(int64_t(99)), bk::Value(int64_t(0)), bk::Value("Lost"),
               bk::Value(int64_t(512))});
    // Rows 21 and 22 name each other as parent and have no category key, so a walk up the parents
    // meets no top. Row 23 below hangs from the lost row 20, which puts the missing category one
    // level higher.
    insertRow("SUBCATEGORY", {"pk", "fkcategory", "fksubcategory", "name"},
              {bk::Value(int64_t(21)), bk::Value(int64_t(0)), bk::Value(int64_t(22)), bk::Value("RingA")});
    insertRow("SUBCATEGORY", {"pk", "fkcategory", "fksubcategory", "name"},
              {bk::Value(int64_t(22)), bk::Value(int64_t(0)), bk::Value(int64_t(21)), bk::Value("RingB")});
    insertRow("SUBCATEGORY", {"pk", "fkcategory", "fksubcategory", "name"},
              {bk::Value(int64_t(23)), bk::Value(int64_t(0)), bk::Value(int64_t(20)), bk::Value("Below")});
    auto subs = make<bkwSubcategoryCursorAdapter>();
    struct Case {
        const char* what;
        QString answer, want;
    };
    // The answers are computed while the list is built, before the loop starts, so the trace names
    // the case of a failed comparison but not of a call that throws. A level that cannot be found
    // leaves its part empty and the colon stays: row 23 has parent "Lost" under no category,
    // giving ":Lost". For row 21 the walk takes RingB, comes back to RingA and stops, giving
    // ":RingB".
    for (const Case& c : {Case{"under a category", subs->getParentName(k.shirts), "Men"},
                          Case{"two levels", subs->getParentName(k.dress), "Men:Shirts"},
                          Case{"category missing", subs->getParentName(20), ""},
                          Case{"category missing above", subs->getParentName(23), ":Lost"},
                          Case{"a ring ends", subs->getParentName(21), ":RingB"},
                          Case{"full name", subs->getFullName(k.dress), "Men:Shirts:Dress"},
                          Case{"name as full name", subs->getName(k.dress), "Men:Shirts:Dress"},
                          Case{"no such key", subs->getFullName(999), ""}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.answer.toStdString(), c.want.toStdString());
    }
    // The web key is stored in the column subcategoryid, yet the cursor's record answers it under
    // the name "id".
    ASSERT_TRUE(subs->seek(bk::Value(int64_t(20)), QStringLiteral("pk")));
    EXPECT_EQ(subs->getRecord()->get("id").toInt(), 512);

    // Each checked entry pairs a full name with its key. The four rows with an empty stored parent
    // sort first because their names begin with a colon: Below, Lost, RingA, RingB at 0 to 3.
    // Men:Shirts follows at 4 and Men:Shirts:Both at 5.
    const QVariantList list = subs->getListArray();
    ASSERT_EQ(list.size(), 8);
    EXPECT_EQ(list[0].toList()[0].toString(), QStringLiteral(":Below")) << "by full name";
    EXPECT_EQ(list[3].toList()[0].toString(), QStringLiteral(":RingB")) << "as stored: no path written yet";
    EXPECT_EQ(list[5].toList(), (QVariantList{QStringLiteral("Men:Shirts:Both"), qint64(k.both)}));
    auto listed = make<bkwSubcatListCursorAdapter>();
    EXPECT_EQ(listed->getListArray(), list) << "the read-only list of the same rows";
    // Without an error manager the refusal is raised to the caller.
    EXPECT_ANY_THROW(listed->replace(QStringLiteral("name"), bk::Value("Changed")));
    EXPECT_ANY_THROW(listed->delete_());
    // The cursor is closed before the table is counted, so a change still held in it would have
    // had its chance to reach the table and show up here.
    listed->cursorClose();
    EXPECT_EQ(count(*this, "SUBCATEGORY"), 8) << "nothing is written through the list";
    EXPECT_EQ(count(*this, "SUBCATEGORY", "name = 'Changed'"), 0);

    auto cats = make<bkwCategoryCursorAdapter>();
    EXPECT_EQ(cats->getListArray(), (QVariantList{QVariantList{QStringLiteral("Men"), qint64(k.men)},
                                                  QVariantList{QStringLiteral("Women"), qint64(k.women)}}));
    EXPECT_EQ(cats->getName(k.women), QStringLiteral("Women"));
    // An unknown key gives an empty name. Qt compares a null and an empty string as equal, so this
    // check does not tell the two apart.
    EXPECT_EQ(cats->getName(3), QString());

    ColumnRecorder g1, g2;
    cats->setupSelectGrid(g1);
    subs->setupSelectGrid(g2);
    EXPECT_EQ(g1.columns, QStringList{QStringLiteral("1 bkcategory.name Name 480 bkGridTextBox")});
    // The two columns of 240 together take the 480 that the category grid gives to its single name
    // column.
    EXPECT_EQ(g2.columns, (QStringList{QStringLiteral("1 bksubcategory.parent Parent 240 bkGridTextBox"),
                                       QStringLiteral("2 bksubcategory.name Name 240 bkGridTextBox")}));
    EXPECT_EQ(g1.refreshes + g2.refreshes, 2);
}

TEST_F(CatalogBase, LegacySubcategoryLinks)
{
    const Legacy k = plantLegacy(*this);
    // The clock is set before the links are saved, because their save stamp of 08:00 is what the
    // last check of this test compares with.
    clock = at(8, 0, 0);
    auto links = make<bkwSubcatLinkCursorAdapter>();
    links->setCParent(QStringLiteral("product"));
    links->setNParentPK(7);
    ASSERT_GE(links->query(), 0);
    // The loop fills in just the subcategory and its name. The owner comes from the scope set
    // above: the count further down finds both rows under PRODUCT and 7, although the scope was
    // given in lower case.
    for (auto [sub, name] : {std::pair{k.shirts, "Men:Shirts"}, std::pair{k.tops, "Women:Tops"}}) {
        links->new_();
        links->replace(QStringLiteral("fkSubcategory"), bk::Value(sub));
        links->replace(QStringLiteral("categoryName"), bk::Value(name));
        ASSERT_TRUE(links->save());
    }
    // This link of another owner goes straight into the table after the query. It must stay out of
    // the product's answers and appears once the scope is widened to all links.
    insertRow("SubcatLink", {"pk", "parent", "fkparent", "fksubcategory", "categoryname"},
              {bk::Value(int64_t(90)), bk::Value("FAMILY"), bk::Value(int64_t(3)), bk::Value(k.dress),
               bk::Value("Men:Shirts:Dress")});
    EXPECT_EQ(count(*this, "SubcatLink", "parent = 'PRODUCT' and fkParent = 7"), 2);
    struct Case {
        const char* what;
        QVariant asked;
        bool linked;
    };
    // A text is compared with the whole linked name without regard to case, and a number with the
    // subcategory key. Dress is linked, but to FAMILY 3, so product 7 does not have it. A boolean
    // is neither kind and answers false instead of being read as key 1.
    for (const Case& c : {Case{"name, case aside", QStringLiteral("men:shirts"), true},
                          Case{"a leading part is not the name", QStringLiteral("Men:Shirt"), false},
                          Case{"key", QVariant(qint64(k.tops)), true}, Case{"another owner's", QVariant(qint64(k.dress)), false},
                          Case{"neither key nor name", QVariant(true), false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(links->isLinked(c.asked), c.linked);
    }
    links->setCParent(QStringLiteral("FAMILY"));
    EXPECT_EQ(links->reccount(), 2) << "the scope does not close the cursor";
    // Like the owner, this switch takes effect at the next query. The three rows are the two
    // product links and the family link.
    links->setLAllLinks(true);
    ASSERT_GE(links->query(), 0);
    EXPECT_EQ(links->reccount(), 3) << "every owner's links";

    // A renamed category's path: the names follow in the cursor, nothing is saved.
    store().exec("update SUBCATEGORY set parent = 'Mens' where pk = " + std::to_string(k.shirts), {});
    // The clock moves on to 11:00 so that a stamped save would be visible. After the close the
    // table has the new name, while lastSave still reads 08:00.
    clock = at(11, 0, 0);
    links->refreshNames();
    // The index is named fkSubcat, shorter than the field fkSubcategory that it seeks on.
    ASSERT_TRUE(links->seek(bk::Value(k.shirts), QStringLiteral("fkSubcat")));
    EXPECT_EQ(bk::rtrim(links->getValue(QStringLiteral("categoryName")).toString()), "Mens:Shirts");
    links->cursorClose();
    EXPECT_EQ(stored("select categoryName from SubcatLink where fkSubcategory = " + std::to_string(k.shirts)).toString(),
              "Mens:Shirts");
    EXPECT_EQ(storedTime("select lastSave from SubcatLink where fkSubcategory = " + std::to_string(k.shirts)), at(8, 0, 0))
        << "no save stamp";
}

TEST_F(CatalogBase, LegacyLinkerViews)
{
    const Legacy k = plantLegacy(*this);
    // One key is given to each category, so the two views differ: Men has a back-office key and no
    // web key, Women a web key and no back-office key. Each view must therefore show exactly the
    // other's missing row.
    store().exec("update category set posPK = 'QB-1' where pk = " + std::to_string(k.men), {});
    store().exec("update category set categoryID = 41 where pk = " + std::to_string(k.women), {});
    insertRow("CatLink", {"pk", "parent", "fkparent", "fkcategory"},
              {bk::Value(int64_t(1)), bk::Value("PRODUCT"), bk::Value(int64_t(7)), bk::Value(k.men)});

    auto notBo = make<bkwCategoryNotInBackOfficeCursorAdapter>();
    EXPECT_EQ(notBo->reccount(), 1);
    EXPECT_EQ(notBo->getPK(), k.women);
    // The view can be written through: giving the row its back-office key and saving changes the
    // category table itself.
    notBo->replace(QStringLiteral("posPK"), bk::Value("QB-1"));
    ASSERT_TRUE(notBo->save()) << notBo->cErrorText().toStdString();
    EXPECT_EQ(stored("select posPK from category where pk = " + std::to_string(k.women)).toString(), "QB-1");

    auto notWeb = make<bkwCategoryNotInWebCursorAdapter>();
    EXPECT_EQ(notWeb->reccount(), 1);
    // The upper-case key finds the category stored as "Men".
    ASSERT_TRUE(notWeb->seek(bk::Value("MEN"), QStringLiteral("name")));
    ASSERT_TRUE(notWeb->delete_()) << notWeb->cErrorText().toStdString();
    EXPECT_EQ(count(*this, "category"), 1);
    // Men is gone, but its product link and the subcategories below it remain. A delete through
    // this view therefore leaves rows that point at a missing category.
    EXPECT_EQ(count(*this, "CatLink"), 1) << "the view runs no cascades";
    EXPECT_EQ(count(*this, "SUBCATEGORY"), 4);

    ColumnRecorder grid;
    notWeb->setupSelectGrid(grid);
    EXPECT_EQ(grid.columns, QStringList{QStringLiteral("1 bkcnotweb.name Name 430 bkGridTextBox")});
}

TEST_F(CatalogBase, LegacyModelChosenByTheWebStoreProfile)
{
    const Legacy k = plantLegacy(*this);
    store().exec("update category set categoryID = 41 where pk = " + std::to_string(k.women), {});
    // The setting is made before the link table is created and asked for its categories, since it
    // decides which category class answers. The cast below gives null for a class of another
    // model.
    oWebApp->set("cClassLocalCategory", bk::Value("category"));
    auto links = make<bkwCatLinkCursorAdapter>();
    EXPECT_TRUE(qobject_cast<bkwCategoryCursorAdapter*>(links->categories()));
    links->setCParent(QStringLiteral("PRODUCT"));
    links->setNParentPK(7);
    for (int64_t cat : {k.men, k.women}) {
        links->new_();
        links->replace(QStringLiteral("fkCategory"), bk::Value(cat));
        ASSERT_TRUE(links->save());
    }
    // Both categories are linked, but Men has no web key. It is left out of the array instead of
    // being sent as an empty or zero entry, so 41 stands alone.
    auto web = webObject({});
    links->populateCategoryArray(web.get());
    EXPECT_EQ(web->property("aCategories").toList(), (QVariantList{qint64(41)})) << "the legacy web key";
}

TEST_F(CatalogBase, LegacySubcategoryOfAProductOrItsFamily)
{
    const Legacy k = plantLegacy(*this);
    // Product 1 has family 0, which means none, and answers from its own links. Product 2 belongs
    // to family 6 and answers from the links of that family.
    for (auto [pk, sku, family] : {std::tuple{int64_t(1), "ALONE", int64_t(0)}, std::tuple{int64_t(2), "MEMBER", int64_t(6)}})
        insertRow("product", {"pk", "sku", "fkfamily"}, {bk::Value(pk), bk::Value(sku), bk::Value(family)});
    struct Link {
        const char* owner;
        int64_t key, subcategory;
        const char* name;
    };
    for (const Link& l : {Link{"PRODUCT", 1, k.shirts, "Men:Shirts"}, Link{"FAMILY", 6, k.dress, "Men:Shirts:Dress"},
                          Link{"PRODUCT", 2, k.tops, "Women:Tops"}})
        insertRow("SubcatLink", {"parent", "fkparent", "fksubcategory", "categoryname"},
                  {bk::Value(l.owner), bk::Value(l.key), bk::Value(l.subcategory), bk::Value(l.name)});
    auto p = make<bkwProductCursorAdapter>();
    // The link class of this model answers, not a stand-in.
    EXPECT_TRUE(qobject_cast<bkwSubcatLinkCursorAdapter*>(p->getObjectRef(QStringLiteral("subcatLink"))));
    // The product table is opened on all products so that the seeks below can reach both rows in
    // one cursor.
    p->setLAllProducts(true);
    ASSERT_GE(p->query(), 0);
    struct Case {
        int64_t product;
        QVariant asked;
        bool linked;
    };
    // Product 2 has a link of its own to Women:Tops, yet the answer is false: for a family member
    // its own links do not count, and Dress is found through FAMILY 6.
    for (const Case& c : {Case{1, QVariant(qint64(k.shirts)), true}, Case{1, QStringLiteral("men:shirts"), true},
                          Case{1, QStringLiteral("Men:Shirts:Dress"), false},
                          Case{2, QVariant(qint64(k.dress)), true}, Case{2, QStringLiteral("MEN:SHIRTS:DRESS"), true},
                          Case{2, QStringLiteral("Women:Tops"), false} /* a member asks for its family */}) {
        SCOPED_TRACE(std::to_string(c.product) + " " + c.asked.toString().toStdString());
        ASSERT_TRUE(p->seek(bk::Value(c.product), QStringLiteral("pk")));
        EXPECT_EQ(p->isInSubcategory(c.asked), c.linked);
    }
}

TEST_F(CatalogBase, LegacyUpdateSubCategoryTakesTheDirectSubcategoriesOnly)
{
    const Legacy k = plantLegacy(*this);
    // The names are changed by plain SQL, past the category class, so the stored subcategory paths
    // stay on the old names until a method refreshes them.
    store().exec("update category set name = 'Mens' where pk = " + std::to_string(k.men), {});
    store().exec("update category set name = 'Womens' where pk = " + std::to_string(k.women), {});
    auto cats = make<bkwCategoryCursorAdapter>();
    ASSERT_TRUE(cats->seek(bk::Value(k.men), QStringLiteral("PK")));
    clock = at(10, 0, 0);
    // Works for the current category, here Men. Shirts carries the key of Men and gets the new
    // path; Dress is reached through Shirts alone and keeps the old one.
    cats->updateSubCategory();
    EXPECT_EQ(parentOf(*this, k.shirts), "Mens");
    EXPECT_EQ(parentOf(*this, k.dress), "Men:Shirts") << "a nested subcategory has no category key";
    EXPECT_EQ(parentOf(*this, k.tops), "Women") << "another category's";
    // The clock stood at 10:00 during the update, so a stamp of 09:00 shows that the Tops row was
    // not saved at all.
    EXPECT_EQ(storedTime("select lastSave from SUBCATEGORY where pk = " + std::to_string(k.tops)), at(9, 0, 0));
    EXPECT_EQ(cats->getSubCatCursor()->visibleRows().size(), 4u) << "the filter is taken off again";
    // The whole refresh follows at the next save of any category.
    ASSERT_TRUE(cats->save());
    EXPECT_EQ(parentOf(*this, k.dress), "Mens:Shirts");
    EXPECT_EQ(parentOf(*this, k.tops), "Womens");
}

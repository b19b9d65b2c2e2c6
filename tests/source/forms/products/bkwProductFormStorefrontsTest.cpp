// The product form's category tree on a store with several storefronts: a
// node per storefront under the company's, each storefront's categories
// under it with the product's ticks, and a save that writes category nodes
// only, never a storefront.

#include "ProductFormSupport.h"

#include "StoreTreesStandIn.h"

namespace {

using namespace producttest;

class ProductStorefronts : public ProductFormTest {
protected:
    void SetUp() override
    {
        ProductFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        bk::test::standInStoreTrees({{1, QStringLiteral("Main")}, {2, QStringLiteral("Outlet")}});
        oWebApp->set("lEnableMultiStorefront", bk::Value(true));
        catalogue();
        // Red Shoe also sits in the second storefront's Garden.
        link(1, 4, "Garden");
    }
    static QStringList childKeys(QTreeWidgetItem* n)
    {
        QStringList out;
        for (int i = 0; n && i < n->childCount(); ++i) out << bkTreeview::nodeKey(n->child(i));
        return out;
    }
    static Qt::CheckState state(bkwProductForm* f, const QString& key)
    {
        QTreeWidgetItem* n = f->tvCategories->node(key);
        EXPECT_NE(n, nullptr) << key.toStdString();
        return n ? n->checkState(0) : Qt::PartiallyChecked;
    }
};

TEST_F(ProductStorefronts, EachStorefrontHoldsItsOwnCategoriesWithTheProductsTicks)
{
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    bkwCategoryLinkTree* tree = f->tvCategories;
    ASSERT_NE(tree->rootNode(), nullptr);
    EXPECT_EQ(tree->rootNode()->text(0), QStringLiteral("Ridgeline"));
    EXPECT_EQ(childKeys(tree->rootNode()), (QStringList{"BC1", "BC2"}));
    EXPECT_EQ(tree->node(QStringLiteral("BC1"))->text(0), QStringLiteral("Main"));
    EXPECT_EQ(tree->node(QStringLiteral("BC2"))->text(0), QStringLiteral("Outlet"));
    EXPECT_EQ(childKeys(tree->node(QStringLiteral("BC1"))), (QStringList{categoryKey(1)}));
    EXPECT_EQ(childKeys(tree->node(QStringLiteral("BC2"))), (QStringList{categoryKey(4)}));
    EXPECT_EQ(childKeys(tree->node(categoryKey(2))), (QStringList{categoryKey(3)}));
    EXPECT_EQ(state(f, categoryKey(2)), Qt::Checked);
    EXPECT_EQ(state(f, categoryKey(4)), Qt::Checked);
    EXPECT_EQ(state(f, categoryKey(1)), Qt::Unchecked);
    // A ticked category is in view, whichever storefront holds it.
    EXPECT_TRUE(tree->node(QStringLiteral("BC2"))->isExpanded());
    EXPECT_TRUE(tree->node(categoryKey(1))->isExpanded());

    // Another product's ticks are its own.
    f->cancelEdit();
    select(f, 3);
    f->edit();
    EXPECT_EQ(state(f, categoryKey(1)), Qt::Checked);
    EXPECT_EQ(state(f, categoryKey(2)), Qt::Unchecked);
    EXPECT_EQ(state(f, categoryKey(4)), Qt::Unchecked);
}

TEST_F(ProductStorefronts, ASaveWritesTheCategoryTicksAndNoStorefront)
{
    const int64_t shoesLink = stored("select pk from catlink where fkParent = 1 and fkCategory = 2").toInt();
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    tick(f, categoryKey(4), false);
    tick(f, categoryKey(3), true);
    {
        // A tick the tree did not take off at the click all the same.
        const QSignalBlocker quiet(f->tvCategories);
        tick(f, QStringLiteral("BC2"), true);
    }
    ASSERT_TRUE(f->save());
    EXPECT_EQ(storedLinks(1),
              (std::vector<std::pair<int64_t, std::string>>{{2, "Apparel/Shoes"}, {3, "Apparel/Shoes/Boots"}}));
    EXPECT_EQ(stored("select pk from catlink where fkParent = 1 and fkCategory = 2").toInt(), shoesLink);
    EXPECT_EQ(stored("select count(*) from catlink where fkCategory = 0").toInt(), 0);
    EXPECT_EQ(stored("select categoryCount from product where pk = 1").toInt(), 2);
    EXPECT_EQ(state(f, QStringLiteral("BC2")), Qt::Unchecked);
}

TEST_F(ProductStorefronts, ClickingAStorefrontTicksNothing)
{
    bkwProductForm* f = editing(2);
    ASSERT_NE(f, nullptr);
    tick(f, QStringLiteral("BC1"), true);
    EXPECT_EQ(state(f, QStringLiteral("BC1")), Qt::Unchecked);
}

TEST_F(ProductStorefronts, ARefreshOfAStorefrontRebuildsItsCategoriesWithTheStoredTicks)
{
    bkwProductForm* f = editing(2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(state(f, categoryKey(4)), Qt::Unchecked);
    // Linked behind the form's back, and a category added to that storefront.
    link(2, 4, "Garden");
    insertRow("category2", {"pk", "name", "fkparent", "webfktree", "fullname"},
              {bk::Value(5), bk::Value("Lawn"), bk::Value(0), bk::Value(2), bk::Value("Lawn")});
    tick(f, categoryKey(1), true);
    ASSERT_TRUE(f->tvCategories->refreshLinkNode(f->tvCategories->node(QStringLiteral("BC2"))));
    EXPECT_EQ(childKeys(f->tvCategories->node(QStringLiteral("BC2"))), (QStringList{categoryKey(4), categoryKey(5)}));
    EXPECT_EQ(state(f, categoryKey(4)), Qt::Checked);
    EXPECT_EQ(state(f, categoryKey(5)), Qt::Unchecked);
    // The other storefront is left as it stood, the new tick with it.
    EXPECT_EQ(state(f, categoryKey(1)), Qt::Checked);
    // The company's node stands for the whole tree: only stored ticks stay.
    ASSERT_TRUE(f->tvCategories->refreshLinkNode(f->tvCategories->rootNode()));
    EXPECT_EQ(childKeys(f->tvCategories->rootNode()), (QStringList{"BC1", "BC2"}));
    EXPECT_EQ(state(f, categoryKey(1)), Qt::Unchecked);
    EXPECT_EQ(state(f, categoryKey(4)), Qt::Checked);
}

TEST_F(ProductStorefronts, TheCategoryPageIsDrawnWithItsStorefronts)
{
    bkwProductForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->show();
    select(f, 1);
    f->edit();
    f->pgfProduct->setCurrentWidget(f->pageCategory);
    screenshot(f, QStringLiteral("forms_product_category_storefronts"));
    f->hide();
}

} // namespace

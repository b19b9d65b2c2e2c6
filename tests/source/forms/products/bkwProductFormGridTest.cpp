// The product form's grid page: the status and "Missing" filters, the
// category filter that re-reads the grid only when the category changes,
// and Reset.

#include "ProductFormSupport.h"

namespace {

using namespace producttest;

class ProductGrid : public ProductFormTest {};

TEST_F(ProductGrid, TheCheckBoxesFilterTheGrid)
{
    catalogue();
    struct Case {
        const char* label;
        bool active, inactive, description, images, categories;
        QStringList skus;
    } cases[] = {
        {"all", true, true, false, false, false, {"", "BH-2", "DS-5", "RS-1"}},
        {"active only", true, false, false, false, false, {"BH-2", "DS-5", "RS-1"}},
        {"inactive only", false, true, false, false, false, {""}},
        {"neither status box", false, false, false, false, false, {}},
        {"neither status box, missing images", false, false, false, true, false, {}},
        {"missing description", true, true, true, false, false, {"", "BH-2"}},
        {"active, missing images", true, false, false, true, false, {"BH-2", "DS-5"}},
        {"missing categories", true, true, false, false, true, {"BH-2", "DS-5"}},
    };
    // One form serves the whole table, so each case sets all five boxes and leaves nothing over
    // from the case before.
    bkwProductForm* f = openForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Products"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        f->chkActiveProducts->setChecked(c.active);
        f->chkInactiveProducts->setChecked(c.inactive);
        f->chkMissingDescription->setChecked(c.description);
        f->chkMissingImages->setChecked(c.images);
        f->chkMissingCategories->setChecked(c.categories);
        EXPECT_EQ(gridSkus(f), c.skus);
        // The label counts the rows that pass the filter, so it has to change along with the grid.
        EXPECT_EQ(f->lblFilterCount->text(), QString::number(c.skus.size()));
    }
}

TEST_F(ProductGrid, TheFindTextCombinesWithTheBoxesAndSearchesTheRegisteredFields)
{
    catalogue();
    bkwProductForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->chkInactiveProducts->setChecked(false);
    f->oFind->txtFind->setText(QStringLiteral("  hat "));
    // The box holds the text as typed, with blanks and in lower case, while the filter is handed
    // the trimmed upper-case form. "HAT" must still find "Blue Hat".
    f->filterGrid(QStringLiteral("HAT"));
    EXPECT_EQ(gridSkus(f), QStringList{"BH-2"});
    f->filterGrid(QStringLiteral("SOCK"));
    EXPECT_EQ(gridSkus(f), QStringList{});
}

TEST_F(ProductGrid, OneMissingBoxAtATime)
{
    catalogue();
    bkwProductForm* f = openForm();
    ASSERT_NE(f, nullptr);
    // Real clicks are used here, not setChecked(), because the rule under test is how the form
    // answers the user: ticking one box clears the one ticked before.
    f->chkMissingDescription->click();
    f->chkMissingImages->click();
    EXPECT_FALSE(f->chkMissingDescription->isChecked());
    EXPECT_TRUE(f->chkMissingImages->isChecked());
    EXPECT_FALSE(f->chkMissingCategories->isChecked());
    // The inactive product without a SKU is listed too, since both status boxes are still on.
    EXPECT_EQ(gridSkus(f), (QStringList{"", "BH-2", "DS-5"}));
    f->chkMissingCategories->click();
    EXPECT_FALSE(f->chkMissingImages->isChecked());
    EXPECT_EQ(gridSkus(f), (QStringList{"BH-2", "DS-5"}));
}

TEST_F(ProductGrid, TheCategoryFilterReReadsTheGridOnlyWhenTheCategoryChanges)
{
    catalogue();
    bkwProductForm* f = openForm();
    ASSERT_NE(f, nullptr);
    // The list offers every category by its full name.
    QStringList names;
    // The names are taken in list order, which places each category after its parent.
    for (int i = 0; i < f->cboCategory->count(); ++i) names << f->cboCategory->itemText(i);
    EXPECT_EQ(names, (QStringList{"Apparel", "Apparel/Shoes", "Apparel/Shoes/Boots", "Garden"}));

    bkCursorAdapter* grid = f->getGridCursorAdapter();
    // The cursor's address serves as a marker. A new read gives the adapter another cursor object,
    // while a mere filter change leaves the same one in place.
    const bk::Cursor* before = grid->cursor().get();
    f->setNFKCategory(2);
    EXPECT_EQ(gridSkus(f), QStringList{"RS-1"});
    const bk::Cursor* filtered = grid->cursor().get();
    EXPECT_NE(filtered, before);
    // The main table follows the grid's row.
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("pk")).toInt(), 1);

    f->setNFKCategory(2);
    EXPECT_EQ(grid->cursor().get(), filtered) << "the same category read the grid again";

    // A category was set, so this reset has to read the grid again to bring the other three
    // products back.
    f->resetFormState();
    EXPECT_EQ(f->nFKCategory(), 0);
    EXPECT_EQ(gridSkus(f), (QStringList{"", "BH-2", "DS-5", "RS-1"}));
    const bk::Cursor* unfiltered = grid->cursor().get();
    f->chkActiveProducts->setChecked(false);
    f->chkMissingImages->setChecked(true);
    // No category is set this time. The reset only has to restore the boxes, and the cursor read
    // by the first reset must still be in use.
    f->resetFormState();
    EXPECT_EQ(grid->cursor().get(), unfiltered) << "Reset without a category read the grid again";
    EXPECT_TRUE(f->chkActiveProducts->isChecked());
    EXPECT_FALSE(f->chkMissingImages->isChecked());
    EXPECT_EQ(gridSkus(f), (QStringList{"", "BH-2", "DS-5", "RS-1"}));
}

TEST_F(ProductGrid, FamilyMembersAreListedOnlyWhereTheStoreShowsThemAsProducts)
{
    catalogue();
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        // Set before the form is opened, and a new form is opened for each value, so the grid is
        // filled under the setting being tested.
        app.setProperty("lShowFamilyMembersAsProducts", shown);
        bkwProductForm* f = openForm();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(gridSkus(f).contains(QStringLiteral("MT-4")), shown);
    }
}

TEST_F(ProductGrid, AddFollowsTheApplicationSetting)
{
    catalogue();
    for (const bool can : {false, true}) {
        SCOPED_TRACE(can);
        app.setProperty("lProductCanAdd", can);
        bkwProductForm* f = openForm();
        ASSERT_NE(f, nullptr);
        // isVisible() is false for a child of a window that is not shown, so without this the
        // check would fail for an allowed Add.
        f->show();
        EXPECT_EQ(f->cmdAdd->isVisible(), can);
        f->hide();
    }
}

} // namespace

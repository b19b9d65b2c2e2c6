// The product form's edit page: the pages made where their conditions hold,
// the panels they host, the controls the form defines with their rules, and
// screenshots of the grid and of every page.

#include "ProductFormSupport.h"

#include "FieldBinding.h"
#include "bkCommandButton.h"
#include "bkEditBox.h"
#include "bkTextBox.h"
#include "bkwProductPages.h"
#include "wxMultiImage.h"

namespace {

using namespace producttest;

class ProductPages : public ProductFormTest {
protected:
    // Returns the captions with their ampersands, so the tests check the shortcut letters as well
    // as the order of the pages.
    static QStringList tabs(bkwProductForm* f)
    {
        QStringList out;
        for (int i = 0; i < f->pgfProduct->count(); ++i) out << f->pgfProduct->tabText(i);
        return out;
    }
};

TEST_F(ProductPages, ThePagesAreMadeWhereTheirConditionsHoldAndStatusIsLast)
{
    catalogue();
    // These seven are there under each combination tried. Optional pages go after them and Status
    // closes the row, so with collections and custom fields both on there are 7 + 2 + 1 = 10 tabs.
    // The double ampersand is how Qt shows a literal one.
    const QStringList always{"&Description", "&Images", "&Price && Quantity", "&Category", "Se&tup", "Shipping", "&Meta Data"};
    struct Case {
        const char* label;
        bool collections, linkedCustom, classicCustom;
        QStringList extra;
    } cases[] = {
        {"neither", false, false, false, {}},
        {"collections", true, false, false, {"Co&llection"}},
        {"linked custom fields", false, true, false, {"C&ustom"}},
        {"classic custom fields", false, false, true, {"C&ustom"}},
        {"both", true, true, false, {"Co&llection", "C&ustom"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        remote->set("lCollectionEnabled", bk::Value(c.collections));
        app.setProperty("lUseLinkedCustomFields", c.linkedCustom);
        app.setProperty("lShowCustomFields", c.classicCustom);
        bkwProductForm* f = openForm();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(tabs(f), always + c.extra + QStringList{"Status"});
        EXPECT_EQ(f->pageCollection != nullptr, c.collections);
        EXPECT_EQ(f->ctrCollection != nullptr, c.collections);
        // Both settings give a page with the same caption, so the class of the hosted panel is
        // what tells them apart.
        if (c.linkedCustom) EXPECT_STREQ(f->ctrCustom->metaObject()->className(), "bkwNewCustomText");
        if (c.classicCustom) EXPECT_STREQ(f->ctrCustom->metaObject()->className(), "bkwBCCustomText");
        // The collections table is the form's only with collections on.
        EXPECT_EQ(f->cursorAdapter(QStringLiteral("bkcplink")) != nullptr, c.collections);
    }
}

TEST_F(ProductPages, OrderQuantitiesPageTitleAndWarrantyAreBigCommercesOnly)
{
    catalogue();
    for (const char* store : {"BigCommerce", "B2BWave"}) {
        SCOPED_TRACE(store);
        const bool bc = QString::fromLatin1(store) == QLatin1String("BigCommerce");
        app.setProperty("cWebApp", QString::fromLatin1(store));
        bkwProductForm* f = editing(1);
        ASSERT_NE(f, nullptr);
        // For the other store these controls are not created at all, so their pointers stay null
        // and code using them has to check first.
        EXPECT_EQ(f->txtOrderQtyMin != nullptr, bc);
        EXPECT_EQ(f->txtOrderQtyMax != nullptr, bc);
        EXPECT_EQ(f->txtPageTitle != nullptr, bc);
        EXPECT_EQ(f->pagePrice->findChild<QLabel*>(QStringLiteral("lblOrderQtyMin")) != nullptr, bc);
        f->pgfProduct->setCurrentWidget(f->pageDescription);
        auto* description = qobject_cast<ctrDescriptionPage*>(f->pageDescription->oMember());
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->pageWarranty != nullptr, bc);
    }
}

TEST_F(ProductPages, TheDropShipControlsFollowTheProduct)
{
    catalogue();
    // The firearm box looked up on the setup panel belongs to these features, and drop shipping is
    // a separate switch. Both are on, so what differs between the cases is the product alone.
    app.setProperty("lEnableFFLFeatures", true);
    remote->set("lDropShipEnabled", bk::Value(true));
    struct Case {
        int64_t pk;
        bool dropShip;
    } cases[] = {{1, false}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pk);
        bkwProductForm* f = editing(c.pk);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->cmdRefreshCost->isHidden(), !c.dropShip);
        auto* firearm = f->ctrSetup->findChild<QWidget*>(QStringLiteral("chkIsFFLShipOnly"));
        ASSERT_NE(firearm, nullptr);
        EXPECT_EQ(firearm->isEnabled(), c.dropShip);
        EXPECT_FALSE(f->chkDropShip->isHidden());
        // The box only reports the state: it is shown and ticked to match the product, but the
        // user cannot change it.
        EXPECT_FALSE(f->chkDropShip->isEnabled());
        EXPECT_EQ(f->chkDropShip->isChecked(), c.dropShip);
        // A drop-ship product's price follows its supplier: its base price is open.
        app.setProperty("lPriceQtyEnabled", false);
        // edit() is called again so that the form works out its controls under the changed price
        // setting. With that setting off, product 5 keeps its price boxes open and product 1 has
        // them closed.
        f->edit();
        EXPECT_EQ(f->txtBasePrice->isEnabled(), c.dropShip);
        EXPECT_EQ(f->txtRetailPrice->isEnabled(), c.dropShip);
        // The property outlives the form, so it is put back before the next product is opened.
        app.setProperty("lPriceQtyEnabled", true);
    }
    remote->set("lDropShipEnabled", bk::Value(false));
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->chkDropShip->isHidden());
}

TEST_F(ProductPages, RetrieveIsOfferedOnlyToAProductWithNothingOfItsOwn)
{
    catalogue();
    // Product 5 has no category of its own in the seeded data. This one link is enough to withdraw
    // the offer, while product 2 is left with nothing and keeps it.
    link(5, 4, "Garden");
    struct Case {
        int64_t pk;
        bool offered;
    } cases[] = {{1, false}, {2, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pk);
        bkwProductForm* f = editing(c.pk);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(!f->cmdRetrieve->isHidden(), c.offered);
    }
    // A product whose only own thing is a photo.
    insertRow("photo", {"parent", "fk", "ordinal", "imageSource"},
              {bk::Value("PRODUCT"), bk::Value(2), bk::Value(1), bk::Value("red-shoe.jpg")});
    // Product 2 was offered the button in the loop above; the photo just added is the only thing
    // that has changed.
    bkwProductForm* f = editing(2);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->cmdRetrieve->isHidden());
}

TEST_F(ProductPages, TheSKUFollowsTheSettingAndItsCaptionHidesWhileAdding)
{
    catalogue();
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable);
        app.setProperty("lAllowProductSKUEdit", editable);
        bkwProductForm* f = editing(1);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->txtSKU->isEnabled(), editable);
        EXPECT_EQ(f->txtSKU->text().trimmed(), QStringLiteral("RS-1"));
        EXPECT_FALSE(f->lblSKU->isHidden());
        f->cancelEdit();
        // The caption is checked during an edit first and then during an add on the same form, so
        // it has to change with the mode and not just start out hidden.
        f->add();
        EXPECT_TRUE(f->lblSKU->isHidden());
    }
}

TEST_F(ProductPages, TheImagesPageListsTheProductsPhotos)
{
    catalogue();
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    auto* images = qobject_cast<wxMultiImage*>(f->ctrImages);
    ASSERT_NE(images, nullptr);
    bkCursorAdapter* photo = f->cursorAdapter(QStringLiteral("bkphoto"));
    ASSERT_TRUE(photo->isOpen());
    EXPECT_EQ(photo->reccount(), 1);
    EXPECT_EQ(bk::catalog::alltrim(photo->getValue(QStringLiteral("imageSource")).toString()), "red-shoe.jpg");
    // Another product's edit shows its own (none).
    f->cancelEdit();
    // The same adapter is used for both products. It must be filled again for product 2, or the
    // photo of product 1 would still be listed.
    select(f, 2);
    f->edit();
    EXPECT_EQ(photo->reccount(), 0);
}

TEST_F(ProductPages, TheImageRefreshKeepsThePositionOnlyWhileTheRowIsStillThere)
{
    catalogue();
    // Product 1 already has one photo, so these two bring it to three rows and give position 3 a
    // meaning.
    for (int n = 2; n <= 3; ++n)
        insertRow("photo", {"parent", "fk", "ordinal", "imageSource"},
                  {bk::Value("PRODUCT"), bk::Value(1), bk::Value(n), bk::Value("red-shoe.jpg")});
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    bkCursorAdapter* photo = f->cursorAdapter(QStringLiteral("bkphoto"));
    struct Case {
        const char* label;
        int at;
        bool keep;
        int removeAfter; // rows taken away before the refresh
        int expected;
    } cases[] = {{"kept", 3, true, 0, 3}, {"not asked", 3, false, 0, 1}, {"row gone", 3, true, 1, 1}};
    // The cases share the form and its rows, and the one that deletes a photo has to be last.
    // After it two rows remain, so position 3 cannot be kept and the refresh falls back to row 1,
    // as it does when keeping was not asked for.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        photo->goto_(bk::Value(int64_t(c.at)));
        if (c.removeAfter) store().exec("delete from photo where fk = 1 and ordinal = 3", {});
        // The refresh returns the adapter it refilled, which must be the form's own photo adapter
        // and not a new one.
        EXPECT_EQ(f->refreshImageCursor(f->ctrImages, c.keep), photo);
        EXPECT_EQ(photo->recno(), c.expected);
    }
}

TEST_F(ProductPages, TheStatusPageShowsTheStorefrontAddressAndTheWebKeyTheStoreUses)
{
    catalogue();
    store().exec("update product set url = '/red-shoe' where pk = 1", {});
    // The store's key type decides which product field the web key box is bound to: type C takes
    // the character field, type N the number.
    for (const auto& [type, source] : {std::pair{"C", "bkproduct.webPKC"}, std::pair{"N", "bkproduct.productNumber"}}) {
        SCOPED_TRACE(type);
        oWebApp->set("cWebPKType", bk::Value(std::string(type)));
        bkwProductForm* f = editing(1);
        ASSERT_NE(f, nullptr);
        auto* web = f->ctrStatus->findChild<QWidget*>(QStringLiteral("txtWebID"));
        ASSERT_NE(web, nullptr);
        // The binding is compared, not the text shown, so the check holds even when the product
        // has no web key yet.
        EXPECT_EQ(bk::editors::boundSource(web), QString::fromLatin1(source));
        ASSERT_NE(f->lnkURL, nullptr);
        // The stored path is joined to the store's address with a single slash and gets a closing
        // one.
        EXPECT_EQ(f->lnkURL->text(), QStringLiteral("https://shop.test/red-shoe/"));
        // The buttons sit on the status panel, where the sync button finds its log.
        ASSERT_NE(f->cmdLastSync, nullptr);
        EXPECT_TRUE(f->ctrStatus->isAncestorOf(f->cmdLastSync));
        EXPECT_NE(f->cmdAuditLog, nullptr);
        EXPECT_NE(f->cmdCopyURL, nullptr);
    }
}

TEST_F(ProductPages, TheCharacterCountFollowsTheSearchDescription)
{
    catalogue();
    store().exec("update product set naturalSearchDescription = ?1 where pk = 1", {bk::Value(std::string(150, 'm'))});
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtCharacterCount->text(), QStringLiteral("150"));
    EXPECT_EQ(f->txtCharacterCount->palette().color(QPalette::Text), QColor(216, 153, 7));
    // 40 letters and 3 blanks make 43 characters, but the trailing blanks are not counted. The
    // count follows the edit box at once, without a save.
    f->edtNaturalSearch->setPlainText(QString(40, QLatin1Char('m')) + QStringLiteral("   "));
    EXPECT_EQ(f->txtCharacterCount->text(), QStringLiteral("40"));
    // The count is for reading only, so the Tab key must pass it by.
    EXPECT_FALSE(f->txtCharacterCount->focusPolicy() & Qt::TabFocus);
}

TEST_F(ProductPages, TheGridAndEveryPageAreDrawn)
{
    catalogue();
    // Collections and custom fields are switched on to bring in both optional pages, so that each
    // of the ten is drawn.
    remote->set("lCollectionEnabled", bk::Value(true));
    remote->set("lDropShipEnabled", bk::Value(true));
    app.setProperty("lShowCustomFields", true);
    app.setProperty("lShowSalePrice", true);
    store().exec("update product set url = '/drop-lamp', naturalSearchDescription = 'A lamp for the porch' where pk = 5", {});
    bkwProductForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->show();
    // The quantity button normally appears only under the pointer, so the sync buttons are shown
    // by hand for the picture and hidden again after it.
    f->cmdSyncImages->show();
    f->cmdSyncQty->show();
    screenshot(f, QStringLiteral("forms_product_grid"));
    f->cmdSyncImages->hide();
    f->cmdSyncQty->hide();
    select(f, 5);
    f->edit();
    // Asserted before the loop, so a missing page stops the test instead of quietly leaving one
    // picture out.
    ASSERT_EQ(f->pgfProduct->count(), 10);
    for (int i = 0; i < f->pgfProduct->count(); ++i) {
        f->pgfProduct->setCurrentIndex(i);
        // The caption becomes part of the file name. "&Price && Quantity" loses its three
        // ampersands, which leaves two blanks in the middle, and ends as "price__quantity", the
        // third page.
        QString name = f->pgfProduct->tabText(i).remove(QLatin1Char('&')).toLower();
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        screenshot(f, QStringLiteral("forms_product_page%1_%2").arg(i + 1).arg(name));
    }
    f->hide();
}

} // namespace

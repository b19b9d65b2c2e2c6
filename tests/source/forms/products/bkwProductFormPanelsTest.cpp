// The editor panels hosted by the product form: what they ask of their host
// (the quantity box, lSaveQty, the collection list, the brand's templates,
// the main table they bind to, the photo table, the photo operations it
// lacks) answered by the real form.

#include "ProductFormSupport.h"

#include "FieldBinding.h"
#include "bkCommandButton.h"
#include "bkTextBox.h"
#include "bkGridCells.h"
#include "bkwCustomText.h"
#include "bkwEditor.h"
#include "bkwHtmlEditControl.h"
#include "bkwImagePanels.h"
#include "bkwProductPages.h"
#include "bkwShippingPanels.h"
#include "bkwStockPanels.h"
#include "wxMultiImage.h"

#include <QTest>

namespace {

using namespace producttest;

// Each test plants its rows with catalogue() and extra statements, sets its option flags, and only
// then calls editing(), so the form opens on settings that are already in place. Values are then
// compared on both sides: what the panel shows, and, where the test saves, what the store holds
// after f->save().
class HostedPanels : public ProductFormTest {
protected:
    // A page carries its editor in the property oEditor. A null page and a page whose editor has
    // not been made both give nullptr, and the warranty check below relies on the second case.
    static QObject* editorOf(bkPage* page) { return page ? bk::QObjectAdapter::objectOf(page->property("oEditor")) : nullptr; }
    // (pk, ordinal) of the product's stored photos, by ordinal.
    std::vector<std::pair<int64_t, int64_t>> storedPhotos(int64_t product)
    {
        std::vector<std::pair<int64_t, int64_t>> out;
        bk::CursorPtr c = store().select("select pk, ordinal from photo where fk = " + std::to_string(product) + " order by ordinal");
        // Records count from 1 and columns from 0. A null cursor ends the loop before its first
        // pass, so a select that fails gives an empty list, which the size check in the image test
        // catches.
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r) out.emplace_back(c->value(r, 0).toInt(), c->value(r, 1).toInt());
        return out;
    }
};

TEST_F(HostedPanels, TheThresholdPanelReadsTheQuantityBoxAndMarksTheQuantityForTheSave)
{
    catalogue();
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    f->show();
    f->pgfProduct->setCurrentWidget(f->pagePrice);
    auto* threshold = qobject_cast<bkwThreshold*>(f->ctrThreshold);
    ASSERT_NE(threshold, nullptr);
    // Selecting first makes the typed keys replace the stored number; without it the digits would
    // be added to the text already in the box.
    f->txtQuantity->selectAll();
    QTest::keyClicks(f->txtQuantity, QStringLiteral("10"));
    threshold->txtThreshold->selectAll();
    QTest::keyClicks(threshold->txtThreshold, QStringLiteral("3"));
    QTest::keyClick(threshold->txtThreshold, Qt::Key_Return);
    // Available is the quantity less the threshold: 10 - 3 = 7. The 10 was typed on the form
    // itself, so the panel must have read the host's box and not the stored record.
    EXPECT_EQ(threshold->txtAvailable->text(), QStringLiteral("7"));
    ASSERT_TRUE(f->save());
    // The panel set lSaveQty during the save; the post-save used and cleared it.
    EXPECT_FALSE(f->lSaveQty());
    // A cleared flag alone could also mean that it was never set. The stamp equal to the test's
    // clock shows that the save did act on it.
    EXPECT_EQ(storedTime("select lastQtySave from product where pk = 1"), clock);
    f->hide();
}

TEST_F(HostedPanels, TheCollectionPanelIsOfferedThePreferredCollections)
{
    catalogue();
    remote->set("lCollectionEnabled", bk::Value(true));
    // The only collection type this test sets is on product 2, while product 1 is the one in edit,
    // so the single row expected below is another product than the edited one.
    store().exec("update product set fkCollectionType = 3 where pk = 2", {});
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->ctrCollection, nullptr);
    const QVariantList rows = f->aCollectionList();
    ASSERT_EQ(rows.size(), 1);
    // A row holds the name first and the product's key second. The name is trimmed before the
    // comparison, so padding does not count.
    EXPECT_EQ(rows[0].toList().value(0).toString().trimmed(), QStringLiteral("Blue Hat"));
    EXPECT_EQ(rows[0].toList().value(1).toLongLong(), 2);
}

TEST_F(HostedPanels, TheDescriptionEditorsAreMadeOnTheirPagesAndBoundToTheProduct)
{
    catalogue();
    // Only product 1 is given a warranty here, so the empty warranty editor expected for product 5
    // further down shows that the old text was replaced.
    store().exec("update product set warranty = '<p>Two years</p>' where pk = 1", {});
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    f->pgfProduct->setCurrentWidget(f->pageDescription);
    auto* d = f->pageDescription->findChild<ctrDescriptionPage*>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->pgfDescription->count(), 2);
    auto* description = qobject_cast<bkwEditor*>(editorOf(d->pageDescription));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->controlSource(), QStringLiteral("bkproduct.description"));
    EXPECT_EQ(description->oEditControl->documentHTML(), QStringLiteral("<p>Red</p>"));
    EXPECT_EQ(editorOf(d->pageWarranty), nullptr) << "made on the sub-page's first visit";
    // setActivePage counts from 1: 2 is the warranty sub-page and 1 the description.
    d->pgfDescription->setActivePage(2);
    auto* warranty = qobject_cast<bkwEditor*>(editorOf(d->pageWarranty));
    ASSERT_NE(warranty, nullptr);
    EXPECT_EQ(warranty->controlSource(), QStringLiteral("bkproduct.warranty"));
    EXPECT_EQ(warranty->oEditControl->documentHTML(), QStringLiteral("<p>Two years</p>"));
    // The next product's edit shows its own texts in the same editors: the
    // sub-page in view at once, the other one when it is shown.
    f->cancelEdit();
    select(f, 5);
    f->edit();
    f->pgfProduct->setCurrentWidget(f->pageDescription);
    // The page content is kept between edits, which is why the editor pointers taken during the
    // first edit can still be read here.
    EXPECT_EQ(f->pageDescription->findChild<ctrDescriptionPage*>(), d);
    // The warranty sub-page was left in front by the first edit, so its editor has to be refilled
    // without another visit. Product 5 has no warranty, hence the empty document.
    EXPECT_EQ(warranty->oEditControl->documentHTML(), QString());
    d->pgfDescription->setActivePage(1);
    EXPECT_EQ(description->oEditControl->documentHTML(), QStringLiteral("<p>Lamp</p>"));
    ASSERT_TRUE(f->save());
    // Nothing was typed in either edit, so the save must leave each product with its own text.
    // Text left in an editor from product 1 would show up here in product 5's record.
    EXPECT_EQ(bk::catalog::alltrim(stored("select description from product where pk = 5").toString()), "<p>Lamp</p>");
    EXPECT_EQ(bk::catalog::alltrim(stored("select description from product where pk = 1").toString()), "<p>Red</p>");
}

TEST_F(HostedPanels, TheFeedShippingAndMarketplaceFieldsBindToTheProductTable)
{
    catalogue();
    // The marketplace part of the setup panel is wanted below, so its option is switched on before
    // the form opens.
    app.setProperty("lShowMarketplace", true);
    store().exec("update product set weight = 2.5, googleCategory = 'Apparel', ASIN = 'B00SHOE' where pk = 1", {});
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    for (bkPage* page : {f->pageShipping, f->pageMetaData, f->pageSetup}) f->pgfProduct->setCurrentWidget(page);
    auto* shipping = qobject_cast<ctrShippingMetrics*>(f->ctrShipping);
    ASSERT_NE(shipping, nullptr);
    EXPECT_EQ(bk::editors::boundSource(shipping->txtWeight), QStringLiteral("bkproduct.weight"));
    EXPECT_EQ(shipping->txtWeight->text(), QStringLiteral("2.5"));
    auto* google = qobject_cast<ctrGoogle*>(f->ctrGoogle);
    ASSERT_NE(google, nullptr);
    EXPECT_EQ(bk::editors::boundSource(google->txtGoogleCategory), QStringLiteral("bkproduct.googleCategory"));
    EXPECT_EQ(google->txtGoogleCategory->text().trimmed(), QStringLiteral("Apparel"));
    auto* setup = qobject_cast<ctrSetupPage*>(f->ctrSetup);
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(setup->oMarketplace, nullptr);
    setup->pgfSetup->setActivePage(2);
    setup->refresh();
    // Every widget below the marketplace panel is looked at, and those without a bound source,
    // such as plain containers, are passed over. Any that is bound must name the form's main
    // table. The ASIN read after the loop shows that a bound box also receives the record's value.
    for (QWidget* w : setup->oMarketplace->findChildren<QWidget*>())
        if (const QString source = bk::editors::boundSource(w); !source.isEmpty())
            EXPECT_TRUE(source.startsWith(QStringLiteral("bkproduct."))) << source.toStdString();
    EXPECT_EQ(setup->oMarketplace->txtASIN->text().trimmed(), QStringLiteral("B00SHOE"));
    // What the panels hold is what the form's Save stores.
    shipping->txtWeight->selectAll();
    // The stored 2.5 is replaced by 4 through the keyboard, so the new weight can reach the record
    // only by way of the box's own binding.
    QTest::keyClicks(shipping->txtWeight, QStringLiteral("4"));
    ASSERT_TRUE(f->save());
    EXPECT_DOUBLE_EQ(stored("select weight from product where pk = 1").toDouble(), 4.0);
}

TEST_F(HostedPanels, TheStatusChoiceIsOnTheSetupPageOfB2BWaveStoresOnly)
{
    catalogue();
    // The product stores just the key 7; this row is what lets the combo show it as "Sale".
    insertRow("status", {"pk", "name"}, {bk::Value(7), bk::Value("Sale")});
    store().exec("update product set fkStatus = 7 where pk = 1", {});
    for (const char* webStore : {"B2BWave", "BigCommerce"}) {
        SCOPED_TRACE(webStore);
        app.setProperty("cWebApp", QString::fromLatin1(webStore));
        bkwProductForm* f = editing(1);
        ASSERT_NE(f, nullptr);
        const bool b2b = std::string(webStore) == "B2BWave";
        // The check works in both directions: the panel must exist for B2BWave and must be null
        // for BigCommerce. The second store has nothing more to look at, so its pass ends at the
        // continue.
        ASSERT_EQ(f->ctrStatusSelection != nullptr, b2b);
        if (!b2b) continue;
        f->pgfProduct->setCurrentWidget(f->pageSetup);
        auto* status = qobject_cast<ctrStatusSelection*>(f->ctrStatusSelection);
        ASSERT_NE(status, nullptr);
        // Being a member of the form is not enough: the choice must sit inside the setup panel's
        // own widget tree.
        EXPECT_TRUE(f->ctrSetup->isAncestorOf(status));
        EXPECT_EQ(bk::editors::boundSource(status->cboStatus), QStringLiteral("bkproduct.fkStatus"));
        EXPECT_EQ(status->cboStatus->currentText(), QStringLiteral("Sale"));
        // The blank choice reaches the record the form's Save stores.
        emit status->cboStatus->activated(0);
        ASSERT_TRUE(f->save());
        EXPECT_EQ(stored("select fkStatus from product where pk = 1").toInt(), 0);
    }
}

TEST_F(HostedPanels, TheImageListNumbersThePhotosByTheirPlaceWhenTheFormSaves)
{
    catalogue();
    // The catalogue already gives product 1 one photo, so these two bring it to three and carry on
    // from its ordinal.
    for (int64_t ordinal : {2, 3})
        insertRow("photo", {"parent", "fk", "ordinal", "imageSource", "imageName"},
                  {bk::Value("PRODUCT"), bk::Value(1), bk::Value(ordinal), bk::Value("red-shoe.jpg"), bk::Value("red-shoe.jpg")});
    // The photos are told apart by key, as the two added ones share the same image name.
    const auto before = storedPhotos(1);
    ASSERT_EQ(before.size(), 3u);
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    auto* list = qobject_cast<wxMultiImage*>(f->ctrImages);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->lstImage->count(), 3);
    // The third photo dragged to the top.
    QListWidgetItem* third = list->lstImage->takeItem(2);
    list->lstImage->insertItem(0, third);
    ASSERT_TRUE(f->save());
    // Photos A1, B2, C3 stand in the list as C, A, B after the move, and the save numbers them C1,
    // A2, B3. The keys must be the old ones: the rows are renumbered, not written anew.
    EXPECT_EQ(storedPhotos(1), (std::vector<std::pair<int64_t, int64_t>>{
                                   {before[2].first, 1}, {before[0].first, 2}, {before[1].first, 3}}));
}

TEST_F(HostedPanels, TheAlternateImagesOfferNoButtonsTheFormHasNoOperationsFor)
{
    catalogue();
    // With multi-image off and the plugin's multiple images on, the form's alternate image panel
    // is a bkwAltImage.
    oWebApp->set("lUseMultiImage", bk::Value(false));
    oWebApp->set("lPluginMultipleImage", bk::Value(true));
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    f->pgfProduct->setCurrentWidget(f->pageImages);
    auto* alt = qobject_cast<bkwAltImage*>(f->ctrAltImage);
    ASSERT_NE(alt, nullptr);
    for (bkCommandButton* b : {alt->cmdAdd, alt->cmdEdit, alt->cmdRemove}) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    // A host without the photo operations is a normal state for the panel: the buttons are
    // disabled and the user gets no message.
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(HostedPanels, TheCustomFieldsAreReadForTheProductInEditEachTimeThePageIsShown)
{
    catalogue();
    // Product 1 gets the same field, Color with the text Red, in both ways of keeping it: a linked
    // name and value, and a plain CustomField row. Either pass can therefore expect exactly one
    // row in the grid.
    insertRow("cfname", {"pk", "name"}, {bk::Value(1), bk::Value("Color")});
    insertRow("cftext", {"pk", "fkCFName", "text"}, {bk::Value(1), bk::Value(1), bk::Value("Red")});
    insertRow("CFLINK", {"parent", "fkParent", "fkCFText"}, {bk::Value("PRODUCT"), bk::Value(1), bk::Value(1)});
    insertRow("CustomField", {"parent", "fkParent", "name", "text"},
              {bk::Value("PRODUCT"), bk::Value(1), bk::Value("Color"), bk::Value("Red")});
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "linked" : "classic");
        // The two options are set opposite to each other, so each pass has one kind of custom
        // field switched on.
        app.setProperty("lUseLinkedCustomFields", linked);
        app.setProperty("lShowCustomFields", !linked);
        bkwProductForm* f = editing(1);
        ASSERT_NE(f, nullptr);
        auto* custom = qobject_cast<bkwCustomTextPanel*>(f->ctrCustom);
        ASSERT_NE(custom, nullptr);
        f->pgfProduct->setCurrentWidget(f->pageCustom);
        EXPECT_EQ(custom->grdCustom->model()->rowCount(), 1);
        // The form may delete: the panel offers its row buttons.
        EXPECT_TRUE(custom->cmdEdit->isEnabled());
        EXPECT_TRUE(custom->cmdRemove->isEnabled());
        f->cancelEdit();
        select(f, 2);
        // The Custom page is still the one in front as the next edit opens.
        f->edit();
        // No page is changed during the second edit, so a read tied only to a page change would
        // leave product 1's row in the grid. The edit itself has to fill the page that is already
        // in front.
        ASSERT_EQ(f->pgfProduct->currentWidget(), f->pageCustom);
        EXPECT_EQ(custom->grdCustom->model()->rowCount(), 0) << "the next product has none";
        // With no row to work on, the edit button is disabled although the form still allows the
        // operation.
        EXPECT_FALSE(custom->cmdEdit->isEnabled());
    }
}

} // namespace

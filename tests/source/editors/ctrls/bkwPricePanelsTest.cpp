// The sale-price, pre-order, hide-price and status panels on a product host:
// when they exist, what the availability combo shows, the defaults they
// write into the record and the rows the status panel hides.

#include "host/HostTestSupport.h"

#include "FieldBinding.h"
#include "bkCheckBox.h"
#include "bkEditBox.h"
#include "bkLabels.h"
#include "bkTextBox.h"
#include "bkTextControls.h"
#include "bkwChoiceComboBoxes.h"
#include "bkwPricePanels.h"
#include "bkwSmallControls.h"

#include <QVBoxLayout>

using namespace editorstest;
using bk::Value;

namespace {

class PricePanels : public HostTest {};

} // namespace

TEST_F(PricePanels, AvailabilityShowsOnlyItsPanelAtOnce)
{
    product(1, {"availability"}, {Value("available")});
    auto h = host(1);
    // The panels are handed the host alone and no pointer to the combo, so it stands on the host's
    // page, named and initialised, before they are made.
    auto* combo = new bkwAvailabilityComboBox(h->bkPage2);
    combo->setObjectName(QStringLiteral("cboAvailability"));
    ASSERT_TRUE(combo->init());
    auto* preorder = panel<bkwPreorder>(*h);
    auto* hide = panel<bkwHidePrice>(*h);
    ASSERT_TRUE(preorder && hide);
    // Goes through both special choices and back to "available", so a panel that appears but does
    // not disappear again is caught.
    const struct {
        const char* choice;
        bool preorderShown, hideShown;
    } cases[] = {{"available", false, false}, {"preorder", true, false}, {"disabled", false, true}, {"available", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        combo->setProperty("value", QString::fromLatin1(c.choice));
        // The host refreshes both panels on every change of the combo.
        preorder->refresh();
        hide->refresh();
        // isHidden gives the widget's own state. isVisible would also depend on whether the host
        // window is on screen.
        EXPECT_EQ(!preorder->isHidden(), c.preorderShown);
        EXPECT_EQ(!hide->isHidden(), c.hideShown);
    }
}

TEST_F(PricePanels, EmptyTextsTakeTheirDefaultsAndTheHostStoresThem)
{
    // Product 2 has empty texts and must get the defaults; product 3 has its own, which must
    // survive.
    product(2, {"availability", "preorderMessage", "hidePriceLabel"}, {Value("available"), Value(""), Value("")});
    product(3, {"preorderMessage", "hidePriceLabel"}, {Value("Ships in May"), Value("Ask us")});
    for (auto [pk, message, label] : {std::tuple{2, "Expected release date is %%DATE%%", "Call for pricing"},
                                      std::tuple{3, "Ships in May", "Ask us"}}) {
        SCOPED_TRACE(pk);
        auto h = host(pk);
        auto* preorder = panel<bkwPreorder>(*h);
        auto* hide = panel<bkwHidePrice>(*h);
        ASSERT_TRUE(preorder && hide);
        // The default is filled in although product 2 is "available", a choice under which the
        // pre-order panel is not shown.
        EXPECT_EQ(preorder->txtPreorderMessage->text(), QString::fromLatin1(message)) << "whatever the availability";
        EXPECT_EQ(hide->txtHidePriceLabel->text(), QString::fromLatin1(label));
        // Nothing is typed before the save: the defaults are already in the host's record and
        // reach the store with it.
        ASSERT_TRUE(h->save());
        EXPECT_EQ(bk::editors::trimmedText(stored("product", "preorderMessage", pk)), QString::fromLatin1(message));
        EXPECT_EQ(bk::editors::trimmedText(stored("product", "hidePriceLabel", pk)), QString::fromLatin1(label));
        EXPECT_EQ(hide->txtHidePriceLabel->maxLength(), 100) << "the field's width";
    }
}

TEST_F(PricePanels, PanelsExistOnlyWhereTheirFeatureIsOffered)
{
    product(4);
    auto h = host(4);
    // The pre-order and hide-price panels depend on the store, the sale price on its own switch.
    // BigCommerce therefore appears with and without it, and B2BWave has a sale price but neither
    // of the other two.
    const struct {
        const char* store;
        bool showSalePrice;
    } cases[] = {{"BigCommerce", true}, {"BigCommerce", false}, {"B2BWave", true}, {"Shopify", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.store) + (c.showSalePrice ? " with" : " without") + " sale price");
        // Both settings are changed under a host that is already open, so they are read when a
        // panel is made and not when the host is.
        oApp->set("cWebApp", Value(c.store));
        oApp->set("lShowSalePrice", Value(c.showSalePrice));
        const bool big = std::string(c.store) == "BigCommerce";
        EXPECT_EQ(bool(panel<bkwPreorder>(*h, big)), big);
        EXPECT_EQ(bool(panel<bkwHidePrice>(*h, big)), big);
        EXPECT_EQ(bool(panel<bkwSalePriceFields>(*h, c.showSalePrice)), c.showSalePrice);
        // The refusal has to hold on both ways to a panel: made on the host, as above, and made by
        // its class name.
        EXPECT_EQ(bool(dialog<bkwSalePriceFields>(QStringLiteral("bkwSalePriceFields"))), c.showSalePrice) << "through the factory";
    }
}

TEST_F(PricePanels, IgnoringSaleDatesDisablesBothDatesAtOnce)
{
    // ignoreSaleDates starts as false, so the first press ticks the box and the second clears it,
    // in step with true and false in the loop below.
    product(5, {"salePrice", "ignoreSaleDates"}, {Value(bk::Currency::fromDouble(9.5)), Value(false)});
    auto h = host(5);
    auto* sale = panel<bkwSalePriceFields>(*h);
    ASSERT_TRUE(sale);
    // The qualified call reaches QWidget's own show, whatever the host class declares under that
    // name.
    h->QWidget::show();
    sale->refresh();
    // The amount is shown as a plain number, with no currency sign and no padding to two decimals.
    EXPECT_EQ(sale->txtSalePrice->text(), QStringLiteral("9.5"));
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        press(sale->chkIgnoreSaleDates);
        // The labels are switched along with their fields.
        for (QWidget* w : std::initializer_list<QWidget*>{sale->ctrSaleDates->txtSaleStartDate, sale->ctrSaleDates->txtSaleEndDate,
                                                          sale->ctrSaleDates->lblSaleStartDate, sale->ctrSaleDates->lblSaleEndDate})
            EXPECT_EQ(w->isEnabled(), !ignore) << w->objectName().toStdString();
        // Read from the host's open record with no save in between, so each press writes at once.
        EXPECT_EQ(field(*h, "bkproduct", "ignoreSaleDates").toBool(), ignore) << "into the record";
    }
    h->QWidget::hide();
}

TEST_F(PricePanels, StatusRowsFollowTheHostsSources)
{
    product(6, {"posPK", "lastSyncXML", "lastQtySyncXML"}, {Value("  P-6"), Value("<sync/>"), Value("<qty/>")});
    auto h = host(6);
    // The "customer" case leaves cFirstSyncControlSource unset, and for that the panel hides both
    // the field and its label. The open host is the product in both cases; only the sources
    // differ.
    const struct {
        const char* host;
        bool firstSynced;
    } cases[] = {{"product", true}, {"customer", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        auto* status = new bkwStatus(h->bkPage2);
        // The sources are set before init. A name has to match the panel's property letter for
        // letter, because setProperty on a name the class does not declare just adds a dynamic
        // property.
        for (auto [property, field] : {std::pair{"cPKControlSource", "pk"}, {"cPOSPKControlSource", "posPK"},
                                       {"cWebPKControlSource", "productNumber"}, {"cLastSaveControlSource", "lastSave"},
                                       {"cLastSyncControlSource", "lastSync"}, {"cFirstSaveControlSoruce", "firstSave"},
                                       {"cLastSyncXMLControlSource", "lastSyncXML"}})
            status->setProperty(property, QStringLiteral("bkproduct.") + QString::fromLatin1(field));
        if (c.firstSynced) status->setProperty("cFirstSyncControlSource", QStringLiteral("bkproduct.firstSync"));
        ASSERT_TRUE(status->init());
        status->refresh();
        EXPECT_EQ(status->txtFirstSync->isHidden(), !c.firstSynced);
        EXPECT_EQ(status->lblFirstSync->isHidden(), !c.firstSynced);
        EXPECT_FALSE(status->txtPK->isHidden());
        EXPECT_EQ(status->txtPK->text(), QStringLiteral("6"));
        // The stored key is "  P-6"; the panel shows it without the leading blanks.
        EXPECT_EQ(status->txtPOSPK->text(), QStringLiteral("P-6"));
        EXPECT_FALSE(status->txtPK->isEnabled());
        EXPECT_TRUE(status->edtLastSyncXML->isReadOnly());
        EXPECT_EQ(status->edtLastSyncXML->toPlainText(), QStringLiteral("<sync/>"));
        // The panel is a child of the host's page and would otherwise stay there beside the one of
        // the next case.
        delete status;
    }
}

TEST_F(PricePanels, LastSyncButtonSwitchesTheLogBackAndForth)
{
    product(7, {"lastSyncXML", "lastQtySyncXML"}, {Value("<sync/>"), Value("<qty/>")});
    auto h = host(7);
    auto* status = new bkwStatus(h->bkPage2);
    // Only the source of the sync log is set. The quantity log needs none here, yet the button
    // finds it in the same record.
    status->setProperty("cLastSyncXMLControlSource", QStringLiteral("bkproduct.lastSyncXML"));
    ASSERT_TRUE(status->init());
    // Made without a parent; placeButton puts it on the panel whose log it is to switch.
    auto* button = new bkwLastSyncButton;
    status->placeButton(button);
    status->refresh();
    // The caption names the log now on screen, not the one the next press would bring. The second
    // press returns to the first log.
    const struct {
        const char* log;
        const char* caption;
    } clicks[] = {{"<qty/>", "Last Qty Sync"}, {"<sync/>", "Last Sync"}};
    for (const auto& c : clicks) {
        press(button);
        EXPECT_EQ(status->edtLastSyncXML->toPlainText(), QString::fromLatin1(c.log));
        EXPECT_EQ(button->text(), QString::fromLatin1(c.caption));
    }
}

TEST_F(PricePanels, MasterValueButtonShowsWhileEmptyAndFetchesTheValue)
{
    product(8, {"sku"}, {Value("")});
    auto h = host(8);
    auto* master = new bkwTextBoxMasterValue(h->bkPage2);
    master->setProperty("cControlSource", QStringLiteral("bkproduct.sku"));
    // An expression and not a field name: the quoted parts are joined to MASTER-SKU when the value
    // is fetched.
    master->setProperty("cControlSourceMaster", QStringLiteral("'MASTER-' + 'SKU'"));
    master->resize(300, 30);
    ASSERT_TRUE(master->init());
    master->refresh();
    EXPECT_FALSE(master->cmdMasterValue->isHidden());
    // The button sits 3 pixels from the right edge: in a box 300 wide, a button 24 wide would
    // start at 273.
    EXPECT_EQ(master->cmdMasterValue->x(), 300 - master->cmdMasterValue->width() - 3);
    press(master->cmdMasterValue);
    EXPECT_EQ(master->txtMasterValue->text(), QStringLiteral("MASTER-SKU"));
    // The fetched value goes into the bound field as well as the text box, with no save needed.
    EXPECT_EQ(text(*h, "bkproduct", "sku"), QStringLiteral("MASTER-SKU"));
    // The cursor is left behind the last of the ten characters of MASTER-SKU, ready for typing on.
    EXPECT_EQ(master->txtMasterValue->cursorPosition(), 10);
    // No refresh is called: the button goes as soon as the value is no longer empty.
    EXPECT_TRUE(master->cmdMasterValue->isHidden());
}

TEST_F(PricePanels, Screenshots)
{
    product(9, {"availability", "salePrice", "posPK", "lastSyncXML"},
            {Value("preorder"), Value(bk::Currency::fromDouble(19.99)), Value("P-9"), Value("<request/>")});
    auto h = host(9);
    auto* sale = panel<bkwSalePriceFields>(*h);
    auto* preorder = panel<bkwPreorder>(*h);
    auto* status = new bkwStatus(h->bkPage2);
    // Unlike the "customer" case above, cFirstSyncControlSource is among the sources, so the
    // picture has every row of the panel.
    for (auto [property, f] : {std::pair{"cPKControlSource", "pk"}, {"cPOSPKControlSource", "posPK"},
                               {"cWebPKControlSource", "productNumber"}, {"cLastSaveControlSource", "lastSave"},
                               {"cLastSyncControlSource", "lastSync"}, {"cFirstSaveControlSoruce", "firstSave"},
                               {"cFirstSyncControlSource", "firstSync"}, {"cLastSyncXMLControlSource", "lastSyncXML"}})
        status->setProperty(property, QStringLiteral("bkproduct.") + QString::fromLatin1(f));
    ASSERT_TRUE(status->init());
    status->placeButton(new bkwLastSyncButton);
    status->placeButton(new cmdAuditLog);
    status->refresh();
    const std::pair<QWidget*, const char*> shots[] = {{sale, "editors_sale_price_panel"},
                                                      {preorder, "editors_preorder_panel"},
                                                      {status, "editors_status_panel"}};
    for (auto [w, name] : shots) {
        // Without a parent the panel is a window of its own and can be sized and pictured alone.
        // It goes back to the page afterwards, so the host owns it again.
        w->setParent(nullptr);
        // The status panel gets 120 pixels beyond its size hint, the other two exactly their hint.
        w->resize(w == status ? 420 : 380, w->sizeHint().height() + (w == status ? 120 : 0));
        w->setAutoFillBackground(true);
        screenshot(w, QString::fromLatin1(name));
        w->setParent(h->bkPage2);
    }
}

// The stock buffer and ShipperHQ panels on a product host with its quantity
// box: what is held back and left to sell, the quantity-only save it asks
// for, and the ShipperHQ fields of a product or a family.

#include "host/HostTestSupport.h"

#include "FieldBinding.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkOptionGroup.h"
#include "bkTextBox.h"
#include "bkwStockPanels.h"

#include <QRadioButton>

using namespace editorstest;
using bk::Value;

namespace {

class StockPanels : public HostTest {
protected:
    // The host's quantity box beside the panel, nested one level down.
    bkwThreshold* threshold(HostForm& h)
    {
        // The panel is told "ctrQuantity.txtQty", a path of object names. Holder and box must
        // carry exactly these names, or the quantity is not found.
        auto* holder = new QWidget(h.bkPage2);
        holder->setObjectName(QStringLiteral("ctrQuantity"));
        qty = new bkTextBox(holder);
        qty->setObjectName(QStringLiteral("txtQty"));
        // Starts as false, so that a later true can only come from a save.
        h.setProperty("lSaveQty", false);
        auto* p = new bkwThreshold(h.bkPage2);
        // Set before init, so that the panel knows the path to the quantity box from the start.
        p->setProperty("cQuantityControl", QStringLiteral("ctrQuantity.txtQty"));
        EXPECT_TRUE(p->init());
        return p;
    }
    // Points to the box made by the latest threshold() call. Its holder owns it, so it is valid
    // only while that host lives.
    bkTextBox* qty = nullptr;
};

} // namespace

TEST_F(StockPanels, HeldBackAndLeftToSell)
{
    // kept is what is held back and available is the rest, with 0 as the floor. With 10 on hand
    // and 25 percent, 2.5 is rounded up to 3 and 7 are left. With 5 on hand and a buffer of 8, the
    // rest would be -3 and becomes 0.
    const struct {
        double quantity;
        bool percentage;
        double percent, threshold;
        int kept, available;
    } cases[] = {
        {10, true, 25, 0, 3, 7},   // the ceiling of 2.5
        {5, false, 0, 8, 8, 0},    // never below 0
        {10, true, 20, 9, 2, 8},   // the percentage wins over a stored quantity
        {12, false, 50, 4, 4, 8},  // and the quantity over a stored percentage
        {0, true, 25, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        // Both are static and work on plain numbers, so no host or panel is needed.
        EXPECT_EQ(bkwThreshold::keptBack(c.quantity, c.percentage, c.percent, c.threshold), c.kept);
        EXPECT_EQ(bkwThreshold::availableToSell(c.quantity, c.percentage, c.percent, c.threshold), c.available);
    }
}

TEST_F(StockPanels, TypeSwitchesTheBoxesAndTheCaption)
{
    // A quantity and a percentage are both stored, so switching the type changes only which of
    // them counts.
    product(1, {"inventoryThresholdType", "inventoryThreshold", "inventoryThresholdPercentage"},
            {Value("Quantity"), Value(int64_t(2)), Value(25.0)});
    auto h = host(1);
    auto* p = threshold(*h);
    // The quantity is put on screen before the refresh that works out what is available.
    qty->setText(QStringLiteral("10"));
    p->refresh();
    // isHidden is asked because the host is never shown here: isVisible would be false for each
    // box, whatever the panel chose.
    EXPECT_FALSE(p->txtThreshold->isHidden());
    EXPECT_TRUE(p->txtThresholdPercentage->isHidden());
    EXPECT_TRUE(p->lblPercent->isHidden());
    EXPECT_EQ(p->lblThreshold->text(), QStringLiteral("Buffer Quantity"));
    // 10 on hand less the buffer of 2.
    EXPECT_EQ(p->txtAvailable->text(), QStringLiteral("8"));
    // A click on the second button runs the same signals as a user's choice, which updates the
    // boxes, the caption and the bound field.
    p->optThresholdType->button(2)->click();
    EXPECT_TRUE(p->txtThreshold->isHidden());
    EXPECT_FALSE(p->txtThresholdPercentage->isHidden());
    EXPECT_FALSE(p->lblPercent->isHidden());
    EXPECT_EQ(p->lblThreshold->text(), QStringLiteral("Buffer Percentage"));
    EXPECT_EQ(text(*h, "bkproduct", "inventoryThresholdType"), QStringLiteral("Percentage")) << "the chosen caption";
    // 25 percent of 10 is 2.5, rounded up to 3, which leaves 7.
    EXPECT_EQ(p->txtAvailable->text(), QStringLiteral("7"));
    EXPECT_EQ(p->txtThreshold->toolTip(), QStringLiteral("This is the portion of inventory you wish to hide from eCommerce"));
}

TEST_F(StockPanels, TypedQuantityCountsBeforeSavingAndLeavingABoxAsksForTheQuantitySave)
{
    product(2, {"inventoryThresholdType", "inventoryThreshold", "quantity"}, {Value("Quantity"), Value(int64_t(3)), Value(int64_t(4))});
    auto h = host(2);
    auto* p = threshold(*h);
    qty->setText(QStringLiteral("20"));
    p->refresh();
    // 20 on screen less 3 gives 17; the stored 4 would have given 1.
    EXPECT_EQ(p->txtAvailable->text(), QStringLiteral("17")) << "the value on screen, not the stored 4";
    ASSERT_TRUE(h->save());
    EXPECT_FALSE(h->property("lSaveQty").toBool()) << "nothing touched";
    // Emitted by hand, as no user leaves the box here. Leaving it is enough to set lChanged, even
    // with the text unchanged.
    emit p->txtThreshold->editingFinished(); // the user leaves the box without a change
    EXPECT_TRUE(p->property("lChanged").toBool());
    ASSERT_TRUE(h->save());
    // The panel takes part in the host's save: lChanged is turned into lSaveQty on the host and
    // then cleared, so one visit to the box asks for the quantity save once.
    EXPECT_TRUE(h->property("lSaveQty").toBool());
    EXPECT_FALSE(p->property("lChanged").toBool());
}

TEST_F(StockPanels, ShipperHQFieldsAndTheirTips)
{
    // The family and the product share key 5 but hold different groups, so a read or write in the
    // wrong table shows up at once.
    row("family", {"pk", "name", "shqShippingGroups"}, {Value(int64_t(5)), Value("Boots"), Value("Heavy,Oversize")});
    product(5, {"shqShippingGroups"}, {Value("Light")});
    auto h = host(5, QStringLiteral("family"));
    auto* p = new bkwShipperHQ(h->bkPage2);
    // The alias decides whose fields are shown, so the panel is bound to it before the refresh.
    p->rebind(QStringLiteral("bkfamily"));
    p->refresh();
    EXPECT_EQ(p->txtShippingGroups->text(), QStringLiteral("Heavy,Oversize")) << "the family's own field";
    p->txtShippingGroups->setText(QStringLiteral("Heavy"));
    // In Qt, setText does not emit textEdited, so the signal is sent by hand to make the new text
    // count as typed.
    emit p->txtShippingGroups->textEdited(QStringLiteral("Heavy"));
    ASSERT_TRUE(h->save());
    EXPECT_EQ(bk::editors::trimmedText(stored("family", "shqShippingGroups", 5)), QStringLiteral("Heavy"));
    // The product with the same key must keep its own groups.
    EXPECT_EQ(bk::editors::trimmedText(stored("product", "shqShippingGroups", 5)), QStringLiteral("Light"));
    const QString tail = QStringLiteral("\r\n\r\nUse commas to separate multiple values.");
    EXPECT_TRUE(p->txtOriginLocations->toolTip().endsWith(tail));
    EXPECT_TRUE(p->txtOriginLocations->toolTip().contains(QStringLiteral("If you don't enter an Origin here, we\u2019ll use")));
    EXPECT_TRUE(p->txtDimensionalRules->toolTip().contains(QStringLiteral("Boxes you\u2019ve defined")));
}

TEST_F(StockPanels, Screenshot)
{
    product(6, {"inventoryThresholdType", "inventoryThresholdPercentage"}, {Value("Percentage"), Value(25.0)});
    auto h = host(6);
    auto* p = threshold(*h);
    qty->setText(QStringLiteral("10"));
    p->refresh();
    // Taken off the page so that the picture shows the panel alone, at the size set next.
    p->setParent(nullptr);
    p->resize(320, p->sizeHint().height());
    p->setAutoFillBackground(true);
    screenshot(p, QStringLiteral("editors_threshold_panel"));
    // Put back under the page, which owns it again and deletes it along with the host.
    p->setParent(h->bkPage2);
}

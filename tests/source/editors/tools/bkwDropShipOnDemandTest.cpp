// The on-demand drop ship over a catalogue of web orders on the native back
// end: the brand list, the purchase order it writes for the brand's
// supplier, which lines join it, and OK waiting for a brand.

#include "EditorsTestSupport.h"

#include "../../catalog/orders/ServerFeeds.h"
#include "bkCombobox.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwDropShipDialogs.h"

using namespace editorstest;
using bk::Value;
using ordertest::num;

namespace {

class DropShipOnDemand : public EditorsTest {
protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        // The feeds in the shared supplier catalogue on the test PostgreSQL.
        const std::string why = suppliers.open();
        // The skip leaves SetUp with orders still empty. TearDown runs all the same, and resetting
        // an empty optional does nothing.
        if (!why.empty()) GTEST_SKIP() << why;
        // Made here and not with the fixture, because the feeds need the opened supplier
        // catalogue.
        orders.emplace(*this, std::make_unique<ordertest::ServerFeeds>(suppliers));
        oApp->set("cSalesOrderPrefix", Value("W"));
        // Brand 41 belongs to feed 7 and brand 44 to feed 8. Product 31 is of the first brand, 35
        // and 36 of the second, so the tests can tell the two suppliers' lines apart.
        orders->brand(41, "Ruger", 7);  // AcuSport
        orders->brand(44, "Henry", 8);  // Sports South, "SS"
        orders->product(31, 41);
        orders->product(35, 44);
        orders->product(36, 44);
    }
    void TearDown() override
    {
        // The order world was built on the fixture and the supplier catalogue, so it goes first,
        // and the catalogue closes last.
        orders.reset();
        EditorsTest::TearDown();
        suppliers.close();
    }
    DialogPtr open(bkwInvoiceCursorAdapter* order)
    {
        DialogPtr d(dialog<bkwDropShipOnDemand>(QStringLiteral("onDemandDropShip")));
        // The dialog works on the order given through this property, held as a plain pointer; the
        // caller keeps the order alive while the dialog is open.
        if (auto* f = qobject_cast<bkwDropShipOnDemand*>(d.get())) f->setProperty("oInvoice", QVariant::fromValue<QObject*>(order));
        return d;
    }
    static bkwDropShipOnDemand* of(const DialogPtr& d) { return qobject_cast<bkwDropShipOnDemand*>(d.get()); }
    // Passes through a double, which is exact for whole numbers up to 2^53, far above the keys
    // used here.
    int64_t number(const std::string& sql) { return int64_t(stored(sql).toDouble()); }
    static QStringList brands(const QVariantList& rows)
    {
        QStringList out;
        for (const QVariant& r : rows) out << r.toList().value(0).toString().trimmed();
        return out;
    }

    cachetest::SupplierServer suppliers;
    std::optional<ordertest::OrderWorld> orders;
};

TEST_F(DropShipOnDemand, OKWritesOnePurchaseOrderForTheBrandsNewLines)
{
    orders->order(1, {{"invoiceNumber", num(1001)}});
    // Purchase order 50 exists beforehand, which is why the count below stays at 1 and the new row
    // is looked up as pk <> 50.
    orders->dropShip(50, 1, 8);
    orders->line(1, 1, {{"fkProduct", num(31)}});
    orders->line(2, 1, {{"fkProduct", num(35)}});
    orders->line(3, 1, {{"fkProduct", num(36)}});
    orders->line(4, 1, {{"fkProduct", num(36)}, {"fkInvoiceDropShip", num(50)}}); // already with the supplier
    auto order = orders->invoices();
    order->goTop();
    DialogPtr d = open(order.get());
    auto* f = of(d);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(brands(f->aDropShippers()), (QStringList{QStringLiteral("Ruger"), QStringLiteral("Henry")}))
        << "in order of first appearance";
    EXPECT_EQ(f->cboBrand->count(), 2);
    EXPECT_EQ(f->txtInvoiceNumber->text(), QStringLiteral("1001"));
    EXPECT_FALSE(f->ctrOKCancel->cmdOK->isEnabled()) << "no brand chosen yet";
    press(f->ctrOKCancel->cmdOK);
    EXPECT_EQ(number("select count(*) from invoiceDropShip"), 1) << "nothing written for brand 0";
    f->setNFkOEM(44);
    EXPECT_TRUE(f->ctrOKCancel->cmdOK->isEnabled());
    screenshot(f, QStringLiteral("bkwDropShipOnDemand"));
    press(f->ctrOKCancel->cmdOK);
    const int64_t made = number("select pk from invoiceDropShip where pk <> 50");
    ASSERT_GT(made, 0);
    const std::string row = " from invoiceDropShip where pk = " + std::to_string(made);
    // The prefix W, the order number 1001, "-DS-" and the supplier's short name SS.
    EXPECT_EQ(stored("select poNumber" + row).toString(), "W1001-DS-SS");
    EXPECT_EQ(number("select fkFeed" + row), 8);
    EXPECT_EQ(number("select fkInvoice" + row), 1);
    EXPECT_EQ(stored("select feedName" + row).toString(), "Sports South");
    const std::string lines = "select fkInvoiceDropShip from invoiceDetail where pk = ";
    EXPECT_EQ(number(lines + "2"), made);
    EXPECT_EQ(number(lines + "3"), made);
    EXPECT_EQ(number(lines + "1"), 0) << "another brand";
    EXPECT_EQ(number(lines + "4"), 50) << "a line already with a supplier is not sent twice";
    // The order form recomputes the order: the brand just handled drops out.
    order->refreshOnDemandDropShippers();
    EXPECT_EQ(brands(order->aOnDemandDropShippers()), QStringList{QStringLiteral("Ruger")});
}

TEST_F(DropShipOnDemand, TheOrderNumberIsCutToTwentyCharacters)
{
    // The second prefix has 12 characters and the number 6, which makes 18. The full text
    // WEXMORA-WEB-123456-DS-SS would be 24 long, so just "-D" of the rest fits into 20.
    const struct {
        const char* prefix;
        int64_t order;
        const char* po;
    } cases[] = {{"W", 1001, "W1001-DS-SS"}, {"WEXMORA-WEB-", 123456, "WEXMORA-WEB-123456-D"}};
    int64_t pk = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        oApp->set("cSalesOrderPrefix", Value(c.prefix));
        // Orders from earlier cases stay in the table, so each case takes the next pk and finds
        // its order by number instead of taking the first row.
        orders->order(++pk, {{"invoiceNumber", num(c.order)}});
        orders->line(pk, pk, {{"fkProduct", num(35)}});
        auto order = orders->invoices();
        ASSERT_TRUE(order->seek(num(c.order), QStringLiteral("invoiceNo")));
        DialogPtr d = open(order.get());
        ASSERT_NE(of(d), nullptr);
        of(d)->setNFkOEM(44);
        press(of(d)->ctrOKCancel->cmdOK);
        EXPECT_EQ(stored("select poNumber from invoiceDropShip where fkInvoice = " + std::to_string(pk)).toString(), c.po);
    }
    // The builder is also called directly, with the same parts as the first case, and has to give
    // the same text.
    EXPECT_EQ(bkwDropShipOnDemand::purchaseOrderNumber(QStringLiteral("W"), QStringLiteral("1001"), QStringLiteral("SS")),
              QStringLiteral("W1001-DS-SS"));
}

TEST_F(DropShipOnDemand, AnOrderWithoutSuchABrandOffersNone)
{
    orders->order(1, {{"invoiceNumber", num(7)}});
    // Product 0 matches no product, so the line leads to no brand.
    orders->line(1, 1, {{"fkProduct", num(0)}});
    auto order = orders->invoices();
    order->goTop();
    DialogPtr d = open(order.get());
    ASSERT_NE(of(d), nullptr);
    // The list still holds one row, so its size does not tell whether there is a brand to offer;
    // the combo box leaves that row out and stays empty.
    EXPECT_EQ(of(d)->aDropShippers().size(), 1) << "the one row of false values, copied as it is";
    EXPECT_EQ(of(d)->cboBrand->count(), 0);
    EXPECT_FALSE(of(d)->ctrOKCancel->cmdOK->isEnabled());
    // Called directly, past the disabled OK button: without a brand it returns 0 and writes no
    // row.
    EXPECT_EQ(of(d)->createDropShip(), 0);
    EXPECT_EQ(number("select count(*) from invoiceDropShip"), 0);
}

} // namespace

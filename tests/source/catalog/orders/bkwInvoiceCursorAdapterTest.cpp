// Web orders, their lines and drop-ship orders on the native back end; the
// supplier feeds in the shared supplier catalogue on the test PostgreSQL.

#include "OrderCases.h"
#include "ServerFeeds.h"

#include "../base/NativeCatalog.h"
#include "bkwInvoiceDropShipConsoleCursorAdapter.h"

#include <fstream>

using namespace catalogtest;
using namespace ordertest;

namespace {

// Runs the shared order cases on the native back end and adds tests for the date window, the grid
// columns, the drop-ship adapters and the XML document of web orders. Orders are planted through
// the world, read back through an adapter and compared with fixed values or a stored document. The
// supplier feeds still live on a PostgreSQL server, opened after the base catalogue. The world's
// feeds refer to that server, so teardown drops the world first.
struct Orders : CatalogBase {
    void SetUp() override
    {
        CatalogBase::SetUp();
        const std::string why = suppliers.open();
        // No supplier server means a skip, not a failure. The macro also returns, so the world
        // stays empty for the TearDown that still follows.
        if (!why.empty()) GTEST_SKIP() << why;
        world.emplace(*this, std::make_unique<ServerFeeds>(suppliers));
    }
    void TearDown() override
    {
        world.reset();
        suppliers.close();
        CatalogBase::TearDown();
    }
    OrderWorld& o() { return *world; }
    cachetest::SupplierServer suppliers;
    std::optional<OrderWorld> world;
};

std::string readFile(const std::string& path)
{
    // Binary mode keeps the CR LF pairs as they are, so the comparison is byte for byte. A file
    // that cannot be opened reads as an empty string, which then shows up as a mismatch.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(Orders, SplitOrderPartsNumbersShippingAndTax) { splitOrderParts(*this, o()); }
TEST_F(Orders, WorkedTaxExample) { workedTaxExample(*this, o()); }
TEST_F(Orders, PartCountsOfOrdersSplitOrNot) { partCounts(*this, o()); }
TEST_F(Orders, LineScopesAndCounters) { lineScopesAndCounters(*this, o()); }
TEST_F(Orders, DropShipSelectionsAndAcknowledgmentLog) { dropShipSelectionsAndLog(*this, o()); }
TEST_F(Orders, DropShipOrdersAndOnDemandBrands) { dropShipOrdersAndOnDemandBrands(*this, o()); }
TEST_F(Orders, DropShipClaimIsWonOnceAndGivenBack) { dropShipClaims(*this, o()); }
TEST_F(Orders, OnDemandBrandsFollowTheCurrentOrder) { onDemandBrandsFollowTheCurrentOrder(*this, o()); }
TEST_F(Orders, UnsyncedOrdersAreNeitherSyncedNorFailed) { unsyncedOrders(*this, o()); }

TEST(OrderStatus, CancelledOrRefundedOnlyByTheWholeTrimmedStatus)
{
    // Blanks around the status and letter case do not count, but the rest must match entirely: "
    // REFUNDED  " passes, while "Partially Refunded" and "Refunded." do not.
    const std::pair<const char*, bool> cases[] = {{"Cancelled", true},  {"  REFUNDED  ", true}, {"cancelled", true},
                                                  {"", false},          {"   ", false},          {"Partially Refunded", false},
                                                  {"Refunded.", false}, {"Awaiting Payment", false}};
    for (const auto& [status, expected] : cases) EXPECT_EQ(bk::catalog::isCancelledOrRefunded(status), expected) << status;
}

TEST_F(Orders, DateWindowOfOneYearAndNone)
{
    // The clock stands at 12/26/2026 15:04:05: the window opens at the start of 12/27/2025.
    o().order(1, {{"invoiceNumber", num(1)}, {"enterDate", bk::Value(bk::DateTime::fromParts(2025, 12, 27, 0, 0, 1))}});
    o().order(2, {{"invoiceNumber", num(2)}, {"enterDate", bk::Value(bk::DateTime::fromParts(2025, 12, 26, 23, 59, 59))}});
    // Together with order 2 this pins the start to a midnight and to the right day: a window
    // opening on 12/26 at 15:04:05 would give 2 rows, one opening at the start of 12/26 would give
    // 3.
    o().order(3, {{"invoiceNumber", num(3)}, {"enterDate", bk::Value(bk::DateTime::fromParts(2025, 12, 26, 0, 0, 1))}});
    EXPECT_EQ(o().invoices()->reccount(), 1);
    oApp->set("nOrderYears", bk::Value(int64_t(2)));
    EXPECT_EQ(o().invoices()->reccount(), 3);
    // Zero years means no lower limit, not an empty window.
    oApp->set("nOrderYears", bk::Value(int64_t(0)));
    EXPECT_EQ(o().invoices()->reccount(), 3);
}

TEST_F(Orders, GridColumnsFollowTheSettings)
{
    auto lines = make<bkwInvoiceDetailCursorAdapter>();
    EXPECT_EQ(lines->aGridColumns().size(), 6);
    // The setting is changed before a second adapter is made; without drop shipping the grid has
    // one column less, 5 instead of 6.
    o().remote->set("lDropShipEnabled", bk::Value(false));
    auto plain = make<bkwInvoiceDetailCursorAdapter>();
    ASSERT_EQ(plain->aGridColumns().size(), 5);
    EXPECT_EQ(plain->aGridColumns()[2].toList().value(2).toInt(), 329);

    EXPECT_EQ(make<bkwInvoiceCursorAdapter>()->aGridColumns().size(), 11);
    oWebApp->set("lShowChannelOnOrders", bk::Value(true));
    oApp->set("lSquare", bk::Value(true));
    // Each of the two settings adds one column, 11 + 2 = 13, and both go in the middle of the
    // grid, at positions 3 and 4, so the columns after them move along.
    const QVariantList all = make<bkwInvoiceCursorAdapter>()->aGridColumns();
    ASSERT_EQ(all.size(), 13);
    EXPECT_EQ(all[3].toList().value(0).toString(), "channelName");
    EXPECT_EQ(all[4].toList().value(4).toString(), "receiptNo");
}

TEST_F(Orders, DropShipSetUpRunsOnceAndLocksSeveralRows)
{
    bk::DataSession own;
    // Switched off first, so that the true value checked below can only come from the adapter's
    // set-up.
    own.settings().multiLocks = false;
    auto ds = make<bkwInvoiceDropShipCursorAdapter>(own.id());
    EXPECT_TRUE(own.settings().multiLocks);
    EXPECT_TRUE(ds->init(QVariantList{own.id()})) << "a second set-up is no failure";
    EXPECT_EQ(ds->aGridColumns().size(), 6) << "and adds nothing again";
}

TEST_F(Orders, ConsoleWritesTheDropShipFieldsOnly)
{
    o().order(1, {{"invoiceNumber", num(1234)}, {"lastName", text("Oakley")}});
    o().dropShip(11, 1, 7);
    auto console = make<bkwInvoiceDropShipConsoleCursorAdapter>();
    ASSERT_EQ(console->query(), 1) << console->cErrorText().toStdString();
    EXPECT_EQ(console->getValue(QStringLiteral("invoiceNumber")).toInt(), 1234);
    auto r = bk::Record::make();
    r->set("status", bk::Value("Order shipped"));
    r->set("acknowledgment", bk::Value("shipped"));
    // This field belongs to the order, not to the drop-ship row; the save has to succeed and still
    // leave the stored name at Oakley.
    r->set("lastName", bk::Value("Changed"));
    console->setRecord(r);
    ASSERT_TRUE(console->save()) << console->cErrorText().toStdString();
    console->cursorClose();
    EXPECT_EQ(stored("select status from invoiceDropShip").toString(), "Order shipped");
    // The acknowledgment is stored as a log entry: the text, a line break, a rule of 30 dashes and
    // another line break.
    EXPECT_EQ(stored("select acknowledgment from invoiceDropShip").toString(),
              "shipped\r\n" + std::string(30, '-') + "\r\n");
    EXPECT_EQ(stored("select lastName from INVOICE").toString(), "Oakley");
}

// The web-order document of a small catalogue, equal to the stored copy.
TEST_F(Orders, WebOrderDocumentOfTheFixtureCatalogue)
{
    // Plants the order that appears as 1234 in the tax tally below.
    plantSplitOrder(o());
    o().customer(1);
    // A firearm with bad dealer data and a direct line.
    o().order(2, {{"invoiceNumber", num(1235)}, {"subTotal", money(60)}, {"tax", money(4.95)}, {"shipping", money(7)},
                  {"recipient", text("Bo Duke")}, {"merchantNotes", text("Gift wrap\r\n{WXError\r\n=====\r\nold}")}});
    o().line(21, 2, {{"sku", text("SHOTGUN")}, {"isFFLShipOnly", flag(true)}, {"fflJSON", text("{not json")},
                     {"price", money(50)}, {"extended", money(50)}});
    o().line(22, 2, {{"sku", text("SLING")}, {"price", money(10)}, {"extended", money(10)}});
    // Cancelled: marked by the step, never in the document.
    o().order(3, {{"invoiceNumber", num(1236)}, {"status", text(" Cancelled ")}, {"subTotal", money(5)}});
    o().line(31, 3, {{"sku", text("GONE")}, {"extended", money(5)}});
    // No status, a channel outside the tax list, a one-word recipient, the store's customer.
    o().order(4, {{"invoiceNumber", num(1237)}, {"status", text("")}, {"channelName", text("eBay")},
                  {"recipient", text("Cher")}, {"subTotal", money(19.99)}, {"tax", money(1.65)}, {"shipping", money(4)},
                  {"webFKCustomer", num(4242)}, {"creditCardHolderName", text("C. Sarkisian")}});
    o().line(41, 4, {{"sku", text("HAT")}, {"upc", text("0987")}, {"price", money(19.99)}, {"extended", money(19.99)}});
    // The tax of 1.65 stands both in the order and as a line of its own, yet the tally below
    // expects 0 for 1237 because of its channel.
    o().line(42, 4, {{"sku", text("WebTaxTX")}, {"price", money(1.65)}, {"extended", money(1.65)}});
    // A receipt-only order.
    o().order(5, {{"invoiceNumber", num(0)}, {"receiptNumber", text("R77")}, {"channelName", text("Square")},
                  {"subTotal", money(3)}, {"paymentMethod", text("Cash")}});
    // With invoice number 0 the receipt number takes its place in the document, hence the key R77
    // in the tally.
    o().line(51, 5, {{"sku", text("COFFEE")}, {"price", money(3)}, {"extended", money(3)}});

    auto t = o().invoices();
    const std::string xml = o().document(*t);
    const std::string golden = std::string(WEXMORA_FIXTURES_DIR) + "/orders/WXInvoicesToPOS.xml";
    const std::string actual = dir.file("WXInvoicesToPOS.xml");
    // Written before the comparison, so that on a mismatch the actual document can be set beside
    // the stored one. The temporary stream closes at the end of this statement, which flushes the
    // file.
    std::ofstream(actual, std::ios::binary) << xml;
    EXPECT_EQ(xml, readFile(golden)) << "written as " << actual;

    // Every order's parts add up to its tax.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    std::map<std::string, int64_t> tax;
    for (pugi::xml_node part : doc.child("Invoices").children("Invoice")) {
        const std::string number = childText(part, "InvoiceNumber");
        // A split order has several parts whose numbers differ after the dash, so the text before
        // it groups them; without a dash, find gives npos and the whole number is the key. A part
        // without a Tax element adds 0 but still enters its order in the map.
        tax[number.substr(0, number.find('-'))] += part.child("Tax") ? cents(childText(part, "Tax")) : 0;
    }
    // The amounts are in cents, so the 4.95 of order 1235 is 495. The missing key 1236 also proves
    // that the cancelled order was left out.
    EXPECT_EQ(tax, (std::map<std::string, int64_t>{{"1234", 825}, {"1235", 495}, {"1237", 0}, {"R77", 0}}));

    // The cancelled order's lines travel with zero amounts should it be written.
    ASSERT_TRUE(t->seek(num(1236), QStringLiteral("invoiceNo")));
    // Asks for the node of the current row directly, since the document as a whole leaves this
    // order out.
    const pugi::xml_node cancelled = t->getInvoiceXMLNode(QStringLiteral("standard"));
    EXPECT_EQ(childText(cancelled, "Details/InvoiceDetail/Quantity"), "0");
    EXPECT_EQ(childText(cancelled, "Details/InvoiceDetail/Price"), "0.00");
    EXPECT_EQ(childText(cancelled, "SubTotal"), "5.0000") << "the stored amounts stay in the sub-total";
    EXPECT_EQ(childText(cancelled, "Shipping"), "0.0000");
}

TEST_F(Orders, DropShippedLineNotesAndANotesBlockAlone)
{
    // The notes hold nothing but a marked block, so the merchant notes checked below must come out
    // empty.
    o().order(1, {{"invoiceNumber", num(9)}, {"merchantNotes", text("{WXWarning\r\n------\r\nslow}")}});
    o().dropShip(11, 1, 8);
    o().line(1, 1, {{"sku", text("BOOT ")}, {"upc", text("")}, {"name", text("Boot")}, {"fkInvoiceDropShip", num(11)},
                    {"fkProduct", num(31)}, {"price", money(12.345)}, {"extended", money(12.345)}});
    auto t = o().invoices();
    // pugixml nodes are only handles into their document, so this has to outlive the parts read
    // from it.
    pugi::xml_document doc;
    const auto parts = o().partNodes(*t, doc);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(childText(parts[0], "merchantNotes"), "");
    // The line's own SKU, UPC, name and price move into its notes, because the SKU element carries
    // DropShipItem instead. The trailing blank of the SKU is trimmed, the empty UPC keeps its
    // label, and 12.345 is rounded to the cent and shown with four decimals as 12.3500.
    EXPECT_EQ(childText(parts[0], "Details/InvoiceDetail/Notes"), "SKU: BOOT\r\nUPC: \r\nName: Boot\r\nPrice: $12.3500");
    EXPECT_EQ(childText(parts[0], "Details/InvoiceDetail/SKU"), "DropShipItem");
    EXPECT_EQ(childText(parts[0], "Details/InvoiceDetail/fkProduct"), "31");
    EXPECT_EQ(childText(parts[0], "Shipping"), "0.0000") << "no shipping in the order";
    // Even an order with a single part gets a suffix when its line is drop-shipped: 9 becomes
    // 9-SS.
    EXPECT_EQ(childText(parts[0], "InvoiceNumber"), "9-SS");
}

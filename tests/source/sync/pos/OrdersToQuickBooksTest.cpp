/*
 * Runs the orders step with the QuickBooks writer against a simulated company and checks both
 * ends: the add requests received and sales orders held there, and the flags, notes and counters
 * on this side. SetUp ties products and customers to the company by list id, so an order can be
 * posted or refused depending on the id its product carries. Tests insert orders and lines, run
 * the step and compare. Further runs within a test show that what QuickBooks already holds is not
 * added again.
 */
#include "OrdersTestSupport.h"

#include "../../dropship/SupplierServer.h"
#include "bkwQBInvoice.h"

#include <QFileInfo>

#include <pugixml.hpp>

using namespace pulltest;

namespace {

const std::string kCRLF = "\r\n";

// The orders step with the QuickBooks desktop order writer over the
// simulator: a company that holds the web items, the shipping, tax and
// drop-ship items and the two fixed web customers, and a catalogue whose
// products and customers carry the company's list ids.
class OrdersToQuickBooks : public OrdersRun {
protected:
    void SetUp() override
    {
        OrdersRun::SetUp();
        // The former registration is dropped before its company is replaced; the new one is made
        // once the fixture has loaded.
        registration.reset();
        company = std::make_shared<QbSimCompany>(qbtest::tablesFolder());
        // A failure here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(company->loadFixture(qbtest::fixture("orders.xml")));
        registration.emplace(company);
        bkObjectFactory::registerClass<bkwQBInvoice>(QStringLiteral("boappInvoice"));

        app.cXMLPath = folder() + QStringLiteral("qbxml/");
        app.setProperty("cHomeState", QStringLiteral("NY"));
        app.setProperty("lEnableFFLFeatures", true);
        backOffice.setProperty("cShippingItem", QStringLiteral("SHIPPING"));
        webApp->setProperty("lUseAutoTax", true);
        remote.setProperty("lDropShipEnabled", true);
        remoteScope.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
        const std::string why = suppliers.open();
        // Without the supplier server the test is skipped, not failed; TearDown still runs after a
        // skip.
        if (!why.empty()) GTEST_SKIP() << why;
        // The short code ends up in the part number: a line dropped from feed 7 is posted as
        // W1234-DS-ACU.
        suppliers.addFeed(7, "AcuSport", "ACU");

        int64_t pk = 1;
        // Pairs of our sku and the item's full name in the company; the name is looked up to give
        // the product its posPK.
        for (const auto& [sku, item] : std::vector<std::pair<std::string, std::string>>{
                 {"RC-1", "Red Cap"}, {"BC-1", "Blue Cap"}, {"RF-A", "Rifle A"}, {"RF-B", "Rifle B"},
                 {"DropShipItem", "DropShipItem"}, {"SHIPPING", "Shipping"}, {"WebTax", "WebTax"}})
            product({{"pk", bk::Value(pk++)}, {"sku", bk::Value(sku)}, {"name", bk::Value(item)},
                     {"posPK", bk::Value(listID(item))}});
        // An item QuickBooks no longer has: its orders are refused.
        product({{"pk", bk::Value(pk)}, {"sku", bk::Value(std::string("GONE"))}, {"name", bk::Value(std::string("Gone"))},
                 {"posPK", bk::Value(std::string("80000999-1111111111"))}});
        for (const auto& [number, name] : std::vector<std::pair<std::string, std::string>>{
                 {"WEBTAX", "Web Taxable"}, {"WEBNOTAX", "Web Not Taxable"}})
            insert("customer", {{"customerNumber", bk::Value(number)}, {"posPK", bk::Value(listID(name))}});
    }
    void TearDown() override
    {
        // The global name is withdrawn and the engine let go while the supplier server is still
        // open; the base fixture is taken down last.
        remoteScope.reset();
        engine.reset();
        suppliers.close();
        OrdersRun::TearDown();
    }

    // Takes the first record of any type with that full name, so names must be unique across items
    // and customers. An unknown name gives empty text, not a failure.
    std::string listID(const std::string& fullName) const
    {
        for (const auto& r : company->records())
            if (r.fields.count("FullName") && r.fields.at("FullName") == fullName && r.fields.count("ListID"))
                return r.fields.at("ListID");
        return {};
    }

    // Inserts a due order. A number of 0 together with a receiptNumber field makes one that is
    // known by its receipt.
    void order(int64_t pk, int64_t number, const std::map<std::string, bk::Value>& fields = {})
    {
        std::map<std::string, bk::Value> row{
            {"pk", bk::Value(pk)},
            {"invoiceNumber", bk::Value(number)},
            {"enterDate", bk::Value(at(1))},
            {"status", bk::Value(std::string("Awaiting Fulfillment"))},
            {"channelName", bk::Value(std::string("BigCommerce"))},
            {"recipient", bk::Value(std::string("Pat Doe"))},
            {"shipToState", bk::Value(std::string("NY"))},
            {"synced", bk::Value(false)},
            {"syncError", bk::Value(false)},
            {"merchantNotes", bk::Value(std::string())}};
        for (const auto& [k, v] : fields) row[k] = v;
        insert("invoice", row);
    }
    struct Line {
        std::string sku;
        double extended = 10;
        bool ffl = false;
        // The key of an invoiceDropShip row, or 0 for a line that is not drop-shipped.
        int64_t dropShip = 0;
    };
    // The quantity is 1, so price and extended are the same amount. Keys come from nextLine and
    // stay unique across the orders of a test.
    void lines(int64_t invoice, const std::vector<Line>& all)
    {
        for (const Line& l : all)
            insert("invoiceDetail", {{"pk", bk::Value(nextLine++)}, {"fkInvoice", bk::Value(invoice)},
                                     {"quantity", bk::Value(int64_t(1))}, {"sku", bk::Value(l.sku)},
                                     {"name", bk::Value(l.sku)}, {"price", bk::Value(l.extended)},
                                     {"extended", bk::Value(l.extended)}, {"isFFLShipOnly", bk::Value(l.ffl)},
                                     {"fkInvoiceDropShip", bk::Value(l.dropShip)}});
    }

    // The sales orders QuickBooks now holds: reference number -> record.
    std::map<std::string, const QbSimCompany::Record*> salesOrders() const
    {
        std::map<std::string, const QbSimCompany::Record*> out;
        // The map points into the company's records, so take it afresh after a run instead of
        // keeping it. Records sharing a reference number would fall into one entry; a repeated add
        // shows in sentAdds() instead.
        for (const auto& r : company->records())
            if (r.type == "SalesOrder") out[r.fields.at("RefNumber")] = &r;
        return out;
    }
    // The SalesOrderAdd elements of every batch the company received, in order.
    std::vector<pugi::xml_node> sentAdds()
    {
        std::vector<pugi::xml_node> out;
        // A node is only a handle into its document, and each parsed request dies at the end of
        // its loop pass, so the adds are copied into keep. Every call appends another "all"
        // element, which leaves nodes from earlier calls valid.
        pugi::xml_node all = keep.append_child("all");
        for (const std::string& t : company->requests()) {
            pugi::xml_document d;
            d.load_string(t.c_str());
            // Requests of other kinds have no such children and add nothing. Refused adds are
            // included, and the list grows over all runs of a test.
            for (pugi::xml_node rq : d.child("QBXML").child("QBXMLMsgsRq").children("SalesOrderAddRq"))
                out.push_back(all.append_copy(rq.child("SalesOrderAdd")));
        }
        return out;
    }
    static std::vector<std::string> refNumbers(const std::vector<pugi::xml_node>& adds)
    {
        std::vector<std::string> out;
        for (const pugi::xml_node& a : adds) out.push_back(a.child("RefNumber").text().get());
        return out;
    }
    // The amount of the add's line for the item, empty when it has none.
    std::string lineAmount(const pugi::xml_node& add, const std::string& item)
    {
        // Lines are matched by list id, not by name, and the first match gives the amount.
        for (pugi::xml_node line : add.children("SalesOrderLineAdd"))
            if (listID(item) == line.child("ItemRef").child("ListID").text().get()) return line.child("Amount").text().get();
        return {};
    }

    QObject remote;
    std::optional<bk::GlobalScope> remoteScope;
    cachetest::SupplierServer suppliers;
    int64_t nextLine = 100;
    pugi::xml_document keep;
};

TEST_F(OrdersToQuickBooks, EachDueOrderIsPostedOnceAndARefusedOneKeepsItsErrorBlock)
{
    order(1, 3001, {{"merchantNotes", bk::Value(std::string("Gift wrap"))}});
    lines(1, {{"RC-1", 12}, {"BC-1", 8}});
    order(2, 3002);
    lines(2, {{"GONE", 5}});
    order(3, 3003, {{"status", bk::Value(std::string("Cancelled"))}});
    lines(3, {{"RC-1", 12}});

    ASSERT_TRUE(run()) << company->lastRefusal();
    const std::vector<pugi::xml_node> first = sentAdds();
    // The refused order was sent as well; only the cancelled one never left. Reference numbers
    // carry a W before our own number.
    EXPECT_EQ(refNumbers(first), (std::vector<std::string>{"W3001", "W3002"}));
    ASSERT_EQ(salesOrders().count("W3001"), 1u);
    EXPECT_EQ(salesOrders().count("W3002"), 0u);
    // This order has no tax, so it goes to the untaxed web customer; the order with tax in the
    // next test goes to the taxable one.
    EXPECT_EQ(salesOrders().at("W3001")->fields.at("CustomerRef/ListID"), listID("Web Not Taxable"));
    EXPECT_EQ(lineAmount(first[0], "Red Cap"), "12.0000");
    EXPECT_EQ(lineAmount(first[0], "Blue Cap"), "8.0000");

    EXPECT_TRUE(flagOf(1, "synced"));
    EXPECT_FALSE(flagOf(1, "syncError"));
    EXPECT_EQ(notes(1), "Gift wrap" + kCRLF);
    EXPECT_EQ(orderField(1, "lastSync").dateTime(), clock);
    EXPECT_FALSE(flagOf(2, "synced"));
    EXPECT_TRUE(flagOf(2, "syncError"));
    const std::string refused = notes(2);
    // The order had no note, so the block stands at the very start.
    EXPECT_EQ(refused.rfind("{WXError" + kCRLF + std::string(30, '=') + kCRLF, 0), 0u) << refused;
    EXPECT_NE(refused.find("invalid reference to QuickBooks Item \"80000999-1111111111\""), std::string::npos) << refused;
    EXPECT_TRUE(flagOf(3, "synced"));
    EXPECT_EQ(counter("nInvoiceAdd"), 1);
    EXPECT_EQ(counter("nInvoiceErrors"), 1);

    // Nothing due: no add request at all, and the refused order keeps its block.
    const std::size_t calls = company->requests().size();
    ASSERT_TRUE(run());
    // Requests of every kind are counted, so not even a query may go out when nothing is due.
    EXPECT_EQ(company->requests().size(), calls);
    EXPECT_EQ(notes(2), refused);

    // A mark lost after QuickBooks took the order: it is found there and not added twice.
    store->exec("update invoice set synced = 0 where pk = 1", {});
    ASSERT_TRUE(run());
    EXPECT_EQ(refNumbers(sentAdds()), (std::vector<std::string>{"W3001", "W3002"}));
    EXPECT_TRUE(flagOf(1, "synced"));
    EXPECT_EQ(salesOrders().size(), 1u);
}

TEST_F(OrdersToQuickBooks, AnOrderWithFirearmAndDropShipLinesIsPostedInItsParts)
{
    order(1, 1234, {{"subTotal", bk::Value(100.0)}, {"tax", bk::Value(8.0)}, {"shipping", bk::Value(9.5)}});
    insert("invoiceDropShip", {{"pk", bk::Value(int64_t(21))}, {"fkInvoice", bk::Value(int64_t(1))},
                               {"fkFeed", bk::Value(int64_t(7))}, {"feedName", bk::Value(std::string("AcuSport"))}});
    // The last number of the third line is the key of the drop-ship row above, which leads to feed
    // 7. The amounts add up to the subtotal of 100.
    lines(1, {{"RF-A", 30, true}, {"RF-B", 20, true}, {"BC-1", 25, false, 21}, {"RC-1", 25}});

    ASSERT_TRUE(run()) << company->lastRefusal();
    const std::vector<pugi::xml_node> adds = sentAdds();
    ASSERT_EQ(refNumbers(adds), (std::vector<std::string>{"W1234-FFL1", "W1234-FFL2", "W1234-DS-ACU", "W1234"}));
    // The tax shared by the parts' subtotals, whole; shipping on the direct part only.
    const std::vector<std::string> taxes{lineAmount(adds[0], "WebTax"), lineAmount(adds[1], "WebTax"),
                                         lineAmount(adds[2], "WebTax"), lineAmount(adds[3], "WebTax")};
    EXPECT_EQ(taxes, (std::vector<std::string>{"2.4000", "1.6000", "2.0000", "2.0000"}));
    EXPECT_EQ(lineAmount(adds[0], "Rifle A"), "30.0000");
    EXPECT_EQ(lineAmount(adds[1], "Rifle B"), "20.0000");
    // The drop-shipped cap is posted under the fixed drop-ship item, with the amount of its own
    // line.
    EXPECT_EQ(lineAmount(adds[2], "DropShipItem"), "25.0000");
    EXPECT_EQ(lineAmount(adds[3], "Red Cap"), "25.0000");
    // Empty text means the part has no shipping line at all, not one of zero.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(lineAmount(adds[i], "Shipping"), "") << i;
    EXPECT_EQ(lineAmount(adds[3], "Shipping"), "9.5000");
    for (const pugi::xml_node& a : adds) EXPECT_EQ(std::string(a.child("CustomerRef").child("ListID").text().get()), listID("Web Taxable"));

    EXPECT_EQ(salesOrders().size(), 4u);
    EXPECT_TRUE(flagOf(1, "synced"));
    EXPECT_FALSE(flagOf(1, "syncError"));
    // Counts parts, not orders: this single order adds 4.
    EXPECT_EQ(counter("nInvoiceAdd"), 4);
    ASSERT_TRUE(run());
    EXPECT_EQ(sentAdds().size(), 4u);
}

TEST_F(OrdersToQuickBooks, ARefusedPartFlagsItsOrderAndTheClearedOrderSendsOnlyWhatWasNotWritten)
{
    // QuickBooks refuses the second rifle's part and takes nothing after it.
    store->exec("update product set posPK = '80000999-1111111111' where sku = 'RF-B'", {});
    order(1, 1234, {{"subTotal", bk::Value(75.0)}, {"merchantNotes", bk::Value(std::string("Gift wrap"))}});
    lines(1, {{"RF-A", 30, true}, {"RF-B", 20, true}, {"RC-1", 25}});

    ASSERT_TRUE(run()) << company->lastRefusal();
    EXPECT_EQ(refNumbers(sentAdds()), (std::vector<std::string>{"W1234-FFL1", "W1234-FFL2", "W1234"}));
    // Three adds went out but just the first was kept: the second was refused and the third,
    // though sound, was not taken.
    EXPECT_EQ(salesOrders().size(), 1u);
    EXPECT_FALSE(flagOf(1, "synced"));
    EXPECT_TRUE(flagOf(1, "syncError"));
    const std::string flagged = notes(1);
    EXPECT_EQ(flagged.rfind("Gift wrap" + kCRLF + "{WXError", 0), 0u) << flagged;
    EXPECT_NE(flagged.find("1234-FFL2: "), std::string::npos) << flagged;
    EXPECT_NE(flagged.find("QuickBooks stopped at the refused order W1234-FFL2."), std::string::npos) << flagged;
    // The list leaves out both the refused part and the one not taken, so both stay due. It uses
    // our part numbers, without the W.
    EXPECT_NE(flagged.find("Written parts: 1234-FFL1}"), std::string::npos) << flagged;

    // The item mended in the catalogue and the flag cleared: the rest goes, once.
    store->exec("update product set posPK = ?1 where sku = 'RF-B'", {bk::Value(listID("Rifle B"))});
    // Both steps are needed: a flagged order is not picked up, and with the old id the part would
    // be refused again.
    store->exec("update invoice set syncError = 0 where pk = 1", {});
    ASSERT_TRUE(run()) << company->lastRefusal();
    // Covers both runs: three adds from the first, then the two parts not yet written. W1234-FFL1
    // appears once.
    EXPECT_EQ(refNumbers(sentAdds()),
              (std::vector<std::string>{"W1234-FFL1", "W1234-FFL2", "W1234", "W1234-FFL2", "W1234"}));
    EXPECT_EQ(salesOrders().size(), 3u);
    EXPECT_TRUE(flagOf(1, "synced"));
    EXPECT_FALSE(flagOf(1, "syncError"));
    EXPECT_EQ(notes(1), "Gift wrap" + kCRLF);
}

// The invoice number is 0, so both parts are named after receipt R77, and their answers must lead
// back to the row through it for the order to be marked.
TEST_F(OrdersToQuickBooks, TheAnswersToAReceiptNumberedOrdersPartsFindTheirOrder)
{
    order(1, 0, {{"receiptNumber", bk::Value(std::string("R77"))}});
    lines(1, {{"RF-A", 30, true}, {"RC-1", 12}});

    ASSERT_TRUE(run()) << company->lastRefusal();
    EXPECT_EQ(refNumbers(sentAdds()), (std::vector<std::string>{"WR77-FFL", "WR77"}));
    EXPECT_TRUE(flagOf(1, "synced"));
    EXPECT_FALSE(flagOf(1, "syncError"));
    EXPECT_EQ(counter("nInvoiceAdd"), 2);
}

} // namespace

// The order step against the fake store: new orders stored with their lines
// and special lines, known ones brought up to date, drop-ship orders opened
// per order and feed, and the stamps that decide what the next run fetches
// after a pending order, a failed page, a cancel or a failed write.

#include "StoreKeys.h"
#include "WebPushTestSupport.h"
#include "bcOrders.h"

#include "Globals.h"
#include "QObjectAdapter.h"

#include <QDateTime>

using namespace webpushtest;
using bk::Value;
using nlohmann::json;

namespace {

// The open forms: which ones the step closes.
class Forms : public QObject {
    Q_OBJECT
public:
    // Invokable so that it can be called by name through the meta-object; the names are kept in
    // call order, repeats included.
    Q_INVOKABLE void closeFormByName(const QString& name) { closed << name; }
    QStringList closed;
};

// Builds an address as the store sends it. An empty street also blanks city, state and postal
// code, while name, country and e-mail stay. The street must not be null, as its first character
// is read.
json address(const char* street, const char* phone)
{
    return {{"first_name", "Ann"}, {"last_name", "Lee"}, {"street_1", street}, {"street_2", ""},
            {"city", street[0] ? "Sacramento" : ""}, {"state", street[0] ? "California" : ""},
            {"zip", street[0] ? "95814" : ""}, {"country", "United States"}, {"phone", phone},
            {"email", "ann@example.test"}, {"company", ""}};
}

// One order line. The store's product_id is 100 plus the line id, so it never equals a product key
// planted here and a match has to come from sku, UPC or name. The UPC "000" shows up in the stored
// line when no product was matched.
json line(int id, const char* sku, int quantity = 1, const char* price = "10.0000")
{
    return {{"id", id},       {"product_id", 100 + id}, {"sku", sku},      {"name", std::string("Item ") + sku},
            {"quantity", quantity}, {"base_price", price}, {"base_total", "0"}, {"upc", "000"},
            {"order_address_id", 1}, {"applied_discounts", json::array()}, {"product_options", json::array()}};
}

// A complete order with one line and a ship-to address; a test passes in "more" just the fields
// that matter to it.
json order(int id, json lines = json::array({line(1, "CAP1")}), json more = json::object())
{
    json o = {{"id", id},
              {"status_id", 11},
              {"status", "Awaiting Fulfillment"},
              {"external_source", nullptr},
              {"subtotal_ex_tax", "10.0000"},
              {"coupon_discount", "0.0000"},
              {"total_tax", "0.0000"},
              {"total_inc_tax", "10.0000"},
              {"payment_method", "Credit Card"},
              {"billing_address", address("1 Main St", "9165550100")},
              {"products", lines},
              {"shipping_addresses", json::array({address("2 Side St", "9165550199")})}};
    // Matches the order_address_id of 1 that line() writes, which ties the lines to this address.
    o["shipping_addresses"][0]["id"] = 1;
    // Comes last so the caller's fields win. Whole values are replaced, not merged: an empty
    // shipping_addresses array removes the address built above.
    o.update(more);
    return o;
}

// Starts each test with the order class bound, a running fake store and no earlier order fetch on
// record.
class OrdersIn : public WebPush, protected OrderSettings {
protected:
    void SetUp() override
    {
        // The base goes first, because the lines below use the web app and store it prepares.
        WebPush::SetUp();
        storekeys::bind<bcOrder>("webAppInvoice");
        startStore();
        // Tests that reset the store in mid-run make this call again right after the reset.
        store.control("rate", {{"quota", 5000}});
        webApp->setProperty("cGetInvoicesBy", QStringLiteral("Modified Since Last Sync"));
        // An invalid date and a last order of 0 mean that nothing was fetched before. Tests read
        // both stamps afterwards to see how far a run got.
        webApp->setProperty("tLastInvoiceSyncStart", QDateTime());
        webApp->setProperty("nLastOrder", 0.0);
        webApp->setProperty("cGiftCertSKU", QStringLiteral("WebGift"));
        installOrderSettings();
    }
    void TearDown() override
    {
        // The hook may hold references to locals of the test body, which are already gone here, so
        // it is dropped before the rest is taken down.
        services.onPlugin = nullptr;
        releaseOrderSettings();
        WebPush::TearDown();
    }
    void seed(const json& orders) { store.control("seed/v2/orders", orders); }
    // One order run of a new engine, as the main window starts it.
    WebEnginePtr run()
    {
        WebEnginePtr engine(make());
        // ASSERT_NE cannot be used in a function that returns a value. A failed make therefore
        // comes back as null, and callers that go on to use the engine assert it themselves.
        EXPECT_NE(engine, nullptr);
        if (engine) engine->sync(QStringLiteral("invoices"));
        return engine;
    }
    // Converts the single value a query yields, so it serves for keys such as pk and fkInvoice as
    // well as for counts.
    int64_t count(const std::string& sql) { return stored(sql).toInt(); }
    std::string textOf(const std::string& sql) { return stored(sql).toString(); }
    double amount(const std::string& sql) { return stored(sql).toDouble(); }
    // The stored order numbers, each as often as stored.
    std::vector<int64_t> numbers()
    {
        std::vector<int64_t> out;
        bk::CursorPtr c = catalogue->select("select invoiceNumber from invoice order by invoiceNumber");
        // Rows count from 1 and columns from 0. A query that gives no cursor leaves the list
        // empty.
        for (int64_t r = 1; c && r <= c->reccount(); ++r) out.push_back(c->value(r, 0).toInt());
        return out;
    }
    // Plants an order as an earlier run would have left it, without lines, entered the given
    // number of days before the test clock.
    void storedOrder(int64_t pk, int64_t number, const char* status, const char* channel, int daysAgo = 1)
    {
        bk::DateTime entered = clock;
        // The stamp counts seconds, so 730 days move it back by 730 * 86400 = 63072000.
        entered.secs -= int64_t(daysAgo) * 86400;
        insertRow("invoice", {{"pk", Value(pk)},
                              {"invoiceNumber", Value(number)},
                              {"enterDate", Value(entered)},
                              {"status", Value(status)},
                              {"channelName", Value(channel)}});
    }
};

// One run over four orders: number 0, which is skipped; 10, known and unchanged; 11, known with a
// new status and channel; and 12, which is new and has five lines.
TEST_F(OrdersIn, NewOrdersAreStoredWithTheirLinesAndKnownOnesOnlyUpdated)
{
    plantProduct(1, "CAP1", {{"upc", Value("111")}, {"isFFLShipOnly", Value(true)}});
    // Two products share this sku, so a line for DUP has no single match and is stored with
    // product key 0, just like the unknown GONE.
    plantProduct(2, "DUP");
    plantProduct(3, "DUP");
    plantProduct(4, "PRE", {{"availability", Value("preorder")},
                            {"preorderReleaseDate", Value(bk::Date::fromYmd(2027, 2, 1))}});
    // Stored two years ago: the order table's usual window does not reach it.
    storedOrder(1, 10, "Awaiting Fulfillment", "BigCommerce", 730);
    storedOrder(2, 11, "Awaiting Fulfillment", "BigCommerce");
    seed(json::array({order(0), order(10), order(11, json::array(), {{"status_id", 2}, {"status", "Shipped"},
                                                                      {"external_source", "Amazon"}}),
                      order(12, json::array({line(1, "CAP1"), line(2, "DUP"), line(3, "GONE"), line(4, "ZERO", 0),
                                             line(5, "PRE")}),
                            {{"payment_method", ""}})}));
    Forms forms;
    // The run finds the forms under this global name. The scope is declared after the object and
    // so ends before it.
    bk::GlobalScope formsScope("oForms", bk::QObjectAdapter::wrap(&forms));
    WebEnginePtr engine = run();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(forms.closed, QStringList{QStringLiteral("bkwInvoiceForm")}) << "the orders form never shows half a run";
    EXPECT_EQ(numbers(), (std::vector<int64_t>{10, 11, 12})) << "number 0 skipped, known ones not stored again";
    EXPECT_EQ(engine->property("nInvoiceAdd").toInt(), 1);
    EXPECT_EQ(engine->property("nInvoiceUpd").toInt(), 1) << "status and channel changed: counted once";
    EXPECT_EQ(textOf("select status from invoice where invoiceNumber = 11"), "Shipped");
    EXPECT_EQ(textOf("select channelName from invoice where invoiceNumber = 11"), "Amazon");
    // Order 10 arrives with a CAP1 line, so this shows that lines of a known order are left out
    // even when the store sends them.
    EXPECT_EQ(count("select count(*) from invoiceDetail where fkInvoice in (1, 2)"), 0) << "known orders get no lines";

    const int64_t pk = count("select pk from invoice where invoiceNumber = 12");
    // The order came with an empty payment method, for which "Cash" is stored.
    EXPECT_EQ(textOf("select paymentMethod from invoice where pk = " + std::to_string(pk)), "Cash");
    EXPECT_TRUE(stored("select hasPreorder from invoice where pk = " + std::to_string(pk)).toBool());
    EXPECT_EQ(textOf("select billToPhone from invoice where pk = " + std::to_string(pk)), "916-555-0100");
    const struct {
        const char* sku;
        int64_t product;
        const char* upc;
        // A matched product supplies the UPC, even a blank one: CAP1 turns "000" into "111", and
        // PRE, planted without a UPC, ends up empty. Unmatched lines keep the store's "000".
        bool firearm;
    } lines[] = {{"CAP1", 1, "111", true}, {"DUP", 0, "000", false}, {"GONE", 0, "000", false}, {"PRE", 4, "", false}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.sku);
        const std::string where = " from invoiceDetail where sku = '" + std::string(l.sku) + "'";
        EXPECT_EQ(count("select count(*)" + where), 1);
        EXPECT_EQ(count("select fkInvoice" + where), pk);
        EXPECT_EQ(count("select fkProduct" + where), l.product);
        EXPECT_EQ(textOf("select upc" + where), l.upc);
        EXPECT_EQ(stored("select isFFLShipOnly" + where).toBool(), l.firearm);
    }
    // A line with quantity 0 is dropped, so four of the five lines remain.
    EXPECT_EQ(count("select count(*) from invoiceDetail where sku = 'ZERO'"), 0);
    EXPECT_EQ(stored("select preorderReleaseDate from invoiceDetail where sku = 'PRE'").toString(),
              Value(bk::Date::fromYmd(2027, 2, 1)).toString());
    // The property is a double; it is cast so that whole numbers are compared.
    EXPECT_EQ(static_cast<qlonglong>(webApp->property("nLastOrder").toDouble()), 12);
}

// The order has no goods, so the three lines found come from its amounts: gift certificate, store
// credit and tax.
TEST_F(OrdersIn, SpecialLinesCarryGiftCertificatesStoreCreditAndTax)
{
    app.setProperty("lSyncTaxAsLineItem", true);
    app.setProperty("cSalesTaxSKU", QStringLiteral("WEBTAX-"));
    // Adds the state's short form to the tax sku: "WEBTAX-" and California give WEBTAX-CA.
    app.setProperty("lUseStateSpecificSalesTaxSKU", true);
    app.setProperty("cPOSSystem", QStringLiteral("QuickBooks Point of Sale"));
    app.setProperty("cMatchProductsBy", QStringLiteral("Name"));
    backOffice->set("cStoreCreditSKU", Value("Store credit"));
    // The sku differs from the configured "Store credit" and the name equals it, so the link to
    // product 1 can only come from matching by name.
    plantProduct(1, "CREDIT", {{"name", Value("Store credit")}});
    seed(json::array({order(20, json::array(),
                            {{"gift_certificate_amount", "25.0000"}, {"store_credit_amount", "5.0000"},
                             {"total_tax", "7.5000"}})}));
    WebEnginePtr engine = run();
    ASSERT_NE(engine, nullptr);
    const struct {
        const char* sku;
        const char* name;
        int64_t product;
        int64_t quantity;
        // What the customer has already paid with is stored negative, tax positive. The tax line
        // has quantity 0 and still an extended amount of 7.5, so that column is not quantity times
        // price.
        double amount;
    } special[] = {{"WebGift", "Gift Certificate", 0, 1, -25.0},
                   {"Store credit", "Store credit", 1, 1, -5.0},
                   {"WEBTAX-CA", "", 0, 0, 7.5}};
    for (const auto& s : special) {
        SCOPED_TRACE(s.sku);
        const std::string where = " from invoiceDetail where sku = '" + std::string(s.sku) + "'";
        ASSERT_EQ(count("select count(*)" + where), 1);
        EXPECT_EQ(textOf("select name" + where), s.name);
        EXPECT_EQ(count("select fkProduct" + where), s.product);
        EXPECT_EQ(count("select quantity" + where), s.quantity);
        EXPECT_DOUBLE_EQ(amount("select price" + where), s.amount);
        EXPECT_DOUBLE_EQ(amount("select extended" + where), s.amount);
        EXPECT_EQ(count("select webOrderFK" + where), 20);
        EXPECT_EQ(count("select fkInvoice" + where), count("select pk from invoice where invoiceNumber = 20"));
    }
}

// The bought certificate arrives without a sku and must be linked through the configured
// certificate sku, whichever matching rule is set.
TEST_F(OrdersIn, AGiftCertificatePurchaseIsLinkedToTheGiftCertificateProductUnderEveryRule)
{
    // Sku and UPC equal the configured sku, but the name is unlike the one on the order line, so
    // under the Name rule comparing the two names would find nothing.
    plantProduct(1, "WebGift", {{"name", Value("Gift Card")}, {"upc", Value("WebGift")}});
    json gift = line(1, "", 1, "25.0000");
    gift["name"] = "Gift Certificate for Bo";
    for (const char* rule : {"SKU", "UPC", "Name"}) {
        SCOPED_TRACE(rule);
        // Order 50 is used again for each rule. Unless its rows are removed, the next pass would
        // take it for a known order and store no lines.
        catalogue->exec("delete from invoice");
        catalogue->exec("delete from invoiceDetail");
        store.control("reset", json::object());
        store.control("rate", {{"quota", 5000}});
        app.setProperty("cMatchProductsBy", QString::fromLatin1(rule));
        seed(json::array({order(50, json::array({gift}))}));
        run();
        EXPECT_EQ(count("select fkProduct from invoiceDetail where webOrderFK = 50"), 1);
        EXPECT_EQ(textOf("select sku from invoiceDetail where webOrderFK = 50"), "WebGift");
    }
}

// With no shipping address on the order, street, city, state, postal code and phone are taken from
// the billing address.
TEST_F(OrdersIn, AnEmptyShipToIsTheBillToWhenTheBackOfficeNeedsOne)
{
    backOffice->set("lRequireShipToAddress", Value(true));
    seed(json::array({order(30, json::array(), {{"shipping_addresses", json::array()}})}));
    run();
    const struct {
        const char* column;
        // The phone is expected in its formatted form, and the country column stays empty although
        // the billing address names one.
        const char* value;
    } columns[] = {{"shipToStreet", "1 Main St"}, {"shipToCity", "Sacramento"}, {"shipToState", "California"},
                   {"shipToPostalCode", "95814"},  {"shipToPhone", "916-555-0100"}, {"shipToCountry", ""}};
    for (const auto& c : columns)
        EXPECT_EQ(textOf("select " + std::string(c.column) + " from invoice where invoiceNumber = 30"), c.value) << c.column;
}

// Lines are grouped by feed within the order. A1 and A2 belong to feed 7 and B1 to feed 8, so
// three lines make two drop-ship orders.
TEST_F(OrdersIn, DropShipLinesOpenOneDropShipOrderPerOrderAndFeed)
{
    remote->set("lDropShipEnabled", Value(true));
    const std::string why = openSupplier();
    // openSupplier gives a reason when the supplier data cannot be opened. The test is then
    // skipped, as that says nothing about the order step.
    if (!why.empty()) GTEST_SKIP() << why;
    suppliers.addFeed(7, "Feed A", "FA");
    suppliers.addFeed(8, "Feed B", "FB");
    plantProduct(1, "A1", {{"isDropShip", Value(true)}, {"fkFeed", Value(int64_t(7))}});
    plantProduct(2, "B1", {{"isDropShip", Value(true)}, {"fkFeed", Value(int64_t(8))}});
    plantProduct(3, "A2", {{"isDropShip", Value(true)}, {"fkFeed", Value(int64_t(7))}});
    // B1 stands between the two lines of feed 7, so A2 has to find the drop-ship order opened for
    // A1 again instead of just continuing the latest one.
    seed(json::array({order(40, json::array({line(1, "A1"), line(2, "B1"), line(3, "A2")}))}));
    WebEnginePtr engine = run();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(count("select count(*) from invoiceDropShip"), 2) << messages(1).join("\n").toStdString();
    EXPECT_EQ(engine->property("nDropShipOrders").toInt(), 2);
    EXPECT_EQ(count("select count(distinct fkInvoiceDropShip) from invoiceDetail"), 2);
    EXPECT_EQ(textOf("select feedName from invoiceDropShip where fkFeed = 8"), "Feed B");
    EXPECT_EQ(count("select fkInvoiceDropShip from invoiceDetail where sku = 'A1'"),
              count("select fkInvoiceDropShip from invoiceDetail where sku = 'A2'"));
    EXPECT_TRUE(engine->property("cMessage").toString().contains(QStringLiteral("2 drop ship orders added.")))
        << engine->property("cMessage").toString().toStdString();
}

// In this mode the last order number decides what comes next, so it must stop short of a gap. Of
// orders 1, 2 and 3 the second is pending: 1 and 3 are stored, but the number stays at 1.
TEST_F(OrdersIn, APendingOrderLeftOutIsStoredOnceItCompletes)
{
    webApp->setProperty("cGetInvoicesBy", QStringLiteral("Since Last Order"));
    seed(json::array({order(1), order(2, json::array({line(1, "CAP1")}), {{"status_id", 1}}), order(3)}));
    run();
    EXPECT_EQ(numbers(), (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(static_cast<qlonglong>(webApp->property("nLastOrder").toDouble()), 1) << "never past the pending order";

    store.control("reset", json::object());
    store.control("rate", {{"quota", 5000}});
    // Order 2 now has the default status. Order 3 is offered a second time, because the number
    // stood at 1, and must not be stored twice.
    seed(json::array({order(1), order(2), order(3), order(4)}));
    WebEnginePtr engine = run();
    EXPECT_EQ(numbers(), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(static_cast<qlonglong>(webApp->property("nLastOrder").toDouble()), 4);
    // Four orders of one line each: a fifth line would mean order 3 had its line added again.
    EXPECT_EQ(count("select count(*) from invoiceDetail"), 4);
}

// Two ways of stopping early, a server error and a cancel. Both keep what was stored, move the
// last order number up to it and leave the start stamp alone, so the next run covers the same
// window again.
TEST_F(OrdersIn, AFetchThatStopsEarlyLeavesTheWindowForTheNextRun)
{
    const QDateTime before(QDate(2026, 12, 1), QTime(8, 0, 0));
    json twenty = json::array(), sixty = json::array();
    for (int id = 1; id <= 60; ++id) sixty.push_back(order(id));
    const struct {
        const char* what;
        json orders;
        std::function<void()> arm;
        std::vector<int64_t> first;
    } cases[] = {
        {"a failed second page", sixty,
         [&] {
             // Page 1 is answered and page 2 gets status 500, which leaves the first 50 of the 60
             // orders.
             store.control("faults", json::array({{{"method", "GET"}, {"path", "is_deleted=false&page=2"}, {"status", 500}}}));
         },
         {}},
        {"a cancel after ten of twenty", json(), [&] {
             // The hook sees each record on its way in and cancels at number 10. That order is
             // still stored, so 10 are kept. The engine to cancel is the one that made the latest
             // plugin call.
             services.onPlugin = [&](const QString&, const QVariantList& values) {
                 // value(0) gives an empty variant when there is no argument, which turns into a
                 // null record and is caught by the next check.
                 const bk::RecordPtr r = values.value(0).value<bk::RecordPtr>();
                 if (r && r->get("invoiceNumber").toInt() == 10)
                     if (QObject* e = services.pluginCallers.back()) QMetaObject::invokeMethod(e, "cancelSync");
             };
         },
         {}},
    };
    for (int id = 1; id <= 20; ++id) twenty.push_back(order(id));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        catalogue->exec("delete from invoice");
        catalogue->exec("delete from invoiceDetail");
        store.control("reset", json::object());
        store.control("rate", {{"quota", 5000}});
        seed(c.orders.is_null() ? twenty : c.orders);
        // Both stamps are put back for each case, since the run before has moved them.
        webApp->setProperty("tLastInvoiceSyncStart", before);
        webApp->setProperty("nLastOrder", 0.0);
        c.arm();
        WebEnginePtr engine = run();
        const std::size_t kept = c.orders.is_null() ? 10u : 50u;
        EXPECT_EQ(numbers().size(), kept);
        EXPECT_EQ(static_cast<qlonglong>(webApp->property("nLastOrder").toDouble()), qlonglong(kept));
        EXPECT_EQ(webApp->property("tLastInvoiceSyncStart").toDateTime(), before) << "the window stays open";
        // Cleared before the second run, which would otherwise meet a hook that still holds the
        // cancel.
        services.onPlugin = nullptr;
        engine.reset();

        // The next run stores the rest, and the orders it had once.
        WebEnginePtr next = run();
        const auto all = numbers();
        EXPECT_EQ(all.size(), c.orders.is_null() ? 20u : 60u);
        // adjacent_find sees only neighbours; that is enough because numbers() returns the list
        // sorted.
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "every order once";
        EXPECT_EQ(count("select count(*) from invoiceDetail"), int64_t(all.size()));
        // A run that gets to the end does move the start stamp, which closes the window.
        EXPECT_NE(webApp->property("tLastInvoiceSyncStart").toDateTime(), before);
    }
}

// An order and its lines are stored together or not at all, and one refused order does not keep
// later ones out.
TEST_F(OrdersIn, AnOrderWhoseLinesCannotBeStoredIsNotStoredAndComesWholeNextTime)
{
    seed(json::array({order(1), order(2, json::array({line(1, "CAP1"), line(2, "BAD")})), order(3)}));
    // The trigger refuses just the second line of order 2. Its first line has already been
    // accepted by then and has to be taken back along with the order.
    catalogue->exec("create trigger refuse before insert on invoiceDetail when new.sku = 'BAD' "
                    "begin select raise(abort, 'refused'); end");
    WebEnginePtr engine = run();
    EXPECT_EQ(numbers(), (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(count("select count(*) from invoiceDetail"), 2) << "no line of order 2 stays";
    EXPECT_EQ(engine->property("nInvoiceAdd").toInt(), 2);
    // Still the invalid date from SetUp: had the stamp moved, the next run could pass over order
    // 2.
    EXPECT_FALSE(webApp->property("tLastInvoiceSyncStart").toDateTime().isValid());
    engine.reset();

    catalogue->exec("drop trigger refuse");
    run();
    EXPECT_EQ(numbers(), (std::vector<int64_t>{1, 2, 3}));
    // Both lines are there, so the order was stored afresh from the store's data.
    EXPECT_EQ(count("select count(*) from invoiceDetail where fkInvoice = (select pk from invoice where invoiceNumber = 2)"), 2);
}

// Unlike a refused write, a record without its number ends the run: order 1 stays, and order 3 is
// not reached.
TEST_F(OrdersIn, ARecordWithoutAnOrderNumberEndsTheRunWithAMessage)
{
    seed(json::array({order(1), order(2), order(3)}));
    services.onPlugin = [](const QString&, const QVariantList& values) {
        const bk::RecordPtr r = values.value(0).value<bk::RecordPtr>();
        // The hook gets a pointer to the record the engine works with, so removing the field here
        // takes it from the engine as well.
        if (r && r->get("invoiceNumber").toInt() == 2) r->remove("invoiceNumber");
    };
    run();
    EXPECT_EQ(numbers(), (std::vector<int64_t>{1}));
    EXPECT_TRUE(services.posts.contains(QStringLiteral("Web data does not include order ID field.")));
    // The stamp stays unset, which leaves orders 2 and 3 for a later run.
    EXPECT_FALSE(webApp->property("tLastInvoiceSyncStart").toDateTime().isValid());
}

} // namespace

#include "bkwSyncWebOrdersTest.moc"

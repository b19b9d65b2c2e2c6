/*
 * Runs the Celerant invoice writer against a fake HTTPS endpoint and checks the posted report, the
 * files left in the XML folder and the outcome of each order. invoice() and invoices() build the
 * input document, sync() posts the orders that have lines as one report, and the tests then read
 * aProcessed() on the writer and ask the endpoint through control() what it received. The writer
 * finds its settings in the globals oApp and oBackOfficeApp and gets its HTTP client from the
 * object factory, so SetUp() prepares all of these before a test makes a writer.
 */
#include "AppServices.h"
#include "CelerantEndpointSupport.h"
#include "FakeControl.h"
#include "FakeServer.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "registerCelerantClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "wxCelerantInvoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using bk::celerant::wxInvoice;

namespace {

// Services whose plug-in hook a test may answer.
class PluginServices : public bk::AppServices {
public:
    // Calling an empty std::function throws, so the hook is tested first. Tests that set none get
    // a plug-in call that does nothing and returns an invalid QVariant.
    QVariant runPlugin(const QString& identity, QObject* caller, const QVariantList&) override
    {
        if (onPlugin) onPlugin(identity, caller);
        return {};
    }
    // Answers -1 at once, so a message raised during a test waits for nobody.
    int postMessage(const QString&, bool, int, int, bool) override { return -1; }
    std::function<void(const QString&, QObject*)> onPlugin;
};

// Held as text so that an amount such as 15.00 enters the document exactly as written.
struct Line {
    std::string upc, quantity, price;
};

// One Invoice element of the web-order document.
std::string invoice(const std::string& number, const std::vector<Line>& lines, const std::string& extra = {})
{
    // The default N is dropped when extra brings its own isFFLOrder, so the element appears once
    // in the invoice.
    const std::string ffl = extra.find("isFFLOrder") == std::string::npos ? "<isFFLOrder>N</isFFLOrder>" : "";
    // The values are chosen for the first test: a date with leading zeros, a last name with
    // trailing blanks and an escaped ampersand. The totals are fixed and fit kTwoLines: 2 x 15.00
    // + 10.00 = 40.00, and with 5.00 shipping and 1.50 tax 46.50. They stay the same for other
    // lines.
    std::string x = "<Invoice><InvoiceNumber>" + number + "</InvoiceNumber><EnterDate>2026-12-05T08:05:09</EnterDate>" +
                    ffl + "<Email>pat@example.com</Email><FirstName>Pat</FirstName>"
                    "<LastName>Lee  </LastName><Phone>541-555-0101</Phone><PaymentMethod>Visa</PaymentMethod>"
                    "<BillToStreet>12 Elm &amp; Oak St</BillToStreet><BillToCity>Bend</BillToCity>"
                    "<BillToState>OR</BillToState><BillToPostalCode>97701</BillToPostalCode>"
                    "<ShipMethodDescription>UPS Ground</ShipMethodDescription><ShipToFirstName>Sam</ShipToFirstName>"
                    "<ShipToLastName>Lee</ShipToLastName><ShipToStreet>9 Oak Ave</ShipToStreet>"
                    "<ShipToStreet2>Unit 2</ShipToStreet2><ShipToCity>Salem</ShipToCity><ShipToState>OR</ShipToState>"
                    "<ShipToPostalCode>97301</ShipToPostalCode><SubTotal>40.00</SubTotal><Total>46.50</Total>"
                    "<Shipping>5.00</Shipping><Tax>1.50</Tax>" + extra + "<Details>";
    // SKU and UPC differ by the "S-" prefix, which lets a test see which of the two became the
    // item code. Values go in unescaped, so they must already be valid XML text.
    for (const Line& l : lines)
        x += "<InvoiceDetail><SKU>S-" + l.upc + "</SKU><UPC>" + l.upc + "</UPC><Quantity>" + l.quantity +
             "</Quantity><Price>" + l.price + "</Price></InvoiceDetail>";
    return x + "</Details></Invoice>";
}

std::string invoices(const std::vector<std::string>& parts)
{
    std::string x = "<Invoices>";
    for (const auto& p : parts) x += p;
    return x + "</Invoices>";
}

// The first code starts with a zero, which would be lost if it were ever handled as a number.
const std::vector<Line> kTwoLines{{"012345678905", "2", "15.00"}, {"400000000017", "1", "10.00"}};

// The fake Celerant endpoint over HTTPS, the writer's HTTP client trusting
// its authority, and the application and Celerant profile as plain objects.
class CelerantWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A function-local static is initialised once per process, so the classes are registered
        // by the first test and not again by later ones.
        static const bool registered = [] {
            bk::core::registerClasses();
            bk::data::registerClasses();
            bk::backoffice::registerCelerantClasses();
            return true;
        }();
        (void)registered;
        // Both folders must exist before the fake is given its TLS path. A fatal failure in
        // SetUp() skips the test body, but TearDown() still runs.
        ASSERT_TRUE(tls.isValid() && xml.isValid());
        ASSERT_TRUE(fake.start(QStringLiteral("celerant_fake.py"), {QStringLiteral("--tls-dir"), tls.path()}))
            << fake.why().toStdString();
        // The TLS folder starts out empty, so ca.pem comes from the fake, which therefore has to
        // be started first. The response timeout is 20 instead of the default 60.
        celeranttest::trustAuthority(tls.filePath(QStringLiteral("ca.pem")).toStdString(), 20);
        bk::AppServices::install(&services);
        app.setProperty("cXMLPath", xml.path());
        app.setProperty("cSalesOrderPrefix", QStringLiteral("W"));
        app.setProperty("cPOSSystem", QStringLiteral("Celerant"));
        // The address contains the fake's port, so it can be set only after the start.
        profile.setProperty("cOrdersEndpointURL", endpoint());
        profile.setProperty("nOrderStoreID", 1.0);
        appScope.emplace("oApp", bk::QObjectAdapter::wrap(&app));
        profileScope.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(&profile));
    }
    void TearDown() override
    {
        // Resetting an empty optional does nothing, so this also works when SetUp() stopped
        // halfway. The scopes go in reverse order of their creation.
        profileScope.reset();
        appScope.reset();
        // The installed pointer refers to a member of this fixture and must be withdrawn before
        // the fixture is destroyed. The factory's client is put back for the same reason: it
        // trusts an authority whose folder is about to vanish.
        bk::AppServices::install(nullptr);
        celeranttest::plainClients();
    }

    QString endpoint() const { return QStringLiteral("https://127.0.0.1:%1/api/orders").arg(fake.port()); }
    // Control calls go to the same port as the orders but do not count among the recorded
    // requests: the tests expect exactly one request after several control calls.
    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return fakeControl(fake.port(), tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    // The writer is given up through release() rather than delete, hence the custom deleter. If
    // the factory yields no wxInvoice, the cast makes the pointer null.
    std::unique_ptr<wxInvoice, void (*)(wxInvoice*)> writer()
    {
        auto* w = qobject_cast<wxInvoice*>(bkObjectFactory::instance().make(QStringLiteral("wxDataCelerant.wxInvoice")));
        return {w, [](wxInvoice* p) {
                    if (p) p->release();
                }};
    }
    // A missing file and an empty one both read as an empty text; exists() tells them apart.
    QString file(const char* name) const
    {
        QFile f(QDir(xml.path()).filePath(QLatin1String(name)));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    bool exists(const char* name) const { return QFile::exists(QDir(xml.path()).filePath(QLatin1String(name))); }
    // The orders the endpoint took, by OrderID.
    std::map<std::string, nlohmann::json> taken()
    {
        // Keyed by the prefixed OrderID, such as W1001. A repeated ID would overwrite the earlier
        // entry, so the map's size counts distinct orders.
        std::map<std::string, nlohmann::json> out;
        for (const auto& o : control("records/orders")) out[o["OrderID"].get<std::string>()] = o;
        return out;
    }
    // Distinguishes three states. The cell holds a bool once the outcome is known; testing the
    // type first keeps an unset cell from reading as false, that is, as "failed". Rows count from
    // 1.
    static std::string success(const wxInvoice& w, int row)
    {
        const QVariant v = w.aProcessed(row, cnInvoiceSuccess);
        return v.typeId() == QMetaType::Bool ? (v.toBool() ? "written" : "failed") : "pending";
    }
    // Drops the lead-in up to the first ": ", so "A: B: C" becomes "B: C". Later colons must
    // survive, because some expected messages contain one themselves. A message without the
    // separator is returned whole.
    static std::string message(const wxInvoice& w, int row)
    {
        const QString m = w.aProcessed(row, cnInvoiceErrorMsg).toString();
        const int colon = int(m.indexOf(QStringLiteral(": ")));
        return colon < 0 ? m.toStdString() : m.mid(colon + 2).toStdString();
    }

    PluginServices services;
    QObject app, profile;
    QTemporaryDir tls, xml;
    FakeServer fake;
    // Declared after app and profile, so the scopes are destroyed before the objects they wrap,
    // even without TearDown().
    std::optional<bk::GlobalScope> appScope, profileScope;
};

// Lists the children in document order, so that comparisons check the sequence as well as the
// names. A text node would show up as an empty name.
std::vector<std::string> children(const pugi::xml_node& n)
{
    std::vector<std::string> out;
    for (pugi::xml_node c : n.children()) out.push_back(c.name());
    return out;
}

} // namespace

TEST_F(CelerantWriter, OneReportHoldsEveryOrderInTheDocumentsOrderAndIsWrittenOnlyAfter200)
{
    auto w = writer();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->sync(QString::fromStdString(invoices({invoice("1001", kTwoLines)}))));
    EXPECT_EQ(success(*w, 1), "written") << message(*w, 1);
    EXPECT_EQ(w->nProcessed(), 1);
    ASSERT_EQ(control("requests").size(), 1u);

    pugi::xml_document posted;
    ASSERT_TRUE(posted.load_string(control("requests")[0]["body"].get<std::string>().c_str()));
    const pugi::xml_node order = posted.child("OrderReport").child("OrderData");
    // The sequence is part of the check: the same elements in another order fail.
    EXPECT_EQ(children(order), (std::vector<std::string>{"OrderStore", "OrderID", "OrderOpen", "OrderDate", "BillingData",
                                                         "FulfillmentData", "OrderTotals", "OrderItems", "TaxCollected"}));
    EXPECT_EQ(children(order.child("OrderTotals")), (std::vector<std::string>{"Subtotal", "Total", "Shipping", "Tax"}));
    EXPECT_EQ(children(order.child("BillingData")),
              (std::vector<std::string>{"EmailAddress", "FirstName", "LastName", "Phone", "TenderType", "Address"}));
    std::vector<std::string> items;
    for (pugi::xml_node item : order.child("OrderItems").children("Item")) {
        EXPECT_EQ(children(item), (std::vector<std::string>{"ItemPrice", "OrderItemCode", "Quantity"}));
        // Joins code, quantity and price into one text per item, as in "012345678905 x2 @15.00".
        // The code is the UPC, without the "S-" of the SKU.
        items.push_back(std::string(item.child("OrderItemCode").text().get()) + " x" + item.child("Quantity").text().get() +
                        " @" + item.child("ItemPrice").child("Amount").text().get());
    }
    EXPECT_EQ(items, (std::vector<std::string>{"012345678905 x2 @15.00", "400000000017 x1 @10.00"}))
        << "shipping is no line";
    // Paths are relative to OrderData. The order number gains the prefix W, the date loses its
    // leading zeros (2026-12-05T08:05:09 becomes 2026-12-5 8:5:9) and the last name its trailing
    // blanks. Shipping keeps its text 5.00, whereas the tax of 1.50 is written as 1.5.
    const std::pair<const char*, const char*> values[] = {
        {"OrderStore", "1"},
        {"OrderID", "W1001"},
        {"OrderOpen", "N"},
        {"OrderDate", "2026-12-5 8:5:9"},
        {"BillingData/LastName", "Lee"},
        {"BillingData/TenderType", "Visa"},
        {"BillingData/Address/Address1", "12 Elm & Oak St"},
        {"BillingData/Address/Address2", ""},
        {"BillingData/Address/CountryCode", "US"},
        {"FulfillmentData/Address/FirstName", "Sam"},
        {"FulfillmentData/Address/CountryCode", "US"},
        {"OrderTotals/Shipping", "5.00"},
        {"OrderTotals/Tax", "1.5"},
        {"TaxCollected/State", "1.5"},
    };
    for (const auto& [path, expected] : values)
        EXPECT_EQ(std::string(order.select_node(path).node().text().get()), expected) << path;
    // The invoice has neither a credit nor a store discount, so no Promotions element is written.
    EXPECT_FALSE(order.child("Promotions"));

    EXPECT_EQ(file("CelerantOrders.xml").toStdString(), control("requests")[0]["body"].get<std::string>());
    // The raw file starts with the result code and a blank line, followed by the reply's body; the
    // other file holds nothing but the JSON.
    EXPECT_TRUE(file("CelerantOrdersResponseRaw.json").startsWith(QLatin1String("Result code: 200\r\n\r\n{")));
    EXPECT_EQ(nlohmann::json::parse(file("CelerantOrdersResponse.json").toStdString())["successes"]["W1001"],
              "Order received");
    // The row also keeps the order's own markup.
    EXPECT_TRUE(w->aProcessed(1, cnInvoiceMarkup).toString().contains(QLatin1String("<OrderID>W1001</OrderID>")));
}

TEST_F(CelerantWriter, CreditsFirearmOrdersAndThePlugInsStoreShapeTheOrders)
{
    // Counts the header calls, so the plug-in changes the writer at the second order and leaves
    // the first as it was.
    int calls = 0;
    services.onPlugin = [&calls](const QString& identity, QObject* writer) {
        // The hook may be called under other identities too; counting those would shift the change
        // to another order.
        if (identity != QLatin1String("wxDataCelerant.wxInvoice.fillInvoiceHeader")) return;
        if (++calls == 2) {
            // Set during the second order and not reset afterwards, so the third order is expected
            // to carry store 7 and Web Tender as well, although its invoice says Visa.
            writer->setProperty("nOrderStoreID", 7);
            writer->setProperty("cPaymentMethod", QStringLiteral("Web Tender"));
        }
    };
    auto w = writer();
    ASSERT_TRUE(w->sync(QString::fromStdString(invoices({
        invoice("1001", kTwoLines),
        invoice("1002", kTwoLines, "<Credit>3.00</Credit>"),
        invoice("105-FFL", kTwoLines, "<isFFLOrder>Y</isFFLOrder><Credit>1.00</Credit><StorePromotionDiscount>0.50</StorePromotionDiscount>"),
    }))));
    struct Expect {
        const char* orderId;
        const char* store;
        const char* open;
        // Credit and store discount are added up and written without trailing zeros: 3.00 gives 3,
        // and 1.00 + 0.50 gives 1.5.
        const char* promotion; // empty: none
        const char* tender;
    } expected[] = {{"W1001", "1", "N", "", "Visa"},
                    {"W1002", "7", "N", "3", "Web Tender"},
                    {"W105-FFL", "7", "Y", "1.5", "Web Tender"}};
    auto orders = taken();
    ASSERT_EQ(orders.size(), 3u);
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.orderId);
        // Checked first because operator[] on the map would insert an empty entry for a missing
        // order.
        ASSERT_TRUE(orders.count(e.orderId));
        pugi::xml_document d;
        ASSERT_TRUE(d.load_string(orders[e.orderId]["xml"].get<std::string>().c_str()));
        const pugi::xml_node o = d.child("OrderData");
        EXPECT_STREQ(o.child("OrderStore").text().get(), e.store);
        EXPECT_STREQ(o.child("OrderOpen").text().get(), e.open);
        EXPECT_STREQ(o.child("BillingData").child("TenderType").text().get(), e.tender);
        const pugi::xml_node promotions = o.child("Promotions");
        // An empty expected amount means the whole element must be absent, not present with a
        // zero.
        if (!*e.promotion) {
            EXPECT_FALSE(promotions);
            continue;
        }
        ASSERT_TRUE(promotions);
        EXPECT_EQ(children(promotions), (std::vector<std::string>{"PromotionCode", "Type", "Amount"}));
        EXPECT_STREQ(promotions.child("PromotionCode").text().get(), "BigCommerce_Promotion");
        EXPECT_STREQ(promotions.child("Type").text().get(), "Dollars_Off");
        EXPECT_STREQ(promotions.child("Amount").text().get(), e.promotion);
        // Promotions comes after all the other elements of the order.
        EXPECT_EQ(orders[e.orderId]["children"].back(), "Promotions");
    }
}

TEST_F(CelerantWriter, ARunWithoutLinesPostsNothingAndWritesNoFile)
{
    auto w = writer();
    // The sync itself succeeds: an order without lines is a failure of its row, not of the run.
    ASSERT_TRUE(w->sync(QString::fromStdString(invoices({invoice("1001", {}), invoice("1002", {})}))));
    ASSERT_EQ(w->aProcessed().size(), 2u);
    for (int row : {1, 2}) {
        EXPECT_EQ(success(*w, row), "failed");
        EXPECT_EQ(message(*w, row), "Invoice has no line items. Unable to sync to Celerant.");
    }
    EXPECT_TRUE(control("requests").empty());
    // The XML folder is new for each test, so a file found here could come only from this run.
    for (const char* name : {"CelerantOrders.xml", "CelerantOrdersResponseRaw.json", "CelerantOrdersResponse.json"})
        EXPECT_FALSE(exists(name)) << name;
}

// What Celerant answers, against every row's outcome: an order counts as
// written only after a 200 that does not name it under failures.
TEST_F(CelerantWriter, OrdersAreWrittenOnlyWhenCelerantTookThem)
{
    struct Case {
        const char* what;
        nlohmann::json fault;   // null: none
        nlohmann::json refuse;  // null: none
        // One entry per row, in the order of the invoices, as success() words it.
        std::vector<std::string> outcomes;
        std::vector<std::string> messages; // start of each message
        bool parsedReply;
    } cases[] = {
        {"200 naming one failure", nullptr, {{"W1002", "Unknown item 400000000017"}},
         {"written", "failed"}, {"", "Celerant did not take the order: Unknown item 400000000017"}, true},
        {"400", {{{"status", 400}, {"kind", "text"}, {"body", "Malformed report"}}}, nullptr, {"failed", "failed"},
         {"Celerant refused the orders (result code 400): Malformed report",
          "Celerant refused the orders (result code 400): Malformed report"},
         false},
        {"500 with a page", {{{"status", 500}, {"kind", "html"}}}, nullptr, {"failed", "failed"},
         {"Celerant refused the orders (result code 500): <html>", "Celerant refused the orders (result code 500): <html>"},
         false},
        {"a line dropped after the request", {{{"kind", "drop"}}}, nullptr, {"failed", "failed"},
         {wxInvoice::kNoReply, wxInvoice::kNoReply}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left at the endpoint, so it must come before this case's
        // faults and refusals are set and before the request count is checked.
        control("reset");
        if (!c.fault.is_null()) control("faults", c.fault);
        if (!c.refuse.is_null()) control("refuse", c.refuse);
        // The first case leaves a parsed reply behind; without the removal the later cases would
        // find it and seem to have written one.
        QFile::remove(QDir(xml.path()).filePath(QStringLiteral("CelerantOrdersResponse.json")));
        auto w = writer();
        // True even when the endpoint refuses the report or drops the line: once the report has
        // gone out, the result is told row by row.
        ASSERT_TRUE(w->sync(QString::fromStdString(invoices({invoice("1001", kTwoLines), invoice("1002", kTwoLines)}))))
            << w->cErrorText().toStdString();
        ASSERT_EQ(w->aProcessed().size(), 2u);
        int written = 0;
        for (int row : {1, 2}) {
            EXPECT_EQ(success(*w, row), c.outcomes[row - 1]) << row;
            // Compares as many characters as the expected text has, so a longer message passes if
            // it starts the same way. An empty expectation accepts any message.
            EXPECT_EQ(message(*w, row).substr(0, c.messages[row - 1].size()), c.messages[row - 1]) << row;
            written += c.outcomes[row - 1] == "written";
        }
        // Counts the written orders, not the rows: 1 for the first case and 0 for the others.
        EXPECT_EQ(w->nProcessed(), written);
        EXPECT_EQ(control("requests").size(), 1u) << "posted once, never again";
        EXPECT_TRUE(exists("CelerantOrdersResponseRaw.json"));
        EXPECT_EQ(exists("CelerantOrdersResponse.json"), c.parsedReply);
    }
}

TEST_F(CelerantWriter, AReportThatCannotBeSentFailsTheSyncAndChangesNoOrder)
{
    // A port held bound but not listening refuses every connection, and no
    // server of another test can take it while the test runs.
    const int held = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(held, 0);
    // Closes the socket on every way out, including the early returns of the ASSERT macros. It is
    // created after the check above, so it holds a valid descriptor.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{held};
    // The port stays zero, which makes bind() pick a free one; getsockname() then tells which it
    // was, in network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const QString unreachable = QStringLiteral("https://127.0.0.1:%1/api/orders").arg(ntohs(address.sin_port));
    // Each endpoint fails before the fake can see a request: two hold no address, one being only
    // blanks, and the third cannot be connected to.
    struct Case {
        const char* what;
        QString endpoint;
        std::string error; // start of cErrorText
    } cases[] = {
        {"no endpoint", QString(), wxInvoice::kNoEndpoint},
        {"blank endpoint", QStringLiteral("   "), wxInvoice::kNoEndpoint},
        {"nothing listens", unreachable, "Failed to connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control("reset");
        // Replaces the address from SetUp(). control() uses the fake's own port and keeps working.
        profile.setProperty("cOrdersEndpointURL", c.endpoint);
        auto w = writer();
        // Unlike a refusal by the endpoint, a report that could not be sent at all makes sync()
        // itself return false and sets the object's error text.
        EXPECT_FALSE(w->sync(QString::fromStdString(invoices({invoice("1001", kTwoLines)}))));
        EXPECT_EQ(w->cErrorText().toStdString().substr(0, c.error.size()), c.error);
        // Accepts both "failed" and "pending"; what matters is that the order does not count as
        // written.
        EXPECT_NE(success(*w, 1), "written");
        EXPECT_EQ(w->nProcessed(), 0);
        EXPECT_TRUE(control("requests").empty());
    }
}

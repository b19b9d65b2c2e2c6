/*
 * Drives the sales-order writer against a simulated point-of-sale store and checks both sides of
 * the exchange: the result rows the writer keeps per order, and the XML requests and records that
 * reach the store. The fixture fills a catalogue with products and customers whose posPK values
 * come back as ListIDs in the requests. A typical test builds order XML from an Order, passes it
 * to sync, then reads aProcessed, the store's request log or its records. Others call the customer
 * look-up, the answer parser or the duplicate check directly, the last against a stub processor
 * with a canned answer. Settings are properties on app or backOffice and have to be set before the
 * writer runs.
 */
#include "../QbPosBackOfficeSupport.h"
#include "../WriterCatalogueSupport.h"
#include "CatalogSchema.h"
#include "CatalogTransactions.h"
#include "DataSession.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "bkXMLBuilder.h"
#include "bkwCustomerCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "bkwQBPOSInvoice.h"
#include "registerCatalogClasses.h"

#include <map>
#include <vector>

using namespace qbtest;

namespace {

// One web order as the order document carries it.
struct Order {
    // The point of sale holds the number with a W in front, so this default is sent as W2001.
    std::string number = "2001";
    std::string shipToState = "NY";
    std::string shipping = "0.0000";
    // Each SKU becomes one detail line. The default has a posPK in the fixture's catalogue, so an
    // order left at its defaults can be sent.
    std::vector<std::string> skus{"RB-100"};
    std::string recipient = "Pat Doe";
    std::string customerName = "Pat Doe";
    // Written twice into the XML, as the order's own Email and as the Customer's, so one change
    // keeps the two the same.
    std::string customerEmail = "pat@example.com";
};

// Builds the XML by plain concatenation without escaping, so field values must already be valid
// XML text; a bare ampersand in a recipient would spoil the document. The fixed company name is
// written with its entity for that reason.
std::string orderXML(const Order& o)
{
    std::string lines;
    for (const std::string& sku : o.skus)
        lines += "<InvoiceDetail><SKU>" + sku + "</SKU><Quantity>2</Quantity><Price>10.5000</Price></InvoiceDetail>";
    // Several fixed values here are expected elsewhere in converted form: the EnterDate comes out
    // as TxnDate 2026-12-20, and the empty BillToStreet2 shows up as the blank between two commas
    // in the Instructions text. Changing them means changing those expectations too.
    return "<Invoice><InvoiceNumber>" + o.number + "</InvoiceNumber><EnterDate>12/20/2026 02:05:09 PM</EnterDate>"
           "<Email>" + o.customerEmail + "</Email><CreditCardHolderName>Pat Doe</CreditCardHolderName>"
           "<BillToStreet>1 Main</BillToStreet><BillToStreet2 /><BillToCity>Austin</BillToCity>"
           "<BillToState>TX</BillToState><BillToPostalCode>78701</BillToPostalCode>"
           "<BillToCountry><Name>US</Name></BillToCountry><BillToPhone>555-0100</BillToPhone>"
           "<Recipient>" + o.recipient + "</Recipient><ShipToCompany>Doe &amp; Co</ShipToCompany>"
           "<ShipToStreet>2 Oak</ShipToStreet><ShipToStreet2 /><ShipToCity>Albany</ShipToCity>"
           "<ShipToState>" + o.shipToState + "</ShipToState><ShipToPostalCode>12201</ShipToPostalCode>"
           "<ShipToCountry><Name>US</Name></ShipToCountry><ShipToPhone>555-0199</ShipToPhone>"
           "<ShipMethodDescription>Ground</ShipMethodDescription><Shipping>" + o.shipping + "</Shipping>"
           "<Customer><FullName>" + o.customerName + "</FullName><Email>" + o.customerEmail + "</Email>"
           "<Company>Doe Co</Company><FirstName>Pat</FirstName><LastName>Doe</LastName><Street>1 Main</Street>"
           "<City>Austin</City><State>TX</State><PostalCode>78701</PostalCode><Phone>555-0100</Phone></Customer>"
           "<Details>" + lines + "</Details></Invoice>";
}

// Wraps the orders in the Invoices root in the order given, which is also the order of the
// writer's result rows: the first order is row 1.
std::string ordersXML(const std::vector<Order>& orders)
{
    std::string out = "<Invoices>";
    for (const Order& o : orders) out += orderXML(o);
    return out + "</Invoices>";
}

class QbPosWriter : public QbPosBackOffice {
protected:
    void SetUp() override
    {
        setUpStore("writer.xml");
        // A fatal assertion inside a helper only leaves the helper. The macro makes SetUp stop as
        // well, so the inserts below do not run on a catalogue that failed to open.
        ASSERT_NO_FATAL_FAILURE(openWriterCatalogue(services.cDatabase(), catalogue));
        // The SKU is bound once and used for both sku and name. NOKEY gets an empty posPK on
        // purpose: it is a product that exists in the catalogue but cannot be named to the point
        // of sale.
        for (const auto& [sku, key] : std::vector<std::pair<const char*, const char*>>{
                 {"RB-100", "I-RB"}, {"HL-20", "I-HL"}, {"SHIPPING", "I-SHIP"}, {"NOKEY", ""}})
            catalogue->exec("insert into product (sku, name, posPK) values (?1, ?1, ?2)",
                            {bk::Value(std::string(sku)), bk::Value(std::string(key))});
        // The two fixed customers that orders go to while customers are not synced; which one is
        // picked depends on the home state and the ship-to state.
        for (const auto& [number, key] :
             std::vector<std::pair<const char*, const char*>>{{"WEBTAX", "C-WEBTAX"}, {"WEBNOTAX", "C-WEBNOTAX"}})
            catalogue->exec("insert into customer (customerNumber, posPK) values (?1, ?2)",
                            {bk::Value(std::string(number)), bk::Value(std::string(key))});
        app.setProperty("cDatabase", services.cDatabase());
        app.setProperty("cPOSSystem", QStringLiteral("QuickBooks POS"));
        // The wrapper refers to the web member, so the scope has to end before that object does;
        // TearDown resets it, and the member order would see to it as well.
        webApp.emplace("oWebApp", bk::QObjectAdapter::wrap(&web));
    }
    void TearDown() override
    {
        // The base class is torn down first here, not last. The catalogue goes at the very end,
        // after closeAll, so transactions are closed while the backend still exists.
        QbPosBackOffice::TearDown();
        webApp.reset();
        bk::CatalogTransactions::closeAll();
        catalogue.reset();
    }

    // Creates a new writer through make on every call, and the result can be null, which is why
    // several tests assert on it. Tests that loop over cases release each writer before creating
    // the next, so result rows do not carry over.
    bkwQBPOSInvoice* writer() { return make<bkwQBPOSInvoice>("bkwQBPOSInvoice"); }

    // The SalesOrderAdd elements the store was sent, in order, into the document.
    std::vector<pugi::xml_node> sentOrders(pugi::xml_document& keep)
    {
        // A pugi node is only a handle into its document, and the parsed request dies at the end
        // of each loop round. The orders are therefore copied under a node in the caller's
        // document, which must outlive the returned vector.
        std::vector<pugi::xml_node> out;
        pugi::xml_node all = keep.append_child("all");
        for (const std::string& text : store->requests()) {
            pugi::xml_document d;
            d.load_string(text.c_str());
            // Looking up a child on a missing node gives an empty node, so requests of other
            // kinds, such as queries or customer saves, simply add nothing.
            for (pugi::xml_node rq : d.child("QBPOSXML").child("QBPOSXMLMsgsRq").children("SalesOrderAddRq"))
                for (pugi::xml_node add : rq.children("SalesOrderAdd")) out.push_back(all.append_copy(add));
        }
        return out;
    }
    // Keeps document order and repeats, so comparing the result with a list checks sequence and
    // count as well as presence.
    static std::vector<std::string> childNames(const pugi::xml_node& n)
    {
        std::vector<std::string> names;
        for (pugi::xml_node c : n.children()) names.push_back(c.name());
        return names;
    }
    // The path is relative to the node, with slashes between levels. A missing element gives an
    // empty string, just like an empty one, so tests that need absence itself check the child node
    // instead.
    static std::string text(const pugi::xml_node& n, const char* path)
    {
        return n.first_element_by_path(path).text().get();
    }

    std::unique_ptr<bk::SqliteBackend> catalogue;
    QObject web;
    std::optional<bk::GlobalScope> webApp;
};

TEST_F(QbPosWriter, AnOrderAlreadyInThePointOfSaleIsASuccessAndNothingIsSent)
{
    bkwQBPOSInvoice* w = writer();
    ASSERT_NE(w, nullptr);
    Order o;
    // This number leads to W1001, which the store's company already holds, so the look-up finds
    // it.
    o.number = "1001";
    EXPECT_TRUE(w->sync(QString::fromStdString(ordersXML({o}))));
    // Comparing the whole list shows that the look-up was the sole request: no customer was saved
    // and no order added.
    EXPECT_EQ(requestNames(), std::vector<std::string>{"SalesOrderQueryRq"});
    ASSERT_EQ(w->aProcessed().size(), 1u);
    EXPECT_EQ(w->aProcessed(1, cnInvoiceSuccess), QVariant(true));
    EXPECT_EQ(w->aProcessed(1, cnInvoiceMarkup), QVariant(QString()));
    // An order found in the point of sale counts as processed, although this run wrote nothing.
    EXPECT_EQ(w->nProcessed(), 1);
}

// The header of a sales order by home state and ship-to state, with the
// fixed customers while customers are not synced.
TEST_F(QbPosWriter, HomeStateDecidesTheFixedCustomerAndTheTaxCategory)
{
    // With no home state set, an order is taxed as local wherever it ships. With PA set, a
    // shipment to NY gets the untaxed customer and Out of State, while one to PA stays local.
    const struct {
        const char* homeState;
        const char* shipTo;
        const char* customer;
        const char* tax;
    } cases[] = {
        {"", "NY", "C-WEBTAX", "Local Sales Tax"},
        {"PA", "NY", "C-WEBNOTAX", "Out of State"},
        {"PA", "PA", "C-WEBTAX", "Local Sales Tax"},
    };
    // Each case needs its own number, 3001 to 3003, because all share one store and a number
    // already present there would only be looked up, not written.
    int n = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.homeState) + " / " + c.shipTo);
        app.setProperty("cHomeState", QString::fromLatin1(c.homeState));
        Order o;
        o.number = std::to_string(++n);
        o.shipToState = c.shipTo;
        bkwQBPOSInvoice* w = writer();
        ASSERT_TRUE(w->sync(QString::fromStdString(ordersXML({o})))) << store->lastRefusal();
        // Reads the record the store kept rather than the request text, so this also shows that
        // the store accepted the order.
        const QbPosSimCompany::Record* stored = store->find("SalesOrder", "SalesOrderNumber", "W" + o.number);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->fields.at("CustomerListID"), c.customer);
        EXPECT_EQ(stored->fields.at("TaxCategory"), c.tax);
        EXPECT_EQ(w->aProcessed(1, cnInvoiceSuccess), QVariant(true));
        w->release();
    }
}

TEST_F(QbPosWriter, ASalesOrderCarriesItsElementsInTheDescribedOrder)
{
    backOffice.setProperty("cClerk", QStringLiteral("WEB"));
    Order o;
    o.skus = {"RB-100", "HL-20"};
    ASSERT_TRUE(writer()->sync(QString::fromStdString(ordersXML({o})))) << store->lastRefusal();
    pugi::xml_document keep;
    const std::vector<pugi::xml_node> sent = sentOrders(keep);
    ASSERT_EQ(sent.size(), 1u);
    const pugi::xml_node add = sent[0];
    // The vectors are compared element by element, so a correct set of names in another sequence
    // fails. The two SalesOrderItemAdd entries at the end stand for the two SKUs.
    EXPECT_EQ(childNames(add), (std::vector<std::string>{"Cashier", "CustomerListID", "Instructions", "SalesOrderNumber",
                                                         "TaxCategory", "TxnDate", "ShippingInformation",
                                                         "SalesOrderItemAdd", "SalesOrderItemAdd"}));
    EXPECT_EQ(childNames(add.child("ShippingInformation")),
              (std::vector<std::string>{"City", "CompanyName", "Country", "FullName", "Phone", "PostalCode", "ShipBy",
                                        "State", "Street", "Street2"}));
    EXPECT_EQ(childNames(add.child("SalesOrderItemAdd")), (std::vector<std::string>{"ListID", "Price", "Qty"}));
    EXPECT_EQ(text(add, "Cashier"), "WEB");
    EXPECT_EQ(text(add, "SalesOrderNumber"), "W2001");
    EXPECT_EQ(text(add, "TxnDate"), "2026-12-20");
    // The bill-to address travels as free text here, while the ship-to address has its own
    // elements. The order number appears without the W prefix.
    EXPECT_EQ(text(add, "Instructions"), "Web Order: 2001, Bill To: Pat Doe, 1 Main, , Austin TX  78701, US, "
                                         "Phone: 555-0100, Email: pat@example.com");
    // The parser has turned the entity back into a plain ampersand, so the comparison is with the
    // decoded text.
    EXPECT_EQ(text(add, "ShippingInformation/CompanyName"), "Doe & Co");
    EXPECT_EQ(text(add, "ShippingInformation/ShipBy"), "Ground");
    // The child call returns the first item, and its next sibling is the second because the items
    // stand together at the end of the order. This shows that each line gets the key of its own
    // SKU.
    EXPECT_EQ(text(add.child("SalesOrderItemAdd").next_sibling(), "ListID"), "I-HL");
}

TEST_F(QbPosWriter, ShippingIsALineOrAHeaderAmount)
{
    // Both modes run against the same store, so they use different order numbers; otherwise the
    // second would be taken for a duplicate.
    for (const bool header : {false, true}) {
        SCOPED_TRACE(header ? "header shipping" : "shipping line");
        backOffice.setProperty("lUseHeaderShipping", header);
        // The setting holds a SKU, not a ListID. The writer resolves it through the catalogue,
        // which is why the shipping line is expected with I-SHIP.
        backOffice.setProperty("cShippingItem", QStringLiteral("SHIPPING"));
        Order o;
        o.number = header ? "4002" : "4001";
        o.shipping = "12.5000";
        bkwQBPOSInvoice* w = writer();
        ASSERT_TRUE(w->sync(QString::fromStdString(ordersXML({o})))) << store->lastRefusal();
        pugi::xml_document keep;
        const std::vector<pugi::xml_node> sent = sentOrders(keep);
        ASSERT_FALSE(sent.empty());
        // The store's request log keeps growing over the loop, so in the second round the list
        // also holds the first round's order. The last entry is the current one.
        const pugi::xml_node add = sent.back();
        std::vector<pugi::xml_node> lines;
        for (pugi::xml_node l : add.children("SalesOrderItemAdd")) lines.push_back(l);
        // The amount must appear in exactly one place. In header mode the single product line
        // stays alone and ShippingInformation carries 12.5000; otherwise a second line carries it
        // with quantity 1 and the header element is absent.
        if (header) {
            EXPECT_EQ(lines.size(), 1u);
            EXPECT_EQ(text(add, "ShippingInformation/Shipping"), "12.5000");
        } else {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(text(lines[1], "ListID"), "I-SHIP");
            EXPECT_EQ(text(lines[1], "Qty"), "1");
            EXPECT_EQ(text(lines[1], "Price"), "12.5000");
            EXPECT_FALSE(add.child("ShippingInformation").child("Shipping"));
        }
        w->release();
    }
}

TEST_F(QbPosWriter, ARecipientIsSentAsItsFirst41Characters)
{
    Order o;
    // The name has 60 characters, and the expected 41 are the 30 A's plus 11 B's. Two different
    // letters make it visible which end was cut: keeping the last 41 would give 11 A's and 30 B's.
    o.recipient = std::string(30, 'A') + std::string(30, 'B');
    ASSERT_TRUE(writer()->sync(QString::fromStdString(ordersXML({o})))) << store->lastRefusal();
    pugi::xml_document keep;
    const std::vector<pugi::xml_node> sent = sentOrders(keep);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(text(sent[0], "ShippingInformation/FullName"), std::string(30, 'A') + std::string(11, 'B'));
}

// A line without a back-office key fails its order, which sends none of its
// lines; the other orders of the batch travel, one request each.
TEST_F(QbPosWriter, ALineWithoutABackOfficeKeyFailsItsOrderAlone)
{
    Order bad, good;
    bad.number = "5001";
    // The valid SKU comes first, so the test also shows that a line already resolved is not sent
    // once a later line of the same order fails.
    bad.skus = {"RB-100", "NOKEY"};
    good.number = "5002";
    good.skus = {"HL-20"};
    Order also = good;
    also.number = "5003";
    bkwQBPOSInvoice* w = writer();
    // The result is true although the first order fails; the failure shows only in that order's
    // own row.
    ASSERT_TRUE(w->sync(QString::fromStdString(ordersXML({bad, good, also})))) << store->lastRefusal();
    ASSERT_EQ(w->aProcessed().size(), 3u);
    EXPECT_EQ(w->aProcessed(1, cnInvoiceSuccess), QVariant(false));
    // Only the end of the message is compared, so the text in front of the colon is left open.
    EXPECT_TRUE(w->aProcessed(1, cnInvoiceErrorMsg).toString().endsWith(QStringLiteral(": SKU NOKEY not found in Wexmora.")));
    EXPECT_EQ(w->aProcessed(2, cnInvoiceSuccess), QVariant(true));
    EXPECT_EQ(w->aProcessed(3, cnInvoiceSuccess), QVariant(true));
    EXPECT_EQ(w->nProcessed(), 2);
    EXPECT_EQ(store->find("SalesOrder", "SalesOrderNumber", "W5001"), nullptr);

    // One message set: two requests with an order each, under their own ids.
    const std::vector<std::string> all = store->requests();
    // The last request in the log is the message set with the orders; the look-ups were sent
    // before it.
    pugi::xml_document batch;
    batch.load_string(all.back().c_str());
    std::vector<std::string> ids;
    for (pugi::xml_node rq : batch.child("QBPOSXML").child("QBPOSXMLMsgsRq").children("SalesOrderAddRq")) {
        EXPECT_EQ(childNames(rq), std::vector<std::string>{"SalesOrderAdd"});
        ids.push_back(rq.attribute("requestID").value());
    }
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    // The batch text occurs once in the log, so the same message set was not sent a second time.
    EXPECT_EQ(std::count(all.begin(), all.end(), all.back()), 1);
    EXPECT_FALSE(all.back().find("NOKEY") != std::string::npos);
    // I-RB belongs to the usable line of the failed order, and the two good orders contain only
    // HL-20. Finding this key would mean that part of the failed order had leaked into the batch.
    EXPECT_FALSE(all.back().find("I-RB") != std::string::npos);
}

// The point-of-sale customer an order goes to while customers are synced.
TEST_F(QbPosWriter, SyncedCustomersAreFoundByWholeAddressAndName)
{
    app.setProperty("lSyncCustomersToPOS", true);
    // The address leads the search and the name then has to fit. Garden Shop 2 is accepted for an
    // order by Garden Shop with the matching address, but a longer name that only starts with
    // Garden is not. A new customer whose name is taken gets the next free number, hence Garden
    // Shop 3.
    const struct {
        const char* title;
        const char* name;
        const char* email;
        const char* request;  // what the save sends
        const char* listID;   // the modified customer; empty: a new one
        const char* chosen;   // the name the writer's row holds
    } cases[] = {
        {"a new address beside Garden Shop and Garden Shop 2", "Garden Shop", "new@garden.example", "CustomerAddRq", "",
         "Garden Shop 3"},
        {"the address of Garden Shop 2, ordering as Garden Shop", "Garden Shop", "two@garden.example", "CustomerModRq",
         "C-GS2", "Garden Shop 2"},
        {"its own address, other case and blanks", "garden shop", " BUYER@garden.example ", "CustomerModRq", "C-GS",
         "Garden Shop"},
        {"an address whose customer's name merely begins with the name", "Garden", "shopping@garden.example",
         "CustomerAddRq", "", "Garden"},
    };
    // The store is shared by all cases, so customers added or changed in one round are still there
    // in the next; the sequence of the table matters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        bkwQBPOSInvoice* w = writer();
        ASSERT_NE(w, nullptr);
        pugi::xml_document doc;
        doc.load_string(("<Customer><FullName>" + std::string(c.name) + "</FullName><Email>" + c.email +
                         "</Email><State>TX</State></Customer>")
                            .c_str());
        // Counting from here isolates the current case in the growing log. The writer was already
        // created, so exactly one further request, the save, is expected.
        const std::size_t before = store->requests().size();
        // Called directly rather than through sync, so no order look-up or order request mixes
        // into the log. The country is passed as an argument because the Customer element has
        // none.
        const QString id = w->getCustomerListID(doc.child("Customer"), QStringLiteral("US"));
        ASSERT_FALSE(id.isEmpty());
        ASSERT_EQ(store->requests().size(), before + 1);
        pugi::xml_document sent;
        sent.load_string(store->requests().back().c_str());
        const pugi::xml_node rq = sent.child("QBPOSXML").child("QBPOSXMLMsgsRq").first_child();
        EXPECT_STREQ(rq.name(), c.request);
        const pugi::xml_node record = rq.first_child();
        // For an added customer the expected value is empty, which the helper also returns when
        // the element is missing, as it does in a request without a list id.
        EXPECT_EQ(text(record, "ListID"), c.listID);
        EXPECT_EQ(text(record, "CustomerType"), "Web");
        EXPECT_EQ(text(record, "IsOkToEMail"), "true");
        EXPECT_EQ(text(record, "BillAddress/Country"), "US");
        EXPECT_FALSE(record.child("FullName"));
        // The id of a new customer is assigned by the store and cannot be known beforehand, so
        // only modified customers are compared with a fixed id.
        if (*c.listID) EXPECT_EQ(id.toStdString(), c.listID);
        auto* customers = qobject_cast<bkQuickBooksPOS*>(w->oQBCustomer());
        bool held = false;
        bk::CursorPtr cur = customers->cursor();
        // Record numbers start at 1. Name and id must match in the same row, trimmed of padding;
        // finding them in two different rows would not show that the writer holds the right
        // customer.
        for (bk::RecNo r = 1; r <= cur->reccount(); ++r)
            if (trimmed(cur->value(r, "FullName")) == c.chosen && trimmed(cur->value(r, "ListID")) == id.toStdString())
                held = true;
        EXPECT_TRUE(held) << c.chosen;
        w->release();
    }
}

// A customer added for one order is modified, by its new list id, for the
// next order of the same run.
TEST_F(QbPosWriter, ACustomerAddedInTheRunIsModifiedForItsNextOrder)
{
    app.setProperty("lSyncCustomersToPOS", true);
    // Both orders keep the default name and address, so they belong to the same customer and
    // differ only in their numbers.
    Order first, second;
    first.number = "6001";
    second.number = "6002";
    bkwQBPOSInvoice* w = writer();
    ASSERT_TRUE(w->sync(QString::fromStdString(ordersXML({first, second})))) << store->lastRefusal();
    EXPECT_EQ(w->nProcessed(), 2);
    const std::vector<std::string> names = requestNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "CustomerAddRq"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "CustomerModRq"), 1);
    const QbPosSimCompany::Record* a = store->find("SalesOrder", "SalesOrderNumber", "W6001");
    const QbPosSimCompany::Record* b = store->find("SalesOrder", "SalesOrderNumber", "W6002");
    // Stops before the records are dereferenced if either order is missing from the store.
    ASSERT_TRUE(a && b);
    // Equal ids show that the second order reused the customer added for the first, and the check
    // below shows that this id is a real record in the store.
    EXPECT_EQ(a->fields.at("CustomerListID"), b->fields.at("CustomerListID"));
    EXPECT_NE(store->find("Customer", "ListID", a->fields.at("CustomerListID")), nullptr);
}

TEST_F(QbPosWriter, ACustomerThatCannotBeSavedSkipsTheOrder)
{
    app.setProperty("lSyncCustomersToPOS", true);
    bkwQBPOSInvoice* w = writer();
    ASSERT_NE(w, nullptr);
    // The order's look-up is the first request, the customer's save the second.
    store->failStatusOnRequest(2, 3180, "There was an error when saving a Customer list.");
    Order o;
    o.customerEmail = "new@example.com";
    // With its only order skipped, the run as a whole reports failure, unlike a batch in which
    // other orders still go through.
    EXPECT_FALSE(w->sync(QString::fromStdString(ordersXML({o}))));
    EXPECT_EQ(w->aProcessed(1, cnInvoiceSuccess), QVariant(false));
    EXPECT_TRUE(w->aProcessed(1, cnInvoiceErrorMsg).toString().endsWith(QStringLiteral(": Unable to obtain customer ID")));
    // The store's own status message is passed on to the user with the note about the skipped
    // invoice, while the order's row carries a more general text.
    EXPECT_TRUE(messages.posted.contains(
        QStringLiteral("There was an error when saving a Customer list.\r\n\r\nInvoice skipped.")))
        << messages.posted.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->cErrorText(), QStringLiteral("There was an error when saving a Customer list."));
    const std::vector<std::string> names = requestNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "SalesOrderAddRq"), 0);
}

// Answers are matched by sales-order number; an order whose sales order
// does not come back is not written, an OK status alone proves nothing.
TEST_F(QbPosWriter, TheAnswerMarksOnlyTheOrdersThatCameBack)
{
    // Puts all the given numbers into one response with an OK status. An empty list gives a
    // well-formed success answer that contains no sales order.
    const auto answer = [](const std::vector<std::string>& numbers) {
        std::string rets;
        for (const std::string& n : numbers)
            rets += "<SalesOrderRet><TxnID>T</TxnID><SalesOrderNumber>" + n + "</SalesOrderNumber></SalesOrderRet>";
        return QString::fromStdString(
            "<?xml version=\"1.0\"?><QBPOSXML><QBPOSXMLMsgsRs><SalesOrderAddRs requestID=\"1\" statusCode=\"0\" "
            "statusSeverity=\"Info\" statusMessage=\"Status OK\">" +
            rets + "</SalesOrderAddRs></QBPOSXMLMsgsRs></QBPOSXML>");
    };
    // The W1002 case has trailing blanks, which must not prevent a match, and the last case
    // reverses the order, so matching by position would not be noticed without the first case,
    // where only the second row may be marked.
    const struct {
        const char* title;
        std::vector<std::string> answered;
        bool any;
        std::vector<bool> written;
    } cases[] = {
        {"only W1002 answered", {"W1002  "}, true, {false, true}},
        {"an OK answer without a sales order", {}, false, {false, false}},
        {"both answered, in the other order", {"W1002", "W1001"}, true, {true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        bkwQBPOSInvoice* w = writer();
        pugi::xml_document orders;
        orders.load_string("<Invoices><Invoice><InvoiceNumber>1001</InvoiceNumber></Invoice>"
                           "<Invoice><InvoiceNumber>1002</InvoiceNumber></Invoice></Invoices>");
        // Registers the two orders as rows 1 and 2 under their W numbers, as nothing has gone
        // through sync here. The answer is matched against these rows, so this has to come first.
        for (pugi::xml_node inv : orders.child("Invoices").children("Invoice"))
            w->setProcessed(inv, w->salesOrderNumber(inv));
        // True as soon as one order was matched, even if others were not; false when the answer
        // names none of them.
        EXPECT_EQ(w->processResponseXML(answer(c.answered)), c.any);
        int count = 0;
        for (std::size_t i = 0; i < c.written.size(); ++i) {
            // The vector index starts at 0 and the rows at 1. The cast turns the proxy that a
            // vector of bool returns into a real bool for QVariant.
            EXPECT_EQ(w->aProcessed(int(i) + 1, cnInvoiceSuccess), QVariant(bool(c.written[i]))) << i;
            count += c.written[i];
        }
        EXPECT_EQ(w->nProcessed(), count);
        w->release();
    }
}

// The look-up believes only a sales order that comes back with the number.
class FixedAnswer : public bk::QbPosRequestProcessor {
public:
    void openConnection(const QString&, const QString&) override {}
    QString beginSession(const QString&) override { return QStringLiteral("T"); }
    // Ignores the request and returns the current text, so a test decides what the look-up hears
    // whatever the writer asks.
    QString processRequest(const QString&, const QString&) override { return answer; }
    void endSession(const QString&) override {}
    void closeConnection() override {}
    QString currentCompanyFileName() override { return QStringLiteral("Wexmora Store"); }
    // Static because the factory creates the processor and the test never holds the instance; the
    // text can still be changed between cases.
    static inline QString answer;
};

TEST_F(QbPosWriter, TheDuplicateCheckNeedsTheSalesOrderItself)
{
    // The fixture's own registration has to go before the stub is registered under the same class
    // name.
    registration.reset();
    bkObjectFactory::registerClass(QStringLiteral("QBPOSXML"),
                                   [](const QVariantList&) -> QObject* { return new FixedAnswer(); });
    // The status is OK in all three cases, so only the content between head and tail can make the
    // difference.
    const QString head = QStringLiteral("<?xml version=\"1.0\"?><QBPOSXML><QBPOSXMLMsgsRs><SalesOrderQueryRs "
                                        "requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" "
                                        "statusMessage=\"Status OK\">");
    const QString tail = QStringLiteral("</SalesOrderQueryRs></QBPOSXMLMsgsRs></QBPOSXML>");
    // W10010 begins with W1001, so a comparison by prefix would wrongly report order 1001 as
    // present.
    const struct {
        const char* title;
        QString rets;
        bool present;
    } cases[] = {
        {"OK without a sales order", QString(), false},
        {"another number", QStringLiteral("<SalesOrderRet><SalesOrderNumber>W10010</SalesOrderNumber></SalesOrderRet>"),
         false},
        {"the number", QStringLiteral("<SalesOrderRet><SalesOrderNumber>W1001</SalesOrderNumber></SalesOrderRet>"),
         true},
    };
    pugi::xml_document order;
    order.load_string("<Invoice><InvoiceNumber>1001</InvoiceNumber></Invoice>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Must be set before isInQB is called, since the stub reads it at the time of the request.
        FixedAnswer::answer = head + c.rets + tail;
        bkwQBPOSInvoice* w = writer();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->isInQB(order.child("Invoice")), c.present);
        w->release();
    }
    // After the last case the shared state is released and the simulated store is registered
    // again, so the fixture's TearDown finds a registration as in the other tests.
    bkQBPOSMasterObject::releaseGlobal();
    registration.emplace(store);
}

} // namespace

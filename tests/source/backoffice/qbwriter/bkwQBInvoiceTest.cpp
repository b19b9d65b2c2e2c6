/*
 * Drives the QuickBooks order writer from an order document to the requests a simulated company
 * receives and the result row of each order. The fixture loads that company from writer.xml, fills
 * a catalogue whose products and fixed customers hold the company's list ids, and publishes three
 * settings objects under global names. Tests describe orders as structs, turn them into XML, pass
 * it to sync(), and then look at the recorded requests, the stored records and the rows behind
 * aProcessed(). Some settings are read while the writer is being made, so tests set those before
 * they call writer().
 */
#include "../QbPosBackOfficeSupport.h"
#include "../WriterCatalogueSupport.h"
#include "CatalogTransactions.h"
#include "bkQBXSalesTxn.h"
#include "bkwQBInvoice.h"

#include <map>
#include <set>
#include <vector>

using namespace qbtest;

namespace {

// The order of the fields matters, because tests fill this struct by position: sku, upc, name,
// productNumber, quantity, total. Fields left off the end keep their defaults, which describe the
// Road Bike product of the catalogue.
struct Detail {
    std::string sku = "RB-100";
    std::string upc;
    std::string name = "Road Bike";
    // The value 0 means the line has no web product number, and the look-up then starts with the
    // match field.
    std::string productNumber = "501";
    std::string quantity = "2";
    std::string total = "12.34";
};

// One web order as the order document carries it.
struct Order {
    std::string number = "3001";
    // Zero makes the order untaxed: getTaxObject() then answers an empty node, and the fixed
    // customer is Web Not Taxable.
    std::string tax = "0.0000";
    std::string shipping = "0.0000";
    std::string shipToState = "NY";
    std::string recipient = "Pat Doe";
    std::string paymentMethod = "Visa";
    std::string customerName = "Pat Doe";
    std::string customerEmail = "pat@example.com";
    // Used in two ways: as the name of the header's sales tax item, and, when it contains the word
    // fallback in any case, as the request for the fallback tax line.
    std::string defaultTaxCode;
    std::vector<Detail> details{Detail{}};
};

// Builds the order by plain concatenation without escaping, so each value must already be valid
// XML text. A test uses this to pass an ampersand that is escaped twice.
std::string orderXML(const Order& o)
{
    std::string lines;
    for (const Detail& d : o.details)
        lines += "<InvoiceDetail><SKU>" + d.sku + "</SKU><UPC>" + d.upc + "</UPC><Name>" + d.name +
                 "</Name><AttributeText>Red</AttributeText><Quantity>" + d.quantity + "</Quantity><Total>" + d.total +
                 "</Total><Product><ProductNumber>" + d.productNumber + "</ProductNumber></Product></InvoiceDetail>";
    // Values not taken from the struct are fixed, and tests rely on them: the attribute text Red
    // returns in an error message, and of EnterDate the header keeps the date alone, in
    // year-month-day order.
    return "<Invoice><InvoiceNumber>" + o.number + "</InvoiceNumber><EnterDate>12/20/2026 02:05:09 PM</EnterDate>"
           "<CreditCardHolderName>Pat Doe</CreditCardHolderName><BillToStreet>1 Main</BillToStreet>"
           "<BillToStreet2 /><BillToCity>Austin</BillToCity><BillToState>TX</BillToState>"
           "<BillToPostalCode>78701</BillToPostalCode><BillToCountry><Name>US</Name></BillToCountry>"
           "<Recipient>" + o.recipient + "</Recipient><ShipToStreet>2 Oak</ShipToStreet><ShipToStreet2 />"
           "<ShipToCity>Albany</ShipToCity><ShipToState>" + o.shipToState + "</ShipToState>"
           "<ShipToPostalCode>12201</ShipToPostalCode><ShipToCountry><Name>US</Name></ShipToCountry>"
           "<PaymentMethod>" + o.paymentMethod + "</PaymentMethod><Shipping>" + o.shipping + "</Shipping>"
           "<Customer><FullName>" + o.customerName + "</FullName><Email>" + o.customerEmail + "</Email>"
           "<Company>Doe Co</Company><FirstName>Pat</FirstName><LastName>Doe</LastName><Street>1 Main</Street>"
           "<Street2>Suite 4</Street2><City>Austin</City><State>TX</State><PostalCode>78701</PostalCode>"
           "<Phone>555-0100</Phone><HomeFax>555-0101</HomeFax><DefaultTaxCode>" + o.defaultTaxCode +
           "</DefaultTaxCode></Customer><Details>" + lines + "</Details><Tax>" + o.tax + "</Tax></Invoice>";
}

QString ordersXML(const std::vector<Order>& orders)
{
    std::string out = "<Invoices>";
    for (const Order& o : orders) out += orderXML(o);
    return QString::fromStdString(out + "</Invoices>");
}

// Keeps document order and repeated names, so one comparison checks both the sequence and the
// number of elements.
std::vector<std::string> childNames(const pugi::xml_node& n)
{
    std::vector<std::string> names;
    for (pugi::xml_node c : n.children()) names.push_back(c.name());
    return names;
}

// In pugixml a path that leads nowhere gives a null node with empty text. A missing element and an
// empty one therefore look alike here, and tests that must tell them apart also check child().
std::string text(const pugi::xml_node& n, const char* path) { return n.first_element_by_path(path).text().get(); }

// Row messages begin with a part the tests do not pin down, so their ends are compared.
bool endsWith(const QVariant& cell, const QString& tail) { return cell.toString().endsWith(tail); }

// Services whose plug-in for the order header gives the writer a deposit
// account of its own, as a script may.
class PluginServices : public PostingServices {
public:
    QVariant runPlugin(const QString& identity, QObject* caller, const QVariantList& values) override
    {
        // All three conditions must hold: an account is set, the hook is the one for the order
        // header, and the second value contains the order's XML. For a list that is too short,
        // value(1) gives an invalid variant, whose empty text does not match.
        if (!depositAccount.isEmpty() && identity.contains(QLatin1String("bkwQBInvoice.fillInvoiceHeader")) &&
            values.value(1).toString().contains(QLatin1String("<InvoiceNumber>")))
            caller->setProperty("cDepositToAccount", depositAccount);
        // The plug-in gives no result of its own; it acts through the property it leaves on the
        // caller.
        return {};
    }
    // Empty by default, which turns the plug-in off for tests that do not set an account.
    QString depositAccount;
};

// A QuickBooks desktop company under the simulator, the catalogue whose
// products and fixed customers carry the company's list ids, and the
// application, back-office and web-store settings as plain objects.
class QbWriter : public QbTestBase {
protected:
    void SetUp() override
    {
        QbTestBase::SetUp();
        bk::AppServices::install(&messages);
        messages.setDatabase(services.cDatabase());
        messages.setAppHome(dir.path() + QStringLiteral("/home/"));
        company = std::make_shared<QbSimCompany>(tablesFolder());
        ASSERT_TRUE(company->loadFixture(fixture("writer.xml")));
        registration.emplace(company);

        // A fatal assertion inside a helper ends just that helper. The wrapper makes SetUp stop as
        // well, before the lines below use a catalogue that was not opened.
        ASSERT_NO_FATAL_FAILURE(openWriterCatalogue(services.cDatabase(), catalogue));
        const struct {
            const char* sku;
            const char* upc;
            const char* name;
            int productNumber;
            const char* item; // the QuickBooks item; empty: none
            // Decides the kind of line: a product marked as a group is sent as a group line
            // instead of an item line.
            bool group;
        } products[] = {
            {"RB-100", "012345678905", "Road Bike", 501, "Road Bike", false},
            {"HL-20", "0999", "Helmet", 0, "Helmet", false},
            {"KIT", "", "Starter Kit", 502, "Starter Kit", true},
            {"SHIPPING", "", "Shipping", 0, "Shipping", false},
            {"WebTaxNY", "", "WebTaxNY", 0, "WebTaxNY", false},
            {"WebTax", "", "WebTax", 0, "WebTax", false},
            {"WebTaxFallback", "", "WebTaxFallback", 0, "WebTaxFallback", false},
            {"NOKEY", "", "No Key", 0, "", false},
        };
        // The keys are looked up in the loaded company, so this must follow loadFixture(). NOKEY
        // has no item name and gets an empty posPK, which gives the tests a product that exists
        // but cannot be sent.
        for (const auto& p : products)
            catalogue->exec("insert into product (sku, upc, name, productNumber, posPK, isQBGroup) values (?1, ?2, ?3, ?4, ?5, ?6)",
                            {bk::Value(std::string(p.sku)), bk::Value(std::string(p.upc)), bk::Value(std::string(p.name)),
                             bk::Value(int64_t(p.productNumber)), bk::Value(*p.item ? listID(p.item) : std::string()),
                             bk::Value(p.group)});
        // These two stand in for the buyer while customers are not synced: a taxed order goes to
        // Web Taxable and an untaxed one to Web Not Taxable.
        for (const auto& [number, name] : std::vector<std::pair<const char*, const char*>>{
                 {"WEBTAX", "Web Taxable"}, {"WEBNOTAX", "Web Not Taxable"}})
            catalogue->exec("insert into customer (customerNumber, posPK) values (?1, ?2)",
                            {bk::Value(std::string(number)), bk::Value(listID(name))});
        app.setProperty("cDatabase", services.cDatabase());
        app.setProperty("cPOSSystem", QStringLiteral("QuickBooks"));
        backOffice.setProperty("cShippingItem", QStringLiteral("SHIPPING"));
        appScope.emplace("oApp", bk::QObjectAdapter::wrap(&app));
        profileScope.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(&backOffice));
        webScope.emplace("oWebApp", bk::QObjectAdapter::wrap(&web));
    }
    void TearDown() override
    {
        // Many tests release their writer themselves; the QPointer is null once that object is
        // deleted, and such an entry is skipped.
        for (auto& o : made)
            if (o) o->release();
        made.clear();
        bkQBXMasterObject::releaseGlobal();
        registration.reset();
        webScope.reset();
        profileScope.reset();
        appScope.reset();
        // The transactions are closed before the catalogue goes, so none is left open on a
        // database that no longer exists.
        bk::CatalogTransactions::closeAll();
        catalogue.reset();
        QbTestBase::TearDown();
    }

    std::string listID(const std::string& fullName) const
    {
        // Answers the first record with this full name, whatever its type, so a name shared by a
        // vendor and a customer gives whichever comes earlier. Without a match the result is
        // empty, which tests use for a line that has no item.
        for (const auto& r : company->records())
            if (r.fields.count("FullName") && r.fields.at("FullName") == fullName && r.fields.count("ListID"))
                return r.fields.at("ListID");
        return {};
    }
    // The writer as the engine makes it, by its class-table key.
    bkwQBInvoice* writer()
    {
        // The result is null when creation is refused, for example without a session or with a
        // site under version 7.0, and nothing is then noted for release.
        auto* w = qobject_cast<bkwQBInvoice*>(bkObjectFactory::instance().make(QStringLiteral("boqb_Invoice")));
        if (w) made.emplace_back(w);
        return w;
    }
    // The request elements of every message set the company received.
    std::vector<std::string> requestNames() const
    {
        std::vector<std::string> names;
        for (const std::string& t : company->requests()) {
            pugi::xml_document d;
            d.load_string(t.c_str());
            // One message set can hold several requests, so a batch of three orders adds three
            // names here although it is a single entry in requests().
            for (pugi::xml_node rq : d.child("QBXML").child("QBXMLMsgsRq").children()) names.push_back(rq.name());
        }
        return names;
    }
    // Counts from the start of the test, not from the previous call, so a test with several runs
    // takes the number beforehand and compares the difference.
    int sent(const std::string& name) const
    {
        const std::vector<std::string> names = requestNames();
        return int(std::count(names.begin(), names.end(), name));
    }
    // The <type>Add elements of the batches the company received, in order.
    std::vector<pugi::xml_node> sentAdds(const std::string& type = "SalesOrder")
    {
        std::vector<pugi::xml_node> out;
        // A pugi node is a handle into its document, and the parsed message set is destroyed at
        // the end of each turn. The elements are therefore copied below keep, which lasts as long
        // as the test.
        pugi::xml_node all = keep.append_child("all");
        // A named range keeps a pointer to the name.
        const std::string rqName = type + "AddRq", addName = type + "Add";
        for (const std::string& t : company->requests()) {
            pugi::xml_document d;
            d.load_string(t.c_str());
            for (pugi::xml_node rq : d.child("QBXML").child("QBXMLMsgsRq").children(rqName.c_str()))
                out.push_back(all.append_copy(rq.child(addName.c_str())));
        }
        return out;
    }
    // Needs at least one recorded request, as back() on an empty list is undefined. It gives the
    // first request element of the latest message set, copied so that it outlives the parsed text.
    pugi::xml_node lastRequest()
    {
        pugi::xml_node holder = keep.append_child("last");
        pugi::xml_document d;
        d.load_string(company->requests().back().c_str());
        return holder.append_copy(d.child("QBXML").child("QBXMLMsgsRq").first_child());
    }

    PluginServices messages;
    std::shared_ptr<QbSimCompany> company;
    std::optional<QbDesktopSim::Registration> registration;
    std::unique_ptr<bk::SqliteBackend> catalogue;
    QObject app, backOffice, web;
    std::optional<bk::GlobalScope> appScope, profileScope, webScope;
    std::vector<QPointer<bkCustom>> made;
    // Owns the copies handed out by sentAdds() and lastRequest(). Each call adds a new branch, so
    // nodes returned earlier stay valid.
    pugi::xml_document keep;
};

// ---------------------------------------------------------------- creation

TEST_F(QbWriter, CreationNeedsBothConnectionsAndASiteNeedsVersion10)
{
    const struct {
        const char* title;
        const char* site;
        int major;
        bool failBegin;
        bool made;
        const char* posted; // the start of the posted message; empty: none
    } cases[] = {
        {"connected", "", 7, false, true, ""},
        {"no session", "", 7, true, false, bkQuickBooksXML::kBeginSessionFailed},
        {"a site with 7.0", "Main", 7, false, false, bkwQBInvoice::kSitesNeedVersion10},
        {"a site with 13.0", "Main", 13, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        messages.posted.clear();
        // Version, site and failure are all set before writer(), because creation is what tests
        // them.
        profile.major = c.major;
        backOffice.setProperty("cInventorySite", QString::fromLatin1(c.site));
        // An empty text takes the failure away again, so the later cases can connect.
        company->failBeginSession(c.failBegin ? "The company file is in use." : "");
        const int begun = company->sessionsBegun();
        bkwQBInvoice* w = writer();
        EXPECT_EQ(w != nullptr, c.made);
        if (*c.posted) {
            ASSERT_EQ(messages.posted.size(), 1);
            EXPECT_TRUE(messages.posted[0].startsWith(QLatin1String(c.posted))) << messages.posted[0].toStdString();
        } else {
            EXPECT_TRUE(messages.posted.isEmpty()) << messages.posted.join(QLatin1Char('|')).toStdString();
        }
        // The version is known before QuickBooks is asked anything.
        if (std::string(c.posted) == bkwQBInvoice::kSitesNeedVersion10) { EXPECT_EQ(company->sessionsBegun(), begun); }
        if (w) w->release();
        // Dropping the shared master object makes each case connect anew; a connection left from
        // the case before could otherwise hide a failing session.
        bkQBXMasterObject::releaseGlobal();
    }
    company->failBeginSession("");
}

// The query count is taken around writer() alone, so a read here belongs to creation and not to an
// order. With fixed customers the customer list is not asked for at all.
TEST_F(QbWriter, CustomersAreReadAtCreationOnlyWhileTheyAreSynced)
{
    for (const bool synced : {false, true}) {
        SCOPED_TRACE(synced ? "synced" : "fixed customers");
        app.setProperty("lSyncCustomersToPOS", synced);
        const int before = sent("CustomerQueryRq");
        bkwQBInvoice* w = writer();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(sent("CustomerQueryRq") - before, synced ? 1 : 0);
        // A single query fills the cursor with the five customers of the fixture.
        if (synced) { EXPECT_EQ(qobject_cast<bkQuickBooksXML*>(w->oQBCustomer())->cursor()->reccount(), 5); }
        w->release();
    }
}

// ---------------------------------------------------------------- duplicates

TEST_F(QbWriter, AnOrderQuickBooksHoldsIsASuccessUnlessTheCheckIsOff)
{
    // The case with the check on must come first: it relies on the W1234 of the fixture, while the
    // run with the check off adds another order of that number.
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "check on" : "check off");
        backOffice.setProperty("lCheckForExistingOrders", check);
        Order o;
        // The writer puts a W before the web number, so this becomes the W1234 that the company
        // already holds.
        o.number = "1234";
        const int adds = sent("SalesOrderAddRq");
        const int queries = sent("SalesOrderQueryRq");
        bkwQBInvoice* w = writer();
        ASSERT_TRUE(w->sync(ordersXML({o}))) << company->lastRefusal();
        EXPECT_EQ(w->aProcessed(1, cnInvoiceSuccess), QVariant(true));
        // An order that was found counts as processed just like one that was added, so its caller
        // sees the same result either way.
        EXPECT_EQ(w->nProcessed(), 1);
        EXPECT_EQ(sent("SalesOrderAddRq") - adds, check ? 0 : 1);
        EXPECT_EQ(sent("SalesOrderQueryRq") - queries, check ? 1 : 0);
        if (check) { EXPECT_EQ(messages.traced(QStringLiteral("Order W1234 already exists in QuickBooks.")), 1); }
        w->release();
    }
}

TEST_F(QbWriter, IsInQBBelievesOnlyATransactionOfThatNumber)
{
    // With this receipt the same number exists under one transaction type and not the other. W5001
    // must be found as a receipt but not as a sales order, and W123 must not be taken for W1234,
    // which it merely begins.
    company->addRecord("SalesReceipt", {{"CustomerRef/FullName", "Garden Shop"}, {"RefNumber", "W5001"}});
    const struct {
        const char* key;
        const char* ref;
        bool held;
    } cases[] = {
        {"QBSalesOrder", "W1234", true},  {"QBSalesOrder", "W123", false}, {"QBSalesOrder", "W5001", false},
        {"QBSalesReceipt", "W5001", true}, {"QBSalesReceipt", "W1234", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.ref);
        auto* o = qobject_cast<bkQBXSalesTxn*>(bkObjectFactory::instance().make(QLatin1String(c.key), {}, {}, QVariantList{true}));
        ASSERT_NE(o, nullptr);
        made.emplace_back(o);
        ASSERT_TRUE(o->connect());
        EXPECT_EQ(o->isInQB(QLatin1String(c.ref)), c.held);
    }
}

// ---------------------------------------------------------------- customers

// The QuickBooks customer an order goes to while customers are synced.
TEST_F(QbWriter, SyncedCustomersAreFoundByTheirWholeAddressAndName)
{
    app.setProperty("lSyncCustomersToPOS", true);
    // The cases share one company, so what one saves is there for the next. In the first, Garden
    // Shop and Garden Shop 2 belong to other addresses, so the new customer gets the next number
    // and becomes Garden Shop 3. In the last, the address is the beginning of Lee Supply's and
    // must not match it, so Lee is added as a new customer.
    const struct {
        const char* title;
        const char* name;
        const char* email;
        const char* request; // what the save sends
        const char* modified; // the customer modified; empty: a new one
        const char* stored;   // the name QuickBooks then holds
    } cases[] = {
        {"an unknown address beside Garden Shop and Garden Shop 2", "Garden Shop", "new@garden.example",
         "CustomerAddRq", "", "Garden Shop 3"},
        {"its own address, in other case and with blanks", "garden shop", " BUYER@garden.example ", "CustomerModRq",
         "Garden Shop", "Garden Shop"},
        {"the address of the numbered customer", "Garden Shop", "other@garden.example", "CustomerModRq",
         "Garden Shop 2", "Garden Shop 2"},
        {"an address that merely begins another's", "Lee", "a@b.co", "CustomerAddRq", "", "Lee"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        bkwQBInvoice* w = writer();
        ASSERT_NE(w, nullptr);
        pugi::xml_document doc;
        doc.load_string(("<Customer><FullName>" + std::string(c.name) + "</FullName><Email>" + c.email +
                         "</Email></Customer>")
                            .c_str());
        // Taken after the writer is made, since its creation has already sent the customer query.
        const std::size_t before = company->requests().size();
        const std::string modifiedID = *c.modified ? listID(c.modified) : std::string();
        const QString id = w->getCustomerListID(doc.child("Customer"), QStringLiteral("US"));
        ASSERT_FALSE(id.isEmpty()) << company->lastRefusal();
        // Exactly one request means that the name was settled from the customers read at creation,
        // without a further query or a refused attempt.
        ASSERT_EQ(company->requests().size(), before + 1);
        const pugi::xml_node rq = lastRequest();
        EXPECT_EQ(rq.name(), std::string(c.request));
        // For a new customer both sides are empty, because an add has no ListID, so one comparison
        // serves both kinds of request.
        EXPECT_EQ(text(rq.first_child(), "ListID"), modifiedID);
        if (*c.modified) { EXPECT_EQ(id.toStdString(), modifiedID); }
        EXPECT_EQ(listID(c.stored), id.toStdString());
        // The address of the other customer stays as it was.
        EXPECT_EQ(company->find("Customer", "Lee Supply")->fields.at("Email"), "a@b.com");
        w->release();
    }
}

// With syncing on, the order's own customer is saved first, and the order then refers to it by the
// ListID of that save.
TEST_F(QbWriter, ACustomerIsWrittenWithTheOrdersCustomerValues)
{
    app.setProperty("lSyncCustomersToPOS", true);
    Order o;
    // Mixed case on purpose: the stored address is expected in lower case.
    o.customerEmail = "Pat@Example.com";
    bkwQBInvoice* w = writer();
    ASSERT_TRUE(w->sync(ordersXML({o}))) << company->lastRefusal();
    const QbSimCompany::Record* c = company->find("Customer", "Pat Doe");
    ASSERT_NE(c, nullptr);
    // The full name fills both Name and the first address line, which moves the two street lines
    // down to Addr2 and Addr3. The customer type, the tax code and IsActive come from no element
    // of the order document, so the writer supplies them.
    const std::map<std::string, std::string> expected{
        {"Name", "Pat Doe"},           {"BillAddress/Addr1", "Pat Doe"}, {"CompanyName", "Doe Co"},
        {"FirstName", "Pat"},          {"LastName", "Doe"},              {"BillAddress/Addr2", "1 Main"},
        {"BillAddress/Addr3", "Suite 4"}, {"BillAddress/City", "Austin"}, {"BillAddress/State", "TX"},
        {"BillAddress/PostalCode", "78701"}, {"BillAddress/Country", "US"}, {"Phone", "555-0100"},
        {"Fax", "555-0101"},           {"Email", "pat@example.com"},    {"CustomerTypeRef/FullName", "Web"},
        {"SalesTaxCodeRef/FullName", "Tax"}, {"IsActive", "true"},
    };
    for (const auto& [field, value] : expected) {
        // Checked first because at() throws for a missing field, which would end the test without
        // naming it.
        ASSERT_TRUE(c->fields.count(field)) << field;
        EXPECT_EQ(c->fields.at(field), value) << field;
    }
    const pugi::xml_node add = sentAdds().at(0);
    EXPECT_EQ(text(add, "CustomerRef/ListID"), c->fields.at("ListID"));
    // A synced customer carries the bill-to address itself.
    EXPECT_FALSE(add.child("BillAddress"));
}

// The second order must recognise the customer that the first one added during the same run. If
// the writer looked only at the customers read at creation, it would send a second add.
TEST_F(QbWriter, OneCustomerOnTwoOrdersIsAddedThenModifiedWithItsEditSequence)
{
    app.setProperty("lSyncCustomersToPOS", true);
    Order first, second;
    first.number = "6001";
    second.number = "6002";
    bkwQBInvoice* w = writer();
    ASSERT_TRUE(w->sync(ordersXML({first, second}))) << company->lastRefusal();
    EXPECT_EQ(w->nProcessed(), 2);
    EXPECT_EQ(sent("CustomerAddRq"), 1);
    ASSERT_EQ(sent("CustomerModRq"), 1);
    std::string modSequence;
    // The count above has established that there is one modification, so the sequence found here
    // is that one's.
    for (const std::string& t : company->requests())
        if (t.find("<CustomerModRq") != std::string::npos) {
            pugi::xml_document d;
            d.load_string(t.c_str());
            modSequence = text(d.child("QBXML").child("QBXMLMsgsRq").child("CustomerModRq").child("CustomerMod"),
                               "EditSequence");
        }
    // The customer did not exist when the writer was made, so its edit sequence must have been
    // picked up during this run.
    EXPECT_FALSE(modSequence.empty());
    const std::vector<pugi::xml_node> adds = sentAdds();
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(text(adds[0], "CustomerRef/ListID"), text(adds[1], "CustomerRef/ListID"));
    EXPECT_EQ(text(adds[0], "CustomerRef/ListID"), listID("Pat Doe"));
}

// A name another list element holds (here a vendor's) is numbered on the
// next save; a failure of another kind skips the order.
TEST_F(QbWriter, ANameInUseIsNumberedAndAnotherRefusalSkipsTheOrder)
{
    app.setProperty("lSyncCustomersToPOS", true);
    // With the look-up for existing orders off, the customer save is the first request of a run,
    // which the refusal armed below depends on.
    backOffice.setProperty("lCheckForExistingOrders", false);
    {
        Order o;
        o.customerName = "Shimano Supply";
        bkwQBInvoice* w = writer();
        ASSERT_TRUE(w->sync(ordersXML({o}))) << company->lastRefusal();
        // The first add is refused because a vendor has the name, and the second carries the name
        // with a 2 after it.
        EXPECT_EQ(sent("CustomerAddRq"), 2);
        ASSERT_NE(company->find("Customer", "Shimano Supply 2"), nullptr);
        EXPECT_EQ(text(sentAdds().at(0), "CustomerRef/ListID"), listID("Shimano Supply 2"));
        w->release();
    }
    {
        Order o;
        o.number = "3002";
        o.customerName = "Ann Lee";
        bkwQBInvoice* w = writer();
        ASSERT_NE(w, nullptr);
        // Armed after the writer is made, so the customer read at creation does not use it up and
        // the refusal meets the save.
        company->failStatusOnRequest(1, 3180, "There was an error when saving a Customer list.");
        // Nothing was sent; the customer object's error is the run's.
        EXPECT_FALSE(w->sync(ordersXML({o})));
        EXPECT_EQ(w->cErrorText(), QStringLiteral("There was an error when saving a Customer list."));
        EXPECT_EQ(w->aProcessed(1, cnInvoiceSuccess), QVariant(false));
        // The row holds a general message, while the text from QuickBooks goes to cErrorText() and
        // to the posted message.
        EXPECT_TRUE(endsWith(w->aProcessed(1, cnInvoiceErrorMsg), QStringLiteral(": Unable to obtain customer ID")));
        EXPECT_TRUE(messages.posted.contains(QStringLiteral(
            "Ann Lee\r\n\r\nThere was an error when saving a Customer list.\r\n\r\nInvoice skipped.")))
            << messages.posted.join(QLatin1Char('|')).toStdString();
        // The one add is still that of the block above; the refused customer kept this order from
        // being sent.
        EXPECT_EQ(sentAdds().size(), 1u);
    }
    {
        // Every name the saves try is taken: the tenth refusal skips the order.
        std::string name = "Busy";
        // The writer adds each number to the name it tried last, so the names taken are Busy, Busy
        // 2, Busy 2 3 and so on. Ten turns give ten vendors, the last being Busy 2 3 4 5 6 7 8 9
        // 10, which is the name the final message quotes.
        for (int n = 2; n <= 11; ++n) {
            company->addRecord("Vendor", {{"Name", name}});
            name += " " + std::to_string(n);
        }
        Order o;
        o.number = "3003";
        o.customerName = "Busy";
        // Removes the skip message of the block above, so the filter below sees this order's
        // alone.
        messages.posted.clear();
        const int adds = sent("CustomerAddRq");
        bkwQBInvoice* w = writer();
        EXPECT_FALSE(w->sync(ordersXML({o})));
        EXPECT_EQ(sent("CustomerAddRq") - adds, 10);
        EXPECT_EQ(messages.posted.filter(QStringLiteral("Invoice skipped.")),
                  QStringList{QStringLiteral("Busy\r\n\r\nThe name \"Busy 2 3 4 5 6 7 8 9 10\" of the list element is "
                                             "already in use.\r\n\r\nInvoice skipped.")});
        EXPECT_EQ(company->find("Customer", "Busy"), nullptr);
    }
}

// ---------------------------------------------------------------- lines

TEST_F(QbWriter, AnItemIsFoundByWebNumberThenMatchFieldThenAlternate)
{
    // Each step runs when the one before found nothing: the web number unless it is 0, then the
    // field named by cMatchProductsBy, then an alternate, which is Name for SKU and SKU for UPC.
    // The first case gives the SKU and name of the helmet with the number of the bike, and Road
    // Bike as the result shows that the number wins.
    const struct {
        const char* title;
        const char* matchBy;
        Detail detail;
        const char* item; // empty: none
        std::vector<std::string> traces;
    } cases[] = {
        {"web product number", "SKU", {"HL-20", "", "Helmet", "501"}, "Road Bike", {"Looking up ListID by web PK: 501"}},
        {"UPC", "UPC", {"RB-100", "0999", "", "0"}, "Helmet", {"Looking up ListID by UPC: 0999"}},
        {"UPC unknown, then SKU", "UPC", {"HL-20", "555", "", "0"}, "Helmet",
         {"Looking up ListID by UPC: 555", "Looking up ListID by alternate: HL-20"}},
        {"SKU unknown, then Name", "SKU", {"XX-1", "", "Starter Kit", "0"}, "Starter Kit",
         {"Looking up ListID by SKU: XX-1", "Looking up ListID by alternate: Starter Kit"}},
        {"unknown web number, then SKU", "SKU", {"RB-100", "", "", "777"}, "Road Bike",
         {"Looking up ListID by web PK: 777", "Looking up ListID by SKU: RB-100"}},
        {"a product without a key", "SKU", {"NOKEY", "", "", "0"}, "", {"Looking up ListID by SKU: NOKEY"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        app.setProperty("cMatchProductsBy", QString::fromLatin1(c.matchBy));
        bkwQBInvoice* w = writer();
        Order o;
        o.details = {c.detail};
        pugi::xml_document doc;
        doc.load_string(orderXML(o).c_str());
        // Cleared after the writer is made, so the traces compared below come from this one
        // look-up.
        messages.traces.clear();
        const QString id = w->getListID(doc.first_element_by_path("Invoice/Details/InvoiceDetail"));
        // NOKEY is found by its SKU but has an empty key, so the answer is empty, just as for a
        // product that does not exist.
        EXPECT_EQ(id.toStdString(), *c.item ? listID(c.item) : std::string());
        QStringList lookups = messages.traces.filter(QStringLiteral("Looking up ListID"));
        std::vector<std::string> seen;
        for (const QString& t : lookups) seen.push_back(t.toStdString());
        EXPECT_EQ(seen, c.traces);
        w->release();
    }
}

// The whole wire format of a sales order, which the simulator checks against
// the message description: header, group line, a line of quantity 0,
// shipping and tax lines.
TEST_F(QbWriter, ASalesOrderCarriesItsElementsInTheDescribedOrder)
{
    backOffice.setProperty("cSOClass", QStringLiteral("Web"));
    web.setProperty("lUseAutoTax", true);
    app.setProperty("cHomeState", QStringLiteral("PA"));
    app.setProperty("lSalesOrderToBePrinted", true);
    Order o;
    // Tax and shipping are both above zero, so each adds a line of its own after the three
    // details.
    o.tax = "1.5000";
    o.shipping = "7.5000";
    // 46 characters once decoded; the cut is made after decoding.
    o.recipient = "Doe &amp;amp; Sons " + std::string(35, 'R');
    // The three details cover an item line, a group line, and a line whose quantity is 0 and whose
    // total is written with a currency sign and a thousands separator.
    o.details = {Detail{}, Detail{"KIT", "", "Starter Kit", "502", "1", "50"}, Detail{"HL-20", "", "Helmet", "0", "0", "$1,234.5"}};
    bkwQBInvoice* w = writer();
    ASSERT_TRUE(w->sync(ordersXML({o}))) << company->lastRefusal();
    EXPECT_EQ(w->aProcessed(1, cnInvoiceSuccess), QVariant(true));
    const std::vector<pugi::xml_node> adds = sentAdds();
    ASSERT_EQ(adds.size(), 1u);
    const pugi::xml_node add = adds[0];
    // The sequence is compared as well as the content, because the message description fixes the
    // order of the elements.
    EXPECT_EQ(childNames(add), (std::vector<std::string>{"CustomerRef", "ClassRef", "TxnDate", "RefNumber", "BillAddress",
                                                         "ShipAddress", "IsToBePrinted", "SalesOrderLineAdd",
                                                         "SalesOrderLineGroupAdd", "SalesOrderLineAdd",
                                                         "SalesOrderLineAdd", "SalesOrderLineAdd"}));
    EXPECT_EQ(text(add, "CustomerRef/ListID"), listID("Web Taxable"));
    EXPECT_EQ(text(add, "ClassRef/FullName"), "Web");
    EXPECT_EQ(text(add, "TxnDate"), "2026-12-20");
    EXPECT_EQ(text(add, "RefNumber"), "W3001");
    EXPECT_EQ(childNames(add.child("BillAddress")),
              (std::vector<std::string>{"Addr1", "Addr2", "Addr3", "City", "State", "PostalCode", "Country"}));
    EXPECT_EQ(text(add, "BillAddress/Addr1"), "Pat Doe");
    // The result has 41 characters: 11 for the name up to the last blank and 30 of the 35 letters
    // R. A cut made before decoding would have counted the escaped ampersand as five characters
    // and left four letters fewer.
    EXPECT_EQ(text(add, "ShipAddress/Addr1"), "Doe & Sons " + std::string(30, 'R'));
    EXPECT_EQ(text(add, "ShipAddress/State"), "NY");
    EXPECT_EQ(text(add, "IsToBePrinted"), "true");
    // A sales order has no payment method in the message description.
    EXPECT_FALSE(add.child("PaymentMethodRef"));

    std::vector<pugi::xml_node> lines;
    // Matching on part of the name takes item lines and group lines together and keeps their
    // order, which a search for one element name could not do.
    for (pugi::xml_node l : add.children())
        if (std::string(l.name()).find("Line") != std::string::npos) lines.push_back(l);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(childNames(lines[0]), (std::vector<std::string>{"ItemRef", "Quantity", "Amount"}));
    EXPECT_EQ(text(lines[0], "ItemRef/ListID"), listID("Road Bike"));
    EXPECT_EQ(text(lines[0], "Amount"), "12.3400");
    // A group line has no Amount, so the total of 50 in the order is not sent.
    EXPECT_EQ(childNames(lines[1]), (std::vector<std::string>{"ItemGroupRef", "Quantity"}));
    EXPECT_EQ(text(lines[1], "ItemGroupRef/ListID"), listID("Starter Kit"));
    // A quantity of 0 leaves the Quantity element out altogether, and the amount stands alone.
    EXPECT_EQ(childNames(lines[2]), (std::vector<std::string>{"ItemRef", "Amount"}));
    // The currency sign and the comma are dropped and the number is written with four decimals, so
    // $1,234.5 becomes 1234.5000.
    EXPECT_EQ(text(lines[2], "Amount"), "1234.5000");
    EXPECT_EQ(text(lines[3], "ItemRef/ListID"), listID("Shipping"));
    EXPECT_EQ(text(lines[3], "Amount"), "7.5000");
    // The order ships to NY while the home state is PA, so the tax line uses the item of the
    // ship-to state.
    EXPECT_EQ(text(lines[4], "ItemRef/ListID"), listID("WebTaxNY"));
    EXPECT_EQ(text(lines[4], "Amount"), "1.5000");
    const QbSimCompany::Record* stored = company->find("SalesOrder", "W3001");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->lines, 5);
}

// An untaxed order names Out of State even though it has a tax code. A taxed one names its code,
// and the element is left out when the code is empty or lIncludeTxnSalesTaxItem is off.
TEST_F(QbWriter, TheSalesTaxItemOfTheHeaderFollowsTaxAndSettings)
{
    const struct {
        const char* title;
        const char* tax;
        bool include;
        const char* code;
        const char* item; // empty: no ItemSalesTaxRef
        const char* customer;
    } cases[] = {
        {"not taxable", "0", true, "NY Tax", "Out of State", "Web Not Taxable"},
        {"taxable, empty code", "2.00", true, "", "", "Web Taxable"},
        {"taxable, with code", "2.00", true, "NY Tax", "NY Tax", "Web Taxable"},
        {"taxable, not included", "2.00", false, "NY Tax", "", "Web Taxable"},
    };
    int n = 7000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        backOffice.setProperty("lIncludeTxnSalesTaxItem", c.include);
        Order o;
        // A new number for each case, 7001 onwards, keeps the orders from being taken for ones the
        // company already holds.
        o.number = std::to_string(++n);
        o.tax = c.tax;
        o.defaultTaxCode = c.code;
        bkwQBInvoice* w = writer();
        ASSERT_TRUE(w->sync(ordersXML({o}))) << company->lastRefusal();
        const pugi::xml_node add = sentAdds().back();
        EXPECT_EQ(text(add, "ItemSalesTaxRef/FullName"), c.item);
        // The text comparison above cannot tell a missing element from an empty one, so its
        // presence is checked separately.
        EXPECT_EQ(bool(add.child("ItemSalesTaxRef")), *c.item != 0);
        EXPECT_EQ(text(add, "CustomerRef/ListID"), listID(c.customer));
        w->release();
    }
}

// The SKU is WebTax followed by the ship-to state, or plain WebTax for the home state or an empty
// one. A fallback code counts only where the catalogue has no item for the state: CA gives
// WebTaxFallback, but NY keeps WebTaxNY. Without such a code CA gives WebTaxCA, which no product
// has, and the name is still returned.
TEST_F(QbWriter, TheTaxLineNamesTheShipToStateOrTheFallback)
{
    const struct {
        const char* title;
        const char* home;
        const char* shipTo;
        const char* code;
        const char* sku;
    } cases[] = {
        {"another state", "PA", "NY", "", "WebTaxNY"},
        {"the home state", "PA", "PA", "", "WebTax"},
        {"no ship-to state", "PA", "", "", "WebTax"},
        {"another state with a fallback code", "PA", "CA", "Use FALLBACK rate", "WebTaxFallback"},
        {"a fallback code where the state's item exists", "PA", "NY", "fallback", "WebTaxNY"},
        {"another state without an item", "PA", "CA", "", "WebTaxCA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        app.setProperty("cHomeState", QString::fromLatin1(c.home));
        bkwQBInvoice* w = writer();
        Order o;
        o.tax = "3.2500";
        o.shipToState = c.shipTo;
        o.defaultTaxCode = c.code;
        pugi::xml_document doc;
        doc.load_string(orderXML(o).c_str());
        const pugi::xml_node tax = w->getTaxObject(doc.child("Invoice"));
        ASSERT_TRUE(tax);
        EXPECT_EQ(text(tax, "SKU"), c.sku);
        EXPECT_EQ(text(tax, "Total"), "3.2500");
        w->release();
    }
    // An order with the default tax of zero gets an empty node, so no tax line can be built from
    // it.
    bkwQBInvoice* w = writer();
    Order untaxed;
    pugi::xml_document doc;
    doc.load_string(orderXML(untaxed).c_str());
    EXPECT_FALSE(w->getTaxObject(doc.child("Invoice")));
}

// An order with a line QuickBooks has no item for is not sent; the row says
// which line.
TEST_F(QbWriter, AnOrderWithoutAnItemForALineIsNotSent)
{
    web.setProperty("lUseAutoTax", true);
    app.setProperty("cHomeState", QStringLiteral("PA"));
    // Each order lacks an item in a different place: a detail, the shipping line or the tax line.
    // The message names the SKU that was looked for, and for a detail also its name and attribute
    // text.
    const struct {
        const char* title;
        Order order;
        const char* message;
    } cases[] = {
        {"a detail", [] { Order o; o.details = {Detail{}, Detail{"NOPE", "", "Mystery", "0"}}; return o; }(),
         ": Unable to obtain product ID for NOPE||Mystery||Red"},
        {"the shipping item", [] { Order o; o.shipping = "5"; return o; }(), ": Unable to obtain product ID for NOSHIP/"},
        {"the tax item", [] { Order o; o.tax = "1"; o.shipToState = "CA"; return o; }(),
         ": Unable to obtain product ID for WebTaxCA/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Set in all three cases but met in one: the other two orders have shipping of zero and
        // need no shipping item.
        backOffice.setProperty("cShippingItem", QStringLiteral("NOSHIP"));
        bkwQBInvoice* w = writer();
        const int adds = sent("SalesOrderAddRq");
        // sync() still answers true, since a line without an item is a fault of that order and not
        // of the run. The caller has to read the row to learn that nothing was written.
        EXPECT_TRUE(w->sync(ordersXML({c.order})));
        EXPECT_EQ(w->aProcessed(1, cnInvoiceSuccess), QVariant(false));
        EXPECT_TRUE(endsWith(w->aProcessed(1, cnInvoiceErrorMsg), QLatin1String(c.message)))
            << w->aProcessed(1, cnInvoiceErrorMsg).toString().toStdString();
        EXPECT_EQ(w->nProcessed(), 0);
        EXPECT_EQ(sent("SalesOrderAddRq"), adds);
        w->release();
    }
}

// The version must be set before the writer is made, because with 7.0 a site makes creation fail.
// The order has an item line and a group line, as the site has to appear on both kinds.
TEST_F(QbWriter, ASiteIsPutOnEveryLineFromVersion10)
{
    profile.major = 13;
    backOffice.setProperty("cInventorySite", QStringLiteral("Main"));
    Order o;
    o.details = {Detail{}, Detail{"KIT", "", "Starter Kit", "502", "1", "50"}};
    bkwQBInvoice* w = writer();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->sync(ordersXML({o}))) << company->lastRefusal();
    const pugi::xml_node add = sentAdds().at(0);
    EXPECT_EQ(text(add, "SalesOrderLineAdd/InventorySiteRef/FullName"), "Main");
    EXPECT_EQ(text(add, "SalesOrderLineGroupAdd/InventorySiteRef/FullName"), "Main");
}

// ---------------------------------------------------------------- receipts

TEST_F(QbWriter, AReceiptCarriesItsPaymentMethodAndDepositAccount)
{
    // Switches the writer from sales orders to sales receipts, which carry a payment method and a
    // deposit account.
    backOffice.setProperty("cSyncInvoiceAs", QStringLiteral("SalesReceipt"));
    const struct {
        const char* title;
        const char* pluginAccount; // empty: no plug-in property
        const char* account;
    } cases[] = {
        {"the application's account", "", "Undeposited Funds"},
        {"a plug-in's account", "Checking", "Checking"},
    };
    int n = 8000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Set anew for each case; the empty text of the first leaves the plug-in inactive, so the
        // writer's own account is used.
        messages.depositAccount = QString::fromLatin1(c.pluginAccount);
        bkwQBInvoice* w = writer();
        ASSERT_NE(w, nullptr);
        Order o;
        o.number = std::to_string(++n);
        o.paymentMethod = "Visa Card With A Very Long Method Name";
        ASSERT_TRUE(w->sync(ordersXML({o}))) << company->lastRefusal();
        EXPECT_EQ(w->aProcessed(1, cnInvoiceSuccess), QVariant(true));
        const pugi::xml_node add = sentAdds("SalesReceipt").back();
        EXPECT_EQ(childNames(add), (std::vector<std::string>{"CustomerRef", "TxnDate", "RefNumber", "BillAddress",
                                                             "ShipAddress", "PaymentMethodRef", "ItemSalesTaxRef",
                                                             "IsToBePrinted", "DepositToAccountRef",
                                                             "SalesReceiptLineAdd"}));
        // The method name is cut to 31 characters, which ends it in the middle of the word Method.
        EXPECT_EQ(text(add, "PaymentMethodRef/FullName"), "Visa Card With A Very Long Meth");
        // An account left by the plug-in on the writer takes the place of Undeposited Funds.
        EXPECT_EQ(text(add, "DepositToAccountRef/FullName"), c.account);
        EXPECT_EQ(text(add, "IsToBePrinted"), "false");
        EXPECT_NE(company->find("SalesReceipt", "W" + o.number), nullptr);
        w->release();
    }
}

// ---------------------------------------------------------------- the batch

TEST_F(QbWriter, OneBatchCarriesEveryOrderUnderItsOwnRequestID)
{
    // Without the look-ups for existing orders the batch is the only request, which the count of 1
    // below relies on.
    backOffice.setProperty("lCheckForExistingOrders", false);
    std::vector<Order> orders(3);
    for (int i = 0; i < 3; ++i) orders[std::size_t(i)].number = std::to_string(4001 + i);
    // The two bytes are the UTF-8 form of one letter with code point 252, the number expected in
    // the batch.
    orders[1].recipient = "J\xc3\xbcrgen";
    bkwQBInvoice* w = writer();
    ASSERT_TRUE(w->sync(ordersXML(orders))) << company->lastRefusal();
    ASSERT_EQ(company->requests().size(), 1u);
    const std::string batch = company->requests()[0];
    // Non-ASCII text travels as numeric character references.
    EXPECT_NE(batch.find("J&#252;rgen"), std::string::npos) << batch;
    pugi::xml_document d;
    d.load_string(batch.c_str());
    // A set folds equal ids together, so three entries show that no two orders share a request id.
    std::set<std::string> ids;
    for (pugi::xml_node rq : d.child("QBXML").child("QBXMLMsgsRq").children("SalesOrderAddRq"))
        ids.insert(rq.attribute("requestID").value());
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(w->nProcessed(), 3);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(w->aProcessed(r, cnInvoiceSuccess), QVariant(true)) << r;
    // Traced once for three orders, because they travel in one add request.
    EXPECT_EQ(messages.traced(QStringLiteral("Added XML add request to QBSalesOrder object.")), 1);
}

// QuickBooks stops at the order it refuses: the rows before it are written,
// its own carries QuickBooks's message, the ones after it say why they were
// not written. A warning that carries the record counts as written.
TEST_F(QbWriter, TheAnswerOfEachOrderIsMatchedToItsRow)
{
    backOffice.setProperty("lCheckForExistingOrders", false);
    const QString refusal = QStringLiteral("There is an invalid reference to QuickBooks Item in the SalesOrder.");
    const QString stopped = QStringLiteral(": Not processed: QuickBooks stopped at the refused order ");
    const struct {
        const char* title;
        // Each case has its own range of numbers. With base 5000 the orders are W5001 to W5003, so
        // refusing the second makes the third row name W5002.
        int base;    // the orders are base + 1 to base + 3
        int refuse;  // the request refused, 0: none
        int warn;    // the request warned, 0: none
        // True as soon as one order was written, even when a later one was refused; refusing the
        // first leaves nothing written and gives false.
        bool result;
        int written;
        std::vector<QVariant> success;
        std::vector<QString> message; // the end of each row's message
    } cases[] = {
        {"the second refused", 5000, 2, 0, true, 1, {true, false, false}, {"", ": " + refusal, stopped + "W5002."}},
        {"the first refused", 5010, 1, 0, false, 0, {false, false, false},
         {": " + refusal, stopped + "W5011.", stopped + "W5011."}},
        {"a warning", 5020, 0, 2, true, 3, {true, true, true}, {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<Order> orders(3);
        for (int i = 0; i < 3; ++i) orders[std::size_t(i)].number = std::to_string(c.base + 1 + i);
        bkwQBInvoice* w = writer();
        // Armed after the writer is made, so the number counts the orders within the batch and not
        // the requests of creation.
        if (c.refuse) company->failStatusOnRequest(c.refuse, 3140, refusal.toStdString());
        if (c.warn) company->warnOnRequest(c.warn, 530, "The transaction is out of balance.");
        EXPECT_EQ(w->sync(ordersXML(orders)), c.result);
        EXPECT_EQ(w->nProcessed(), c.written);
        for (int r = 1; r <= 3; ++r) {
            // Rows are numbered from 1 while the vectors of the case start at 0, hence the shift.
            EXPECT_EQ(w->aProcessed(r, cnInvoiceSuccess), c.success[std::size_t(r - 1)]) << r;
            const QString message = w->aProcessed(r, cnInvoiceErrorMsg).toString();
            if (c.message[std::size_t(r - 1)].isEmpty()) EXPECT_TRUE(message.isEmpty()) << r;
            else EXPECT_TRUE(message.endsWith(c.message[std::size_t(r - 1)])) << r << ": " << message.toStdString();
        }
        // The refusal becomes the error of the whole run only when no order was written; otherwise
        // it stands in its row alone.
        if (!c.result) { EXPECT_EQ(w->cErrorText(), refusal); }
        w->release();
    }
}

// The batch reached QuickBooks but its answer was lost: no order counts as
// written, and the next run finds them all and sends nothing again.
TEST_F(QbWriter, AnAnswerLostAfterTheBatchIsFoundAgainByTheNextRun)
{
    // The check for existing orders is left on here: it provides the two look-ups that put the
    // batch third, and the second run needs it to find the orders.
    std::vector<Order> orders(2);
    orders[0].number = "9001";
    orders[1].number = "9002";
    bkwQBInvoice* first = writer();
    // Each order's look-up is a call; the batch is the third.
    company->loseAnswerOnCall(3);
    EXPECT_FALSE(first->sync(ordersXML(orders)));
    EXPECT_EQ(first->cErrorText(), QString::fromLatin1(QbSimCompany::kAnswerLost));
    EXPECT_EQ(first->nProcessed(), 0);
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(first->aProcessed(r, cnInvoiceSuccess), QVariant(false));
        EXPECT_TRUE(endsWith(first->aProcessed(r, cnInvoiceErrorMsg), QString::fromLatin1(QbSimCompany::kAnswerLost)));
    }
    first->release();
    // The company does hold the order although the run reported a failure, so sending it again
    // would create a duplicate.
    ASSERT_NE(company->find("SalesOrder", "W9001"), nullptr);

    const int adds = sent("SalesOrderAddRq");
    bkwQBInvoice* second = writer();
    // Both look-ups now find their orders, so the rows become successes while the number of adds
    // stays the same.
    EXPECT_TRUE(second->sync(ordersXML(orders)));
    EXPECT_EQ(sent("SalesOrderAddRq"), adds);
    EXPECT_EQ(second->nProcessed(), 2);
    for (int r = 1; r <= 2; ++r) EXPECT_EQ(second->aProcessed(r, cnInvoiceSuccess), QVariant(true));
}

// When no order of a run can be sent, the result comes from the customer object: true while it has
// no error, and false with its text otherwise.
TEST_F(QbWriter, NothingToSendAnswersTheCustomerObjectsError)
{
    Order bad;
    bad.details = {Detail{"NOKEY", "", "", "0"}};
    bkwQBInvoice* w = writer();
    // Counted after the writer is made, so requests sent during creation are left out.
    const std::size_t before = company->requests().size();
    EXPECT_TRUE(w->sync(ordersXML({bad})));
    // Only the order's look-up was asked.
    EXPECT_EQ(company->requests().size(), before + 1);
    w->release();

    bkwQBInvoice* again = writer();
    // The error is planted after creation, so this run differs from the one above in nothing but
    // the customer object's text.
    qobject_cast<bkQuickBooksXML*>(again->oQBCustomer())->setCErrorText(QStringLiteral("The customers could not be read."));
    EXPECT_FALSE(again->sync(ordersXML({bad})));
    EXPECT_EQ(again->cErrorText(), QStringLiteral("The customers could not be read."));
}

} // namespace

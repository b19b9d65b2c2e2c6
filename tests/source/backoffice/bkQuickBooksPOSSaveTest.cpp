/*
 * Checks how the point of sale classes write records and how they read the answer to a write. A
 * save goes from the current row to a request, through the store, and back into cID, lAdd and
 * cErrorText. Sales orders take another way: the test fills the request itself, hands it over as
 * text and calls processRequest. The simulated store checks element order and names, so the tests
 * also show what a caller has to respect. A refused status and a fault both make save return
 * false, but only the fault reaches the error log.
 */
#include "QbPosTestSupport.h"
#include "bkQBPOSCustomer.h"
#include "bkQBPOSItemInventory.h"
#include "bkQBPOSSalesOrder.h"

using namespace qbtest;

namespace {

class QbPosSave : public QbPosTest {
protected:
    static bk::RecordPtr row(std::initializer_list<std::pair<const char*, bk::Value>> values)
    {
        // A fresh record holding just the named fields; what a test leaves out is not in it.
        auto r = bk::Record::make();
        for (const auto& [name, value] : values) r->set(name, value);
        return r;
    }
    // The element names below the node, each container followed by its own.
    static std::vector<std::string> shape(const pugi::xml_node& node)
    {
        std::vector<std::string> out;
        for (pugi::xml_node c : node.children()) {
            if (c.type() != pugi::node_element) continue;
            out.push_back(c.name());
            // Only a node whose first child is an element counts as a container. BillAddress with
            // a City gives "BillAddress" and "BillAddress/City", while a Phone holding text gives
            // "Phone" alone.
            if (c.first_child().type() == pugi::node_element)
                for (const std::string& inner : shape(c)) out.push_back(std::string(c.name()) + "/" + inner);
        }
        return out;
    }
    // One sales order with one line, its elements in the description's order.
    static void order(pugi::xml_node rq, const char* number, const char* customer, const char* item)
    {
        // Keep the elements in this order: the store refuses a record whose elements are out of
        // order.
        pugi::xml_node add = rq.append_child("SalesOrderAdd");
        add.append_child("CustomerListID").text() = customer;
        add.append_child("SalesOrderNumber").text() = number;
        pugi::xml_node line = add.append_child("SalesOrderItemAdd");
        line.append_child("ListID").text() = item;
        line.append_child("Price").text() = "899.00";
        line.append_child("Qty").text() = "1";
    }
};

// List ID of the first customer row; the modify test below depends on that position.
constexpr const char* kGarden = "100000000000000021";
constexpr const char* kRoadBike = "100000000000000031";

} // namespace

TEST_F(QbPosSave, ACustomerAddSendsOnlyWhatItHasAndNeverTheReadOnlyFields)
{
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"));
    customers->new_();
    // FullName and TimeModified are read-only, CompanyName is empty and Phone is blank, so none of
    // the four may reach the request. The two BillAddress columns must come out as children of one
    // element.
    customers->setRecord(row({{"CompanyName", bk::Value("")},
                              {"CustomerType", bk::Value("Web")},
                              {"EMail", bk::Value("nora@example.com ")},
                              {"IsOkToEMail", bk::Value(false)},
                              {"FirstName", bk::Value("Nora")},
                              {"FullName", bk::Value("Nora Nash 2")},
                              {"LastName", bk::Value("Nash")},
                              {"Phone", bk::Value("   ")},
                              {"TimeModified", bk::Value(bk::DateTime::fromParts(2026, 3, 1, 9, 0, 0))},
                              {"BillAddressCity", bk::Value("Salem")},
                              {"BillAddressState", bk::Value("OR")}}));
    // This flag makes the save an add. The modify test below doesn't set it and gets a
    // CustomerMod.
    customers->lAdd_assign(true);
    EXPECT_TRUE(customers->save()) << customers->cErrorText().toStdString();

    pugi::xml_document doc;
    const pugi::xml_node rq = sent(doc, 0);
    EXPECT_STREQ(rq.name(), "CustomerAddRq");
    const pugi::xml_node add = rq.child("CustomerAdd");
    const std::vector<std::string> expected{"CustomerType", "EMail", "IsOkToEMail", "FirstName", "LastName",
                                            "BillAddress", "BillAddress/City", "BillAddress/State"};
    EXPECT_EQ(shape(add), expected);
    // False is a value, not an empty field, so it is sent.
    EXPECT_STREQ(add.child("IsOkToEMail").text().get(), "false");
    // The trailing blank of the row's value is cut off.
    EXPECT_STREQ(add.child("EMail").text().get(), "nora@example.com");

    // The answer names the new customer; the row itself is left as it was.
    EXPECT_FALSE(customers->lAdd());
    const auto* made = store->find("Customer", "ListID", customers->cID().toStdString());
    ASSERT_NE(made, nullptr);
    // The store builds the name from first and last name; the "Nora Nash 2" of the row was not
    // sent.
    EXPECT_EQ(made->fields.at("FullName"), "Nora Nash");
    // The new ID is found in cID alone. The row has no ListID until it is queried again, so it
    // can't serve as the source of a modify.
    EXPECT_TRUE(customers->getValue(QStringLiteral("ListID"), bk::Value(true)).text().empty());
    EXPECT_EQ(profile.read(QStringLiteral("QBPOSCustomerAddRequest.xml")).toStdString(), store->requests().back());
    EXPECT_FALSE(profile.read(QStringLiteral("QBPOSCustomerAddResponse.xml")).isEmpty());
}

TEST_F(QbPosSave, ARecordAlwaysCarriesItsNumbersAndNeverItsReadOnlyFields)
{
    // No class sends items; a caller that does gets every number, zero too.
    auto* items = make<bkQBPOSItemInventory>(QStringLiteral("QBPOSItemInventory"), false);
    // With this set, getXMLRequest puts the row into the request; the sales orders below get an
    // empty request to fill.
    items->setProperty("lGetRecordXML", true);
    // No query runs here, so the cursor has to be created before a row can be added.
    items->createCursor();
    items->new_();
    items->setRecord(row({{"ALU", bk::Value("KS-1")},
                          {"Cost", bk::Value(0.0)},
                          {"Desc1", bk::Value("Kick stand")},
                          {"ItemNumber", bk::Value(int64_t(3001))},
                          {"Price1", bk::Value(12.5)},
                          {"QuantityOnHand", bk::Value(4.0)},
                          {"WebSKU", bk::Value("WEB-KS1")}}));
    items->lAdd_assign(true);
    pugi::xml_document doc;
    // The request is only built, not sent. The node points into doc, which must live as long as it
    // is read.
    const pugi::xml_node add = items->getXMLRequest(QStringLiteral("Save"), doc).child("ItemInventoryAdd");
    EXPECT_STREQ(add.child("ALU").text().get(), "KS-1");
    // A zero is written as "0" and 12.5 without trailing digits.
    EXPECT_STREQ(add.child("Cost").text().get(), "0");
    EXPECT_STREQ(add.child("ItemNumber").text().get(), "3001");
    EXPECT_STREQ(add.child("Price1").text().get(), "12.5");
    // Price2 isn't in the row at all and is still sent as zero, so a save can set a price the
    // caller didn't mention.
    EXPECT_STREQ(add.child("Price2").text().get(), "0");
    // Desc1, QuantityOnHand and WebSKU have values in the row, which shows that they are held back
    // for being read-only and not for being empty.
    for (const char* readOnly : {"Desc1", "QuantityOnHand", "QuantityOnCustomerOrder", "WebSKU", "TimeModified"})
        EXPECT_FALSE(add.child(readOnly)) << readOnly;
    EXPECT_FALSE(add.child("ListID"));
}

TEST_F(QbPosSave, ACustomerModifyNamesTheRowsListIDFirst)
{
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"));
    ASSERT_EQ(customers->query(), 2);
    customers->goTop();
    customers->replace(QStringLiteral("Phone"), bk::Value("555-0199"));
    EXPECT_TRUE(customers->save()) << customers->cErrorText().toStdString();

    pugi::xml_document doc;
    // Request 1, since the query above was request 0.
    const pugi::xml_node mod = sent(doc, 1).child("CustomerMod");
    EXPECT_STREQ(mod.first_child().name(), "ListID");
    EXPECT_STREQ(mod.first_child().text().get(), kGarden);
    // Only Phone was changed, yet the unchanged fields of the row go along.
    EXPECT_STREQ(mod.child("IsOkToEMail").text().get(), "true");
    EXPECT_FALSE(mod.child("FullName"));
    EXPECT_FALSE(mod.child("TimeModified"));
    EXPECT_EQ(store->find("Customer", "ListID", kGarden)->fields.at("Phone"), "555-0199");
    // After a modify cID holds the ID of the row that was changed.
    EXPECT_EQ(customers->cID(), QString::fromLatin1(kGarden));
    EXPECT_TRUE(profile.read(QStringLiteral("QBPOSCustomerModRequest.xml")).contains(QLatin1String("555-0199")));
}

// One request with one or more orders. The written numbers are those the store must hold
// afterwards, and singleID says whether cID is filled.
struct OrdersCase {
    const char* name;
    std::vector<std::array<const char*, 3>> orders; // number, customer, item
    bool ok;
    std::vector<std::string> written;
    bool singleID;
};
const OrdersCase kOrders[] = {
    {"one order", {{"W2001", kGarden, kRoadBike}}, true, {"W2001"}, true},
    {"several in one request", {{"W2002", kGarden, kRoadBike}, {"W2003", "100000000000000022", kRoadBike}}, true,
     {"W2002", "W2003"}, false},
    {"an unknown item stops them all", {{"W2004", kGarden, kRoadBike}, {"W2005", kGarden, "999"}}, false, {}, false},
};

TEST_F(QbPosSave, SalesOrdersAreAddedTogetherOrNotAtAll)
{
    auto* orders = make<bkQBPOSSalesOrder>(QStringLiteral("QBPOSSalesOrder"));
    // Set once for the three cases: processRequest leaves the flag alone, and each round still
    // gets a SalesOrderAddRq.
    orders->lAdd_assign(true);
    for (const auto& c : kOrders) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        const pugi::xml_node rq = orders->getXMLRequest(QStringLiteral("Save"), doc);
        EXPECT_STREQ(rq.name(), "SalesOrderAddRq");
        EXPECT_FALSE(rq.first_child()); // the writer fills it
        for (const auto& o : c.orders) order(rq, o[0], o[1], o[2]);
        orders->setCXMLRequest(bkQuickBooksPOS::documentText(doc));
        const std::size_t before = store->records().size();
        EXPECT_EQ(orders->processRequest(), c.ok) << orders->cErrorText().toStdString();
        // In the last case W2004 is valid by itself, but the unknown item of W2005 keeps it out
        // too, so the difference is 0.
        EXPECT_EQ(store->records().size() - before, c.written.size());
        for (const std::string& number : c.written) {
            const auto* so = store->find("SalesOrder", "SalesOrderNumber", number);
            ASSERT_NE(so, nullptr) << number;
            EXPECT_EQ(so->lines.size(), 1u);
        }
        // One ID can't stand for two orders, so cID is empty after the second case. The object
        // held the ID of W2001 before, so this also shows that it is cleared.
        EXPECT_EQ(!orders->cID().isEmpty(), c.singleID);
        if (c.singleID) {
            // Orders are identified by TxnID, where customers have a ListID.
            EXPECT_EQ(orders->cID().toStdString(), store->find("SalesOrder", "SalesOrderNumber", c.written[0])->fields.at("TxnID"));
        }
        if (!c.ok) {
            EXPECT_TRUE(orders->cErrorText().contains(QLatin1String("\"999\"")));
        }
    }
    // The last request was the refused one, so the copy is written whether or not the store
    // accepts it.
    EXPECT_EQ(profile.read(QStringLiteral("QBPOSSalesOrderAddRequest.xml")).toStdString(), store->requests().back());
}

struct LookupCase {
    const char* number;
    bool found;
    const char* code;
};
// W100 is the beginning of W1001 and must not be found, which tells an equal match from a prefix
// match.
const LookupCase kLookups[] = {{"W1001", true, "0"}, {"W9999", false, "1"}, {"W100", false, "1"}};

TEST_F(QbPosSave, AnOrderNumberLookupFindsOnlyThatNumber)
{
    auto* lookup = make<bkQBPOSSalesOrder>(QStringLiteral("QBPOSSalesOrder"));
    // The switch works for requests built with getXMLRequest too, as the check for OwnerID at the
    // end of the loop shows.
    lookup->setProperty("lIncludeCustomFields", false);
    for (const auto& c : kLookups) {
        SCOPED_TRACE(c.number);
        pugi::xml_document doc;
        pugi::xml_node filter = lookup->getXMLRequest(QStringLiteral("Query"), doc).append_child("SalesOrderNumberFilter");
        filter.append_child("MatchStringCriterion").text() = "Equal";
        filter.append_child("SalesOrderNumber").text() = c.number;
        lookup->setCXMLRequest(bkQuickBooksPOS::documentText(doc));
        // No match returns false and sets an error text, although the answer has the severity
        // Info. A caller that looks for free numbers has to expect this.
        EXPECT_EQ(lookup->processRequest(), c.found);
        pugi::xml_document answer;
        answer.load_string(store->log().back().response.c_str());
        const pugi::xml_node rs = answer.child("QBPOSXML").child("QBPOSXMLMsgsRs").child("SalesOrderQueryRs");
        EXPECT_STREQ(rs.attribute("statusCode").value(), c.code);
        EXPECT_STREQ(rs.attribute("statusSeverity").value(), "Info");
        if (!c.found) {
            EXPECT_EQ(lookup->cErrorText(), QString::fromLatin1(QbPosSimCompany::kNoMatch));
        }
        pugi::xml_document request;
        // The last index is the request just sent, as the lookups share one growing list.
        EXPECT_FALSE(sent(request, store->requests().size() - 1).child("OwnerID"));
    }
}

// A request body the store must refuse, and the part of its reason that tells it from the other
// cases.
struct RefusedCase {
    const char* name;
    const char* body;
    const char* why;
};
const RefusedCase kRefused[] = {
    {"out of order", "<CustomerAdd><LastName>Late</LastName><FirstName>Early</FirstName></CustomerAdd>", "FirstName out of order"},
    {"unknown element", "<CustomerAdd><LastName>X</LastName><Nickname>Y</Nickname></CustomerAdd>", "unknown element Nickname"},
    {"filter in a record", "<CustomerAdd><LastName><First>X</First></LastName></CustomerAdd>", "First inside a value element"},
};

TEST_F(QbPosSave, TheSimulatorRefusesWhatTheDescriptionDoesNotAllow)
{
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"));
    const std::size_t before = store->records().size();
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.name);
        const QString request = QStringLiteral("<?xml version=\"1.0\"?>\r\n<?qbposxml version=\"3.0\"?>\r\n<QBPOSXML><QBPOSXMLMsgsRq "
                                               "onError=\"stopOnError\"><CustomerAddRq requestID=\"_1\">") +
                                QString::fromLatin1(c.body) + QStringLiteral("</CustomerAddRq></QBPOSXMLMsgsRq></QBPOSXML>");
        customers->lAdd_assign(true);
        // Given a text, save sends that instead of building a request from the row, which lets
        // malformed bodies through to the store.
        EXPECT_FALSE(customers->save(request));
        EXPECT_EQ(customers->cErrorText(), QString::fromLatin1(QbPosSimCompany::kParseError));
        // The caller sees the same parse error in the three cases; the particular reason is kept
        // by the simulator.
        EXPECT_NE(store->lastRefusal().find(c.why), std::string::npos) << store->lastRefusal();
    }
    EXPECT_EQ(store->records().size(), before);
    // A request that can't be parsed is a fault, so each case adds one message to the log.
    EXPECT_EQ(logColumn("message").size(), std::size(kRefused));
}

TEST_F(QbPosSave, AFailedStatusIsTheErrorTextAndAnAnswerLostAfterTheWriteIsAFault)
{
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"));
    // Each call adds a new row with nothing but a last name and returns the result of save.
    const auto add = [&](const char* last) {
        customers->new_();
        customers->setRecord(row({{"LastName", bk::Value(last)}}));
        customers->lAdd_assign(true);
        return customers->save();
    };
    store->failStatusOnRequest(1, 3170, "There was an error when saving the Customer.");
    EXPECT_FALSE(add("Locked"));
    EXPECT_EQ(customers->cErrorText(), QStringLiteral("There was an error when saving the Customer."));
    // The flag stays set after a refusal, so the same row can be saved again as an add.
    EXPECT_TRUE(customers->lAdd());
    EXPECT_EQ(store->find("Customer", "LastName", "Locked"), nullptr);
    EXPECT_TRUE(logColumn("message").empty()); // an answer, not a fault

    // Counted from here, so 1 means the next call. The store writes the record and then loses the
    // answer, which means that false from save doesn't prove that nothing was written; repeating
    // the add could create a second customer.
    store->loseAnswerOnCall(1);
    EXPECT_FALSE(add("Lost"));
    EXPECT_EQ(customers->cErrorText(), QString::fromLatin1(QbPosSimCompany::kAnswerLost));
    // Exactly one entry: the lost answer was logged and the refused status before it was not.
    EXPECT_EQ(logColumn("message"), std::vector<std::string>{QbPosSimCompany::kAnswerLost});
    // The point of sale wrote it all the same.
    EXPECT_NE(store->find("Customer", "LastName", "Lost"), nullptr);
}

/*
 * Checks the query and save objects for items, customers, payment methods, the company and sales
 * receipts against the fake server. Most tests seed entities, make an object by its factory key,
 * run a query or look-up, and compare both the rows and the exact query text the fake received.
 * The refusal tests turn the fake against the object instead and read the error texts and request
 * copies. The address test needs no server and calls the static parser directly.
 */
#include "QboTestSupport.h"
#include "wxQBOCompanyInfo.h"
#include "wxQBOCustomer.h"
#include "wxQBOItem.h"
#include "wxQBOPaymentMethod.h"
#include "wxQBOSalesReceipt.h"
#include "wxQBOSalesReceiptLine.h"

using namespace qbotest;
using bk::Value;

namespace {

// Builds n entities that pass the reader's '^%' condition: items(2) gives ^IT-1 and ^IT-2. Another
// mark would make names the select does not match.
nlohmann::json items(int n, const std::string& mark = "^")
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= n; ++i) list.push_back({{"Name", mark + "IT-" + std::to_string(i)}, {"Type", "Inventory"}});
    return list;
}

// Strips blanks at both ends, since the cursors hold padded text. For a text of blanks alone the
// first erase removes everything, and the second then starts at npos + 1, which is 0, and does
// nothing.
std::string trimmed(const Value& v)
{
    std::string s = v.toString();
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Paging stops at the first page with fewer than 100 entities. With 100 items the first page is
// full, so a second query is needed to learn that nothing follows; with 150 the second page brings
// 50 and ends the reading.
TEST_F(QboFake, QueriesReadPagesOfAHundredUntilAShortOrEmptyPage)
{
    struct Case { int entities; int rows; std::vector<std::string> starts; };
    const Case cases[] = {
        {0, 0, {"StartPosition 1 MaxResults 100"}},
        {100, 100, {"StartPosition 1 MaxResults 100", "StartPosition 101 MaxResults 100"}},
        {150, 150, {"StartPosition 1 MaxResults 100", "StartPosition 101 MaxResults 100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entities);
        // The reset clears the items and the request log of the case before, so the counts below
        // belong to this case alone. It comes before the token and the seed, which would otherwise
        // be lost.
        control("reset");
        control("tokens", {kToken});
        if (c.entities) control("seed/Item", items(c.entities));
        auto item = make<wxQBOItem>("boqbo_Product");
        ASSERT_TRUE(item);
        // A first page without entities is a query without rows, not a failure.
        EXPECT_EQ(item->query(), c.rows) << item->cErrorText().toStdString();
        const auto asked = queries();
        // Asserted before the loop, because the loop indexes c.starts by the number of queries
        // received.
        ASSERT_EQ(asked.size(), c.starts.size());
        for (std::size_t i = 0; i < asked.size(); ++i)
            EXPECT_EQ(asked[i], "select * from Item where Name like '^%' " + c.starts[i]);
        for (const auto& r : requests()) {
            EXPECT_EQ(r["query"]["minorversion"], "70");
            EXPECT_EQ(r["headers"]["Authorization"], std::string("Bearer ") + kToken);
            EXPECT_EQ(r["path"], std::string("/v3/company/") + kRealm + "/query");
        }
    }
}

// cPOSsku chooses both the field the '^' condition is put on and the field the sku is read from.
// With SKU, the item KL-6 falls out because its Sku has no mark; with Name, EF-3 falls out. The
// mark is taken off the chosen field only: under Name the sku is AB-1, while name and upc still
// read ^AB-1 and ^CD-2.
TEST_F(QboFake, ItemsAreReadBySkuFieldWithTheMarkTakenOff)
{
    control("seed/Item", {{{"Name", "^AB-1"}, {"Sku", "^CD-2"}, {"Description", "Red Cap"}, {"UnitPrice", 12.5}},
                          {{"Name", "EF-3"}, {"Sku", "^GH-4"}, {"Description", "Blue Cap"}},
                          {{"Name", "^IJ-5"}, {"Sku", "KL-6"}, {"Description", "Green Cap"}}});
    struct Case { const char* skuField; const char* nameField; std::vector<std::vector<std::string>> rows; };
    const Case cases[] = {
        // sku, name, upc (the profile's UPC field is the item's Sku)
        {"SKU", "Description", {{"CD-2", "Red Cap", "CD-2"}, {"GH-4", "Blue Cap", "GH-4"}}},
        {"Name", "Name", {{"AB-1", "^AB-1", "^CD-2"}, {"IJ-5", "^IJ-5", "KL-6"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skuField);
        app->set("cPOSsku", text(c.skuField));
        app->set("cPOSName", text(c.nameField));
        // The log is not reset between these cases, so the first query of this case stands at the
        // index equal to the count so far.
        const std::size_t before = queries().size();
        auto item = make<wxQBOItem>("boqbo_Product");
        ASSERT_TRUE(item);
        ASSERT_EQ(item->query(), int(c.rows.size())) << item->cErrorText().toStdString();
        EXPECT_EQ(queries()[before], std::string("select * from Item where ") + c.skuField +
                                         " like '^%' StartPosition 1 MaxResults 100");
        int i = 0;
        for (item->goTop(); !item->eof(); item->skip(), ++i) {
            EXPECT_EQ(trimmed(item->getValue(QStringLiteral("SKU"))), c.rows[i][0]);
            EXPECT_EQ(trimmed(item->getValue(QStringLiteral("name"))), c.rows[i][1]);
            EXPECT_EQ(trimmed(item->getValue(QStringLiteral("upc"))), c.rows[i][2]);
            // The readers' key form: right-aligned in 38 characters.
            const std::string key = item->getValue(QStringLiteral("posPK")).toString();
            EXPECT_EQ(key.size(), 38u);
            // The key's first character must stand at 38 minus its length: a one-digit Id begins
            // at offset 37, with 37 blanks before it.
            EXPECT_EQ(key.find_first_not_of(' '), 38u - trimmed(Value(key)).size());
        }
        // The seek is given the bare sku without padding and must still find its row.
        EXPECT_TRUE(item->seek(Value(c.rows[0][0]), QStringLiteral("SKU")));
    }
}

// A look-up answers an Id only when exactly one customer has the name; none or two both give "-1".
// In the query text an apostrophe becomes \' and a backslash is doubled, so Baker's Dozen is sent
// as 'Baker\'s Dozen' and stays one string.
TEST_F(QboFake, CustomersAreFoundByTheirQuotedDisplayName)
{
    control("seed/Customer", {{{"DisplayName", "Web Sales"}},
                              {{"DisplayName", "Twice"}},
                              {{"DisplayName", "Twice"}},
                              {{"DisplayName", "Baker's Dozen"}},
                              {{"DisplayName", "Back\\slash"}}});
    struct Case { const char* name; bool found; const char* condition; };
    const Case cases[] = {
        {"Web Sales", true, "DisplayName = 'Web Sales'"},
        {"Twice", false, "DisplayName = 'Twice'"}, // two customers of the name
        {"Nobody", false, "DisplayName = 'Nobody'"},
        {"Baker's Dozen", true, "DisplayName = 'Baker\\'s Dozen'"},
        {"Back\\slash", true, "DisplayName = 'Back\\\\slash'"},
    };
    // One object serves every case, so a condition left over from the previous name would show up
    // in the next query text.
    auto customer = make<wxQBOCustomer>("qboCustomer");
    ASSERT_TRUE(customer);
    // The seeds carry no Id, so the Ids to expect are read back from the fake.
    const auto seeded = control("records/Customer");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = customer->getIdByDisplayName(QString::fromUtf8(c.name));
        // Each look-up is a condition of its own.
        EXPECT_EQ(queries().back(), std::string("select * from Customer where ") + c.condition +
                                        " StartPosition 1 MaxResults 100");
        std::string expected = "-1";
        // For "Twice" this loop ends with the second customer's Id, but found is false for that
        // case and "-1" is expected instead.
        for (const auto& s : seeded)
            if (s["DisplayName"] == c.name) expected = s["Id"];
        EXPECT_EQ(id.toStdString(), c.found ? expected : std::string("-1"));
    }
}

// Names are joined by commas under the usual CSV quoting. Acme stays bare, a name with a comma is
// put in quotes, and a name with quotes has them doubled and is quoted as a whole.
TEST_F(QboFake, DisplayNamesAreOneListThatKeepsNamesWithCommasWhole)
{
    // Asked before the seed: a company without customers gives an empty list.
    auto empty = make<wxQBOCustomer>("qboCustomer");
    EXPECT_TRUE(empty->getDisplayNamesCSV().isEmpty());
    control("seed/Customer", {{{"DisplayName", "Acme"}}, {{"DisplayName", "Smith, John"}},
                              {{"DisplayName", "Say \"Hi\""}}});
    auto customer = make<wxQBOCustomer>("qboCustomer");
    EXPECT_EQ(customer->getDisplayNamesCSV().toStdString(), "Acme,\"Smith, John\",\"Say \"\"Hi\"\"\"");
}

// Each setCWhere() adds its condition with "and", and an empty one clears what was collected. The
// first query asks for A and active and finds one customer; after the clearing, active alone finds
// two.
TEST_F(QboFake, ConditionsAccumulateUntilAnEmptyOneStartsAfresh)
{
    control("seed/Customer", {{{"DisplayName", "A"}, {"Active", true}}, {{"DisplayName", "A"}, {"Active", false}},
                              {{"DisplayName", "B"}, {"Active", true}}});
    auto customer = make<wxQBOCustomer>("qboCustomer");
    customer->setCWhere(QStringLiteral("DisplayName = 'A'"));
    customer->setCWhere(QStringLiteral("Active = true"));
    EXPECT_EQ(customer->query(), 1);
    // Without this call the next condition would join the two already set, and the second query
    // would still find one row.
    customer->setCWhere(QString());
    customer->setCWhere(QStringLiteral("Active = true"));
    EXPECT_EQ(customer->query(), 2);
    const auto asked = queries();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "select * from Customer where DisplayName = 'A' and Active = true StartPosition 1 MaxResults 100");
    EXPECT_EQ(asked[1], "select * from Customer where Active = true StartPosition 1 MaxResults 100");
}

TEST_F(QboFake, PaymentMethodsAndTheCompanyAreReadByTheirEntities)
{
    control("seed/PaymentMethod", {{{"Name", "Visa"}}, {{"Name", "Check"}}});
    control("seed/CompanyInfo", {{{"CompanyName", "Acme Outdoor LLC"}, {"Country", "US"}}});
    auto methods = make<wxQBOPaymentMethod>("qboPayMeth");
    // The records come back in the order they were seeded, so ids[1] is Check.
    const auto ids = control("records/PaymentMethod");
    EXPECT_EQ(methods->getIdByName(QStringLiteral("Check")).toStdString(), ids[1]["Id"].get<std::string>());
    EXPECT_EQ(methods->getIdByName(QStringLiteral("Cash")).toStdString(), "-1");
    auto company = make<wxQBOCompanyInfo>("qboCompanyInfo");
    ASSERT_EQ(company->query(), 1);
    EXPECT_EQ(trimmed(company->getValue(QStringLiteral("companyName"))), "Acme Outdoor LLC");
}

// Collects every place where a refused request leaves a text and looks for the token in each: the
// error texts of a query and of a save, the names and bodies of the request copies, and the
// traces.
TEST_F(QboFake, RefusedRequestsNeverShowTheToken)
{
    // From here on the fake answers 401 to the token that the profile still holds.
    control("stale", {kToken});
    control("seed/Customer", {{{"DisplayName", "Web Sales"}}});
    auto customer = make<wxQBOCustomer>("qboCustomer");
    // A failed query gives -1 and leaves no open cursor, unlike a query without rows, which gives
    // 0.
    EXPECT_EQ(customer->query(), -1);
    EXPECT_FALSE(customer->isOpen());
    const std::string why = customer->cErrorText().toStdString();
    // A query's error text pads the status with blanks on the left; a save's text, checked further
    // down, begins with line breaks and "Response code".
    EXPECT_NE(why.find("Response StatusCode =        401"), std::string::npos) << why;
    EXPECT_NE(why.find("AuthenticationFailed"), std::string::npos) << why;
    EXPECT_EQ(customer->getIdByDisplayName(QStringLiteral("Web Sales")).toStdString(), "-1");

    auto receipt = make<wxQBOSalesReceipt>("qboSalesReceipt");
    receipt->new_();
    EXPECT_FALSE(receipt->save());
    const std::string saveWhy = receipt->cErrorText().toStdString();
    // rfind with position 0 can match at the start only, so this asks whether the text begins with
    // the status lines.
    EXPECT_EQ(saveWhy.rfind("\r\n\r\nResponse code: 401\r\n\r\n", 0), 0u) << saveWhy;

    std::vector<std::string> texts{why, saveWhy};
    for (const auto& [name, body] : copies()) texts.push_back(name + body);
    for (const QString& t : host.traces) texts.push_back(t.toStdString());
    // If no copies had been written, the search below would pass without having looked at one.
    EXPECT_FALSE(copies().empty());
    for (const auto& t : texts) EXPECT_EQ(t.find(kToken), std::string::npos) << t;
}

TEST_F(QboFake, ARejectedSaveLeavesTheStatusAndTheAnswer)
{
    // Arms the fake to answer a POST to salesreceipt with status 400 and this body, in place of
    // booking the receipt.
    control("faults", {{{"method", "POST"}, {"path", "salesreceipt"}, {"status", 400},
                        {"body", {{"Fault", {{"Error", {{{"Message", "Invalid"}, {"code", "2500"}}}}}}}}}});
    auto receipt = make<wxQBOSalesReceipt>("qboSalesReceipt");
    receipt->new_();
    EXPECT_FALSE(receipt->save());
    const std::string why = receipt->cErrorText().toStdString();
    EXPECT_EQ(why.rfind("\r\n\r\nResponse code: 400\r\n\r\n", 0), 0u) << why;
    EXPECT_NE(why.find("\"Message\": \"Invalid\""), std::string::npos) << why;
    const auto files = copies();
    // Asserted first, because files.at() throws when the copy is missing.
    ASSERT_TRUE(files.count("QuickBooks OnlineSalesReceiptSaveRequest.json"));
    // The ordered variant keeps the keys as they stand in the file. Plain json sorts them, so it
    // could not show that _request comes first.
    const auto sent = nlohmann::ordered_json::parse(files.at("QuickBooks OnlineSalesReceiptSaveRequest.json"));
    EXPECT_EQ(sent.begin().key(), "_request");
    // The copy opens with the request line as an extra member, which records the method, path and
    // minor version along with the body.
    EXPECT_EQ(sent["_request"], std::string("POST /v3/company/") + kRealm + "/salesreceipt?minorversion=70 HTTP/1.1");
    EXPECT_TRUE(files.count("QuickBooks OnlineSalesReceiptSaveResponse.json"));
}

// parseAddress() changes the record in place. In the first case Line1 equals the customer's name
// and is dropped, the street moves up to Line1, and "Dayton, OH 45402" is split at the comma and
// before the ZIP code. A line counts as the city line only if it ends in a ZIP code, which is why
// "Suite 4, Tower B" stays a street.
TEST(QboAddress, FreeLinesBecomeStreetCityStateAndPostalCode)
{
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, const char*>> lines;
        const char* customer;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    const Case cases[] = {
        {"name, street, city line", {{"Line1", "Pat Lee"}, {"Line2", "12 Main St"}, {"Line3", "Dayton, OH 45402"}},
         "Pat Lee",
         {{"Line1", "12 Main St"}, {"City", "Dayton"}, {"CountrySubDivisionCode", "OH"}, {"PostalCode", "45402"}}},
        {"no customer name drops no line", {{"Line1", "Pat Lee"}, {"Line2", "12 Main St"}}, "",
         {{"Line1", "Pat Lee"}, {"Line2", "12 Main St"}}},
        {"a comma without a ZIP code is a street", {{"Line1", "Suite 4, Tower B"}}, "",
         {{"Line1", "Suite 4, Tower B"}}},
        {"ZIP+4", {{"Line1", "Dayton, OH 45402-1234"}}, "",
         {{"City", "Dayton"}, {"CountrySubDivisionCode", "OH"}, {"PostalCode", "45402-1234"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto address = bk::Record::make();
        for (const auto& [n, v] : c.lines) address->set(n, Value(std::string(v)));
        wxQBOSalesReceipt::parseAddress(address, QString::fromLatin1(c.customer));
        // The size shows that the lines taken apart are gone: three lines become one street and
        // three city fields, four in all, with no Line2 or Line3 left.
        ASSERT_EQ(address->size(), c.expected.size());
        for (const auto& [n, v] : c.expected) EXPECT_EQ(address->get(n).toString(), v) << n;
    }
}

// One query fills two cursors, the receipt with its parsed address and the lines reached through
// oSRLine(). A line is tied to its receipt by IdSalesReceipt, which must equal the receipt's Id.
TEST_F(QboFake, AReceiptReadBackKeepsItsItemLinesAndParsesItsAddress)
{
    control("seed/SalesReceipt",
            {{{"DocNumber", "W77"},
              {"CustomerRef", {{"value", "1"}, {"name", "Pat Lee"}}},
              {"ShipAddr", {{"Line1", "Pat Lee"}, {"Line2", "12 Main St"}, {"Line3", "Dayton, OH 45402"}}},
              {"Line", {{{"Id", "1"}, {"LineNum", 1}, {"Amount", 20.0}, {"DetailType", "SalesItemLineDetail"},
                         {"SalesItemLineDetail", {{"ItemRef", {{"value", "31"}, {"name", "Cap"}}}, {"Qty", 2}}}},
                        {{"Amount", 20.0}, {"DetailType", "SubTotalLineDetail"}, {"SubTotalLineDetail", nlohmann::json::object()}}}}}});
    auto receipt = make<wxQBOSalesReceipt>("qboSalesReceipt");
    ASSERT_EQ(receipt->queryByDocNumber(QStringLiteral("W77")), 1) << receipt->cErrorText().toStdString();
    EXPECT_EQ(trimmed(receipt->getValue(QStringLiteral("ShipToStreet"))), "");
    EXPECT_EQ(trimmed(receipt->getValue(QStringLiteral("Recipient"))), "12 Main St");
    EXPECT_EQ(trimmed(receipt->getValue(QStringLiteral("ShipToCity"))), "Dayton");
    EXPECT_EQ(trimmed(receipt->getValue(QStringLiteral("ShipToState"))), "OH");
    EXPECT_EQ(trimmed(receipt->getValue(QStringLiteral("ShipToPostalCode"))), "45402");
    // A plain pointer and not an Owned: the test does not release the lines, which it reaches
    // through the receipt.
    wxQBOSalesReceiptLine* lines = receipt->oSRLine();
    ASSERT_NE(lines, nullptr);
    lines->goTop();
    ASSERT_FALSE(lines->eof());
    // The line's posPK is the ItemRef value of its detail, not the line's own Id, which is 1 here.
    EXPECT_EQ(lines->getValue(QStringLiteral("posPK")).toInt(), 31);
    EXPECT_EQ(lines->getValue(QStringLiteral("Quantity")).toDouble(), 2.0);
    EXPECT_EQ(trimmed(lines->getValue(QStringLiteral("IdSalesReceipt"))),
              trimmed(receipt->getValue(QStringLiteral("Id"))));
    lines->skip();
    EXPECT_TRUE(lines->eof()); // the subtotal line is left out
}

} // namespace

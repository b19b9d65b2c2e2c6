/*
 * Runs the Sports South service objects against a local fake: on-hand inquiry, tracking, the three
 * steps of an order (header, lines, submit) and the cost lookup built on the inquiry. A test
 * normally arranges the fake's answers with ssSetup(), sets the object's input members, calls
 * query() or save(), and then compares both the object's state and the request the fake logged.
 * Query objects keep the answer as rows of a local table, while the order objects keep an order
 * number or a success flag. Many tests end by checking that the account's password has not leaked
 * into error texts or other traces.
 */
#include "SupplierFakes.h"

#include "bkwCacheCost.h"
#include "TextCompare.h"
#include "ssObjects.h"

using namespace suppliertest;
using json = nlohmann::json;

namespace {

// Builds one on-hand row in the service's short field names. P is fixed at 99.99, so code that
// read it instead of the cost in C would be noticed.
json row(const char* item, const char* cost, const char* qty = "3")
{
    return {{"I", item}, {"Q", qty}, {"C", cost}, {"P", "99.99"}};
}

// Text loses its trailing blanks before it is compared, so a padded table field equals the plain
// value; other types use their usual text form.
std::string text(const bk::Value& v) { return v.isText() ? bk::rtrim(v.text()) : v.toString(); }

// The names of a logged request's parameters in the order sent.
std::vector<std::string> names(const json& request)
{
    std::vector<std::string> out;
    // Splits the query while it is still encoded. An "&" of the password that was sent unencoded
    // would show up here as an extra parameter name.
    const QStringList pairs = QString::fromStdString(request["query"].get<std::string>()).split(QLatin1Char('&'));
    for (const QString& p : pairs) out.push_back(p.section(QLatin1Char('='), 0, 0).toStdString());
    return out;
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class SportsSouth : public SupplierFakes {};

TEST_F(SportsSouth, QueryStringCarriesTheAccountEncodedAndTheItemTrimmed)
{
    struct Case {
        const char* item;
        std::vector<std::string> names;
        const char* sentItem;
    };
    // A blank item leaves the parameter out altogether instead of sending it empty. In the last
    // case the outer blanks go and the one inside "AB 12" stays.
    const Case cases[] = {
        {"", {"CustomerNumber", "UserName", "Password", "Source"}, nullptr},
        {"   ", {"CustomerNumber", "UserName", "Password", "Source"}, nullptr},
        {"  AB 12  ", {"CustomerNumber", "UserName", "Password", "Source", "ItemNumber"}, "AB 12"},
    };
    // One object serves all the cases, so a parameter carried over from an earlier query would be
    // caught.
    auto inquiry = make<ssOnhandInquiry>("ssOnhandInquiry");
    ASSERT_TRUE(inquiry);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ss("reset", json::object());
        inquiry->m_cItemNo = QString::fromLatin1(c.item);
        inquiry->query(false);
        const json log = ssRequests();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0]["operation"], "OnhandInquiry");
        EXPECT_EQ(names(log[0]), c.names);
        // "&" and "+" of the account arrive as they are.
        EXPECT_EQ(log[0]["params"]["CustomerNumber"], kCustomer.toStdString());
        EXPECT_EQ(log[0]["params"]["UserName"], kUser.toStdString());
        EXPECT_EQ(log[0]["params"]["Password"], kPassword.toStdString());
        EXPECT_EQ(log[0]["params"]["Source"], "wxPC");
        if (c.sentItem) EXPECT_EQ(log[0]["params"]["ItemNumber"], c.sentItem);
    }
    expectNoPasswordAnywhere(inquiry->cErrorText());
}

TEST_F(SportsSouth, OnhandInquiryFillsItsTableFromTheInnerDocument)
{
    // The fake answers by item number: ONE has a single row and TWO has two, which gives the
    // additive query below something to count.
    ssSetup({{"onhand",
              {{"ONE", {row("ONE", "12.34", "7")}}, {"TWO", {row("TWO", "1.00"), row("TWO", "2.00")}}}}});
    auto inquiry = make<ssOnhandInquiry>("ssOnhandInquiry");
    ASSERT_TRUE(inquiry);
    EXPECT_EQ(inquiry->alias(), "ssOnhand");

    inquiry->m_cItemNo = QStringLiteral("ONE");
    // query() answers the number of rows in its table; with false the table is emptied first.
    ASSERT_EQ(inquiry->query(false), 1);
    EXPECT_DOUBLE_EQ(inquiry->getValue(QStringLiteral("cost")).toDouble(), 12.34);
    EXPECT_EQ(inquiry->getValue(QStringLiteral("quantity")).toInt(), 7);
    EXPECT_EQ(text(inquiry->getValue(QStringLiteral("sku"))), "ONE");

    inquiry->m_cItemNo = QStringLiteral("TWO");
    ASSERT_EQ(inquiry->query(false), 2);
    // Additive: the rows of the first answer stay.
    EXPECT_EQ(inquiry->query(true), 4);

    // An empty inner document is a failed query, traced with the answer.
    host.traces.clear();
    inquiry->m_cItemNo = QStringLiteral("NONE");
    // A failed query empties the table even when it is additive: the four rows from before are
    // gone and the answer is 0.
    EXPECT_EQ(inquiry->query(true), 0);
    EXPECT_EQ(inquiry->reccount(), 0);
    ASSERT_FALSE(host.traces.filter(QStringLiteral("Query failed")).isEmpty());
    EXPECT_TRUE(host.traces.filter(QStringLiteral("Query failed")).front().contains(QStringLiteral("NewDataSet")));

    // Each query leaves its request address and the raw answer in files, which makes a failed
    // inquiry traceable afterwards.
    EXPECT_TRUE(xmlFile(QStringLiteral("ssOnhandInquiryQueryRequestURL.txt")).contains(QStringLiteral("ItemNumber=NONE")));
    EXPECT_TRUE(xmlFile(QStringLiteral("ssOnhandInquiryQueryResponse.XML")).contains(QStringLiteral("NewDataSet")));
    expectNoPasswordAnywhere(inquiry->cErrorText());
}

TEST_F(SportsSouth, FailedAnswersGiveNoRowsAndNoPassword)
{
    auto inquiry = make<ssOnhandInquiry>("ssOnhandInquiry");
    ASSERT_TRUE(inquiry);
    struct Case {
        const char* what;
        // Runs after the good answer has been set up, so each case spoils exactly one thing and
        // the zero rows can be put down to it.
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"refused account", [&] { inquiry->m_cPassword = QStringLiteral("S3cr&t+Pw=1-wrong"); }},
        {"error page", [&] { ssSetup({{"raw", {{"OnhandInquiry", "<html><body>Server Error</body></html>"}}}}); }},
        {"not xml", [&] { ssSetup({{"raw", {{"OnhandInquiry", "oops"}}}}); }},
        {"root without text", [&] { ssSetup({{"raw", {{"OnhandInquiry", "<?xml version=\"1.0\"?><string/>"}}}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ss("reset", json::object());
        ssSetup({{"onhand", {{"ONE", {row("ONE", "12.34")}}}}});
        c.arrange();
        inquiry->m_cItemNo = QStringLiteral("ONE");
        EXPECT_EQ(inquiry->query(false), 0);
        EXPECT_EQ(inquiry->reccount(), 0);
        expectNoPasswordAnywhere(inquiry->cErrorText());
        // The address stays readable on the object after the query, so it must not show even the
        // beginning of the password.
        EXPECT_FALSE(inquiry->property("cRequestURL").toString().contains(QStringLiteral("S3cr")));
        // The first case changes the password on the shared object. Without putting it back, the
        // later cases would be refused for the account and never reach their own failure.
        inquiry->m_cPassword = kPassword;
    }
}

TEST_F(SportsSouth, WithoutAnAccountNothingIsSent)
{
    // The configuration goes before the objects are made, so they have no account to pick up at
    // creation.
    dropRemoteConfig();
    auto inquiry = make<ssOnhandInquiry>("ssOnhandInquiry");
    auto header = make<ssOrderAddHeader>("dsOrderHeaderSS");
    ASSERT_TRUE(inquiry && header);
    inquiry->m_cItemNo = QStringLiteral("ONE");
    EXPECT_EQ(inquiry->query(false), 0);
    EXPECT_EQ(inquiry->cErrorText(), "Sports South account not configured.");
    header->appendBlank();
    header->save();
    // save() has no answer to take a number from, so the order number stays 0 and the reason is
    // left in the error text.
    EXPECT_EQ(header->m_nOrderNumber, 0);
    EXPECT_EQ(header->cErrorText(), "Sports South account not configured.");
    EXPECT_TRUE(ssRequests().empty());
}

TEST_F(SportsSouth, PlainHttpGoesOnlyToThisMachine)
{
    // This host is not the local machine, so the query has to end with an error that names https.
    m_dropShip->set("cSportsSouthAPIPath", bk::Value(std::string("http://supplier.example/smart/")));
    auto inquiry = make<ssOnhandInquiry>("ssOnhandInquiry");
    ASSERT_TRUE(inquiry);
    inquiry->m_cItemNo = QStringLiteral("ONE");
    EXPECT_EQ(inquiry->query(false), 0);
    EXPECT_TRUE(inquiry->cErrorText().contains(QStringLiteral("https"))) << inquiry->cErrorText().toStdString();
}

TEST_F(SportsSouth, TrackingRowsComeInAnswerOrderWithDatesAndServiceNames)
{
    // PO-2 brings two packages of one order. Its second row has a service code that is not in the
    // table and a date with hyphens, while the others use eight digits.
    ssSetup({{"tracking",
              {{"PO-1", {{{"ORDNO", "5001"}, {"PONUM", "PO-1"}, {"shpdte", "20240315"}, {"service", "09"}, {"TRACKNO", "1Z1"}}}},
               {"PO-2",
                {{{"ORDNO", "5002"}, {"shpdte", "20231231"}, {"service", "SB"}, {"TRACKNO", "T-A"}},
                 {{"ORDNO", "5002"}, {"shpdte", "2023-12-31"}, {"service", "QQ"}, {"TRACKNO", "T-B"}}}}}}});
    auto tracking = make<ssInvoiceGetTrackingByPO>("ssGetTrackingByPO");
    ASSERT_TRUE(tracking);
    EXPECT_EQ(tracking->alias(), "ssTracking");

    tracking->m_cPONumber = QStringLiteral("PO-1");
    ASSERT_EQ(tracking->query(false), 1);
    EXPECT_EQ(ssRequests().back()["params"]["PONumber"], "PO-1");
    // 20240315 is read as year, month and day and must arrive as a date value, not as text.
    EXPECT_EQ(tracking->getValue(QStringLiteral("shipDate")), bk::Value(bk::Date::fromYmd(2024, 3, 15)));
    EXPECT_EQ(text(tracking->getValue(QStringLiteral("shippingMethod"))), "UPS Ground");
    EXPECT_EQ(text(tracking->getValue(QStringLiteral("dsOrderNumber"))), "5001");

    tracking->m_cPONumber = QStringLiteral("PO-2");
    ASSERT_EQ(tracking->query(false), 2);
    // Record numbers start at 1 and follow the order of the answer, so T-A is record 1 and T-B
    // record 2.
    tracking->goto_(bk::Value(int64_t(1)));
    EXPECT_EQ(text(tracking->getValue(QStringLiteral("trackingNumber"))), "T-A");
    EXPECT_EQ(text(tracking->getValue(QStringLiteral("shippingMethod"))), "UPS SurePost");
    tracking->goto_(bk::Value(int64_t(2)));
    EXPECT_EQ(text(tracking->getValue(QStringLiteral("trackingNumber"))), "T-B");
    // A code outside the table keeps an empty name; a date text of another shape no date.
    EXPECT_EQ(text(tracking->getValue(QStringLiteral("shippingMethod"))), "");
    // The field keeps its date type; an unreadable date is stored as an empty date and not as text
    // or a null of another type.
    EXPECT_TRUE(tracking->getValue(QStringLiteral("shipDate")).isDate());
    EXPECT_TRUE(tracking->getValue(QStringLiteral("shipDate")).date().isEmpty());
}

TEST_F(SportsSouth, ServiceCodesReadTheirNames)
{
    auto tracking = make<ssInvoiceGetTrackingByPO>("ssGetTrackingByPO");
    ASSERT_TRUE(tracking);
    // Only trailing blanks are forgiven: "09  " is found, while " 09", "9" and the lower-case "sb"
    // give an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"SB", "UPS SurePost"}, {"SP", "UPS SurePost"}, {"09", "UPS Ground"},     {"09  ", "UPS Ground"},
        {"XS", "Fedex 3 Day"},  {"PM", "USPS Priority Mail"}, {"", ""},           {"sb", ""},
        {" 09", ""},            {"9", ""},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(tracking->getServiceName(QString::fromLatin1(code)), QString::fromLatin1(name)) << "[" << code << "]";
}

TEST_F(SportsSouth, HeaderSendsTheMappedFieldsWithTheZipCutToFive)
{
    // The number the fake will answer; save() has to put it into m_nOrderNumber, from where the
    // lines and the submit take theirs in an order.
    ssSetup({{"headerNumber", 81234}});
    auto header = make<ssOrderAddHeader>("dsOrderHeaderSS");
    ASSERT_TRUE(header);
    header->appendBlank();
    header->replace(QStringLiteral("poNumber"), bk::Value(std::string("WX-1001")));
    header->replace(QStringLiteral("shipToName"), bk::Value(std::string("Ann & Bo")));
    // Only the part before the hyphen may go out, so 35203-1234 is sent as 35203.
    header->replace(QStringLiteral("shipToZip"), bk::Value(std::string("35203-1234")));
    header->replace(QStringLiteral("adultSignature"), bk::Value(true));
    header->save();
    EXPECT_EQ(header->m_nOrderNumber, 81234);
    const json sent = ssRequests().back();
    EXPECT_EQ(sent["operation"], "AddHeader");
    EXPECT_EQ(sent["params"]["SHIPTOZIP"], "35203");
    EXPECT_EQ(sent["params"]["PO"], "WX-1001");
    EXPECT_EQ(sent["params"]["SHIPTONAME"], "Ann & Bo");
    EXPECT_EQ(sent["params"]["ADULTSIGNATURE"], "true");
    EXPECT_EQ(names(sent)[0], "CustomerNumber");
    EXPECT_TRUE(xmlFile(QStringLiteral("ssOrderAddHeader.saveURL.txt")).contains(QStringLiteral("SHIPTOZIP=35203")));
    EXPECT_TRUE(xmlFile(QStringLiteral("ssOrderAddHeadersaveResponse.xml")).contains(QStringLiteral("81234")));
    expectNoPasswordAnywhere(header->cErrorText());

    // Refused: 0; an answer that is no XML leaves the number as it was.
    ssSetup({{"headerNumber", 0}});
    // Saves the same record again. The refusal must overwrite the 81234 of the first save, or
    // lines could be added to an order that was not accepted.
    header->save();
    EXPECT_EQ(header->m_nOrderNumber, 0);
    // A number the service did not give, so the check below can tell "left alone" from "set to 0".
    header->m_nOrderNumber = 77;
    ssSetup({{"raw", {{"AddHeader", "Service Unavailable"}}}});
    header->save();
    EXPECT_EQ(header->m_nOrderNumber, 77);
}

TEST_F(SportsSouth, LinesArePricedWithTheCurrentCostAndRefusedLinesFail)
{
    // The third line sent is refused whatever it contains, which is why SS-1 succeeds at first and
    // fails when it is repeated.
    ssSetup({{"onhand", {{"SS-1", {row("SS-1", "17.5")}}, {"SS-2", {row("SS-2", "1"), row("SS-2", "2")}}}},
             {"refuseLine", 3}});
    auto line = make<ssOrderAddDetail>("dsOrderDetailSS");
    ASSERT_TRUE(line);
    // The line object brings its own cost lookup, and the supplier's variant must be the one
    // chosen because the price sent comes from it.
    ASSERT_TRUE(qobject_cast<bkwCacheCostSS*>(line->cacheCost()));
    // Set by hand here because no header is saved in this test; each line is sent with this
    // number.
    line->m_nOrderNumber = 81234;
    struct Case {
        const char* sku;
        const char* price;
        bool success;
    };
    // The web order's price never goes: the on-hand cost does, 0 without one row.
    const Case cases[] = {{"SS-1", "17.5", true}, {"SS-2", "0", true}, {"SS-1", "17.5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        line->appendBlank();
        line->replace(QStringLiteral("sku"), bk::Value(std::string(c.sku)));
        line->replace(QStringLiteral("quantity"), bk::Value(int64_t(2)));
        // A price far from every on-hand cost, so it would stand out if it were sent.
        line->replace(QStringLiteral("price"), bk::Value(249.99));
        line->replace(QStringLiteral("description"), bk::Value(std::string("never sent")));
        line->save();
        EXPECT_EQ(line->m_lSuccess, c.success);
        // Saving a line first asks for the cost, so the log also gets an inquiry; the last entry
        // is the line itself.
        const json sent = ssRequests().back();
        EXPECT_EQ(sent["operation"], "AddDetail");
        EXPECT_EQ(sent["params"]["ORDERNUMBER"], "81234");
        EXPECT_EQ(sent["params"]["SSITEMNUMBER"], c.sku);
        EXPECT_EQ(sent["params"]["ORDERPRICE"], c.price);
        EXPECT_EQ(sent["params"]["QUANTITY"], "2");
        EXPECT_FALSE(sent["params"].contains("DESCRIPTION"));
    }
    expectNoPasswordAnywhere(line->cErrorText());
}

TEST_F(SportsSouth, SubmitCarriesTheAccountAndTheNumberOnly)
{
    auto submit = make<ssOrderSubmit>("dsOrderSubmitSS");
    ASSERT_TRUE(submit);
    // True comes first on the same object, so the false answer has to overwrite a success that is
    // already set.
    for (const bool answer : {true, false}) {
        ssSetup({{"submit", answer}});
        submit->m_nOrderNumber = 81234;
        submit->save();
        EXPECT_EQ(submit->m_lSuccess, answer);
        const json sent = ssRequests().back();
        EXPECT_EQ(sent["operation"], "Submit");
        EXPECT_EQ(names(sent), (std::vector<std::string>{"CustomerNumber", "UserName", "Password", "Source", "ORDERNUMBER"}));
        EXPECT_EQ(sent["params"]["ORDERNUMBER"], "81234");
    }
    // A broken answer is no success either.
    ssSetup({{"raw", {{"Submit", "<boolean>tr"}}}});
    // Set to true beforehand, so the test fails if an unreadable answer merely leaves the flag
    // untouched.
    submit->m_lSuccess = true;
    submit->save();
    EXPECT_FALSE(submit->m_lSuccess);
}

// A cost is returned only when the inquiry gives exactly one row. Two rows, no row and an empty
// SKU all give 0, and the blanks after "ONE" do not matter.
TEST_F(SportsSouth, CostLookupReusesOneInquiryAndNeedsExactlyOneRow)
{
    ssSetup({{"onhand", {{"ONE", {row("ONE", "12.34")}}, {"TWO", {row("TWO", "1"), row("TWO", "2")}}}}});
    auto cost = make<bkwCacheCostSS>("cacheCostSS");
    ASSERT_TRUE(cost);
    const std::pair<const char*, double> cases[] = {{"ONE  ", 12.34}, {"TWO", 0.0}, {"NONE", 0.0}, {"", 0.0}};
    QObject* first = nullptr;
    for (const auto& [sku, expected] : cases) {
        SCOPED_TRACE(sku);
        auto record = bk::Record::make();
        record->set("sku", bk::Value(std::string(sku)));
        EXPECT_DOUBLE_EQ(cost->getCost(record), expected);
        // The inquiry is remembered after the first lookup, and each later one must come back to
        // the same object instead of making another.
        if (!first) first = cost->onhandInquiry();
        EXPECT_EQ(cost->onhandInquiry(), first);
    }
    // The supplier without a lookup of its own answers 0 and sends nothing.
    const std::size_t before = ssRequests().size();
    auto none = make<bkwCacheCost>("cacheCostPD");
    ASSERT_TRUE(none);
    auto record = bk::Record::make();
    record->set("sku", bk::Value(std::string("ONE")));
    record->set("upc", bk::Value(std::string("012345678905")));
    EXPECT_EQ(none->getCost(record), 0.0);
    EXPECT_EQ(ssRequests().size(), before);
}

TEST_F(SportsSouth, TheApplicationGetsALogFolderWhenItHasNone)
{
    auto app = bk::Record::make();
    app->set("cLogPath", bk::Value(std::string()));
    // Makes the record visible as the global oApp, where the service objects look for the log
    // path.
    bk::GlobalScope scope("oApp", bk::Value(std::shared_ptr<bk::Object>(app)));
    // Making the object is enough to fill the empty path; no query is needed.
    auto inquiry = make<ssOnhandInquiry>("ssOnhandInquiry");
    ASSERT_TRUE(inquiry);
    EXPECT_EQ(text(app->get("cLogPath")), (host.xmlFolder.path() + QLatin1Char('/')).toStdString());
    // A path that is already set must survive the making of another object.
    app->set("cLogPath", bk::Value(std::string("/logs/")));
    auto again = make<ssOnhandInquiry>("ssOnhandInquiry");
    EXPECT_EQ(text(app->get("cLogPath")), "/logs/");
}

} // namespace

// The Square clients against the fake merchant: payments as order rows with
// their line items, transactions, the location chosen by name, the time
// window in UTC, v1 paging through the Link header, and Options/Square.json.

#include "../ServiceFakeSupport.h"
#include "SecretBox.h"
#include "sqLocation.h"
#include "sqPayment.h"

#include <QTimeZone>

using namespace servicetest;
using bk::Value;

namespace {

// Shared ground for the Square tests: options that name a location, a home state, and two seeded
// locations of which the named one is second. A client that failed to match the name and fell back
// to the first location would therefore end at LFRONT and show itself.
class SquareFake : public ServiceFake {
protected:
    SquareFake() : ServiceFake("square_fake.py", "WEXMORA_SQUARE_API_URL", "Options/Square.json", kToken) {}
    void SetUp() override
    {
        ServiceFake::SetUp();
        // The options say "Back Room" and the seeded location is "back room", so the default
        // set-up already needs a match that ignores case.
        writeOptions({{"cBearerToken", kToken}, {"cLocation", QStringLiteral("Back Room")}});
        // Comes back as shipToState in the payment rows; the seeded payments carry no address of
        // their own.
        host.setWebAppSetting(QStringLiteral("cHomeState"), QStringLiteral("OR"));
        control("seed/locations", {{{"id", "LFRONT"}, {"name", "Front Desk"}}, {{"id", "LBACK"}, {"name", "back room"}}});
    }
    // Gives the object a fixed begin time and a fixed clock, so the window sent to the service is
    // the same on every run. The end time is left unset on purpose of the queries, which take it
    // from m_now.
    template <typename T>
    Owned<T> windowed()
    {
        auto o = make<T>();
        // An offset other than UTC shows whether the conversion happens: 08:00 at five hours
        // behind is 13:00 UTC.
        o->m_tBeginTime = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::OffsetFromUTC, -5 * 3600);
        o->m_now = [] { return QDateTime(QDate(2026, 3, 2), QTime(1, 30), Qt::UTC); };
        return o;
    }
    // Amounts travel as whole hundredths: money(1234) must come back as 12.34 in a row.
    static nlohmann::json money(int hundredths) { return {{"amount", hundredths}, {"currency_code", "USD"}}; }
    static inline const QString kToken = QStringLiteral("sq-token-77b1");
};

// Reads from the row the object stands on, so move with goTop or skip before calling it.
double number(bkAPIBizObj* o, const char* name) { return o->getValue(QString::fromLatin1(name)).toDouble(); }

} // namespace

TEST_F(SquareFake, PaymentsBecomeOrderRowsByTheirTenders)
{
    // One payment for each path: a single card tender with one modifier, a single cash tender with
    // two modifiers, two tenders with no lines, and one at the other location that must not be
    // counted.
    control("seed/payments",
            {{{"id", "CARD0001"}, {"location_id", "LBACK"}, {"total_money", money(1234)},
              {"tender", {{{"type", "CREDIT_CARD"}, {"total_money", money(1234)}, {"card_brand", "VISA"},
                           {"pan_suffix", "4242"}, {"entry_method", "SWIPED"}}}},
              {"itemizations", {{{"name", "Coffee"}, {"quantity", 1}, {"single_quantity_money", money(300)},
                                 {"item_detail", {{"sku", "COF-1"}}},
                                 {"modifiers", {{{"name", "Large"}, {"applied_money", money(50)}}}}}}}},
             {{"id", "CASH0002"}, {"location_id", "LBACK"}, {"total_money", money(500)},
              {"tender", {{{"type", "CASH"}, {"total_money", money(500)}}}},
              {"itemizations", {{{"name", "Tea"}, {"single_quantity_money", money(500)}, {"item_detail", {{"sku", "TEA"}}},
                                 {"modifiers", {{{"name", "Hot"}, {"applied_money", money(10)}},
                                                {{"name", "Big"}, {"applied_money", money(20)}}}}}}}},
             {{"id", "SPLIT003"}, {"location_id", "LBACK"}, {"total_money", money(900)},
              {"tender", {{{"type", "CASH"}, {"total_money", money(400)}}, {{"type", "CASH"}, {"total_money", money(500)}}}}},
             {{"id", "ELSE0004"}, {"location_id", "LFRONT"}, {"tender", nlohmann::json::array()}}});
    auto payments = windowed<sqPayment>();
    ASSERT_EQ(payments->query(), 3) << "the location named, whatever its case";
    EXPECT_EQ(payments->cEndPoint(), QStringLiteral("/v1/LBACK/payments"));
    // The list is compared whole, so CARD0001, with one tender and one modifier, must add no
    // message.
    EXPECT_EQ(host.messages, QStringList({QStringLiteral("Something is hosed. Call Orvane."),
                                          QStringLiteral("Something is hosed. Call Orvane.")}))
        << "one for the two modifiers, one for the two tenders";

    struct Row { const char* id; double tender; const char* type; const char* brand; double total; };
    // SPLIT003 has two tenders, so neither is taken: amount 0 and an empty type, although its
    // total still comes from total_money, 900 giving 9.0. A CREDIT_CARD tender shows as "Square",
    // a CASH one as "Cash".
    const Row rows[] = {
        {"CARD0001", 12.34, "Square", "VISA", 12.34},
        {"CASH0002", 5.0, "Cash", "", 5.0},
        {"SPLIT003", 0.0, "", "", 9.0},
    };
    payments->goTop();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(field(payments.p, "id"), r.id);
        EXPECT_DOUBLE_EQ(number(payments.p, "tenderAmount"), r.tender);
        EXPECT_EQ(field(payments.p, "tenderType"), r.type);
        EXPECT_EQ(field(payments.p, "cardBrand"), r.brand);
        EXPECT_DOUBLE_EQ(number(payments.p, "total"), r.total);
        // The receipt number is the first four characters of the id, CARD for CARD0001.
        EXPECT_EQ(field(payments.p, "receiptNumber"), std::string(r.id).substr(0, 4));
        // The seeds name no customer, so the rows carry this fixed name.
        EXPECT_EQ(field(payments.p, "firstName"), "Square");
        EXPECT_EQ(field(payments.p, "lastName"), "POS");
        EXPECT_EQ(field(payments.p, "shipToState"), "OR");
        EXPECT_EQ(field(payments.p, "channelName"), "Square");
        payments->skip();
    }

    sqPaymentItem* items = payments->items();
    ASSERT_TRUE(items);
    // The loop above has skipped past the last payment; without going back there would be no
    // current row to filter by.
    payments->goTop();
    // Narrows the lines to the payment the cursor stands on. It has to be called again after each
    // move, as below.
    payments->filterDetails();
    ASSERT_FALSE(items->eof());
    // A single modifier is folded into its line: its name goes in brackets, and its 0.50 is added
    // to the 3.00 of the item, giving a price of 3.50.
    EXPECT_EQ(field(items, "name"), "Coffee (Large)");
    EXPECT_DOUBLE_EQ(number(items, "modifierAmount"), 0.5);
    EXPECT_DOUBLE_EQ(number(items, "price"), 3.5);
    EXPECT_EQ(field(items, "sku"), "COF-1");
    items->skip();
    EXPECT_TRUE(items->eof()) << "only the current payment's lines";
    payments->skip();
    payments->filterDetails();
    // With two modifiers the name gets no brackets, and the 0.10 and 0.20 do not reach the unit
    // price.
    EXPECT_EQ(field(items, "name"), "Tea") << "two modifiers change nothing";
    EXPECT_DOUBLE_EQ(number(items, "unitPrice"), 5.0);
}

TEST_F(SquareFake, TheLocationNamedOrElseTheFirstAndTheWindowInUTC)
{
    struct Case { const char* name; QString location; const char* endpoint; };
    // A name that matches nothing and an empty name both end at LFRONT, the location seeded first.
    const Case cases[] = {
        {"named", QStringLiteral("BACK ROOM"), "/v1/LBACK/payments"},
        {"no such name", QStringLiteral("Cellar"), "/v1/LFRONT/payments"},
        {"no name", QString(), "/v1/LFRONT/payments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto payments = windowed<sqPayment>();
        // Set after the object is made, so that it replaces the "Back Room" loaded from the
        // options.
        payments->m_cLocation = c.location;
        // No payments are seeded here. The count is zero, but the request is still sent and can be
        // examined.
        EXPECT_EQ(payments->query(), 0);
        EXPECT_EQ(payments->cEndPoint().toStdString(), c.endpoint);
        const nlohmann::json last = requests().back();
        EXPECT_EQ(last["path"], c.endpoint);
        EXPECT_EQ(last["query"]["begin_time"], "2026-03-01T13:00:00Z");
        EXPECT_EQ(last["query"]["end_time"], "2026-03-02T01:30:00Z");
        // windowed() left the end time unset; after the query it holds the moment m_now gave.
        EXPECT_EQ(payments->m_tEndTime, QDateTime(QDate(2026, 3, 2), QTime(1, 30), Qt::UTC)) << "the end is kept";
    }
}

TEST_F(SquareFake, TransactionsTakeTheFirstTenderAndRefundsShowAsRefunded)
{
    // T1 has a second tender that must be ignored, T2 has a refund and no fee, and T3 lies at the
    // other location.
    control("seed/transactions",
            {{{"id", "T1"}, {"location_id", "LFRONT"},
              {"tenders", {{{"type", "CARD"}, {"amount_money", money(2599)}, {"processing_fee_money", money(75)}},
                           {{"type", "CASH"}, {"amount_money", money(1)}}}}},
             {{"id", "T2"}, {"location_id", "LFRONT"}, {"refunds", {{{"id", "R1"}}}},
              {"tenders", {{{"type", "CARD"}, {"amount_money", money(1000)}}}}},
             {{"id", "T3"}, {"location_id", "LBACK"}, {"tenders", {{{"type", "CASH"}, {"amount_money", money(1)}}}}}});
    auto transactions = windowed<sqTransaction>();
    // The options name "Back Room", yet this query goes to LFRONT, so T3 is left out and two
    // remain.
    ASSERT_EQ(transactions->query(), 2) << "the first location's";
    EXPECT_EQ(requests().back()["path"], "/v2/locations/LFRONT/transactions");
    struct Row { const char* id; double amount; double fee; const char* type; };
    // T1 takes 25.99 and 0.75 from its CARD tender, and the 0.01 in cash is not added. T2's tender
    // is a CARD too, but its refund makes the type REFUNDED; the fee it lacks reads as 0.
    const Row rows[] = {{"T1", 25.99, 0.75, "CARD"}, {"T2", 10.0, 0.0, "REFUNDED"}};
    transactions->goTop();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(field(transactions.p, "id"), r.id);
        EXPECT_DOUBLE_EQ(number(transactions.p, "amount"), r.amount);
        EXPECT_DOUBLE_EQ(number(transactions.p, "processingFee"), r.fee);
        EXPECT_EQ(field(transactions.p, "type"), r.type);
        transactions->skip();
    }
}

TEST_F(SquareFake, V1PagesFollowTheLinkHeaderOnly)
{
    // The object's marker file in the XML folder goes only when the last page was short.
    struct Case { const char* name; int payments; std::vector<std::string> tokens; bool markerKept; };
    // A "-" stands for a request without a batch token. With pages of 100, 150 payments need a
    // second request with token 100 and end on a short page of 50. Exactly 100 fill the page, and
    // with no link there is no second request, so the marker stays.
    const Case cases[] = {
        {"40 in one request", 40, {"-"}, false},
        {"150 in two", 150, {"-", "100"}, false},
        {"a full page without a link ends", 100, {"-"}, true},
    };
    const QString marker = host.xmlFolder.filePath(QStringLiteral("sqPayment.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the seeds and the recorded requests of the case before; otherwise its tokens
        // would be counted again below.
        control("reset", nlohmann::json::object());
        control("seed/locations", {{{"id", "LFRONT"}, {"name", "Front Desk"}}});
        control("bulk/payments", {{"count", c.payments}, {"location_id", "LFRONT"}});
        {
            // The inner block closes the file before the query, since Windows does not delete a
            // file that is still open.
            QFile f(marker);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        auto payments = windowed<sqPayment>();
        EXPECT_EQ(payments->query(), c.payments);
        EXPECT_EQ(payments->nFilterCount(), c.payments);
        EXPECT_EQ(QFile::exists(marker), c.markerKept);
        std::vector<std::string> tokens;
        // The record also holds the location lookup, so only requests to the payments path are
        // gathered, in the order sent.
        for (const auto& r : requests())
            if (r["path"] == "/v1/LFRONT/payments") tokens.push_back(r["query"].value("batch_token", "-"));
        EXPECT_EQ(tokens, c.tokens);
        // Covers the lookup and the page reached through the link as well as the first page.
        for (const auto& r : requests()) EXPECT_EQ(r["headers"].value("Authorization", ""), "Bearer " + kToken.toStdString());
    }
}

TEST_F(SquareFake, TheTokenTypedPlainIsFoundSealedAfterALoad)
{
    auto locations = make<sqLocation>();
    EXPECT_EQ(locations->m_cBearerToken, kToken);
    EXPECT_EQ(locations->query(), 2) << "the service took the token";
    // Read only after an object has loaded the options that SetUp wrote with a plain token, so the
    // file now shows the sealed form.
    const nlohmann::json file = readOptions();
    const QString stored = QString::fromStdString(member(file, "cBearerToken").get<std::string>());
    EXPECT_TRUE(bk::SecretBox::isSealed(stored)) << stored.toStdString();
    EXPECT_EQ(member(file, "cLocation"), "Back Room");
    // A second object starts from the sealed file and must still arrive at the plain token.
    auto again = make<sqPayment>();
    EXPECT_EQ(again->m_cBearerToken, kToken);
    EXPECT_EQ(again->m_cLocation, QStringLiteral("Back Room"));
    // The plain token must not turn up in the files left in the XML folder either.
    for (const auto& [name, text] : xmlFiles()) EXPECT_EQ(text.find(kToken.toStdString()), std::string::npos) << name;
}

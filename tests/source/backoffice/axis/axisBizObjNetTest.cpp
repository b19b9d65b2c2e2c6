/*
 * Drives the shared client behaviour of the Axis objects over the network: keeping a token,
 * reading in blocks, trying again after errors and time outs, judging replies to a save, and
 * mapping phones. The usual course is to seed products or plant faults in the fake, run query() or
 * save(), and compare both the object's state and the requests the fake has logged. Table tests
 * send "reset" before each case, so that the log, the seeds and the faults of the case before do
 * not count. Blocks are written as take/skip.
 */
#include "AxisTestSupport.h"
#include "axisProduct.h"
#include "axisSalesOrder.h"
#include "webtext.h"

#include <QFileInfo>

using namespace axistest;
using bk::Value;

namespace {

// A fixed moment, so that expiry times set relative to it differ from the clock by exact seconds.
const QDateTime kNow(QDate(2026, 12, 28), QTime(10, 0, 0));

// A product reader without a filter: the block parameters alone.
axisProduct* unfiltered(axisProduct* p, int block)
{
    // Null is passed through because callers may assert the object only after this call. The block
    // set here takes the place of the profile's.
    if (p) {
        p->m_lFilterQueries = false;
        p->m_nIterationBlockSize = block;
    }
    return p;
}

// Writes one request's block as take/skip: "2/4" asks for two products after the first four.
std::string blockOf(const nlohmann::json& request)
{
    return std::to_string(request["parms"]["take"].get<int>()) + "/" + std::to_string(request["parms"]["skip"].get<int>());
}

// Order and repeats are kept, so a block tried again shows as the same text twice in a row.
std::vector<std::string> blocks(const std::vector<nlohmann::json>& requests)
{
    std::vector<std::string> out;
    for (const auto& r : requests) out.push_back(blockOf(r));
    return out;
}

TEST_F(AxisFake, ATokenIsKeptUntilItsLastMinute)
{
    // With a running clock the case of exactly 60 seconds could fall to 59 before the check and
    // ask for a new token.
    axisBizObj::setClock([] { return kNow; });
    struct Case { const char* held; int secondsLeft; bool renewed; };
    // A token is kept with 60 seconds or more left and renewed at 59. An empty one is renewed
    // whatever its expiry says.
    const Case cases[] = {
        {"held-token", 61, false},
        {"held-token", 59, true},
        {"held-token", 60, false}, // exactly the margin still counts
        {"", 3600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.secondsLeft) + c.held);
        // The reset also starts the token numbers again, which is why each renewed case expects
        // axis-token-1.
        control("reset");
        auto order = make<axisSalesOrder>("axisSalesOrder");
        ASSERT_TRUE(order);
        order->m_cBearerToken = QString::fromLatin1(c.held);
        order->m_tBearerTokenExpire = kNow.addSecs(c.secondsLeft);
        const QString token = order->getBearerToken();
        const auto asked = requestsTo("/token");
        EXPECT_EQ(asked.size(), c.renewed ? 1u : 0u);
        EXPECT_EQ(token.toStdString(), c.renewed ? std::string("axis-token-1") : std::string(c.held));
        // The new expiry counts from the client's clock: 3600 seconds after 10:00:00 is 11:00:00.
        if (c.renewed) EXPECT_EQ(order->m_tBearerTokenExpire, kNow.addSecs(3600));
    }
}

TEST_F(AxisFake, TheTokenFormCarriesTheAccountWholeAndARefusalLeavesNoToken)
{
    auto order = make<axisSalesOrder>("axisSalesOrder");
    ASSERT_TRUE(order);
    ASSERT_EQ(order->getBearerToken().toStdString(), "axis-token-1");
    const auto asked = requestsTo("/token");
    ASSERT_EQ(asked.size(), 1u);
    // The fake reads the body as a form: a raw "&" or "+" would have split
    // or changed the values.
    EXPECT_EQ(asked[0]["form"]["username"], kUser);
    EXPECT_EQ(asked[0]["form"]["password"], kPassword);
    EXPECT_EQ(asked[0]["form"]["grant_type"], "password");
    // The body is a form while the header names JSON; both are held here, so a change to either
    // one shows.
    EXPECT_EQ(asked[0]["headers"]["Content-Type"], "application/json");
    EXPECT_EQ(asked[0]["method"], "POST");

    // Only an object made after this change meets the wrong password; the first one is not asked
    // again.
    profile->set("cAPIPassword", text("wrong"));
    auto other = make<axisSalesOrder>("axisSalesOrder");
    EXPECT_EQ(other->getBearerToken(), QString());
    // An invalid expiry beside the empty token means that nothing of the refused answer is held.
    EXPECT_FALSE(other->m_tBearerTokenExpire.isValid());
    // Each object holds a token of its own.
    EXPECT_EQ(requestsTo("/token").size(), 2u);
}

TEST_F(AxisFake, FailedBlocksAreTriedFourTimesAndTheRowsReadStay)
{
    struct Case { int failures; int rows; bool failed; std::vector<std::string> blocks; };
    // Five products in blocks of two. With two failures the block at skip 2 comes through on its
    // third try and 2/4 brings the fifth row. With four failures the tries are used up, the query
    // stops there and the two rows of the first block stay.
    const Case cases[] = {
        {2, 5, false, {"2/0", "2/2", "2/2", "2/2", "2/4"}},
        {4, 2, true, {"2/0", "2/2", "2/2", "2/2", "2/2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        control("reset");
        control("seed/products", products(5));
        // The path is part of the encoded parameters and reads "skip":2}. The closing brace keeps
        // a skip of 20 from matching, and the first block at skip 0 is answered as usual. The
        // fault is spent after the given number of answers.
        control("faults", {{{"method", "GET"}, {"path", "%22skip%22%3A2%7D"}, {"status", 500}, {"kind", "text"},
                            {"body", "Server Error"}, {"times", c.failures}}});
        auto p = make<axisProduct>("boaxis_Product");
        unfiltered(p.get(), 2);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->query(), c.rows);
        EXPECT_EQ(p->reccount(), c.rows);
        EXPECT_EQ(p->m_lRequestFailed, c.failed);
        EXPECT_EQ(blocks(productQueries()), c.blocks);
        // After a retry that worked no error text remains. After the last failure the text is the
        // status and a colon, without the body the fake sent.
        if (c.failed) EXPECT_EQ(p->cErrorText().toStdString(), "500: ");
        else EXPECT_EQ(p->cErrorText(), QString());
    }
}

TEST_F(AxisFake, AQueryEndsWithoutATotalOrWhenTheTotalIsHeld)
{
    struct Case { bool noTotal; int seeded; int rows; std::vector<std::string> blocks; std::vector<int> totals; };
    // Without a total the first block is also the last: 2 of 5 rows are read and this is no
    // failure. With a total of 4 the second block completes the count and no third is asked for;
    // with 5 the block 2/4 brings the single row left.
    const Case cases[] = {
        {true, 5, 2, {"2/0"}, {}},
        {false, 4, 4, {"2/0", "2/2"}, {4}},
        {false, 5, 5, {"2/0", "2/2", "2/4"}, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seeded);
        control("reset");
        control("options", {{"no_total", c.noTotal}});
        control("seed/products", products(c.seeded));
        auto p = make<axisProduct>("boaxis_Product");
        unfiltered(p.get(), 2);
        std::vector<int> totals;
        int iterations = 0;
        // Both slots run directly inside query(), so the lists are complete when it returns. They
        // are connected beforehand because the total is announced during the query, and just once,
        // as the expected lists show.
        QObject::connect(p.get(), &axisBizObj::postTotal, [&](int t) { totals.push_back(t); });
        QObject::connect(p.get(), &axisBizObj::onIteration, [&] { ++iterations; });
        EXPECT_EQ(p->query(), c.rows);
        EXPECT_FALSE(p->m_lRequestFailed);
        EXPECT_EQ(blocks(productQueries()), c.blocks);
        EXPECT_EQ(totals, c.totals);
        // Raised after each later block that is not the last.
        EXPECT_EQ(iterations, std::max<int>(0, int(c.blocks.size()) - 2));
        // Each block's copies overwrite the last block's.
        EXPECT_TRUE(QFileInfo::exists(host.xmlFile(QStringLiteral("axisProductQueryRequestURL.txt"))));
        EXPECT_TRUE(QFileInfo::exists(host.xmlFile(QStringLiteral("axisProductQueryResponse.json"))));
    }
}

// The fake waits three seconds before it answers; the client gives up after one.
TEST_F(AxisFake, ATimeOutShrinksTheBlockAndTheSameRowsAreAskedAgain)
{
    control("seed/products", products(3));
    // The delay applies to one request only, so the second try is answered within the limit.
    control("faults", {{{"method", "GET"}, {"path", "GetProducts"}, {"delay", 3}, {"times", 1}}});
    auto p = make<axisProduct>("boaxis_Product");
    unfiltered(p.get(), 250);
    p->m_nHTTPTimeout = 1;
    EXPECT_EQ(p->query(), 3) << p->cErrorText().toStdString();
    EXPECT_FALSE(p->m_lRequestFailed);
    // The skip stays 0 while the take falls from 250 to 200, so no row is passed over or read
    // twice.
    EXPECT_EQ(blocks(productQueries()), (std::vector<std::string>{"250/0", "200/0"}));
    // The smaller block stays for the object's later queries.
    EXPECT_EQ(p->m_nIterationBlockSize, 200);
    // The label names the block size of its own try, and a failed try is marked in front.
    EXPECT_TRUE(host.benchmarks.contains(QStringLiteral("axisProduct block query (blocksize: 200)")));
    EXPECT_TRUE(host.benchmarks.contains(QStringLiteral("*Failed* axisProduct block query (blocksize: 250)")));
}

TEST_F(AxisFake, TimeOutsAtTheSmallestBlockEndAfterTheRetryLimit)
{
    control("seed/products", products(3));
    // Ten delays are more than the client's tries, so the fault cannot run out before the client
    // gives up.
    control("faults", {{{"method", "GET"}, {"path", "GetProducts"}, {"delay", 3}, {"times", 10}}});
    auto p = make<axisProduct>("boaxis_Product");
        unfiltered(p.get(), 2);
    p->m_nHTTPTimeout = 1;
    // Nothing was read, so the count is 0; it is m_lRequestFailed that tells this from an empty
    // answer.
    EXPECT_EQ(p->query(), 0);
    EXPECT_TRUE(p->m_lRequestFailed);
    // A block of 2 is not made smaller. The same request goes out four times, the first try and
    // three more, as with failed blocks.
    EXPECT_EQ(blocks(productQueries()), (std::vector<std::string>{"2/0", "2/0", "2/0", "2/0"}));
    EXPECT_TRUE(p->cErrorText().startsWith(QLatin1String("The operation timed out"))) << p->cErrorText().toStdString();
}

TEST_F(AxisFake, SaveRepliesAreJudgedByTheirShape)
{
    struct Case { const char* kind; nlohmann::json body; bool ok; std::string error; };
    // The status is 200 in each case, so the body alone decides. A null error is a success, and so
    // is a plain list. Of the messages in axisContent the first of each member is kept: a gives M1
    // and drops M9, b gives M2, joined by a line break after "E: ". A message without an error
    // member fails, as do HTML and an empty body, the last with no text to show.
    const Case cases[] = {
        {"json", {{"error", nullptr}, {"axisContent", true}}, true, ""},
        {"json", {{"error", "E"}, {"axisContent", {{"salesOrderNumber", {"M"}}}}}, false, "E: M"},
        {"json", {{"error", "E"}, {"axisContent", {{"a", {"M1", "M9"}}, {"b", {"M2"}}}}}, false, "E: M1\r\nM2"},
        {"json", {{"error", "Refused"}}, false, "Refused"},
        {"json", {{"message", "The token is INVALID"}}, false, "~The token is INVALID"},
        {"json", nlohmann::json::array({{{"id", 7}}}), true, ""},
        {"html", "<HTML><BODY>Gateway down</BODY></HTML>", false, "<HTML><BODY>Gateway down</BODY></HTML>"},
        {"empty", nullptr, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.dump());
        control("reset");
        nlohmann::json fault = {{"method", "POST"}, {"path", "SalesOrder"}, {"status", 200}, {"kind", c.kind}};
        // The empty case names no body at all instead of sending a JSON null.
        if (!c.body.is_null()) fault["body"] = c.body;
        control("faults", nlohmann::json::array({fault}));
        auto order = make<axisSalesOrder>("axisSalesOrder");
        order->new_();
        order->replace(QStringLiteral("SalesOrderNumber"), text("W1"));
        EXPECT_EQ(order->save(), c.ok);
        EXPECT_EQ(order->m_lRequestFailed, !c.ok);
        // "~": the pretty-printed reply, which holds the text.
        if (c.error.rfind('~', 0) == 0) EXPECT_NE(order->cErrorText().toStdString().find(c.error.substr(1)), std::string::npos);
        else EXPECT_EQ(order->cErrorText().toStdString(), c.error);
        // The adding state ends with the save in the refused cases too, not only after a success.
        EXPECT_FALSE(order->lAdd());
    }
}

TEST_F(AxisFake, AnUpdateNamesTheRecordInTheAddressOnly)
{
    auto order = make<axisSalesOrder>("axisSalesOrder");
    order->new_();
    order->replace(QStringLiteral("SalesOrderNumber"), text("W5"));
    ASSERT_TRUE(order->save()) << order->cErrorText().toStdString();
    // The first save went out as an add because the record had no id. The id is set by hand to
    // that of the fake's first order, and the next save becomes a PUT to its address.
    order->replace(QStringLiteral("id"), Value(int64_t(1)));
    order->replace(QStringLiteral("notes"), text("changed"));
    ASSERT_TRUE(order->save()) << order->cErrorText().toStdString();
    const auto sent = requestsTo("/api/Ecomm/SalesOrder/1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "PUT");
    const auto body = nlohmann::json::parse(sent[0]["body"].get<std::string>());
    EXPECT_FALSE(body.contains("id"));
    EXPECT_EQ(body["notes"], "changed");
    EXPECT_EQ(control("records/orders")[0]["notes"], "changed");
    // The kept request is the method, a line break and then the body.
    EXPECT_TRUE(order->m_cRequest.startsWith(QStringLiteral("PUT\r\n{")));
    EXPECT_TRUE(QFileInfo::exists(host.xmlFile(QStringLiteral("axisSalesOrderUpdateRequest.json"))));
    // The file names carry the action, so the copy from the add is still there after the update.
    EXPECT_TRUE(QFileInfo::exists(host.xmlFile(QStringLiteral("axisSalesOrderAddResponse.json"))));
}

TEST_F(AxisFake, PhonesGoOutAsTheirLastTenDigitsWithoutTheExtension)
{
    struct Case { const char* phone; const char* sent; };
    // The extension is cut off before digits are counted; with it, "555.123.4567 x12" would give
    // 5123456712. "+1 (555) 123-4567" has eleven digits and loses the leading 1. Seven digits stay
    // seven, with nothing filled in.
    const Case cases[] = {
        {"(555) 123-4567 ext. 12", "5551234567"},
        {"(555) 123-4567 EXT 12", "5551234567"},
        {"555.123.4567 x12", "5551234567"},
        {"555-123-4567 #3", "5551234567"},
        {"+1 (555) 123-4567", "5551234567"},
        {"555-0100", "5550100"},
    };
    auto order = make<axisSalesOrder>("axisSalesOrder");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        auto local = bk::Record::make();
        // The blanks after the name must be gone in the remote record. Name and phone are separate
        // local fields that meet in one billToPerson object.
        local->set("firstName", text("Pat  "));
        local->set("BillToPhone", text(c.phone));
        const bk::RecordPtr remote = order->remapToAxis(local);
        const auto person = bk::webapi::asRecord(remote->get("billToPerson"));
        ASSERT_TRUE(person);
        EXPECT_EQ(person->get("phoneNumber").toString(), c.sent);
        // A "member:property" field is a member of the nested object.
        EXPECT_EQ(person->get("firstName").toString(), "Pat");
        EXPECT_FALSE(remote->hasProperty("billToPerson:firstName"));
    }
}

} // namespace

// Sports South drop-ship orders against the supplier's fake and the fake
// store: placing (header, lines, submit), tracking with the shipment posted
// to the web order, refusals that store nothing, and the report blocks.

#include "../orders/DropShipOrderWorld.h"

#include "wxDSOrderSS.h"

using namespace dsordertest;

namespace {

// Text loses its trailing padding, so fixed-width fields compare equal to plain literals; other
// values are compared in their string form.
std::string trimmed(const bk::Value& v) { return v.isText() ? bk::rtrim(v.text()) : v.toString(); }

// Follows each acknowledgment block once it is stored on the row; the result object's own
// acknowledgment doesn't carry it.
const std::string kSeparator = "\r\n" + std::string(30, '-') + "\r\n";

// Adds to the order fixture the builders for the supplier's tracking answers and for the expected
// report text.
class SportsSouthOrders : public DropShipOrders {
protected:
    // Formats the fixture's clock the way a bk::Value prints it, so expected blocks match to the
    // character.
    std::string nowText() const { return bk::Value(clock).toString(); }
    // The answer is keyed by purchase order number, so only a query for W512-DS-SS finds these
    // rows.
    void tracking(const json& rows) { ssControl("setup", {{"tracking", {{"W512-DS-SS", rows}}}}); }
    static json trackingRow(const char* order, const char* date, const char* service, const char* number)
    {
        return {{"ORDNO", order}, {"PONUM", "W512-DS-SS"}, {"shpdte", date}, {"service", service}, {"TRACKNO", number}};
    }
    std::string submitBlock(const std::string& line) const
    {
        // Each escaped run is three backslashes in the text. The opening says "submit" and the
        // closing "Submit", and the comparison is case-sensitive.
        return "\\\\\\   Order submit (" + nowText() + ")   ///\r\n\r\n" + line + "\r\n\r\n///   Order Submit   \\\\\\";
    }
};

// Runs four syncs on one order, each with a fresh order object, so what carries over between them
// is the stored row and not the object's state. storeResult has to follow a successful sync, since
// the next sync decides from the row.
TEST_F(SportsSouthOrders, PlacingThenTrackingFollowsTheOrderToShipped)
{
    ssControl("setup", {{"headerNumber", 81234}, {"submit", true}});
    auto placing = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(placing);
    ASSERT_TRUE(placing->sync(QStringLiteral("512")));
    // The order is strict: the header yields the number, one AddDetail goes out for each of the
    // two supplier lines, and Submit closes the order.
    EXPECT_EQ(ssOperations(), (std::vector<std::string>{"AddHeader", "AddDetail", "AddDetail", "Submit"}));
    // The fake is given the number as an integer, but request parameters come back as text, hence
    // the quoted 81234.
    for (const json& r : ssRequests("AddDetail")) EXPECT_EQ(r["params"]["ORDERNUMBER"], "81234");
    EXPECT_EQ(ssRequests("Submit")[0]["params"]["ORDERNUMBER"], "81234");
    const bk::RecordPtr placed = placing->oResult();
    EXPECT_TRUE(placed->get("success").toBool());
    EXPECT_EQ(trimmed(placed->get("status")), "Order submitted");
    EXPECT_EQ(trimmed(placed->get("dsOrderNumber")), "81234");
    EXPECT_EQ(trimmed(placed->get("poNumber")), "W512-DS-SS");
    EXPECT_EQ(placed->get("ordered").dateTime(), clock);
    const std::string submitted = submitBlock("Order #81234");
    EXPECT_EQ(trimmed(placed->get("acknowledgment")), submitted);
    storeResult(*placing.get(), kSSRow);
    EXPECT_EQ(trimmed(rowValue(kSSRow, "acknowledgment")), submitted + kSeparator);

    // Nothing shipped yet: no step succeeds and the row stays submitted.
    auto early = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(early);
    // False here means no progress, not damage: the row keeps its status and nothing is posted to
    // the store.
    EXPECT_FALSE(early->sync(QStringLiteral("512")));
    EXPECT_EQ(trimmed(rowValue(kSSRow, "status")), "Order submitted");
    EXPECT_TRUE(web.bodies("POST", "shipments").empty());

    // Two shipments: only the first is stored and reported.
    tracking(json::array({trackingRow("5001", "20261227", "09", "1Z-FIRST"),
                          trackingRow("5001", "20261228", "SB", "1Z-SECOND")}));
    auto shipping = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(shipping);
    ASSERT_TRUE(shipping->sync(QStringLiteral("512")));
    // The last request is taken because the log may also hold the query of the earlier sync.
    EXPECT_EQ(ssRequests("GetTrackingByPo").back()["params"]["PONumber"], "W512-DS-SS");
    // The tracking is on the row before the result is stored.
    EXPECT_EQ(trimmed(rowValue(kSSRow, "trackingNumber")), "1Z-FIRST");
    // Service code "09" from the first tracking row has become the carrier name.
    EXPECT_EQ(trimmed(rowValue(kSSRow, "shippingMethod")), "UPS Ground");
    EXPECT_EQ(trimmed(rowValue(kSSRow, "dsOrderNumber")), "5001");
    // The status moves on only when the result is stored, further down; sync has written just the
    // tracking fields so far.
    EXPECT_EQ(trimmed(rowValue(kSSRow, "status")), "Order submitted");

    const auto posted = web.bodies("POST", "v2/orders/512/shipments");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["tracking_number"], "1Z-FIRST");
    EXPECT_EQ(posted[0]["shipping_provider"], "ups");
    EXPECT_EQ(posted[0]["order_address_id"], 41);
    // Every line of the web order, the store's own and the other supplier's too.
    EXPECT_EQ(posted[0]["items"], json::array({{{"order_product_id", 901}, {"quantity", 2}},
                                               {{"order_product_id", 902}, {"quantity", 1}},
                                               {{"order_product_id", 903}, {"quantity", 1}},
                                               {{"order_product_id", 904}, {"quantity", 3}}}));

    const bk::RecordPtr shipped = shipping->oResult();
    EXPECT_EQ(trimmed(shipped->get("status")), "Order shipped");
    EXPECT_TRUE(shipped->get("completed").toBool());
    // The supplier's text date 20261227 arrives as a real date, 27 December 2026.
    EXPECT_EQ(shipped->get("shipDate").date(), bk::Date::fromYmd(2026, 12, 27));
    // Labels are followed by a tab, and "Carrier:" has a space before its tab as well; the
    // comparison is exact.
    const std::string shipment = "\\\\\\   Order shipment (" + nowText() + ")   ///\r\n\r\nOrder #:\t5001\r\n"
                                 "Ship Date:\t" + bk::Value(bk::Date::fromYmd(2026, 12, 27)).toString() +
                                 "\r\nCarrier: \tUPS Ground\r\nTracking #:\t1Z-FIRST\r\n\r\n"
                                 "///   Order shipment   \\\\\\";
    EXPECT_EQ(trimmed(shipped->get("acknowledgment")), shipment);
    storeResult(*shipping.get(), kSSRow);
    EXPECT_EQ(trimmed(rowValue(kSSRow, "status")), "Order shipped");
    EXPECT_TRUE(rowValue(kSSRow, "completed").toBool());
    // The newest block goes in front: shipment, separator, then the earlier submit block with its
    // own separator.
    EXPECT_EQ(trimmed(rowValue(kSSRow, "acknowledgment")), shipment + kSeparator + submitted + kSeparator);

    // Shipped: nothing more to do.
    messages.clear();
    auto after = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(after);
    // With "Order shipped" stored, sync returns false and gives a message instead of asking for
    // tracking again.
    EXPECT_FALSE(after->sync(QStringLiteral("512")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("No action required")});
}

TEST_F(SportsSouthOrders, ARefusalEndsThePlacingAndStoresNothing)
{
    // One refusal: the fake's settings, the exact calls expected before placing stops, and the
    // order number the report should quote.
    struct Case {
        const char* what;
        json setup;
        std::vector<std::string> operations;
        const char* number;
    };
    // The number is "N/A" when AddHeader gave none, and 81234 once it did, even if a later step
    // fails. With refuseLine 2, the three-line order stops after two AddDetail calls, so neither
    // the third line nor Submit is sent.
    const Case cases[] = {
        {"header refused", {{"headerNumber", 0}, {"submit", true}}, {"AddHeader"}, "N/A"},
        {"header unanswered", {{"raw", {{"AddHeader", "Service Unavailable"}}}, {"submit", true}}, {"AddHeader"}, "N/A"},
        {"second of three lines refused",
         {{"headerNumber", 81234}, {"refuseLine", 2}, {"submit", true}},
         {"AddHeader", "AddDetail", "AddDetail"},
         "81234"},
        {"submit refused",
         {{"headerNumber", 81234}, {"submit", false}},
         {"AddHeader", "AddDetail", "AddDetail", "AddDetail", "Submit"},
         "81234"},
    };
    // A third Sports South line, so that a refused second line leaves one unsent.
    line(5, "SS-3", 1, kSSRow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting first keeps one case's settings and logged calls out of the next, which the
        // exact comparison of operations depends on.
        ssControl("reset", json::object());
        ssControl("setup", c.setup);
        auto order = orderObject(QStringLiteral("SS"));
        ASSERT_TRUE(order);
        EXPECT_FALSE(order->sync(QStringLiteral("512")));
        EXPECT_EQ(ssOperations(), c.operations);
        const bk::RecordPtr result = order->oResult();
        EXPECT_FALSE(result->get("success").toBool());
        EXPECT_EQ(trimmed(result->get("status")), "Order submit failed");
        // The failure still produces a report block, but only on the result object.
        EXPECT_EQ(trimmed(result->get("acknowledgment")),
                  submitBlock("Order submit failed for order #" + std::string(c.number)));
        // The row is as it was, free for the next Sync.
        EXPECT_EQ(trimmed(rowValue(kSSRow, "status")), "");
        // These blanks also let the cases share one row: each starts from an unplaced order
        // because the one before left nothing behind.
        EXPECT_EQ(trimmed(rowValue(kSSRow, "acknowledgment")), "");
        EXPECT_EQ(trimmed(rowValue(kSSRow, "dsOrderNumber")), "");
    }
}

TEST_F(SportsSouthOrders, AShipmentTheStoreRefusesStillShipsTheRow)
{
    // Capital S and trailing spaces, unlike the "Order submitted" that placing reports, so the
    // tracking step has to recognise the status regardless of case and padding.
    setRow(kSSRow, "status", text("Order Submitted      "));
    setRow(kSSRow, "poNumber", text("W512-DS-SS"));
    // A carrier code without a name: the store refuses the shipment.
    tracking(json::array({trackingRow("5001", "20261227", "XX", "T-1")}));
    auto order = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(order);
    // The supplier's shipment decides the outcome: sync succeeds and keeps tracking number T-1
    // although the store didn't accept the posting.
    EXPECT_TRUE(order->sync(QStringLiteral("512")));
    EXPECT_EQ(trimmed(order->oResult()->get("status")), "Order shipped");
    EXPECT_EQ(trimmed(rowValue(kSSRow, "trackingNumber")), "T-1");
}

} // namespace

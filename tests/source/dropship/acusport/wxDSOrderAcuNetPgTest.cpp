// AcuSport drop-ship orders against the supplier's SOAP fake: placing,
// acknowledgment and shipment with their report blocks, and placings that
// store nothing.

#include "../orders/DropShipOrderWorld.h"

#include "QObjectAdapter.h"
#include "bkErrorMgr.h"
#include "bkException.h"
#include "wxDSOrderAcu.h"

using namespace dsordertest;

namespace {

const QString kNamespace = QStringLiteral("urn:test:acu");
const QString kAcuUser = QStringLiteral("acu user");
// The ampersand and angle brackets are characters XML has to escape. The GetOrderAck check below
// compares the received password with this plain text, so a missing or doubled escape would show
// there.
const QString kAcuPassword = QStringLiteral("Acu&Pw<1>");
const std::string kSeparator = "\r\n" + std::string(30, '-') + "\r\n";

std::string trimmed(const bk::Value& v) { return v.isText() ? bk::rtrim(v.text()) : v.toString(); }

class AcuSportOrders : public DropShipOrders {
protected:
    // A skip or fatal failure in the base SetUp returns only from that function, so it is tested
    // again here. The fake has to run before the settings are filled, because its port goes into
    // the service address.
    void SetUp() override
    {
        DropShipOrders::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(acuFake.start(QStringLiteral("acusport_fake.py"),
                                  {QStringLiteral("--namespace"), kNamespace, QStringLiteral("--user"), kAcuUser,
                                   QStringLiteral("--password"), kAcuPassword}))
            << acuFake.why().toStdString();
        dropShipSettings()->setProperty("cAcuSportWebServiceRootURL",
                                        bk::Value(QStringLiteral("http://127.0.0.1:%1/acu/").arg(acuFake.port()).toStdString()));
        dropShipSettings()->setProperty("cAcuSportSoapNamespace", bk::Value(kNamespace.toStdString()));
        remote->set("cFeedAcuUsername", bk::Value(kAcuUser.toStdString()));
        remote->set("cFeedAcuPassword", bk::Value(kAcuPassword.toStdString()));
        // Gives the order line the UPC that the placed detail is expected to carry beside its item
        // number.
        store().exec("update invoiceDetail set upc = '012345678905' where sku = 'ACU-1'", {});
    }
    json acu(const std::string& route, const json& body = nullptr) { return suppliertest::control(acuFake.port(), route, body); }
    // Filters the fake's request log by operation, in the order received. A request without an
    // operation counts as an empty name and so drops out.
    json acuCalls(const std::string& operation)
    {
        json out = json::array();
        for (const json& r : acu("requests"))
            if (r.value("operation", "") == operation) out.push_back(r);
        return out;
    }
    std::string nowText() const { return bk::Value(clock).toString(); }

    FakeServer acuFake;
};

// The order goes through three syncs with the same key, and a fresh order object makes each one.
// Between them storeResult writes the result to the order's row, and the fake is given the next
// answer. The stored row is what carries the order's progress from one object to the next, so a
// storeResult left out would break the steps after it.
TEST_F(AcuSportOrders, PlacingAcknowledgmentAndShipmentFollowTheOrderToShipped)
{
    acu("setup", {{"confId", "CONF-77"}});
    auto placing = orderObject(QStringLiteral("Acu"));
    ASSERT_TRUE(placing);
    ASSERT_TRUE(placing->sync(QStringLiteral("512")));
    const json placed = acuCalls("PlaceOrders");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]["action"], "\"urn:test:acu/PlaceOrders\"");
    EXPECT_EQ(placed[0]["path"], "/acu/");
    const json order = placed[0]["orders"][0];
    // The header's defaults, the ship-to state as a code, the address under
    // the service's names; only the AcuSport line of the web order.
    EXPECT_EQ(order["header"]["poNumber"], "W512-DS-Acu");
    EXPECT_EQ(order["header"]["xactType"], "RE");
    EXPECT_EQ(order["header"]["shipToMthd"], "15");
    EXPECT_EQ(order["header"]["sourceCode"], "FF");
    EXPECT_EQ(order["header"]["shipToState"], "TX");
    EXPECT_EQ(order["header"]["shipToName"], "Ann Lee");
    EXPECT_EQ(order["header"]["shipToAddr1"], "1 Main St");
    EXPECT_EQ(order["header"]["shipToZip"], "78751-1234");
    // One detail only, with the quantity as text: lines of the web order that belong to other
    // suppliers must not reach this service.
    EXPECT_EQ(order["details"], json::array({{{"UPC", "012345678905"}, {"itemNo", "ACU-1"}, {"orderQty", "1"}}}));

    const bk::RecordPtr result = placing->oResult();
    EXPECT_TRUE(result->get("success").toBool());
    EXPECT_EQ(trimmed(result->get("status")), "Order Received");
    EXPECT_EQ(trimmed(result->get("poNumber")), "W512-DS-Acu");
    EXPECT_EQ(result->get("ordered").dateTime(), clock);
    const std::string placedBlock = "\\\\\\    Order Placed - " + nowText() + "    ///\r\nConf ID:\t\tCONF-77\r\n"
                                    "///    End Order Placed    \\\\\\";
    EXPECT_EQ(trimmed(result->get("acknowledgment")), placedBlock);
    storeResult(*placing.get(), kAcuRow);
    EXPECT_EQ(trimmed(rowValue(kAcuRow, "status")), "Order Received");

    // Three acknowledged lines, numbered in the service's order.
    json lines = json::array();
    // Ordered quantities 1, 2, 3 stand against allocated 0, 1, 2, so a report that mixed up the
    // two fields would not match. Only the third line is backordered.
    for (int i = 1; i <= 3; ++i)
        lines.push_back({{"UPC", "UPC-" + std::to_string(i)}, {"orderQty", std::to_string(i)},
                         {"allocQty", std::to_string(i - 1)}, {"lineStatus", i == 3 ? "Backordered" : "Allocated"}});
    acu("setup", {{"acks",
                   {{"W512-DS-Acu",
                     {{"header",
                       {{"confId", "CONF-77"}, {"acsOrder", "A-5001"}, {"orderPlaced", "12/27/2026"},
                        {"shipToMthd", "15"}, {"shipToId", "S-9"}, {"totOrdAmt", "123.456"}}},
                      {"lines", lines}}}}}});
    auto acking = orderObject(QStringLiteral("Acu"));
    ASSERT_TRUE(acking);
    ASSERT_TRUE(acking->sync(QStringLiteral("512")));
    // The arguments are an array of name and value pairs, so their order is checked too. The
    // explicit json::array is needed: a plain brace list of such pairs would turn into a JSON
    // object.
    EXPECT_EQ(json(acuCalls("GetOrderAck")[0]["arguments"]),
              json::array({{"customerId", kAcuUser.toStdString()}, {"password", kAcuPassword.toStdString()},
                           {"poNumber", "W512-DS-Acu"}}));
    // The amount is sent as 123.456 and reported with two decimals, 123.46. The tab counts differ
    // from label to label and are part of the expected text.
    std::string ackBlock = "\\\\\\    Acknowledgment - " + nowText() + "    ///\r\n"
                           "Conf ID: \t\t\tCONF-77\r\nOrder #: \t\t\tA-5001\r\nOrder Date: \t\t12/27/2026\r\n"
                           "ShipTo method: \t15\r\nShipTo ID: \t\tS-9\r\nOrder Amount:\t123.46\r\n\r\n";
    for (int i = 1; i <= 3; ++i)
        ackBlock += "--Item #" + std::to_string(i) + "--\r\nUPC:\t\t\tUPC-" + std::to_string(i) + "\r\nOrder Qty:\t\t" +
                    std::to_string(i) + "\r\nAllocated Qty:\t" + std::to_string(i - 1) + "\r\nLine Status: \t\t" +
                    (i == 3 ? "Backordered" : "Allocated") + "\r\n\r\n";
    ackBlock += "///    End Acknowledgment    \\\\\\";
    EXPECT_EQ(trimmed(acking->oResult()->get("acknowledgment")), ackBlock);
    EXPECT_EQ(trimmed(acking->oResult()->get("status")), "Order acknowledged");
    storeResult(*acking.get(), kAcuRow);

    acu("setup", {{"asns",
                   {{"W512-DS-Acu",
                     {{"header", {{"acsOrder", "A-5001"}, {"shipDate", "12/28/2026"}, {"totAsnCtn", "2"}, {"shipWhse", "KY"}}},
                      {"cartons",
                       json::array({{{"asnCartonId", "C1"}, {"asnLabelId", "L1"}, {"asnPkgId", "  P1  "}},
                                    {{"asnCartonId", "C2"}, {"asnLabelId", "L2"}, {"asnPkgId", "P2"}}})}}}}}});
    auto shipping = orderObject(QStringLiteral("Acu"));
    ASSERT_TRUE(shipping);
    ASSERT_TRUE(shipping->sync(QStringLiteral("512")));
    const bk::RecordPtr shipped = shipping->oResult();
    const std::string shipBlock = "\\\\\\    Shipment - " + nowText() + "    ///\r\n"
                                  "Order #: \t\t\tA-5001\r\nShip Date: \t\t12/28/2026\r\n# of Cartons: \t\t2\r\n"
                                  "Warehouse: \t\tKY\r\n\r\n"
                                  "--Carton ID: C1--\r\nLabel ID:\t\tL1\r\nPackage ID:\tP1\r\n\r\n"
                                  "--Carton ID: C2--\r\nLabel ID:\t\tL2\r\nPackage ID:\tP2\r\n\r\n"
                                  "///    End Shipment    \\\\\\\r\n\r\n";
    ASSERT_TRUE(shipped->get("acknowledgment").isText());
    // Compared untrimmed, unlike the two blocks before, because this one ends with two line breaks
    // after its closing line. The package id sent with blanks on both sides is expected as plain
    // P1.
    EXPECT_EQ(shipped->get("acknowledgment").text(), shipBlock);
    EXPECT_EQ(trimmed(shipped->get("status")), "Order shipped");
    EXPECT_EQ(trimmed(shipped->get("dsOrderNumber")), "A-5001");
    EXPECT_TRUE(shipped->get("completed").toBool());
    storeResult(*shipping.get(), kAcuRow);
    EXPECT_TRUE(rowValue(kAcuRow, "completed").toBool());
    EXPECT_EQ(trimmed(rowValue(kAcuRow, "dsOrderNumber")), "A-5001");

    // Shipped: nothing more to do.
    messages.clear();
    auto after = orderObject(QStringLiteral("Acu"));
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->sync(QStringLiteral("512")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("No action required")});
}

TEST_F(AcuSportOrders, APlacingTheServiceDoesNotAcceptStoresNothing)
{
    struct Case {
        const char* what;
        json setup;
        const char* status;     // the result's status
        const char* errorPart;  // a part of errortext; empty: none
    };
    // A refusal puts the service's message in the status and leaves errortext empty. A SOAP fault
    // or a failed login does the reverse: no status, and the reason in errortext.
    const Case cases[] = {
        {"refused message", {{"place", "refused"}, {"refusal", "Order rejected: bad address"}}, "Order rejected: bad address", ""},
        {"fault", {{"place", "fault"}}, "", "The order service is unavailable."},
        {"wrong login", {{"place", "accepted"}}, "", "Invalid login"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset comes before the setup, so that the single PlaceOrders call counted below
        // belongs to this case alone.
        acu("reset", json::object());
        acu("setup", c.setup);
        // The wrong password stays in the remote settings for the rest of the test, so this case
        // has to be the last in the table. It is set before the order object is made.
        if (std::string(c.what) == "wrong login") remote->set("cFeedAcuPassword", bk::Value(std::string("wrong")));
        auto order = orderObject(QStringLiteral("Acu"));
        ASSERT_TRUE(order);
        EXPECT_FALSE(order->sync(QStringLiteral("512")));
        EXPECT_EQ(acuCalls("PlaceOrders").size(), 1u);
        const bk::RecordPtr result = order->oResult();
        EXPECT_FALSE(result->get("success").toBool());
        EXPECT_EQ(trimmed(result->get("status")), c.status);
        const bk::Value errorText = result->get("errortext");
        // A result without an error may hold a value that is not text here; it counts as an empty
        // string, so the checks below work for both kinds of case.
        const std::string error = errorText.isText() ? bk::rtrim(errorText.text()) : std::string();
        if (*c.errorPart) EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        else EXPECT_EQ(error, "");
        // A failure never shows the password.
        EXPECT_EQ(error.find("Acu&Pw<1>"), std::string::npos) << error;
        EXPECT_EQ(trimmed(rowValue(kAcuRow, "status")), "");
        EXPECT_EQ(trimmed(rowValue(kAcuRow, "poNumber")), "");
    }
}

TEST_F(AcuSportOrders, WithoutAServiceAddressTheErrorManagerHearsAndNothingIsPlaced)
{
    // A single blank counts as no address.
    dropShipSettings()->setProperty("cAcuSportWebServiceRootURL", bk::Value(std::string(" ")));
    auto* em = new suppliertest::KeepingErrorMgr;
    ASSERT_TRUE(em->init());
    {
        // The inner block limits how long the global names this manager: the binding is gone
        // before release is called on it.
        bk::GlobalScope scope("oErrorMgr", bk::QObjectAdapter::wrap(em));
        auto order = orderObject(QStringLiteral("Acu"));
        ASSERT_TRUE(order);
        // The message is already there once the order object is made, before any sync. The object
        // still exists, and its sync returns false without a request reaching the fake.
        ASSERT_EQ(em->messages.size(), 1);
        EXPECT_TRUE(em->messages.front().contains(QStringLiteral("cannot be made"))) << em->messages.front().toStdString();
        EXPECT_FALSE(order->sync(QStringLiteral("512")));
        EXPECT_TRUE(acuCalls("PlaceOrders").empty());
        EXPECT_EQ(trimmed(rowValue(kAcuRow, "status")), "");
    }
    em->release();
}

} // namespace

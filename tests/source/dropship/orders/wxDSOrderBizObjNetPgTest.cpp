// The drop-ship order base over a native catalogue: the dispatch by stored
// status, the purchase-order number, the supplier header and lines built
// from the web order, and the claim that keeps an order from being placed
// twice.

#include "DropShipOrderWorld.h"

#include "bkBizObj.h"
#include "bkwInvoiceCursorAdapter.h"
#include "wxDSOrderSS.h"

#include <QProcess>

using namespace dsordertest;

namespace {

// Text columns come back padded with blanks to their width, so texts are compared without their
// trailing blanks. Leading blanks stay and would still fail a comparison.
std::string trimmed(const bk::Value& v) { return v.isText() ? bk::rtrim(v.text()) : v.toString(); }

class DropShipOrderBase : public DropShipOrders {
protected:
    // The fixture writes a single order, hence the one row expected. The drop-ship rows are left
    // standing on that of feed 2, because addHeader() is handed only the invoice and takes the row
    // from its current position; on the AcuSport row it would copy the wrong supplier.
    Owned<bkwInvoiceCursorAdapter> order512()
    {
        auto order = make<bkwInvoiceCursorAdapter>();
        EXPECT_EQ(order->query(), 1);
        order->goTop();
        EXPECT_TRUE(order->oInvoiceDropShip()->locate(QStringLiteral("fkFeed = 2")));
        return order;
    }
    // The fake answers a header with order number 81234 and accepts the submit, so a placing goes
    // through to its end.
    void acceptEverything() { ssControl("setup", {{"headerNumber", 81234}, {"submit", true}}); }
};

TEST_F(DropShipOrderBase, TheStatusPicksTheStepFromItsStartWithoutRegardToCase)
{
    auto plain = orderObject(QString());
    auto ssOrder = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(plain && ssOrder);
    struct Case {
        const char* status;
        const char* base;
        const char* sportsSouth;
    };
    // Only the start of the status counts, in any case: "order submitted late" still asks for
    // tracking. A leading blank spoils the match, and "Order submit failed" parts from "Order
    // submitted" right after "submit". The base has no step for a submitted order and answers with
    // an empty name, whereas a blank status places the order in both classes.
    const Case cases[] = {
        {"", "placeOrder", "placeOrder"},
        {"     ", "placeOrder", "placeOrder"},
        {"Order Submitted                 ", "", "getTracking"},
        {"ORDER SUBMITTED", "", "getTracking"},
        {"order submitted late", "", "getTracking"},
        {" Order submitted", "", ""},
        {"Order submit failed", "", ""},
        {"Order received   ", "", ""},
        {"Queued for upload", "", ""},
        {"Order shipped", "", ""},
        // A placing's claim: the claim itself tells whether it may be taken over.
        {"Placing order...", "placeOrder", "placeOrder"},
        {"placing order...      ", "placeOrder", "placeOrder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(plain->getMethod(QString::fromLatin1(c.status)), QString::fromLatin1(c.base));
        EXPECT_EQ(ssOrder->getMethod(QString::fromLatin1(c.status)), QString::fromLatin1(c.sportsSouth));
    }
}

TEST_F(DropShipOrderBase, MakingReadsTheShortNameTheRecordObjectsAndTheAccountByName)
{
    // The remote configuration's names in another case still find the account.
    remote->set("CFEEDSSUSERNAME", bk::Value(std::string("ss-user")));
    // SetUp already stored the account under the mixed-case names, so the values read below show
    // that these later ones are found in spite of their case.
    remote->set("cfeedsspassword", bk::Value(std::string("ss-secret")));
    auto order = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(order);
    // Nobody sets the feed number: it is found from the short name SS, which the fixture
    // registered as feed 2.
    EXPECT_EQ(order->property("nFKFeed").toLongLong(), 2);
    EXPECT_EQ(order->property("cFeedShortName").toString(), QStringLiteral("SS"));
    EXPECT_EQ(order->property("cUsername").toString(), QStringLiteral("ss-user"));
    EXPECT_EQ(order->property("cPassword").toString(), QStringLiteral("ss-secret"));
    ASSERT_TRUE(qobject_cast<ssOrderAddHeader*>(order->header()));
    ASSERT_TRUE(qobject_cast<ssOrderAddDetail*>(order->detail()));
    EXPECT_TRUE(order->header()->isOpen());
    EXPECT_TRUE(order->detail()->isOpen());
    EXPECT_EQ(order->header()->reccount(), 0);
    EXPECT_EQ(order->detail()->reccount(), 0);
    // One result, made on first use and empty.
    const bk::RecordPtr result = order->oResult();
    EXPECT_EQ(order->oResult(), result);
    EXPECT_FALSE(result->get("success").toBool());
    EXPECT_EQ(trimmed(result->get("status")), "");
    EXPECT_EQ(trimmed(result->get("acknowledgment")), "");
}

TEST_F(DropShipOrderBase, PurchaseOrderNumbersCarryThePrefixTheNumberAndTheFeed)
{
    auto order = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(order);
    // The number is the trimmed prefix, the trimmed order number, "-DS-" and the feed's short
    // name: " WX " and "77" for SS give WX77-DS-SS. A null prefix here stands for a setting that
    // doesn't exist.
    const struct {
        int64_t feed;
        const char* prefix;
        const char* number;
        const char* expected;
    } cases[] = {
        {1, nullptr, "512", "W512-DS-Acu"}, {2, nullptr, "512", "W512-DS-SS"}, {3, nullptr, " 512 ", "W512-DS-PD"},
        {2, " WX ", "77", "WX77-DS-SS"},    {2, "", "77", "77-DS-SS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // A missing setting and an empty one differ: without the setting the prefix is W, while an
        // empty setting gives no prefix at all, as in 77-DS-SS.
        if (c.prefix) oApp->set("cSalesOrderPrefix", bk::Value(std::string(c.prefix)));
        else oApp->remove("cSalesOrderPrefix");
        order->setProperty("cFeedShortName", c.feed == 1 ? "Acu" : c.feed == 2 ? "SS" : "PD");
        EXPECT_EQ(order->getPONumber(QString::fromLatin1(c.number)).toStdString(), c.expected);
    }
}

TEST_F(DropShipOrderBase, TheHeaderTakesTheDropShipRowThenTheOrderAndItsOwnPONumber)
{
    // Both values are there to lose. The order's own status is copied after the row's, and the new
    // PO number is written last, so neither of these texts may be left in the header.
    setRow(kSSRow, "poNumber", text("OLD-PO"));
    setRow(kSSRow, "status", text("Kept by the row"));
    auto order = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(order);
    // A header with fields of both rows shows which value stays.
    auto* header = new bkBizObj(order.get());
    header->setAlias(QStringLiteral("testheader"));
    ASSERT_TRUE(header->init());
    header->createCursor(QStringLiteral("poNumber C(30), status C(50), feedName C(100), shipToCity C(30), spare C(10)"));
    header->setFieldDefault(QStringLiteral("spare"), bk::Value(std::string("dflt")));
    // Puts the test's cursor in place of the supplier's header, so that addHeader() fills it. The
    // fields were chosen to tell the sources apart: feedName comes from the row, shipToCity from
    // the order, and spare from neither, so it keeps its default.
    order->setProperty("oFeedHeader", QVariant::fromValue<QObject*>(header));
    auto invoice = order512();
    order->addHeader(invoice.get());
    ASSERT_EQ(header->reccount(), 1);
    EXPECT_EQ(trimmed(header->getValue(QStringLiteral("poNumber"))), "W512-DS-SS");
    EXPECT_EQ(trimmed(header->getValue(QStringLiteral("status"))), "Awaiting Fulfillment");
    EXPECT_EQ(trimmed(header->getValue(QStringLiteral("feedName"))), "Sports South");
    EXPECT_EQ(trimmed(header->getValue(QStringLiteral("shipToCity"))), "Austin");
    EXPECT_EQ(trimmed(header->getValue(QStringLiteral("spare"))), "dflt");
}

TEST_F(DropShipOrderBase, OnlyTheLinesOfThisFeedBecomeSupplierLines)
{
    acceptEverything();
    auto order = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(order);
    ASSERT_TRUE(order->sync(QStringLiteral("512")));
    const json lines = ssRequests("AddDetail");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["params"]["SSITEMNUMBER"], "SS-1");
    EXPECT_EQ(lines[0]["params"]["QUANTITY"], "2");
    EXPECT_EQ(lines[1]["params"]["SSITEMNUMBER"], "SS-2");
    EXPECT_EQ(ssRequests("AddHeader")[0]["params"]["PO"], "W512-DS-SS");
    // The ship-to address under the supplier's names, the ZIP cut to five.
    const json header = ssRequests("AddHeader")[0]["params"];
    EXPECT_EQ(header["SHIPTONAME"], "Ann Lee");
    EXPECT_EQ(header["SHIPTOADDR1"], "1 Main St");
    EXPECT_EQ(header["SHIPTOCITY"], "Austin");
    EXPECT_EQ(header["SHIPTOSTATE"], "TX");
    EXPECT_EQ(header["SHIPTOZIP"], "78751");
    // The order's lines are all visible again afterwards.
    auto* invoice = qobject_cast<bkwInvoiceCursorAdapter*>(order->property("oInvoice").value<QObject*>());
    ASSERT_TRUE(invoice);
    // Two Sports South lines, one AcuSport line and one from the store. A count of 2 would mean
    // that the restriction to this feed was left on.
    EXPECT_EQ(invoice->oDetails()->reccount(), 4);
}

TEST_F(DropShipOrderBase, SyncAnswersFalseWhenThereIsNothingToDo)
{
    struct Case {
        const char* what;
        const char* number;
        const char* status;
        const char* message;
    };
    // The first two cases leave the status blank, which would place order 512, so it is the number
    // alone that stops them. The last two name a real order whose status has no step.
    const Case cases[] = {
        {"no such order", "999", "", nullptr},
        {"not a number", "abc", "", nullptr},
        {"shipped", "512", "Order shipped", "No action required"},
        {"failed earlier", "512", "Order submit failed", "No action required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the fake's request log, so that the operations checked below are those of this
        // case. The fake is then set to accept, so a refusal can't be what makes sync() answer
        // false.
        ssControl("reset", json::object());
        acceptEverything();
        messages.clear();
        setRow(kSSRow, "status", text(c.status));
        auto order = orderObject(QStringLiteral("SS"));
        ASSERT_TRUE(order);
        EXPECT_FALSE(order->sync(QString::fromLatin1(c.number)));
        EXPECT_TRUE(ssOperations().empty());
        if (c.message) EXPECT_EQ(messages, QStringList{QString::fromLatin1(c.message)});
        else EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        // A sync with nothing to do must not leave a claim on the row either.
        EXPECT_EQ(trimmed(rowValue(kSSRow, "status")), c.status);
    }
}

// ---------------------------------------------------------------- the claim

TEST_F(DropShipOrderBase, APlacingHoldsTheRowUntilItsResultIsStored)
{
    acceptEverything();
    auto order = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(order);
    ASSERT_TRUE(order->sync(QStringLiteral("512")));
    // sync() doesn't store its own success: the row still shows the claim, and the time of the
    // claim is in ordered. Only when the caller saves the result does the status become "Order
    // submitted", so until then another sync finds the row taken.
    EXPECT_EQ(trimmed(rowValue(kSSRow, "status")), "Placing order...");
    EXPECT_EQ(storedTime("select ordered from invoiceDropShip where pk = 10"), clock);
    storeResult(*order.get(), kSSRow);
    EXPECT_EQ(trimmed(rowValue(kSSRow, "status")), "Order submitted");
    EXPECT_EQ(trimmed(rowValue(kSSRow, "dsOrderNumber")), "81234");
    // The other supplier's row is untouched.
    EXPECT_EQ(trimmed(rowValue(kAcuRow, "status")), "");
}

TEST_F(DropShipOrderBase, AClaimOfAnotherWorkstationSendsNothingUntilItIsStale)
{
    struct Case {
        const char* what;
        int64_t claimAgeSecs;
        bool placed;
    };
    // The limit itself still belongs to the holder: at 15 * 60 = 900 seconds the claim stands, and
    // at 960 it may be taken over.
    const Case cases[] = {
        {"just claimed", 0, false},
        {"claimed 14 minutes ago", 14 * 60, false},
        {"claimed exactly 15 minutes ago", 15 * 60, false},
        {"claimed 16 minutes ago", 16 * 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ssControl("reset", json::object());
        acceptEverything();
        messages.clear();
        setRow(kSSRow, "status", text("Placing order..."));
        // The age of a claim is read from ordered, so a claim of 16 minutes is made by setting it
        // 960 seconds before the test's clock.
        setRow(kSSRow, "ordered", bk::Value(bk::DateTime{clock.secs - c.claimAgeSecs}));
        auto order = orderObject(QStringLiteral("SS"));
        ASSERT_TRUE(order);
        EXPECT_EQ(order->sync(QStringLiteral("512")), c.placed);
        if (c.placed) {
            EXPECT_EQ(ssOperations(), (std::vector<std::string>{"AddHeader", "AddDetail", "AddDetail", "Submit"}));
            // Taking over renews the time; with the old one left, the next workstation would find
            // the claim stale as well and place the order again.
            EXPECT_EQ(storedTime("select ordered from invoiceDropShip where pk = 10"), clock);
        } else {
            EXPECT_TRUE(ssOperations().empty());
            EXPECT_TRUE(messages.contains(QStringLiteral("This order is being placed on another workstation.")));
            // A refused sync must leave the time alone, or pressing Sync again and again would
            // keep an abandoned claim from ever getting stale.
            EXPECT_EQ(storedTime("select ordered from invoiceDropShip where pk = 10").secs, clock.secs - c.claimAgeSecs);
        }
    }
}

// Another workstation: a program of its own over the same catalogue file.
class Workstation {
public:
    void start(const QStringList& arguments)
    {
        // Error output is joined to the normal output, so finished() returns both and a failed
        // check can show them.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(WEXMORA_DS_WORKER), arguments);
        ASSERT_TRUE(m_process.waitForStarted()) << m_process.errorString().toStdString();
    }
    // What it printed, once it ended (the time-out only guards a hang).
    QString finished()
    {
        EXPECT_TRUE(m_process.waitForFinished(60000));
        return QString::fromUtf8(m_process.readAll());
    }

private:
    // A QProcess that is destroyed while its program runs kills it, so a test that stops early
    // leaves no worker behind.
    QProcess m_process;
};

TEST_F(DropShipOrderBase, TwoWorkstationsPressingSyncAtOncePlaceTheOrderOnce)
{
    // The supplier holds its answer to the header until the test lets it go,
    // so that the second Sync comes while the first is placing.
    ssControl("setup", {{"headerNumber", 81234}, {"submit", true}, {"holdHeader", true}});
    // The worker is given this test's catalogue file, supplier database and fake supplier, so both
    // programs compete for the same drop-ship row and their requests land in one log.
    const QStringList arguments{QString::fromStdString(path), QString::fromStdString(suppliers.database()), ssRoot(),
                                host.xmlFolder.path() + QLatin1Char('/'), kCustomer, kUser, kPassword,
                                QStringLiteral("SS"), QStringLiteral("512")};
    Workstation first, second;
    first.start(arguments);
    // Once the header request has arrived, the first worker is in the middle of placing and its
    // claim must already be stored. Starting the second any earlier would leave it to chance which
    // of them wins.
    ASSERT_TRUE(ssControl("await?operation=AddHeader")["arrived"].get<bool>());
    second.start(arguments);
    // The second has to end while the header is still held; after the release it might meet a
    // placing that is already over, and the test would prove nothing about the overlap.
    const QString lost = second.finished();
    EXPECT_TRUE(lost.contains(QStringLiteral("message: This order is being placed on another workstation.")))
        << lost.toStdString();
    EXPECT_TRUE(lost.contains(QStringLiteral("result: 0"))) << lost.toStdString();
    ssControl("release", json::object());
    const QString won = first.finished();
    EXPECT_TRUE(won.contains(QStringLiteral("result: 1"))) << won.toStdString();
    EXPECT_EQ(ssOperations(), (std::vector<std::string>{"AddHeader", "AddDetail", "AddDetail", "Submit"}));
    // The worker doesn't store the result, so the winner's claim is what remains on the row.
    EXPECT_EQ(trimmed(rowValue(kSSRow, "status")), "Placing order...");
}

TEST_F(DropShipOrderBase, ARefusedPlacingGivesTheRowBackForTheNextSync)
{
    // A header number of 0 is the supplier's refusal.
    ssControl("setup", {{"headerNumber", 0}});
    auto first = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->sync(QStringLiteral("512")));
    // With the claim left in place, the next sync would be turned away as if another workstation
    // were still placing the order.
    EXPECT_EQ(trimmed(rowValue(kSSRow, "status")), "");
    EXPECT_TRUE(rowValue(kSSRow, "ordered").isNull() || rowValue(kSSRow, "ordered").dateTime().isEmpty());

    acceptEverything();
    auto second = orderObject(QStringLiteral("SS"));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->sync(QStringLiteral("512")));
    // The log was not reset between the two syncs, so the first AddHeader is the refused one. No
    // detail or submit may follow it.
    EXPECT_EQ(ssOperations(), (std::vector<std::string>{"AddHeader", "AddHeader", "AddDetail", "AddDetail", "Submit"}));
}

} // namespace

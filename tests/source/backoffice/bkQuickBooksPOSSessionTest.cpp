/*
 * Drives the QuickBooks Point of Sale objects against a simulated store and checks how they open,
 * share and end a session. Connected objects join one session kept by a global object that counts
 * them, and the release that brings the count to zero ends the session and closes the connection.
 * The tests compare two records of what happened: the store's log of received calls and the
 * program's own error log. Objects made with a last argument of false start unconnected, so a test
 * can set up a fault before it calls connect.
 */
#include "QbPosTestSupport.h"
#include "QbPosUnavailableProcessor.h"
#include "bkQBPOSCustomer.h"
#include "bkQBPOSDepartment.h"
#include "bkQBPOSItemInventory.h"
#include "bkQBPOSSalesOrder.h"
#include "bkQBPOSSalesReceipt.h"
#include "bkQBPOSVendor.h"

using namespace qbtest;

namespace {

class QbPosSession : public QbPosTest {
protected:
    // Whether some error-log entry's message holds the text.
    bool logged(const std::string& text) const
    {
        // The text is searched for within each message, so a caller can give just the telling
        // part, such as "is not found".
        const auto messages = logColumn("message");
        return std::any_of(messages.begin(), messages.end(),
                           [&](const std::string& m) { return m.find(text) != std::string::npos; });
    }
    // The last call of the kind the store received.
    QbPosSimCompany::Call call(const std::string& op) const
    {
        // Read from the newest entry back, because a test that connects more than once leaves
        // several calls of the same kind in the log.
        for (auto it = store->log().rbegin(); it != store->log().rend(); ++it)
            if (it->op == op) return *it;
        // A kind that was never received gives a default Call, so a comparison with the expected
        // text fails as an ordinary expectation.
        return {};
    }
};

} // namespace

struct ConnectionCase {
    const char* name;
    const char* setting;
    const char* expected;
    // Whether connect succeeds on the expected string. The second row is passed on with its
    // leading blank and is refused, which shows that the setting is not trimmed or replaced by a
    // built one.
    bool connects;
};
const ConnectionCase kConnections[] = {
    {"built from the computer", "", "Computer Name=POS1;Company Data=Wexmora Store", true},
    {"the setting as it stands", " Computer Name=BACKROOM;Company Data=Old Store", " Computer Name=BACKROOM;Company Data=Old Store",
     false},
};

TEST_F(QbPosSession, ConnectionStringIsTheSettingOrTheComputerAndItsCompanyData)
{
    for (const auto& c : kConnections) {
        SCOPED_TRACE(c.name);
        // Set before the objects of the case are made. An empty setting makes the program build
        // the string from the computer name and company data, while any other text is used
        // unchanged.
        profile.posConnectionString = QString::fromLatin1(c.setting);
        // As the options dialog does: a processor of its own, the operation by name.
        QObject* processor = bkObjectFactory::instance().make(QStringLiteral("QBPOSXML"));
        auto* pos = make<bkQuickBooksPOS>(QStringLiteral("bkQuickBooksPOS"), false);
        ASSERT_TRUE(processor && pos);
        // Qt looks the method up by its name and argument type at run time and answers false when
        // none fits, so renaming it or changing its parameter shows up here and not at compile
        // time.
        ASSERT_TRUE(QMetaObject::invokeMethod(pos, "getConnectionString", Q_ARG(QObject*, processor)));
        // This processor belongs to the test. The string is read only after it is gone, so the
        // result must be held by the object itself.
        delete processor;
        EXPECT_EQ(pos->property("cConnectionString").toString(), QString::fromLatin1(c.expected));

        // The session is begun on the same text.
        auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"), false);
        // Even the refused connect has sent its begin call, so the text can be checked for both
        // rows.
        EXPECT_EQ(customers->connect(), c.connects);
        EXPECT_EQ(call("begin").first, c.expected);
        // Ends the case's session. Otherwise the next connect could join the open session and
        // would not send a begin with the new string.
        releaseAll();
    }
}

TEST_F(QbPosSession, TwoObjectsShareOneSessionUntilTheLastIsReleased)
{
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"));
    auto* items = make<bkQBPOSItemInventory>(QStringLiteral("QBPOSItemInventory"));
    ASSERT_TRUE(customers && items);
    // Two objects have connected by now, yet the store saw one open and one begin: the second
    // object took over the ticket and processor of the first.
    EXPECT_EQ(store->connectionsOpened(), 1);
    EXPECT_EQ(store->sessionsBegun(), 1);
    EXPECT_EQ(call("open").first, "Wexmora");
    EXPECT_EQ(call("open").second, "Wexmora Store Sync");
    EXPECT_EQ(customers->cTicket(), items->cTicket());
    EXPECT_EQ(customers->oQBPOSXML(), items->oQBPOSXML());
    // The public variable shows its three entries by name, as scripts see them.
    const QObject* holder = bk::QObjectAdapter::globalObject("oQBPOSXML");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(bk::QObjectAdapter::readProperty(holder, "nCount").toInt(), 2);
    EXPECT_EQ(bk::QObjectAdapter::readProperty(holder, "cTicket").toString(), customers->cTicket());
    EXPECT_EQ(bk::QObjectAdapter::objectOf(bk::QObjectAdapter::readProperty(holder, "oObject")), customers->oQBPOSXML());

    // One that never connected leaves the count alone when it goes.
    auto* bystander = make<bkQBPOSVendor>(QStringLiteral("QBPOSVendor"), false);
    bystander->release();
    // If the release of an unconnected object were counted, 2 would fall to 1 here, and releasing
    // customers would then end the session while items still uses it.
    EXPECT_EQ(bkQBPOSMasterObject::global()->getCount(), 2);

    EXPECT_EQ(customers->query(), 2);
    EXPECT_EQ(items->query(), 3);
    // Kept as a copy because customers is released before the ticket is compared with that of the
    // later session.
    const QString firstTicket = customers->cTicket();

    customers->release();
    ASSERT_NE(bkQBPOSMasterObject::global(), nullptr);
    EXPECT_EQ(bkQBPOSMasterObject::global()->getCount(), 1);
    EXPECT_EQ(store->sessionsEnded(), 0);
    // The object that opened the session is gone, and the one that joined it can still query: the
    // session belongs to the count, not to its first user.
    EXPECT_EQ(items->query(), 3);

    items->release();
    // The count went from 2 to 1 to 0. At zero the global object itself disappears, so code that
    // reads it must expect null between sessions.
    EXPECT_EQ(bkQBPOSMasterObject::global(), nullptr);
    EXPECT_EQ(store->sessionsEnded(), 1);
    EXPECT_EQ(store->connectionsClosed(), 1);
    EXPECT_EQ(store->openSessions(), 0);
    EXPECT_EQ(store->log().back().op, "close");

    auto* later = make<bkQBPOSDepartment>(QStringLiteral("QBPOSDepartment"));
    EXPECT_EQ(store->sessionsBegun(), 2);
    // A new ticket proves that a second session was begun and the ended one was not reused.
    EXPECT_NE(later->cTicket(), firstTicket);
    EXPECT_EQ(later->query(), 3);
}

struct IdentityCase {
    const char* id;
    const char* name;
};
// Each row leaves exactly one of the two values empty, so a check of only the ID or only the name
// would let one row through.
const IdentityCase kMissingIdentity[] = {{"", "Wexmora Store Sync"}, {"Wexmora", ""}};

TEST_F(QbPosSession, ConnectNeedsTheApplicationsIdAndName)
{
    for (const auto& c : kMissingIdentity) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.name);
        profile.appName = QString::fromLatin1(c.id);
        profile.appLongName = QString::fromLatin1(c.name);
        auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"), false);
        EXPECT_FALSE(customers->connect());
        EXPECT_EQ(customers->cErrorText(), QString::fromLatin1(bkQuickBooksPOS::kNoAppIdentity));
    }
    EXPECT_TRUE(logged(bkQuickBooksPOS::kNoAppIdentity));
    // The refusal comes before the store is reached: no call is logged, and no shared session
    // object is left for another object to join.
    EXPECT_TRUE(store->log().empty());
    EXPECT_EQ(bkQBPOSMasterObject::global(), nullptr);
}

TEST_F(QbPosSession, WithoutTheApplicationObjectTheIdentityIsMissing)
{
    // With no profile installed the ID reads as empty, and connect takes the same refusal as for
    // an empty setting.
    bk::QbDesktopProfile::install(nullptr);
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"), false);
    EXPECT_TRUE(bk::QObjectAdapter::readProperty(customers, "cAppID").toString().isEmpty());
    EXPECT_FALSE(customers->connect());
    EXPECT_EQ(customers->cErrorText(), QString::fromLatin1(bkQuickBooksPOS::kNoAppIdentity));
}

TEST_F(QbPosSession, TheProgramsOwnProcessorHandsItsReasonToTheErrorManager)
{
    // Gives up the simulator's registration, so connect meets the program's own processor, whose
    // answer is the fixed reason compared below.
    registration.reset();
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"), false);
    EXPECT_FALSE(customers->connect());
    EXPECT_EQ(customers->cErrorText(), QString::fromLatin1(bk::QbPosUnavailableProcessor::kReason));
    EXPECT_TRUE(logged(bk::QbPosUnavailableProcessor::kReason));
    EXPECT_EQ(bkQBPOSMasterObject::global(), nullptr);
    const auto procedures = logColumn("procedure");
    // The log names the place as class and method joined by a colon.
    EXPECT_NE(std::find(procedures.begin(), procedures.end(), "bkQBPOSCustomer:connect"), procedures.end());
}

TEST_F(QbPosSession, ASessionThatCannotBeBegunLeavesNothingToJoin)
{
    store->failBeginSession("Point of Sale is in single-user mode.");
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"), false);
    EXPECT_FALSE(customers->connect());
    EXPECT_EQ(customers->cErrorText(), QStringLiteral("Point of Sale is in single-user mode."));
    EXPECT_TRUE(logged("Point of Sale is in single-user mode."));
    EXPECT_EQ(bkQBPOSMasterObject::global(), nullptr);
    // The connection was opened before the begin failed, so connect has to close it again: one
    // opened, one closed.
    EXPECT_EQ(store->connectionsClosed(), 1);

    // Nothing is tried again by itself; the next connect begins afresh.
    EXPECT_EQ(store->connectionsOpened(), 1);
    // An empty text lifts the failure. The same object then connects with a count of 1, so the
    // failed attempt was not counted.
    store->failBeginSession({});
    EXPECT_TRUE(customers->connect());
    EXPECT_EQ(bkQBPOSMasterObject::global()->getCount(), 1);
    EXPECT_EQ(customers->query(), 2);
}

TEST_F(QbPosSession, AProcessorThatCannotBeMadeIsNotTriedAgain)
{
    // Just one creation fails. A hidden second try inside connect would succeed and turn the
    // expected false into true, and the explicit second connect at the end does succeed.
    store->failCreations(1);
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"), false);
    EXPECT_FALSE(customers->connect());
    EXPECT_TRUE(logged("is not found"));
    EXPECT_TRUE(store->log().empty());
    EXPECT_EQ(bkQBPOSMasterObject::global(), nullptr);
    EXPECT_TRUE(customers->connect());
}

struct ClassCase {
    const char* key;
    const char* xmlName;
    const char* alias;
    const char* objectType;
    bool recordXML;
    bool iterator;
    // The number of non-empty cursor field specs; the two transaction classes have none.
    int fields;
};
// The first five keys are QBPOS followed by the XML name, but the last one begins with bkQBPOS, so
// a key cannot be derived from the XML name by one rule.
const ClassCase kClasses[] = {
    {"QBPOSCustomer", "Customer", "qbPOSCust", "List", true, false, 22},
    {"QBPOSDepartment", "Department", "qbPOSDept", "List", false, false, 3},
    {"QBPOSVendor", "Vendor", "qbPOSVend", "List", false, false, 20},
    {"QBPOSItemInventory", "ItemInventory", "qbPOSItem", "List", false, true, 30},
    {"QBPOSSalesOrder", "SalesOrder", "", "Txn", false, false, 0},
    {"bkQBPOSSalesReceipt", "SalesReceipt", "", "Txn", false, false, 0},
};

TEST_F(QbPosSession, EachClassIsMadeByItsKeyWithItsNameAliasAndFlags)
{
    for (const auto& c : kClasses) {
        SCOPED_TRACE(c.key);
        auto* o = make<bkQuickBooksPOS>(QString::fromLatin1(c.key), false);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->cXMLName(), QString::fromLatin1(c.xmlName));
        EXPECT_EQ(o->alias(), QString::fromLatin1(c.alias));
        EXPECT_EQ(o->property("cObjectType").toString(), QString::fromLatin1(c.objectType));
        EXPECT_EQ(o->property("lGetRecordXML").toBool(), c.recordXML);
        EXPECT_EQ(o->property("lUseIterator").toBool(), c.iterator);
        EXPECT_EQ(o->property("nMaxReturned").toInt(), 200);
        const QStringList specs = o->aCursorFields();
        // Empty entries may stand in the list and are left out of the count.
        EXPECT_EQ(std::count_if(specs.begin(), specs.end(), [](const QString& s) { return !s.isEmpty(); }), c.fields);
    }
}

TEST_F(QbPosSession, AFailingEndOfSessionIsReportedAndTheConnectionStillCloses)
{
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"));
    ASSERT_NE(customers, nullptr);
    // A ticket the processor no longer knows, as after it was restarted.
    bkQBPOSMasterObject::global()->setProperty("cTicket", QStringLiteral("{GONE}"));
    customers->release();
    EXPECT_EQ(bkQBPOSMasterObject::global(), nullptr);
    EXPECT_TRUE(logged("The ticket parameter is invalid."));
    // The failed end must not stop the steps after it: the global object is gone and the
    // connection is closed all the same.
    EXPECT_EQ(store->connectionsClosed(), 1);
}

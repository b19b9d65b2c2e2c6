/*
 * Checks how objects of the QuickBooks classes share one connection and session, and what connect
 * leaves behind when it can't get one. Objects come from the fixture's make and are kept in owned;
 * bkQBXMasterObject::global() is the shared holder, whose count goes up with each connected object
 * and down with each release. The company object plays the other side: it logs opens, begins and
 * ends and fails on demand. Failures have to be armed before the object under test connects, and
 * the last release drops the holder.
 */
#include "QbTestSupport.h"
#include "QbUnavailableProcessor.h"
#include "bkQBXCustomer.h"
#include "bkQBXVendor.h"

using namespace qbtest;

namespace {
class QbSession : public QbTest {};
} // namespace

TEST_F(QbSession, TwoObjectsShareOneSessionUntilTheLastIsReleased)
{
    auto* vendors = make<bkQBXVendor>(QStringLiteral("QBVendor"));
    auto* customers = make<bkQBXCustomer>(QStringLiteral("QBCustomer"));
    ASSERT_TRUE(vendors && customers);
    // The first make opens the connection and the second just raises the count from 1 to 2, so
    // both trace lines appear once.
    EXPECT_EQ(services.traced(QStringLiteral("Establishing new QuickBooks SDK connection")), 1);
    EXPECT_EQ(services.traced(QStringLiteral("Incrementing session count for existing QuickBooks SDK session to 2")), 1);
    ASSERT_NE(bkQBXMasterObject::global(), nullptr);
    EXPECT_EQ(bkQBXMasterObject::global()->getCount(), 2);
    EXPECT_EQ(vendors->cTicket(), customers->cTicket());
    EXPECT_EQ(vendors->oQBXML(), customers->oQBXML());
    EXPECT_EQ(company->connectionsOpened(), 1);
    EXPECT_EQ(company->sessionsBegun(), 1);
    // The public variable reaches the holder by name, as scripts see it.
    EXPECT_EQ(bk::QObjectAdapter::readProperty(bk::QObjectAdapter::globalObject("oQBXML"), "nCount").toInt(), 2);

    EXPECT_EQ(vendors->query(), 2);
    EXPECT_EQ(customers->query(), 2);
    const QString firstTicket = vendors->cTicket();

    // The count goes from 2 to 1 here, and the session must survive because the other object still
    // uses it.
    owned[0]->release();
    EXPECT_NE(bkQBXMasterObject::global(), nullptr);
    EXPECT_EQ(bkQBXMasterObject::global()->getCount(), 1);
    EXPECT_EQ(company->sessionsEnded(), 0);

    owned[1]->release();
    EXPECT_EQ(bkQBXMasterObject::global(), nullptr);
    EXPECT_EQ(company->sessionsEnded(), 1);
    EXPECT_EQ(company->connectionsClosed(), 1);
    EXPECT_EQ(company->openSessions(), 0);

    // With the old holder gone, a new object has to open a second connection, and its ticket must
    // differ from the one saved above.
    auto* later = make<bkQBXVendor>(QStringLiteral("QBVendor"));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(company->connectionsOpened(), 2);
    EXPECT_EQ(company->sessionsBegun(), 2);
    EXPECT_NE(later->cTicket(), firstTicket);
    EXPECT_EQ(later->query(), 2);
}

TEST_F(QbSession, ConnectionCarriesTheProfileIdentityAndCompanyFile)
{
    auto* vendors = make<bkQBXVendor>(QStringLiteral("QBVendor"));
    ASSERT_NE(vendors, nullptr);
    // An assertion that stops the test, since the entries 0 and 1 are indexed right after it.
    ASSERT_GE(company->log().size(), 2u);
    EXPECT_EQ(company->log()[0].op, "open");
    EXPECT_EQ(company->log()[0].first, "Wexmora");
    EXPECT_EQ(company->log()[0].second, "Wexmora Store Sync");
    EXPECT_EQ(company->log()[1].op, "begin");
    EXPECT_EQ(company->log()[1].first, "C:\\QuickBooks\\Wexmora Sample.qbw");
    EXPECT_EQ(company->log()[1].second, "2");
}

TEST_F(QbSession, WithoutCompanyFileConnectFailsAtOnce)
{
    profile.companyFile.clear();
    for (const bool quiet : {true, false}) {
        SCOPED_TRACE(quiet);
        // Interactive runs ask only where the program has a file dialog.
        services.quiet = quiet;
        // With false as second argument the test calls connect itself and can look at its failure.
        auto* vendors = make<bkQBXVendor>(QStringLiteral("QBVendor"), false);
        EXPECT_FALSE(vendors->connect());
        EXPECT_EQ(vendors->cErrorText(), QString::fromLatin1(bkQuickBooksXML::kNoCompanyFile));
        EXPECT_FALSE(vendors->lConnected());
    }
    // Still empty after both rounds: the company file is checked before a connection is opened.
    EXPECT_TRUE(company->log().empty());
    EXPECT_EQ(bkQBXMasterObject::global(), nullptr);
}

TEST_F(QbSession, TheProgramsOwnProcessorRefusesWithItsReason)
{
    // Takes the test's processor out of the way, so connect reaches the program's own one.
    registration.reset();
    auto* vendors = make<bkQBXVendor>(QStringLiteral("QBVendor"), false);
    EXPECT_FALSE(vendors->connect());
    EXPECT_EQ(vendors->cErrorText(), QStringLiteral("Unable to begin session with QuickBooks.\r\n\r\n") +
                                         QString::fromLatin1(bk::QbUnavailableProcessor::kReason));
    EXPECT_EQ(bkQBXMasterObject::global(), nullptr);
    // A query without a session returns 0 rows rather than raising a fault.
    EXPECT_EQ(vendors->query(), 0);
    const auto procedures = logColumn("procedure");
    EXPECT_NE(std::find(procedures.begin(), procedures.end(), "connect (Non-Fatal)"), procedures.end());
}

TEST_F(QbSession, ProcessorCreationIsTriedFiveTimes)
{
    // Creations 1 and 2 fail and the third succeeds, so the trace holds attempts 1 and 2.
    company->failCreations(2);
    auto* vendors = make<bkQBXVendor>(QStringLiteral("QBVendor"));
    EXPECT_TRUE(vendors->lConnected());
    EXPECT_EQ(services.traced(QStringLiteral("Attempt #1Error 1733 in connect at line")), 1);
    EXPECT_EQ(services.traced(QStringLiteral("Attempt #2Error 1733")), 1);
    // Releasing the first object ends its session; otherwise the next one would join it and create
    // no processor.
    owned[0]->release();

    company->failCreations(5);
    auto* again = make<bkQBXVendor>(QStringLiteral("QBVendor"), false);
    EXPECT_FALSE(again->connect());
    // Running out of attempts leaves the error text empty, so a caller must go by the result of
    // connect.
    EXPECT_TRUE(again->cErrorText().isEmpty());
    EXPECT_EQ(services.traced(QStringLiteral("Attempt #5Error 1733")), 1);
    EXPECT_EQ(bkQBXMasterObject::global(), nullptr);
}

TEST_F(QbSession, FailedBeginSessionOpensNothingAndMayBeTriedAgain)
{
    company->failBeginSession("QuickBooks is busy with another company file.");
    auto* vendors = make<bkQBXVendor>(QStringLiteral("QBVendor"), false);
    EXPECT_FALSE(vendors->connect());
    EXPECT_EQ(vendors->cErrorText(),
              QStringLiteral("Unable to begin session with QuickBooks.\r\n\r\nQuickBooks is busy with another company file."));
    EXPECT_EQ(bkQBXMasterObject::global(), nullptr);
    // The connection had been opened before the session was refused, so it has to be closed again.
    EXPECT_EQ(company->connectionsClosed(), 1);

    // An empty text lifts the failure, and the same object can then connect.
    company->failBeginSession({});
    EXPECT_TRUE(vendors->connect());
    EXPECT_EQ(bkQBXMasterObject::global()->getCount(), 1);
}

TEST_F(QbSession, WithoutTheShellTheProgramNamesItself)
{
    bk::QbDesktopProfile::install(nullptr);
    auto* vendors = qobject_cast<bkQBXVendor*>(bkObjectFactory::instance().make(QStringLiteral("QBVendor"), {}, {}, {true}));
    ASSERT_NE(vendors, nullptr);
    // Made directly by the factory, the object is added to owned by hand like those that make
    // returns.
    owned.emplace_back(vendors);
    EXPECT_EQ(bk::QObjectAdapter::readProperty(vendors, "cAppID").toString(), services.cAppName());
    EXPECT_EQ(bk::QObjectAdapter::readProperty(vendors, "cAppName").toString(), services.cAppCaption());
    // No company file is configured then, and the run is quiet.
    EXPECT_FALSE(vendors->connect());
    EXPECT_EQ(vendors->cErrorText(), QString::fromLatin1(bkQuickBooksXML::kNoCompanyFile));
}

/*
 * Checks how a remote JSON document sets the properties of the configuration object, and under
 * which conditions a document is fetched at all. A node name and a subnode name join to a property
 * name after its type letter, so Feed and ACUEnabled set lFeedACUEnabled. The first tests load
 * text directly, and the fetch tests use a local server with a certificate authority of its own. A
 * document that fails to arrive or holds nothing leaves the properties as they were.
 */
#include "FakeServer.h"
#include "ShellTestSupport.h"

#include "bkwRemoteConfig.h"
#include "bkRuntimeError.h"

#include <QTemporaryDir>
#include <QUrl>

namespace {

// Each document against a fresh configuration: the switches it sets.
struct MappingCase {
    const char* label;
    const char* json;
    bool collection, facet, dropShip, feedAcu;
    const char* enhanceOrder;
};

// The type has to fit as well as the name: a logical property takes a JSON true, but neither the
// text "true" nor the number 1. In the fifth case DropShip and EnhanceFeedOrder join to
// cDropShipEnhanceFeedOrder, which takes the text 3,1.
const MappingCase kMapping[] = {
    {"one node sets one switch", R"({"Collection":{"Enabled":true}})", true, false, false, false, ""},
    {"text under a logical name sets nothing", R"({"Facet":{"Enabled":"true"}})", false, false, false, false, ""},
    {"a number sets nothing", R"({"Feed":{"ACUEnabled":1}})", false, false, false, false, ""},
    {"a top-level text is ignored", R"({"lCollectionEnabled":true,"DropShip":"on"})", false, false, false, false, ""},
    {"the name may split anywhere", R"({"Feed":{"ACUEnabled":true},"DropShip":{"Enabled":true,"EnhanceFeedOrder":"3,1"}})",
     false, false, true, true, "3,1"},
    {"names compare without regard to case", R"({"facet":{"ENABLED":true}})", false, true, false, false, ""},
    {"empty text reads as an empty object", "", false, false, false, false, ""},
};

TEST(RemoteConfig, DocumentsMapOntoTheSwitchesByNodeAndSubnode)
{
    for (const auto& c : kMapping) {
        SCOPED_TRACE(c.label);
        // A new object for each case, because load() keeps what an earlier document set.
        bkwRemoteConfig rc;
        rc.load(QString::fromUtf8(c.json));
        EXPECT_EQ(rc.lCollectionEnabled, c.collection);
        EXPECT_EQ(rc.lFacetEnabled, c.facet);
        EXPECT_EQ(rc.lDropShipEnabled, c.dropShip);
        EXPECT_EQ(rc.lFeedACUEnabled, c.feedAcu);
        EXPECT_EQ(rc.cDropShipEnhanceFeedOrder, QString::fromLatin1(c.enhanceOrder));
        // None of the documents has a Slack node, so a value here would mean a wrong match of
        // names.
        EXPECT_TRUE(rc.cSlackWebhookWexmora.isEmpty());
    }
}

TEST(RemoteConfig, EmptyDocumentLeavesEveryPropertyAsItWas)
{
    bkwRemoteConfig rc;
    rc.load(QStringLiteral(R"({"Collection":{"Enabled":true},"Slack":{"WebhookWexmora":"https://hooks.example/x"}})"));
    rc.load(QStringLiteral("{}"));
    EXPECT_TRUE(rc.lCollectionEnabled);
    EXPECT_EQ(rc.cSlackWebhookWexmora, QStringLiteral("https://hooks.example/x"));
    // A QVariant that holds a number is refused with an exception, unlike the empty text, which
    // loads as an empty object.
    EXPECT_THROW(rc.load(QVariant(42)), bkRuntimeError);
}

TEST(RemoteConfig, ImplicitFacetNamesLoseTheirQuotesAndBlanks)
{
    bkwRemoteConfig rc;
    // Both kinds of quotes, a leading blank and two empty entries: the names come out bare, and
    // the empty entries are dropped.
    rc.cFacetImplicit = QStringLiteral(R"('Color',"Size", Style,,)");
    EXPECT_EQ(rc.facetImplicitNames(), (QStringList{"Color", "Size", "Style"}));
}

class RemoteConfigFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tls.isValid());
        ASSERT_TRUE(fake.start(QStringLiteral("http_fake.py"), {QStringLiteral("--tls-dir"), tls.path()}))
            << fake.why().toStdString();
        // The authority that signs the server's certificate, in the folder handed to the server.
        // Without it the peer is refused, as a later test shows.
        rc.cCAFile = tls.filePath(QStringLiteral("ca.pem"));
    }
    // Port 1 of the server speaks TLS; port 0 is the plain one.
    QString secure(const QString& path) const { return QStringLiteral("https://127.0.0.1:%1").arg(fake.port(1)) + path; }

    QTemporaryDir tls;
    FakeServer fake;
    bkwRemoteConfig rc;
};

TEST_F(RemoteConfigFetch, DocumentOfTheVerifiedPeerIsLoaded)
{
    const QString doc = QStringLiteral(R"({"Collection":{"Enabled":true},"Slack":{"WebhookWexmora":"https://hooks.example/x"}})");
    // The document travels in the query and comes back as the answer's body. It has to be
    // percent-encoded because of its braces, quotes and slashes.
    EXPECT_TRUE(rc.fetch(secure(QStringLiteral("/text?t=") + QString::fromLatin1(QUrl::toPercentEncoding(doc)))))
        << rc.cErrorText.toStdString();
    EXPECT_TRUE(rc.lCollectionEnabled);
    EXPECT_FALSE(rc.lFacetEnabled);
    EXPECT_EQ(rc.cSlackWebhookWexmora, QStringLiteral("https://hooks.example/x"));
}

TEST_F(RemoteConfigFetch, TextThatIsNotJsonLoadsAsAnEmptyDocument)
{
    // Set beforehand, so a load that put the properties back to their defaults would show.
    rc.lFacetEnabled = true;
    EXPECT_TRUE(rc.fetch(secure(QStringLiteral("/status/200")))) << rc.cErrorText.toStdString();
    EXPECT_TRUE(rc.lFacetEnabled);
    EXPECT_TRUE(rc.document().object()->propertyNames().empty());
}

TEST_F(RemoteConfigFetch, FailedFetchKeepsTheDefaults)
{
    for (const char* path : {"/status/404", "/slow?ms=5000"}) {
        SCOPED_TRACE(path);
        bkwRemoteConfig fresh;
        fresh.cCAFile = rc.cCAFile;
        // Far below the 5000 ms the slow path waits, so that case ends by the time limit and not
        // by an answer.
        fresh.nFetchTimeout = 1;
        EXPECT_FALSE(fresh.fetch(secure(QString::fromLatin1(path))));
        EXPECT_FALSE(fresh.cErrorText.isEmpty());
        EXPECT_FALSE(fresh.lCollectionEnabled);
        EXPECT_TRUE(fresh.document().object()->propertyNames().empty());
    }
}

TEST_F(RemoteConfigFetch, PlainHttpAndAnUntrustedPeerAreRefused)
{
    // This port does serve plain HTTP, so the refusal comes from the scheme and the error text has
    // to name https.
    EXPECT_FALSE(rc.fetch(QStringLiteral("http://127.0.0.1:%1/echo").arg(fake.port(0))));
    EXPECT_TRUE(rc.cErrorText.contains(QStringLiteral("https")));
    // The same server that the fixture's object accepts, but with no cCAFile set, so its
    // certificate cannot be verified.
    bkwRemoteConfig untrusted;
    EXPECT_FALSE(untrusted.fetch(secure(QStringLiteral("/echo"))));
}

TEST_F(RemoteConfigFetch, NoConfiguredAddressFetchesNothing)
{
    // The variable may come from the environment of the test run. Without an address there is
    // nothing to fetch, and that counts as success.
    qunsetenv("WEXMORA_REMOTE_CONFIG_URL");
    EXPECT_TRUE(rc.fetchConfigured());
    qputenv("WEXMORA_REMOTE_CONFIG_URL", secure(QStringLiteral("/status/404")).toUtf8());
    EXPECT_FALSE(rc.fetchConfigured());
    // The environment belongs to the whole process, so the address is removed again for the tests
    // that follow.
    qunsetenv("WEXMORA_REMOTE_CONFIG_URL");
}

} // namespace

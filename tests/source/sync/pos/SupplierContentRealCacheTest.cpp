// The drop-ship enhancement of the product pull over the real supplier
// catalogue classes, the supplier catalogue in a database of the test
// PostgreSQL (skipped without one).

#include "ProductPullTestSupport.h"

#include "../../dropship/CacheWorld.h"

#include "PgTestSupport.h"
#include "ServerBackend.h"
#include "registerDropshipClasses.h"

using namespace pulltest;

namespace {

// The test works on two databases at once: the catalogue the base fixture opens as store, and a
// PostgreSQL database in cache that is created for the one test and dropped after it. m_admin
// stays connected to the postgres database, because a database can't be dropped over a connection
// to itself.
class RealSupplierContent : public ProductImport {
protected:
    void SetUp() override
    {
        // The skip comes before the base SetUp, so a skipped test has set up nothing.
        if (pgtest::env("WEXMORA_PG_PORT").empty() || pgtest::env("WEXMORA_PG_HOST").empty())
            GTEST_SKIP() << "No test PostgreSQL: start one with eval \"$(scripts/pgtest.sh start)\".";
        ProductImport::SetUp();
        // An ASSERT that fails in the base SetUp returns from that method alone, so the failure
        // has to be looked for here.
        if (HasFatalFailure()) return;
        // The shipped class names, whatever stand-in a test before put there.
        bk::dropship::registerClasses();
        // The process id keeps parallel runs apart and the number keeps the tests of one run
        // apart, as in wx_enh_4711_1 and wx_enh_4711_2.
        m_name = "wx_enh_" + std::to_string(getpid()) + "_" + std::to_string(++counter());
        std::string why;
        m_admin = bk::ServerBackend::open(pgtest::connectionString("QPSQL", "postgres"), why);
        ASSERT_TRUE(m_admin) << why;
        m_admin->exec("CREATE DATABASE " + m_name);
        cache = bk::ServerBackend::open(pgtest::connectionString("QPSQL", m_name), why);
        ASSERT_TRUE(cache) << why;
        cachetest::createCacheTables(*cache);
        settings = cachetest::cacheSettings("QPSQL", m_name);
        settings->set("cCreateSpecsAs", bk::Value(std::string("Bulleted List")));
        settingsScope.emplace("oConfigDropShip", bk::Value(std::shared_ptr<bk::Object>(settings)));
        remoteScope.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
        cache->exec("INSERT INTO feed (pk, name, shortName, active) VALUES (1, 'AcuSport', 'Acu', true), "
                    "(2, 'Sports South', 'SS', true)");
    }
    void TearDown() override
    {
        // TearDown runs after a skip too; no administration connection was opened then and there
        // is nothing to undo.
        if (!m_admin) return;
        engine.reset();
        remoteScope.reset();
        settingsScope.reset();
        cache.reset();
        ProductImport::TearDown();
        m_admin->exec("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
    }
    // Static, because GoogleTest builds a new fixture object for each test. The name hides the
    // base fixture's counter(name), so engine counters need a qualified call in this class.
    static int& counter()
    {
        static int n = 0;
        return n;
    }
    // For pk 20 in feed 2 the SKU becomes S20 and the description "Feed two cap from feed 2". The
    // UPC is the same for all rows, so several feeds compete for the same back-office item.
    void supplierProduct(int64_t pk, int64_t feed, const std::string& name, const std::string& attributes)
    {
        cache->exec("INSERT INTO Product (pk, fkFeed, fkCategory, active, sku, upc, name, description, mpn, "
                    "attributeJSON) VALUES (?1, ?2, 0, true, ?3, '012345678905', ?4, ?5, 'CAP-9', ?6)",
                    {bk::Value(pk), bk::Value(feed), bk::Value("S" + std::to_string(pk)), bk::Value(name),
                     bk::Value(name + " from feed " + std::to_string(feed)), bk::Value(attributes)});
    }

    std::string m_name;
    std::unique_ptr<bk::ServerBackend> m_admin;
    std::unique_ptr<bk::ServerBackend> cache;
    std::shared_ptr<bk::Record> settings;
    QObject remote;
    std::optional<bk::GlobalScope> settingsScope;
    std::optional<bk::GlobalScope> remoteScope;
};

} // namespace

TEST_F(RealSupplierContent, ANewItemTakesTheChosenSupplierTextsWithItsAttributesAndALink)
{
    remote.setProperty("lDropShipEnabled", true);
    remote.setProperty("cDropShipEnhanceFeedOrder", QStringLiteral("2, 1"));
    supplierProduct(10, 1, "Feed one cap", R"({"Size":"L"})");
    // The keys are out of alphabetical order and the values hold markup characters: the expected
    // list below keeps Zeta before Alpha, escapes both values and puts the part number last.
    supplierProduct(20, 2, "Feed two cap", R"({"Zeta":"<wool>","Alpha":"M & L"})");
    ASSERT_TRUE(pull()) << messages(1).join(QLatin1Char('\n')).toStdString();
    const bk::Value cap = value("select pk from product where upc = '012345678905'");
    ASSERT_FALSE(cap.isNull());
    EXPECT_EQ(value("select rtrim(name) from product where pk = ?1", {cap}), bk::Value("Feed two cap"));
    EXPECT_EQ(value("select description from product where pk = ?1", {cap}).toString(),
              "<p>Feed two cap from feed 2</p><p><strong>Attributes</strong></p><ul>"
              "<li><strong>Zeta:</strong> &lt;wool&gt;</li><li><strong>Alpha:</strong> M &amp; L</li>"
              "<li><strong>Manufacturer Part Number:</strong> CAP-9</li></ul>");
    EXPECT_EQ(value("select fkCacheProduct from cacheLink where fkProduct = ?1", {cap}).toInt(), 20);
    // Items the cache does not know keep the back office's texts.
    EXPECT_EQ(count("rtrim(sku) = 'White Cap' and rtrim(name) like '%Cap%'"), 1);
}

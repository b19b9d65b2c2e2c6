// The catalogue's supplier category map over the real supplier category
// class, reading the supplier catalogue's own tables in a second database.

#include "../../catalog/categories/CategoryCacheMapCases.h"

#include "../../catalog/base/ServerCatalog.h"
#include "../CacheWorld.h"

namespace {

class CacheDatabase : public cachemaptest::CacheCategories {
public:
    explicit CacheDatabase(bk::ServerBackend& db) : m_db(db) {}
    void setRows(const std::vector<Row>& rows) override
    {
        m_db.exec("DELETE FROM Category");
        for (const Row& r : rows) {
            const std::string name = r.fullName.substr(r.fullName.rfind(':') == std::string::npos ? 0 : r.fullName.rfind(':') + 1);
            m_db.exec("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) VALUES (?1, 0, ?2, ?3, ?4)",
                      {bk::Value(r.pk), bk::Value(r.feed), bk::Value(name), bk::Value(r.fullName)});
        }
    }
    // The table gone is a read that fails.
    void setUnreachable(bool on) override
    {
        m_db.exec(on ? "ALTER TABLE Category RENAME TO category_away" : "ALTER TABLE category_away RENAME TO Category");
    }

private:
    bk::ServerBackend& m_db;
};

class CategoryCacheMapRealPg : public catalogtest::ServerCatalog {
protected:
    void SetUp() override
    {
        ServerCatalog::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::dropship::registerClasses();
        m_cacheName = m_database + "_cache";
        admin("CREATE DATABASE " + m_cacheName);
        std::string why;
        m_cache = bk::ServerBackend::open(pgtest::connectionString(GetParam(), m_cacheName), why);
        ASSERT_TRUE(m_cache) << why;
        m_cache->exec("CREATE TABLE Category (pk serial PRIMARY KEY, fkParent integer, fkFeed integer, "
                      "firstSave timestamp, lastSave timestamp, vendorID varchar(10), name varchar(85), "
                      "fullName varchar(160))");
        m_settings.emplace("oConfigDropShip", bk::Value(std::shared_ptr<bk::Object>(
                                                  cachetest::cacheSettings(GetParam(), m_cacheName))));
    }
    void TearDown() override
    {
        m_settings.reset();
        ServerCatalog::TearDown();
        m_cache.reset();
        if (!m_cacheName.empty()) admin("DROP DATABASE IF EXISTS " + m_cacheName + " WITH (FORCE)");
    }

    std::string m_cacheName;
    std::unique_ptr<bk::ServerBackend> m_cache;
    std::optional<bk::GlobalScope> m_settings;
};

} // namespace

TEST_P(CategoryCacheMapRealPg, SupplierCategoryMapKeptComplete)
{
    CacheDatabase cache(*m_cache);
    cachemaptest::supplierCategoryMap(*this, cache);
}

INSTANTIATE_TEST_SUITE_P(Drivers, CategoryCacheMapRealPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

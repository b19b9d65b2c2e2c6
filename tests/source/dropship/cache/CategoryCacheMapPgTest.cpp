// The catalogue's supplier category map over the real supplier category
// class, reading the supplier catalogue's own tables in a second database.

#include "../../catalog/categories/CategoryCacheMapCases.h"

#include "../CacheCatalog.h"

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

class CategoryCacheMapRealPg : public cachetest::CacheCatalog {};

} // namespace

TEST_P(CategoryCacheMapRealPg, SupplierCategoryMapKeptComplete)
{
    CacheDatabase cache(cacheDb());
    cachemaptest::supplierCategoryMap(*this, cache);
}

INSTANTIATE_TEST_SUITE_P(Drivers, CategoryCacheMapRealPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

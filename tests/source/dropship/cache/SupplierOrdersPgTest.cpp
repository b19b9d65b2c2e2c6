// The catalogue's web-order cases that name suppliers, over the real feed
// class reading the supplier catalogue's feed table.

#include "../../catalog/orders/OrderCases.h"

#include "../CacheCatalog.h"

using namespace ordertest;

namespace {

class CacheFeeds : public SupplierFeeds {
public:
    explicit CacheFeeds(bk::ServerBackend& db) : m_db(db) {}
    void add(int64_t pk, const std::string& name, const std::string& shortName) override
    {
        m_db.exec("INSERT INTO feed (pk, name, shortName, active) VALUES (?1, ?2, ?3, true)",
                  {bk::Value(pk), bk::Value(name), bk::Value(shortName)});
    }
    // The table gone is a read that fails.
    void failReads(bool on) override
    {
        m_db.exec(on ? "ALTER TABLE feed RENAME TO feed_away" : "ALTER TABLE feed_away RENAME TO feed");
    }

private:
    bk::ServerBackend& m_db;
};

class SupplierOrdersPg : public cachetest::CacheCatalog {
protected:
    void SetUp() override
    {
        CacheCatalog::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        world.emplace(*this, std::make_unique<CacheFeeds>(cacheDb()));
    }
    void TearDown() override
    {
        world.reset();
        CacheCatalog::TearDown();
    }
    OrderWorld& o() { return *world; }
    std::optional<OrderWorld> world;
};

} // namespace

TEST_P(SupplierOrdersPg, SplitOrderPartsNumbersShippingAndTax) { splitOrderParts(*this, o()); }
TEST_P(SupplierOrdersPg, PartCountsOfOrdersSplitOrNot) { partCounts(*this, o()); }
TEST_P(SupplierOrdersPg, DropShipOrdersAndOnDemandBrands) { dropShipOrdersAndOnDemandBrands(*this, o()); }

INSTANTIATE_TEST_SUITE_P(Drivers, SupplierOrdersPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

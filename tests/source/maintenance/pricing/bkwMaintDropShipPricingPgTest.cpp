#include "DropShipPricingCases.h"

#include "../../dropship/SupplierServer.h"
#include "../../sync/web/StoreKeys.h"
#include "NativeCatalog.h"
#include "bkwCacheCost.h"

namespace {

using bk::Value;
using namespace pricingcases;

// The catalogue on the native back end, the supplier catalogue on the test
// PostgreSQL read through its own table classes.
class PricingOnTheSupplierCatalogue : public catalogtest::CatalogBase, public PricingCatalogue {
protected:
    void SetUp() override
    {
        CatalogBase::SetUp();
        const std::string why = suppliers.open();
        if (!why.empty()) GTEST_SKIP() << why;
        setUpJobs(*oApp, dir.file("logs/"));
        // The feed without a lookup of its own keeps the real base one.
        storekeys::bind<AnsweringCost>("bkwCacheCostAcu");
        supplierCosts().clear();
    }
    void TearDown() override
    {
        tearDownJobs();
        suppliers.close();
        CatalogBase::TearDown();
    }
    void exec(const std::string& sql, const std::vector<Value>& values) override { store().exec(sql, values); }
    Value value(const std::string& sql) override { return stored(sql); }
    void feed(int64_t pk, const std::string& shortName, bool active) override
    {
        suppliers.db().exec("INSERT INTO feed (pk, name, shortName, active) VALUES (?1, ?2, ?3, ?4)",
                            {Value(pk), Value(shortName), Value(shortName), Value(active)});
    }
    void supplierProduct(int64_t pk, int64_t feed, bool active, double map, double cost) override
    {
        suppliers.db().exec("INSERT INTO Product (pk, fkFeed, active, MAPPrice, sku, upc) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                            {Value(pk), Value(feed), Value(active), Value(bk::Currency::fromDouble(map)),
                             Value("S" + std::to_string(pk)), Value("")});
        supplierCosts()[pk] = cost;
    }

    cachetest::SupplierServer suppliers;
};

} // namespace

TEST_F(PricingOnTheSupplierCatalogue, PricesMarksAndLeavesAloneAsTheCasesSay) { checkCases(); }

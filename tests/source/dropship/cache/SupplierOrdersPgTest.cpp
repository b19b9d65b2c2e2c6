// The catalogue's web-order cases that name suppliers, over the real feed
// class reading the supplier catalogue's feed table.

#include "../../catalog/orders/OrderCases.h"
#include "../../catalog/orders/ServerFeeds.h"

#include "../CacheCatalog.h"

using namespace ordertest;

namespace {

class SupplierOrdersPg : public cachetest::CacheCatalog {
protected:
    void SetUp() override
    {
        // The base opens the supplier catalogue that the feeds below read. If it skipped or
        // failed, world stays empty; GoogleTest then doesn't run the test body, so o() is never
        // called on an empty world.
        CacheCatalog::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        world.emplace(*this, std::make_unique<ServerFeeds>(cacheDb()));
    }
    void TearDown() override
    {
        // The world was built on this fixture and its database, so it has to go before the base
        // takes them down.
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

// Web orders, their lines and drop-ship orders on the server back end (cDBType "sql").

#include "OrderCases.h"
#include "ServerFeeds.h"

#include "../base/ServerCatalog.h"
#include "DataTestSupport.h"

using namespace catalogtest;
using namespace ordertest;

namespace {

// Runs the shared order cases on PostgreSQL, once for each Qt driver listed in the suite at the
// end, with supplier feeds read from a real supplier catalogue. Set-up opens the base catalogue,
// then the supplier server through the same driver, then builds the world on both. The one-line
// tests pass the fixture and that world to a case function. The world's feeds keep a reference to
// the supplier database, so teardown drops the world before closing the server.
class OrdersPg : public ServerCatalog {
protected:
    void SetUp() override
    {
        ServerCatalog::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string why = suppliers.open(GetParam());
        ASSERT_TRUE(why.empty()) << why;
        world.emplace(*this, std::make_unique<ServerFeeds>(suppliers));
    }
    void TearDown() override
    {
        world.reset();
        suppliers.close();
        ServerCatalog::TearDown();
    }
    OrderWorld& o() { return *world; }
    cachetest::SupplierServer suppliers;
    // Stays empty when set-up stops early; GoogleTest still runs TearDown then, and resetting an
    // empty optional does nothing.
    std::optional<OrderWorld> world;
};

} // namespace

TEST_P(OrdersPg, SplitOrderPartsNumbersShippingAndTax) { splitOrderParts(*this, o()); }
TEST_P(OrdersPg, WorkedTaxExample) { workedTaxExample(*this, o()); }
TEST_P(OrdersPg, PartCountsOfOrdersSplitOrNot) { partCounts(*this, o()); }
TEST_P(OrdersPg, LineScopesAndCounters) { lineScopesAndCounters(*this, o()); }
TEST_P(OrdersPg, DropShipClaimIsWonOnceAndGivenBack) { dropShipClaims(*this, o()); }
TEST_P(OrdersPg, DropShipSelectionsAndAcknowledgmentLog) { dropShipSelectionsAndLog(*this, o()); }
TEST_P(OrdersPg, DropShipOrdersAndOnDemandBrands) { dropShipOrdersAndOnDemandBrands(*this, o()); }
TEST_P(OrdersPg, OnDemandBrandsFollowTheCurrentOrder) { onDemandBrandsFollowTheCurrentOrder(*this, o()); }
TEST_P(OrdersPg, UnsyncedOrdersAreNeitherSyncedNorFailed) { unsyncedOrders(*this, o()); }

// The window starts at midnight of the server's UTC date 366 days back,
// whatever the workstation's clock says.
TEST_P(OrdersPg, DateWindowFromTheServersUtcDate)
{
    const bk::Value today = stored("select CAST(timezone('UTC', now()) AS date)");
    ASSERT_TRUE(today.isDate() || today.isDateTime()) << today.toString();
    const bk::DateTime midnight = bk::DateTime::fromDate(today.isDate() ? today.date() : today.dateTime().date());
    const bk::DateTime start{midnight.secs - 366 * 86400};
    o().order(1, {{"invoiceNumber", num(1)}, {"enterDate", bk::Value(bk::DateTime{start.secs + 1})}});
    o().order(2, {{"invoiceNumber", num(2)}, {"enterDate", bk::Value(bk::DateTime{start.secs - 1})}});
    // A window counted from this clock would open around the year 2000 and let both orders in,
    // giving 2 rows instead of 1.
    clock = bk::DateTime::fromParts(2001, 1, 1);
    auto t = o().invoices();
    ASSERT_EQ(t->reccount(), 1);
    EXPECT_EQ(t->getValue(QStringLiteral("invoiceNumber")).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, OrdersPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

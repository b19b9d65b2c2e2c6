// The product and image rules that must hold on the server back end too.

#include "ProductCases.h"

#include "../base/ServerCatalog.h"

using namespace productstest;

namespace {
class ProductsPg : public catalogtest::ServerCatalog {};
} // namespace

TEST_P(ProductsPg, DueRuleOnTheServer) { dueRuleOnTheBackEnd(*this); }
TEST_P(ProductsPg, SkuLookupsAreExact) { skuLookups(*this); }
TEST_P(ProductsPg, SetOrdinalsReadsTheStoredOrdinals) { setOrdinalsFromTheTable(*this); }

INSTANTIATE_TEST_SUITE_P(Drivers, ProductsPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

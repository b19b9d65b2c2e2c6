// Landing pages on the server back end (cDBType "sql").

#include "FacetCases.h"

#include "../base/ServerCatalog.h"

namespace facetstest {
namespace {

class FacetsPg : public ServerCatalog {};

TEST_P(FacetsPg, LinkCountAndNewPage) { linkCountAndNewPage(*this); }

INSTANTIATE_TEST_SUITE_P(Drivers, FacetsPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

} // namespace
} // namespace facetstest

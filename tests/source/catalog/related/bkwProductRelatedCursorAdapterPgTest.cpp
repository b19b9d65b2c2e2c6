// The record linker's product views and the related list on the server back end.

#include "RelatedCases.h"

#include "../base/ServerCatalog.h"

using namespace relatedtest;

namespace {
class RelatedPg : public catalogtest::ServerCatalog {};
} // namespace

TEST_P(RelatedPg, LinkerViewRows) { linkerViewRows(*this); }
TEST_P(RelatedPg, RelatedListsInRowOrder) { relatedLists(*this); }

INSTANTIATE_TEST_SUITE_P(Drivers, RelatedPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

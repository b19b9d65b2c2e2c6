// The collection look-ups that read the stored tables, on the server back end.

#include "CollectionCases.h"

#include "../base/ServerCatalog.h"

using namespace collectionstest;

namespace {
class CollectionsPg : public catalogtest::ServerCatalog {};
} // namespace

TEST_P(CollectionsPg, MemberKeyLists) { memberKeyLists(*this); }
TEST_P(CollectionsPg, NamesPricesAndWebKeys) { namesPricesAndWebKeys(*this); }
TEST_P(CollectionsPg, LookUpAndCreateByNameType) { lookUpAndCreateByNameType(*this); }
TEST_P(CollectionsPg, TypesForAForm) { typesForAForm(*this); }
TEST_P(CollectionsPg, LinkScopeNamesAndRemovedCollections) { linkCursorScopeAndNames(*this); }

INSTANTIATE_TEST_SUITE_P(Drivers, CollectionsPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

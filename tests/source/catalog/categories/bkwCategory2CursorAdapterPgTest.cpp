// The category tree on the server back end (cDBType "sql").

#include "CategoryCases.h"

#include "../base/ServerCatalog.h"

using namespace catalogtest;

// Deriving an empty class gives these cases a suite name of their own, which the instantiation at
// the end needs to bind its driver list to.
class CategoriesPg : public ServerCatalog {};

TEST_P(CategoriesPg, MoveAndRenameReachEveryDescendant) { moveAndRenameReachEveryDescendant(*this); }
TEST_P(CategoriesPg, PathLongerThanTheFieldIsCut) { longPathIsCut(*this); }
TEST_P(CategoriesPg, MissingParentHealsAtTheNextQuery) { missingParentHealsAtTheNextQuery(*this); }
TEST_P(CategoriesPg, ListArrayFromTheTable) { listArrayFromTheTable(*this); }
TEST_P(CategoriesPg, BranchDeleteFromATopLevelCursor) { branchDeleteFromATopLevelCursor(*this); }
TEST_P(CategoriesPg, CycleRefusedAndWalksStop) { cycleRefusedAtSave(*this); }
TEST_P(CategoriesPg, WalksAndBranchQueries) { walksAndBranchQueries(*this); }

TEST_P(CategoriesPg, LinkScopeAndIsLinked) { linkScopeAndIsLinked(*this); }
TEST_P(CategoriesPg, LinkAnswersFromTheTree) { linkAnswersFromTheTree(*this); }
TEST_P(CategoriesPg, TwoSessionsMakeOnePath) { twoSessionsMakeOnePath(*this); }
TEST_P(CategoriesPg, SubcategoryViewStoresUnderTheNamedParent) { subcategoryViewStoresUnderTheNamedParent(*this); }

// Each case above runs once per driver, so 11 cases make 22 tests. The parameter is the driver
// name, and pgtest::driverName turns it into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Drivers, CategoriesPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

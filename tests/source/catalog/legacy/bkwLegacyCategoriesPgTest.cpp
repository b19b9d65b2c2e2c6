// The two-level category model on the server back end (cDBType "sql").

#include "LegacyCases.h"

#include "../base/ServerCatalog.h"

using namespace legacytest;

class LegacyCategoriesPg : public ServerCatalog {};

TEST_P(LegacyCategoriesPg, RenameFlowsIntoSubcategoryPaths) { renameFlowsIntoSubcategoryPaths(*this); }
TEST_P(LegacyCategoriesPg, DeleteTakesLinksAndTheWholeBranch) { deleteTakesLinksAndTheWholeBranch(*this); }

INSTANTIATE_TEST_SUITE_P(Drivers, LegacyCategoriesPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

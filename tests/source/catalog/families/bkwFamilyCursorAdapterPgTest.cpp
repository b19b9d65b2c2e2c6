// The family cases on the server back end (cDBType "sql").

#include "FamilyCases.h"

#include "../base/ServerCatalog.h"

using namespace familytest;

namespace {
// Adds nothing to its base; the class gives these cases a suite name of their own to bind to.
class FamiliesPg : public catalogtest::ServerCatalog {};
} // namespace

TEST_P(FamiliesPg, DueRule) { dueRuleOnTheBackEnd(*this); }
TEST_P(FamiliesPg, FamilySaveRestampsInStepMembers) { familySaveRestampsInStepMembers(*this); }
TEST_P(FamiliesPg, MemberSaveRestampsFamilyOnce) { memberSaveRestampsFamilyOnce(*this); }
TEST_P(FamiliesPg, DuplicatesOnTheStoredTable) { duplicatesOnTheStoredTable(*this); }
TEST_P(FamiliesPg, ProductSaveRestampsFamilyOnce) { productSaveRestampsFamilyOnce(*this); }

// Runs the five cases once for each of the two drivers, ten tests in all, with driverName
// supplying the name of each instance.
INSTANTIATE_TEST_SUITE_P(Drivers, FamiliesPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

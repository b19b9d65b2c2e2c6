// Linked custom fields on the server back end (cDBType "sql").

#include "CustomFieldCases.h"

#include "../base/ServerCatalog.h"

namespace customfieldstest {
namespace {

class LinkedCustomFieldsPg : public ServerCatalog {};

TEST_P(LinkedCustomFieldsPg, ScopeClosesTheCursorAndJoinsDropOrphans) { scopeClosesAndJoinsDropOrphans(*this); }
TEST_P(LinkedCustomFieldsPg, TwoSessionsChangeOneValue) { twoSessionsChangeOneValue(*this); }

INSTANTIATE_TEST_SUITE_P(Drivers, LinkedCustomFieldsPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

} // namespace
} // namespace customfieldstest

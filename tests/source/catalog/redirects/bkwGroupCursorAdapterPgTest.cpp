// The group table on the server back end.

#include "GroupCases.h"

#include "../base/ServerCatalog.h"

using namespace groupstest;

namespace {
class GroupsPg : public catalogtest::ServerCatalog {};
} // namespace

TEST_P(GroupsPg, NamesOfKeysAndKeyLists) { groupNames(*this); }
TEST_P(GroupsPg, ListSeesGroupsAddedElsewhere) { groupListSeesGroupsAddedElsewhere(*this); }

INSTANTIATE_TEST_SUITE_P(Drivers, GroupsPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

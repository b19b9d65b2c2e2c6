// Linked custom fields on the native back end.

#include "CustomFieldCases.h"

#include "../base/NativeCatalog.h"

namespace customfieldstest {
namespace {

class LinkedCustomFields : public CatalogBase {};

TEST_F(LinkedCustomFields, ScopeClosesTheCursorAndJoinsDropOrphans) { scopeClosesAndJoinsDropOrphans(*this); }
TEST_F(LinkedCustomFields, AddLinkByValue) { addLinkByValue(*this); }
TEST_F(LinkedCustomFields, NameDeleteCascadesToValuesLinksAndParents) { nameDeleteCascades(*this); }
TEST_F(LinkedCustomFields, MergeMovesLinksAndRefusesTwoNames) { mergeMovesLinks(*this); }
TEST_F(LinkedCustomFields, DedupeOverAllLinksOnly) { dedupeOverAllLinksOnly(*this); }
TEST_F(LinkedCustomFields, TwoSessionsChangeOneValue) { twoSessionsChangeOneValue(*this); }

} // namespace
} // namespace customfieldstest

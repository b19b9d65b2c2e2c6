// Collections, collection types and collection links on the native back end.

#include "CollectionCases.h"

#include "../base/NativeCatalog.h"

using namespace collectionstest;
using catalogtest::CatalogBase;

TEST_F(CatalogBase, CollectionMemberKeyLists) { memberKeyLists(*this); }
TEST_F(CatalogBase, CollectionNamesPricesAndWebKeys) { namesPricesAndWebKeys(*this); }
TEST_F(CatalogBase, CollectionArraysWithoutCollections) { emptyCollectionArrays(*this); }
TEST_F(CatalogBase, CollectionLookUpAndCreateByNameType) { lookUpAndCreateByNameType(*this); }
TEST_F(CatalogBase, CollectionViewHoldsCollectionsAndNeverDeletes) { viewHoldsCollectionsAndNeverDeletes(*this); }
TEST_F(CatalogBase, CollectionTypesForAForm) { typesForAForm(*this); }
TEST_F(CatalogBase, CollectionLinkScopeNamesAndRemovedCollections) { linkCursorScopeAndNames(*this); }

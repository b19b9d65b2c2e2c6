// Collections, collection types and collection links on the native back end.

#include "CollectionCases.h"

#include "../base/NativeCatalog.h"

using namespace collectionstest;
using catalogtest::CatalogBase;

TEST_F(CatalogBase, CollectionMemberKeyLists) { memberKeyLists(*this); }
TEST_F(CatalogBase, CollectionNamesPricesAndWebKeys) { namesPricesAndWebKeys(*this); }
// Runs on this back end only, as does the case on the view that never deletes; the server tests
// call the other five. Nothing is planted, so the catalogue must start without collections.
TEST_F(CatalogBase, CollectionArraysWithoutCollections) { emptyCollectionArrays(*this); }
TEST_F(CatalogBase, CollectionLookUpAndCreateByNameType) { lookUpAndCreateByNameType(*this); }
TEST_F(CatalogBase, CollectionViewHoldsCollectionsAndNeverDeletes) { viewHoldsCollectionsAndNeverDeletes(*this); }
TEST_F(CatalogBase, CollectionTypesForAForm) { typesForAForm(*this); }
TEST_F(CatalogBase, CollectionLinkScopeNamesAndRemovedCollections) { linkCursorScopeAndNames(*this); }

#include "bkwGroupCursorAdapter.h"
#include "bkwRedirectCursorAdapter.h"

namespace collectionstest {

// Flattens a table's grid columns into one string, each as field, caption, width and control
// suffix, joined by a bar. A single comparison then covers the count and order of the columns as
// well as their content; a table without columns gives an empty string.
std::string columnsOf(bkCursorAdapter& table)
{
    std::string out;
    for (const bk::GridColumn& c : table.gridColumns().columns())
        out += (out.empty() ? "" : "|") + QStringLiteral("%1 %2 %3 %4").arg(c.field, c.caption).arg(c.width).arg(c.controlSuffix).toStdString();
    return out;
}

} // namespace collectionstest

TEST_F(CatalogBase, GridColumnsOfCollectionsTypesGroupsAndRedirects)
{
    EXPECT_EQ(columnsOf(*make<bkwCollectionCursorAdapter>()), "sku SKU 200 TextBox|name Name 800 TextBox");
    EXPECT_EQ(columnsOf(*make<bkwCollectionTypeCursorAdapter>()), "name Name 500 TextBox");
    EXPECT_EQ(columnsOf(*make<bkwGroupCursorAdapter>()), "name Name 500 TextBox");
    EXPECT_EQ(columnsOf(*make<bkwRedirectCursorAdapter>()),
              "sourcePath Source 350 TextBox|type Type 100 TextBox|ref Ref 350 TextBox");
}

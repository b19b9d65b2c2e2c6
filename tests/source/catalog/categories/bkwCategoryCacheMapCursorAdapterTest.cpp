// The supplier category map on the native back end.

#include "CategoryCacheMapCases.h"

#include "../base/NativeCatalog.h"

using catalogtest::CatalogBase;

TEST_F(CatalogBase, SupplierCategoryMapKeptComplete) { cachemaptest::supplierCategoryMap(*this); }

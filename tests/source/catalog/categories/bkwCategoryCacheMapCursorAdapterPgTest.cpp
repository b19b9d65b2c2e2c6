// The supplier category map on the server back end (cDBType "sql"), over the
// scripted supplier category object, whose read can also break off part way.

#include "CategoryCacheMapCases.h"

#include "../base/ServerCatalog.h"

class CategoryCacheMapPg : public catalogtest::ServerCatalog {};

TEST_P(CategoryCacheMapPg, SupplierCategoryMapKeptComplete) { cachemaptest::supplierCategoryMap(*this); }

INSTANTIATE_TEST_SUITE_P(Drivers, CategoryCacheMapPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

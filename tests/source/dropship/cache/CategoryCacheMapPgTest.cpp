// The catalogue's supplier category map over the real supplier category
// class, reading the supplier catalogue's own tables in a second database.

#include "../../catalog/categories/ServerCategories.h"

#include "../CacheCatalog.h"

namespace {

class CategoryCacheMapRealPg : public cachetest::CacheCatalog {};

} // namespace

TEST_P(CategoryCacheMapRealPg, SupplierCategoryMapKeptComplete)
{
    cachemaptest::ServerCategories cache(cacheDb());
    cachemaptest::supplierCategoryMap(*this, cache);
}

INSTANTIATE_TEST_SUITE_P(Drivers, CategoryCacheMapRealPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

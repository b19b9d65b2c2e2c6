// The supplier category map on the native back end, over the real supplier
// category class reading the shared supplier catalogue on the test PostgreSQL.

#include "ServerCategories.h"

#include "../../dropship/SupplierServer.h"
#include "../base/NativeCatalog.h"

using catalogtest::CatalogBase;

TEST_F(CatalogBase, SupplierCategoryMapKeptComplete)
{
    cachetest::SupplierServer suppliers;
    const std::string why = suppliers.open();
    if (!why.empty()) GTEST_SKIP() << why;
    cachemaptest::ServerCategories cache(suppliers.db());
    cachemaptest::supplierCategoryMap(*this, cache);
}

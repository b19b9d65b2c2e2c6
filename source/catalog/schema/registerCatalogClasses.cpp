#include "registerCatalogClasses.h"

#include "CatalogSchema.h"
#include "SchemaManager.h"
#include "bkObjectFactory.h"
#include "bkwAllSKUsCursorAdapter.h"
#include "bkwAudit.h"
#include "bkwBizObj.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCategoryCacheMapCursorAdapter.h"
#include "bkwCategoryCursorAdapter.h"
#include "bkwCategoryNotInBackOfficeCursorAdapter.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwControlCursorAdapter.h"
#include "bkwFieldDefaultCursorAdapter.h"
#include "bkwSubcatLinkCursorAdapter.h"
#include "bkwSubcatListCursorAdapter.h"
#include "bkwSubcategory2CursorAdapter.h"
#include "bkwSubcategoryCursorAdapter.h"
#include "bkwSystemLogCursorAdapter.h"
#include "wxBenchmarkCursorAdapter.h"
#include "wxCacheLinkCursorAdapter.h"
#include "wxLinkCursorAdapter.h"
#include "wxPriceListCursorAdapter.h"
#include "wxPriceListPriceCursorAdapter.h"
#include "wxSalesRepCursorAdapter.h"
#include "wxStatusCursorAdapter.h"

namespace bk::catalog {

void registerClasses()
{
    SchemaManager::registerDeclaration(CatalogSchema::declaration());
    bkObjectFactory::registerClass<bkwAudit>(QStringLiteral("bkwAudit"));
    bkObjectFactory::registerClass<bkwBizObj>(QStringLiteral("bkwBizObj"));
    bkObjectFactory::registerClass<bkwCursorAdapter>(QStringLiteral("bkwCursorAdapter"));
    bkObjectFactory::registerClass<wxBenchmarkCursorAdapter>(QStringLiteral("wxBenchmarkCursorAdapter"));
    bkObjectFactory::registerClass<wxCacheLinkCursorAdapter>(QStringLiteral("wxCacheLinkCursorAdapter"));
    bkObjectFactory::registerClass<wxLinkCursorAdapter>(QStringLiteral("wxLinkCursorAdapter"));
    bkObjectFactory::registerClass<wxPriceListCursorAdapter>(QStringLiteral("wxPriceListCursorAdapter"));
    bkObjectFactory::registerClass<wxPriceListPriceCursorAdapter>(QStringLiteral("wxPriceListPriceCursorAdapter"));
    bkObjectFactory::registerClass<wxSalesRepCursorAdapter>(QStringLiteral("wxSalesRepCursorAdapter"));
    bkObjectFactory::registerClass<wxStatusCursorAdapter>(QStringLiteral("wxStatusCursorAdapter"));
    bkObjectFactory::registerClass<bkwAllSKUsCursorAdapter>(QStringLiteral("bkwAllSKUsCursorAdapter"));
    bkObjectFactory::registerClass<bkwControlCursorAdapter>(QStringLiteral("bkwControlCursorAdapter"));
    bkObjectFactory::registerClass<bkwFieldDefaultCursorAdapter>(QStringLiteral("bkwFieldDefaultCursorAdapter"));
    bkObjectFactory::registerClass<bkwSystemLogCursorAdapter>(QStringLiteral("bkwSystemLogCursorAdapter"));
    bkObjectFactory::registerClass<bkwCategory2CursorAdapter>(QStringLiteral("bkwCategory2CursorAdapter"));
    bkObjectFactory::registerClass<bkwCatLinkCursorAdapter>(QStringLiteral("bkwCatLinkCursorAdapter"));
    bkObjectFactory::registerClass<bkwSubcategory2CursorAdapter>(QStringLiteral("bkwSubcategory2CursorAdapter"));
    bkObjectFactory::registerClass<bkwCategoryCursorAdapter>(QStringLiteral("bkwCategoryCursorAdapter"));
    bkObjectFactory::registerClass<bkwCategoryNotInBackOfficeCursorAdapter>(
        QStringLiteral("bkwCategoryNotInBackOfficeCursorAdapter"));
    bkObjectFactory::registerClass<bkwCategoryNotInWebCursorAdapter>(QStringLiteral("bkwCategoryNotInWebCursorAdapter"));
    bkObjectFactory::registerClass<bkwSubcategoryCursorAdapter>(QStringLiteral("bkwSubcategoryCursorAdapter"));
    bkObjectFactory::registerClass<bkwSubcatLinkCursorAdapter>(QStringLiteral("bkwSubcatLinkCursorAdapter"));
    bkObjectFactory::registerClass<bkwCategoryCacheMapCursorAdapter>(QStringLiteral("bkwCategoryCacheMapCursorAdapter"));
    bkObjectFactory::registerClass<bkwSubcatListCursorAdapter>(QStringLiteral("bkwSubcatListCursorAdapter"));
}

} // namespace bk::catalog

#include "registerCatalogClasses.h"

#include "CatalogSchema.h"
#include "SchemaManager.h"
#include "bkObjectFactory.h"
#include "bkwAllSKUsCursorAdapter.h"
#include "bkwAudit.h"
#include "bkwBizObj.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwControlCursorAdapter.h"
#include "bkwCustomFieldCursorAdapter.h"
#include "bkwFieldDefaultCursorAdapter.h"
#include "bkwPhotoCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "bkwProductGridCursorAdapter.h"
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
    // The factory keys the table classes make each other by.
    bkObjectFactory::registerClass<bkwCategory2CursorAdapter>(QStringLiteral("category2"));
    bkObjectFactory::registerClass<bkwCatLinkCursorAdapter>(QStringLiteral("catLink"));
    bkObjectFactory::registerClass<bkwProductCursorAdapter>(QStringLiteral("bkwProductCursorAdapter"));
    bkObjectFactory::registerClass<bkwProductCursorAdapter>(QStringLiteral("product"));
    bkObjectFactory::registerClass<bkwProductGridCursorAdapter>(QStringLiteral("bkwProductGridCursorAdapter"));
    bkObjectFactory::registerClass<bkwCustomFieldCursorAdapter>(QStringLiteral("bkwCustomFieldCursorAdapter"));
    bkObjectFactory::registerClass<bkwCustomFieldCursorAdapter>(QStringLiteral("customField"));
    bkObjectFactory::registerClass<bkwPhotoCursorAdapter>(QStringLiteral("bkwPhotoCursorAdapter"));
    bkObjectFactory::registerClass<bkwPhotoCursorAdapter>(QStringLiteral("photo"));
}

} // namespace bk::catalog

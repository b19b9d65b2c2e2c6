#include "registerCatalogClasses.h"

#include "CatalogSchema.h"
#include "SchemaManager.h"
#include "bkObjectFactory.h"
#include "bkwAllSKUsCursorAdapter.h"
#include "bkwAudit.h"
#include "bkwBizObj.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCollProdLinkCursorAdapter.h"
#include "bkwCollectionCursorAdapter.h"
#include "bkwCollectionTypeCursorAdapter.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwControlCursorAdapter.h"
#include "bkwCustomFieldCursorAdapter.h"
#include "bkwFamiliesPromptedCursorAdapter.h"
#include "bkwFamilyCursorAdapter.h"
#include "bkwFamilyGridCursorAdapter.h"
#include "bkwFamilyProductCursorAdapter.h"
#include "bkwFieldDefaultCursorAdapter.h"
#include "bkwGroupCursorAdapter.h"
#include "bkwOEMCursorAdapter.h"
#include "bkwPhotoCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "bkwProductNotInBackOfficeCursorAdapter.h"
#include "bkwProductNotInWebCursorAdapter.h"
#include "bkwProductRelatedCursorAdapter.h"
#include "bkwRedirectCursorAdapter.h"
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
    bkObjectFactory::registerClass<bkwFamilyCursorAdapter>(QStringLiteral("bkwFamilyCursorAdapter"));
    bkObjectFactory::registerClass<bkwFamilyGridCursorAdapter>(QStringLiteral("bkwFamilyGridCursorAdapter"));
    bkObjectFactory::registerClass<bkwFamilyProductCursorAdapter>(QStringLiteral("bkwFamilyProductCursorAdapter"));
    bkObjectFactory::registerClass<bkwFamiliesPromptedCursorAdapter>(QStringLiteral("bkwFamiliesPromptedCursorAdapter"));
    bkObjectFactory::registerClass<bkwOEMCursorAdapter>(QStringLiteral("bkwOEMCursorAdapter"));
    // The factory keys the table classes make each other by.
    bkObjectFactory::registerClass<bkwCategory2CursorAdapter>(QStringLiteral("category2"));
    bkObjectFactory::registerClass<bkwCatLinkCursorAdapter>(QStringLiteral("catLink"));
    bkObjectFactory::registerClass<bkwProductCursorAdapter>(QStringLiteral("bkwProductCursorAdapter"));
    bkObjectFactory::registerClass<bkwProductCursorAdapter>(QStringLiteral("product"));
    bkObjectFactory::registerClass<bkwCustomFieldCursorAdapter>(QStringLiteral("bkwCustomFieldCursorAdapter"));
    bkObjectFactory::registerClass<bkwCustomFieldCursorAdapter>(QStringLiteral("customField"));
    bkObjectFactory::registerClass<bkwPhotoCursorAdapter>(QStringLiteral("bkwPhotoCursorAdapter"));
    bkObjectFactory::registerClass<bkwPhotoCursorAdapter>(QStringLiteral("photo"));
    // Collections, related products, the linker views, groups and redirects.
    bkObjectFactory::registerClass<bkwCollectionCursorAdapter>(QStringLiteral("bkwCollectionCursorAdapter"));
    bkObjectFactory::registerClass<bkwCollectionCursorAdapter>(QStringLiteral("collection"));
    bkObjectFactory::registerClass<bkwCollectionTypeCursorAdapter>(QStringLiteral("bkwCollectionTypeCursorAdapter"));
    bkObjectFactory::registerClass<bkwCollectionTypeCursorAdapter>(QStringLiteral("collectionType"));
    bkObjectFactory::registerClass<bkwCollProdLinkCursorAdapter>(QStringLiteral("bkwCollProdLinkCursorAdapter"));
    bkObjectFactory::registerClass<bkwCollProdLinkCursorAdapter>(QStringLiteral("collProdLink"));
    bkObjectFactory::registerClass<bkwProductRelatedCursorAdapter>(QStringLiteral("bkwProductRelatedCursorAdapter"));
    bkObjectFactory::registerClass<bkwProductRelatedCursorAdapter>(QStringLiteral("productRelated"));
    bkObjectFactory::registerClass<bkwProductNotInWebCursorAdapter>(QStringLiteral("bkwProductNotInWebCursorAdapter"));
    bkObjectFactory::registerClass<bkwProductNotInBackOfficeCursorAdapter>(
        QStringLiteral("bkwProductNotInBackOfficeCursorAdapter"));
    bkObjectFactory::registerClass<bkwGroupCursorAdapter>(QStringLiteral("bkwGroupCursorAdapter"));
    bkObjectFactory::registerClass<bkwGroupCursorAdapter>(QStringLiteral("group"));
    bkObjectFactory::registerClass<bkwRedirectCursorAdapter>(QStringLiteral("bkwRedirectCursorAdapter"));
    bkObjectFactory::registerClass<bkwRedirectCursorAdapter>(QStringLiteral("redirect"));
}

} // namespace bk::catalog

/*
 * Hands the catalogue to two registries in one call: the schema manager gets the table
 * declaration, and the object factory gets text keys under which the catalogue's classes can be
 * made. The class is a template argument and the key is plain text, so the compiler checks the
 * class but not the spelling of its key. Most keys repeat the class name. Two short ones,
 * "category2" and "catLink", lead to classes that are also registered under their full names, so
 * either key gives the same class.
 */
#include "registerCatalogClasses.h"

#include "bkObjectFactory.h"
#include "bkwAllSKUsCursorAdapter.h"
#include "bkwAudit.h"
#include "bkwBizObj.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwCategoryCacheMapCursorAdapter.h"
#include "bkwCategoryCursorAdapter.h"
#include "bkwCategoryNotInBackOfficeCursorAdapter.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCFLinkCursorAdapter.h"
#include "bkwCFNameCursorAdapter.h"
#include "bkwCFTextCursorAdapter.h"
#include "bkwCollectionCursorAdapter.h"
#include "bkwCollectionTypeCursorAdapter.h"
#include "bkwCollProdLinkCursorAdapter.h"
#include "bkwControlCursorAdapter.h"
#include "bkwCouponCursorAdapter.h"
#include "bkwCustomerCursorAdapter.h"
#include "bkwCustomFieldCursorAdapter.h"
#include "bkwFacetCursorAdapter.h"
#include "bkwFacetValidCursorAdapter.h"
#include "bkwFacetValueCursorAdapter.h"
#include "bkwFacetValueLinkCursorAdapter.h"
#include "bkwFamiliesPromptedCursorAdapter.h"
#include "bkwFamilyCursorAdapter.h"
#include "bkwFamilyGridCursorAdapter.h"
#include "bkwFamilyProductCursorAdapter.h"
#include "bkwFieldDefaultCursorAdapter.h"
#include "bkwGroupCursorAdapter.h"
#include "bkwInvoiceCursorAdapter.h"
#include "bkwInvoiceDetailCursorAdapter.h"
#include "bkwInvoiceDropShipConsoleCursorAdapter.h"
#include "bkwInvoiceDropShipCursorAdapter.h"
#include "bkwLandingPageCursorAdapter.h"
#include "bkwOEMCursorAdapter.h"
#include "bkwPhotoCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "bkwProductGridCursorAdapter.h"
#include "bkwProductNotInBackOfficeCursorAdapter.h"
#include "bkwProductNotInWebCursorAdapter.h"
#include "bkwProductRelatedCursorAdapter.h"
#include "bkwRedirectCursorAdapter.h"
#include "bkwSubcategory2CursorAdapter.h"
#include "bkwSubcategoryCursorAdapter.h"
#include "bkwSubcatLinkCursorAdapter.h"
#include "bkwSubcatListCursorAdapter.h"
#include "bkwSystemLogCursorAdapter.h"
#include "bkwTextTemplateCursorAdapter.h"
#include "CatalogSchema.h"
#include "SchemaManager.h"
#include "wxBenchmarkCursorAdapter.h"
#include "wxCacheLinkCursorAdapter.h"
#include "wxLinkCursorAdapter.h"
#include "wxPriceListCursorAdapter.h"
#include "wxPriceListPriceCursorAdapter.h"
#include "wxSalesRepCursorAdapter.h"
#include "wxStatusCursorAdapter.h"

namespace bk::catalog {

// Call this before the data manager opens the database, since the tables are created and updated
// during that opening and a later call would miss it. A new table class needs its include above, a
// line here and, if it has a table of its own, an entry in CatalogSchema::declaration(). Where a
// constructor sets m_name, keep the class name, the key here and m_name spelled alike. Renaming a
// class changes only the template argument by force; the two texts must be changed by hand.
void registerClasses()
{
    // declaration() returns its definition by value, so this line passes a temporary built for the
    // call. The audit log's layout is not part of it: that comes from CatalogSchema::audit(), and
    // the audit writer makes the table itself. A table missing from the declaration is therefore
    // not created just because its class is registered below.
    SchemaManager::registerDeclaration(CatalogSchema::declaration());
    bkObjectFactory::registerClass<bkwAudit>(QStringLiteral("bkwAudit"));
    bkObjectFactory::registerClass<bkwBizObj>(QStringLiteral("bkwBizObj"));
    // The common base of the table classes gets a key too, so a plain one can be made by name; it
    // then has none of the table, alias or tags that a subclass's constructor and addTags() would
    // give it. No header is included under its name, as its definition arrives with the headers of
    // the derived classes.
    bkObjectFactory::registerClass<bkwCursorAdapter>(QStringLiteral("bkwCursorAdapter"));
    // An object made by this key starts with lAppendOnly false and so reads the timing table
    // normally. Code that only writes timings must set the property before the select is built.
    bkObjectFactory::registerClass<wxBenchmarkCursorAdapter>(QStringLiteral("wxBenchmarkCursorAdapter"));
    bkObjectFactory::registerClass<wxCacheLinkCursorAdapter>(QStringLiteral("wxCacheLinkCursorAdapter"));
    // This is a base for parent-bound tables: its constructor sets a name but neither a table nor
    // an alias. An object made by this key has no select of its own to scope, so real use goes
    // through a subclass that supplies one.
    bkObjectFactory::registerClass<wxLinkCursorAdapter>(QStringLiteral("wxLinkCursorAdapter"));
    bkObjectFactory::registerClass<wxPriceListCursorAdapter>(QStringLiteral("wxPriceListCursorAdapter"));
    // A fresh object has product key 0 and lAllPrices false, so its select asks for fkProduct = 0.
    // Set nFKProduct or lAllPrices after making it and before querying.
    bkObjectFactory::registerClass<wxPriceListPriceCursorAdapter>(QStringLiteral("wxPriceListPriceCursorAdapter"));
    bkObjectFactory::registerClass<wxSalesRepCursorAdapter>(QStringLiteral("wxSalesRepCursorAdapter"));
    bkObjectFactory::registerClass<wxStatusCursorAdapter>(QStringLiteral("wxStatusCursorAdapter"));
    // No declared table stands behind this class. It selects from product and family, so a change
    // to pk, sku or name in either table's declaration must be matched in its select and cursor
    // schema.
    bkObjectFactory::registerClass<bkwAllSKUsCursorAdapter>(QStringLiteral("bkwAllSKUsCursorAdapter"));
    bkObjectFactory::registerClass<bkwControlCursorAdapter>(QStringLiteral("bkwControlCursorAdapter"));
    bkObjectFactory::registerClass<bkwFieldDefaultCursorAdapter>(QStringLiteral("bkwFieldDefaultCursorAdapter"));
    // The time in a log row is a default taken when the object sets its defaults. Making a new
    // object by this key for each message keeps that time right, while a reused object would
    // repeat the old one.
    bkObjectFactory::registerClass<bkwSystemLogCursorAdapter>(QStringLiteral("bkwSystemLogCursorAdapter"));
    bkObjectFactory::registerClass<bkwCategory2CursorAdapter>(QStringLiteral("bkwCategory2CursorAdapter"));
    bkObjectFactory::registerClass<bkwCatLinkCursorAdapter>(QStringLiteral("bkwCatLinkCursorAdapter"));
    bkObjectFactory::registerClass<bkwCFNameCursorAdapter>(QStringLiteral("bkwCFNameCursorAdapter"));
    bkObjectFactory::registerClass<bkwCFTextCursorAdapter>(QStringLiteral("bkwCFTextCursorAdapter"));
    bkObjectFactory::registerClass<bkwCFLinkCursorAdapter>(QStringLiteral("bkwCFLinkCursorAdapter"));
    bkObjectFactory::registerClass<bkwTextTemplateCursorAdapter>(QStringLiteral("bkwTextTemplateCursorAdapter"));
    bkObjectFactory::registerClass<bkwFacetCursorAdapter>(QStringLiteral("bkwFacetCursorAdapter"));
    bkObjectFactory::registerClass<bkwFacetValueCursorAdapter>(QStringLiteral("bkwFacetValueCursorAdapter"));
    bkObjectFactory::registerClass<bkwFacetValueLinkCursorAdapter>(QStringLiteral("bkwFacetValueLinkCursorAdapter"));
    bkObjectFactory::registerClass<bkwLandingPageCursorAdapter>(QStringLiteral("bkwLandingPageCursorAdapter"));
    bkObjectFactory::registerClass<bkwFacetValidCursorAdapter>(QStringLiteral("bkwFacetValidCursorAdapter"));
    bkObjectFactory::registerClass<bkwCustomerCursorAdapter>(QStringLiteral("bkwCustomerCursorAdapter"));
    bkObjectFactory::registerClass<bkwCouponCursorAdapter>(QStringLiteral("bkwCouponCursorAdapter"));
    bkObjectFactory::registerClass<bkwInvoiceCursorAdapter>(QStringLiteral("bkwInvoiceCursorAdapter"));
    bkObjectFactory::registerClass<bkwInvoiceDetailCursorAdapter>(QStringLiteral("bkwInvoiceDetailCursorAdapter"));
    bkObjectFactory::registerClass<bkwInvoiceDropShipCursorAdapter>(QStringLiteral("bkwInvoiceDropShipCursorAdapter"));
    bkObjectFactory::registerClass<bkwInvoiceDropShipConsoleCursorAdapter>(
        QStringLiteral("bkwInvoiceDropShipConsoleCursorAdapter"));
    bkObjectFactory::registerClass<bkwSubcategory2CursorAdapter>(QStringLiteral("bkwSubcategory2CursorAdapter"));
    bkObjectFactory::registerClass<bkwCategoryCursorAdapter>(QStringLiteral("bkwCategoryCursorAdapter"));
    bkObjectFactory::registerClass<bkwCategoryNotInBackOfficeCursorAdapter>(
        QStringLiteral("bkwCategoryNotInBackOfficeCursorAdapter"));
    // No header is included under this class's own name; its definition comes in through one of
    // the other includes. Check this line when removing an include that looks unneeded.
    bkObjectFactory::registerClass<bkwCategoryNotInWebCursorAdapter>(QStringLiteral("bkwCategoryNotInWebCursorAdapter"));
    bkObjectFactory::registerClass<bkwSubcategoryCursorAdapter>(QStringLiteral("bkwSubcategoryCursorAdapter"));
    bkObjectFactory::registerClass<bkwSubcatLinkCursorAdapter>(QStringLiteral("bkwSubcatLinkCursorAdapter"));
    bkObjectFactory::registerClass<bkwCategoryCacheMapCursorAdapter>(QStringLiteral("bkwCategoryCacheMapCursorAdapter"));
    bkObjectFactory::registerClass<bkwSubcatListCursorAdapter>(QStringLiteral("bkwSubcatListCursorAdapter"));
    bkObjectFactory::registerClass<bkwFamilyCursorAdapter>(QStringLiteral("bkwFamilyCursorAdapter"));
    bkObjectFactory::registerClass<bkwFamilyGridCursorAdapter>(QStringLiteral("bkwFamilyGridCursorAdapter"));
    bkObjectFactory::registerClass<bkwFamilyProductCursorAdapter>(QStringLiteral("bkwFamilyProductCursorAdapter"));
    bkObjectFactory::registerClass<bkwFamiliesPromptedCursorAdapter>(QStringLiteral("bkwFamiliesPromptedCursorAdapter"));
    bkObjectFactory::registerClass<bkwOEMCursorAdapter>(QStringLiteral("bkwOEMCursorAdapter"));
    // The factory keys the table classes make each other by.
    bkObjectFactory::registerClass<bkwCategory2CursorAdapter>(QStringLiteral("category2"));
    // The same class is registered above as "bkwCatLinkCursorAdapter". If a subclass ever takes
    // its place, change both lines, or the object made would depend on which key the caller used.
    bkObjectFactory::registerClass<bkwCatLinkCursorAdapter>(QStringLiteral("catLink"));
    bkObjectFactory::registerClass<bkwProductCursorAdapter>(QStringLiteral("bkwProductCursorAdapter"));
    bkObjectFactory::registerClass<bkwProductGridCursorAdapter>(QStringLiteral("bkwProductGridCursorAdapter"));
    bkObjectFactory::registerClass<bkwCustomFieldCursorAdapter>(QStringLiteral("bkwCustomFieldCursorAdapter"));
    bkObjectFactory::registerClass<bkwPhotoCursorAdapter>(QStringLiteral("bkwPhotoCursorAdapter"));
    bkObjectFactory::registerClass<bkwFamilyCursorAdapter>(QStringLiteral("bkwFamilyCursorAdapter"));
    bkObjectFactory::registerClass<bkwFamilyGridCursorAdapter>(QStringLiteral("bkwFamilyGridCursorAdapter"));
    bkObjectFactory::registerClass<bkwFamilyProductCursorAdapter>(QStringLiteral("bkwFamilyProductCursorAdapter"));
    bkObjectFactory::registerClass<bkwFamiliesPromptedCursorAdapter>(QStringLiteral("bkwFamiliesPromptedCursorAdapter"));
    bkObjectFactory::registerClass<bkwOEMCursorAdapter>(QStringLiteral("bkwOEMCursorAdapter"));
    bkObjectFactory::registerClass<bkwCollectionCursorAdapter>(QStringLiteral("bkwCollectionCursorAdapter"));
    bkObjectFactory::registerClass<bkwCollectionTypeCursorAdapter>(QStringLiteral("bkwCollectionTypeCursorAdapter"));
    bkObjectFactory::registerClass<bkwCollProdLinkCursorAdapter>(QStringLiteral("bkwCollProdLinkCursorAdapter"));
    bkObjectFactory::registerClass<bkwProductRelatedCursorAdapter>(QStringLiteral("bkwProductRelatedCursorAdapter"));
    bkObjectFactory::registerClass<bkwProductNotInWebCursorAdapter>(QStringLiteral("bkwProductNotInWebCursorAdapter"));
    bkObjectFactory::registerClass<bkwProductNotInBackOfficeCursorAdapter>(
        QStringLiteral("bkwProductNotInBackOfficeCursorAdapter"));
    bkObjectFactory::registerClass<bkwGroupCursorAdapter>(QStringLiteral("bkwGroupCursorAdapter"));
    bkObjectFactory::registerClass<bkwRedirectCursorAdapter>(QStringLiteral("bkwRedirectCursorAdapter"));
}

} // namespace bk::catalog

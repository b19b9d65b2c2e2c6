/*
 * Describes QuickBooks assembly items to the base class, much like inventory items, and its
 * columns likewise give way to the quantity-only layout.
 */
#include "bkQBXItemInventoryAssembly.h"

namespace {
// Unlike the inventory list, this one has no ManufacturerPartNumber and no ReorderPoint; a column
// wanted for both kinds has to be added in both files.
const char* const kSpecs =
    "ListID C(30)|TimeModified T *|EditSequence C(30)|Name C(31)|FullName C(159) *|IsActive L|"
    "ParentRef/FullName C(50)|SalesTaxCodeRef/FullName C(3)|SalesDesc M|SalesPrice N(12,2)|"
    "IncomeAccountRef/FullName C(159)|PurchaseDesc M|PurchaseCost N(12,2)|"
    "AverageCost N(12,2) *|COGSAccountRef/FullName C(159)|PrefVendorRef/FullName C(41)|"
    "AssetAccountRef/FullName C(159)|QuantityOnHand N(12,2) *";
const char* const kCustom = "SubCategory c(254)|WebItem c(10)|UPC c(13)";
} // namespace

bkQBXItemInventoryAssembly::bkQBXItemInventoryAssembly(QObject* parent) : bkQBXItem(parent)
{
    m_name = QStringLiteral("bkQBXItemInventoryAssembly");
    m_cXMLName = QStringLiteral("ItemInventoryAssembly");
    m_alias = QStringLiteral("qbAssembly");
    m_cIDSearchExpression = QStringLiteral("Name");
    m_lUseIterator = true;
    m_lGetRecordXML = true;
}

bool bkQBXItemInventoryAssembly::setupFieldArray(const QString&)
{
    // The choice between these lists and the short one is made on each call, so a change of mode
    // takes effect only when this runs again.
    return setupItemFields(QString::fromLatin1(kSpecs), QString::fromLatin1(kCustom));
}

/*
 * Describes QuickBooks inventory items to the base class, with stock, cost and account columns.
 * Its columns go through setupItemFields, so the same object can serve as a full item list or as a
 * plain list of quantities.
 */
#include "bkQBXItemInventory.h"

namespace {
// References are read by name, not by ID: ParentRef/FullName is the FullName element inside
// ParentRef.
const char* const kSpecs =
    "ListID C(30)|TimeModified T *|EditSequence C(30)|Name C(31)|FullName C(159) *|IsActive L|"
    "ParentRef/FullName C(50)|ManufacturerPartNumber C(31)|SalesTaxCodeRef/FullName C(3)|"
    "SalesDesc M|SalesPrice N(12,2)|IncomeAccountRef/FullName C(159)|PurchaseDesc M|"
    "PurchaseCost N(12,2)|AverageCost N(12,2) *|COGSAccountRef/FullName C(159)|"
    "PrefVendorRef/FullName C(41)|AssetAccountRef/FullName C(159)|ReorderPoint N(12,2)|"
    "QuantityOnHand N(12,2) *";
const char* const kCustom = "WebItem c(10)|UPC c(13)";
} // namespace

bkQBXItemInventory::bkQBXItemInventory(QObject* parent) : bkQBXItem(parent)
{
    m_name = QStringLiteral("bkQBXItemInventory");
    m_cXMLName = QStringLiteral("ItemInventory");
    m_alias = QStringLiteral("qbItemInv");
    m_cIDSearchExpression = QStringLiteral("Name");
    m_lUseIterator = true;
    m_lGetRecordXML = true;
}

bool bkQBXItemInventory::setupFieldArray(const QString&)
{
    // In quantity-only mode both lists are dropped, the custom fields included, and only ListID
    // and QuantityOnHand remain.
    return setupItemFields(QString::fromLatin1(kSpecs), QString::fromLatin1(kCustom));
}

void bkQBXItemInventory::addTags()
{
    // ListID stands in both the full and the quantity-only layout, so this tag does not depend on
    // the mode.
    if (isField(QStringLiteral("ListID"))) addTag(QStringLiteral("listID"), QStringLiteral("ListID"));
    bkQuickBooksXML::addTags();
}

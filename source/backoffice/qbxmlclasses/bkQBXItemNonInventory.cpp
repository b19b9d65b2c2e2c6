/*
 * Describes QuickBooks non-inventory items to the base class: fixed standard and custom columns,
 * name as the search expression, and a ListID tag ahead of the base's own.
 */
#include "bkQBXItemNonInventory.h"

namespace {
// Description, price and account sit one level down, so the price is the Price inside
// SalesOrPurchase, and the account name lies two levels down, in its AccountRef.
const char* const kSpecs =
    "ListID C(30)|TimeModified T *|EditSequence C(30)|Name C(31)|FullName C(159) *|IsActive L|"
    "ParentRef/FullName C(50)|ManufacturerPartNumber C(31)|SalesTaxCodeRef/FullName C(3)|"
    "SalesOrPurchase/Desc M|SalesOrPurchase/Price N(12,2)|"
    "SalesOrPurchase/AccountRef/FullName C(159)";
const char* const kCustom = "WebItem c(10)|UPC c(13)";
} // namespace

bkQBXItemNonInventory::bkQBXItemNonInventory(QObject* parent) : bkQBXItem(parent)
{
    m_name = QStringLiteral("bkQBXItemNonInventory");
    m_cXMLName = QStringLiteral("ItemNonInventory");
    m_alias = QStringLiteral("qbItemNon");
    m_cIDSearchExpression = QStringLiteral("Name");
    m_lUseIterator = true;
    m_lGetRecordXML = true;
}

bool bkQBXItemNonInventory::setupFieldArray(const QString&)
{
    // Bypasses setupItemFields: there is no stock quantity here, and the quantity-only flag
    // changes nothing.
    return bkQuickBooksXML::setupFieldArray(QString::fromLatin1(kSpecs), QString::fromLatin1(kCustom));
}

void bkQBXItemNonInventory::addTags()
{
    if (isField(QStringLiteral("ListID"))) addTag(QStringLiteral("listid"), QStringLiteral("ListID"));
    bkQuickBooksXML::addTags();
}

/*
 * Describes QuickBooks sales-tax items to the base class: fixed columns with the rate and the tax
 * vendor, no custom columns, and a ListID tag ahead of the base's own.
 */
#include "bkQBXItemSalesTax.h"

namespace {
const char* const kSpecs =
    "ListID C(30)|TimeModified T *|EditSequence C(30)|Name C(31)|BarCodeValue C(5)|IsActive L|"
    "ClassRef/FullName C(159)|ItemDesc M|TaxRate N(10,5)|TaxVendorRef/FullName C(41)";
} // namespace

bkQBXItemSalesTax::bkQBXItemSalesTax(QObject* parent) : bkQBXItem(parent)
{
    m_name = QStringLiteral("bkQBXItemSalesTax");
    m_cXMLName = QStringLiteral("ItemSalesTax");
    m_alias = QStringLiteral("qbItemTax");
    m_cIDSearchExpression = QStringLiteral("Name");
    m_lGetRecordXML = true;
}

bool bkQBXItemSalesTax::setupFieldArray(const QString&)
{
    return bkQuickBooksXML::setupFieldArray(QString::fromLatin1(kSpecs), QString());
}

void bkQBXItemSalesTax::addTags()
{
    if (isField(QStringLiteral("ListID"))) addTag(QStringLiteral("listid"), QStringLiteral("ListID"));
    bkQuickBooksXML::addTags();
}

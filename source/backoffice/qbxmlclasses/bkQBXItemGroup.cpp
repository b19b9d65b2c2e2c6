/*
 * Describes QuickBooks group items to the base class: fixed standard and custom columns, name as
 * the search expression, and a ListID tag added before the base's own tags.
 */
#include "bkQBXItemGroup.h"

namespace {
const char* const kSpecs =
    "ListID C(30)|TimeModified T *|EditSequence C(30)|Name C(31)|IsActive L|ItemDesc M|"
    "SalesPrice N(12,2)";
const char* const kCustom = "SubCategory c(254)|WebItem c(10)|UPC c(13)";
} // namespace

bkQBXItemGroup::bkQBXItemGroup(QObject* parent) : bkQBXItem(parent)
{
    m_name = QStringLiteral("bkQBXItemGroup");
    m_cXMLName = QStringLiteral("ItemGroup");
    m_alias = QStringLiteral("qbItemGrp");
    m_cIDSearchExpression = QStringLiteral("Name");
    m_lUseIterator = true;
    m_lGetRecordXML = true;
}

bool bkQBXItemGroup::setupFieldArray(const QString&)
{
    // Goes straight to the base class and not through setupItemFields, so the quantity-only flag
    // has no effect on these columns.
    return bkQuickBooksXML::setupFieldArray(QString::fromLatin1(kSpecs), QString::fromLatin1(kCustom));
}

void bkQBXItemGroup::addTags()
{
    if (isField(QStringLiteral("ListID"))) addTag(QStringLiteral("listid"), QStringLiteral("ListID"));
    bkQuickBooksXML::addTags();
}

/*
 * Describes QuickBooks other-charge items to the base class by a short fixed column list, with
 * name as the search expression and a ListID tag added before the base's own.
 */
#include "bkQBXItemOtherCharge.h"

namespace {
// The list holds no description, price or account, so code that works on these rows cannot count
// on such columns.
const char* const kSpecs =
    "ListID C(30)|TimeModified T *|EditSequence C(30)|Name C(31)|BarCodeValue C(5)|IsActive L|"
    "ClassRef/FullName C(159)";
} // namespace

bkQBXItemOtherCharge::bkQBXItemOtherCharge(QObject* parent) : bkQBXItem(parent)
{
    m_name = QStringLiteral("bkQBXItemOtherCharge");
    m_cXMLName = QStringLiteral("ItemOtherCharge");
    m_alias = QStringLiteral("qbItemOther");
    m_cIDSearchExpression = QStringLiteral("Name");
    m_lGetRecordXML = true;
    // Goes with the empty custom list that setupFieldArray passes; custom columns would need both
    // changed.
    m_lIncludeCustomFields = false;
}

bool bkQBXItemOtherCharge::setupFieldArray(const QString&)
{
    return bkQuickBooksXML::setupFieldArray(QString::fromLatin1(kSpecs), QString());
}

void bkQBXItemOtherCharge::addTags()
{
    if (isField(QStringLiteral("ListID"))) addTag(QStringLiteral("listid"), QStringLiteral("ListID"));
    bkQuickBooksXML::addTags();
}

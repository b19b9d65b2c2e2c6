/*
 * Describes departments to the base class by three fixed columns, with no custom fields; a specs
 * argument passed to setupFieldArray is ignored.
 */
#include "bkQBXDepartment.h"

namespace {
const char* const kSpecs =
    "ListID C(30)|DepartmentCode C(3)|DepartmentName C(30)";
} // namespace

bkQBXDepartment::bkQBXDepartment(QObject* parent) : bkQuickBooksXML(parent)
{
    m_name = QStringLiteral("bkQBXDepartment");
    m_cXMLName = QStringLiteral("Department");
    m_alias = QStringLiteral("qbDept");
}

bool bkQBXDepartment::setupFieldArray(const QString&)
{
    return bkQuickBooksXML::setupFieldArray(QString::fromLatin1(kSpecs), QString());
}

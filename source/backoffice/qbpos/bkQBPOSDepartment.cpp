/*
 * Describes departments to the shared base: the element name, the cursor alias and three columns,
 * while requests and parsing stay in bkQuickBooksPOS.
 */
#include "bkQBPOSDepartment.h"

namespace {
const char* const kSpecs = "ListID C(36)|DepartmentCode C(3)|DepartmentName C(30)";
} // namespace

bkQBPOSDepartment::bkQBPOSDepartment(QObject* parent) : bkQuickBooksPOS(parent)
{
    m_name = QStringLiteral("bkQBPOSDepartment");
    m_cXMLName = QStringLiteral("Department");
    m_alias = QStringLiteral("qbPOSDept");
}

bool bkQBPOSDepartment::setupFieldArray(const QString&) { return bkQuickBooksPOS::setupFieldArray(QString::fromLatin1(kSpecs)); }

/*
 * Sets up the category reader: the constructor names the Point of Sale object to read and the
 * select to run over its cursor qbPOSDept, and the base class does the rest.
 */
#include "bkwQBPOSCategoryCursorAdapter.h"

bkwQBPOSCategoryCursorAdapter::bkwQBPOSCategoryCursorAdapter(QObject* parent) : bkwQBPOSCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwQBPOSCategoryCursorAdapter");
    m_alias = QStringLiteral("poscategory");
    m_cQBPOSObject = QStringLiteral("QBPOSDepartment");
    // The code is trimmed and upper-cased before the test, so "sys  " is left out as well. The
    // 30-character posPK is cut the same way as posFKCategory in the subcategory reader, so the
    // two can be matched.
    m_cSelectCMD = QStringLiteral(
        "select substr(ListID, 1, 30) as posPK, DepartmentName as name, "
        "rtrim(DepartmentCode) || ' - ' || DepartmentName as posName "
        "from qbPOSDept where upper(rtrim(DepartmentCode)) <> 'SYS'");
    m_selectCmd = m_cSelectCMD;
}

bkwQBPOSCategoryCursorAdapter::~bkwQBPOSCategoryCursorAdapter() = default;

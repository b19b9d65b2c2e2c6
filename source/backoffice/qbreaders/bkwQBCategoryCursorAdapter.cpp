/*
 * Sets up the select for inventory items whose Parent is blank or null; fetching is left to the
 * base class.
 */
#include "bkwQBCategoryCursorAdapter.h"

bkwQBCategoryCursorAdapter::bkwQBCategoryCursorAdapter(QObject* parent) : bkwQBCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwQBCategoryCursorAdapter");
    m_alias = QStringLiteral("poscategory");
    m_cQBObject = QStringLiteral("QBItemInventory");
    // Without ifnull a null SalesDesc would make the whole posName null; FullName "Hats" then
    // gives "Hats - ".
    m_cSelectCMD = QStringLiteral(
        "select ListID as posPK, SalesDesc as name, rtrim(FullName) || ' - ' || ifnull(SalesDesc, '') as posName "
        "from qbItemInv where rtrim(ifnull(Parent, '')) = ''");
    m_selectCmd = m_cSelectCMD;
}

bkwQBCategoryCursorAdapter::~bkwQBCategoryCursorAdapter() = default;

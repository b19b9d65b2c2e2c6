/*
 * Sets up a select that joins the inventory cursor to itself, to find second-level items and the
 * top-level item each belongs to.
 */
#include "bkwQBSubCategoryCursorAdapter.h"

bkwQBSubCategoryCursorAdapter::bkwQBSubCategoryCursorAdapter(QObject* parent) : bkwQBCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwQBSubCategoryCursorAdapter");
    m_alias = QStringLiteral("possubcategory");
    m_cQBObject = QStringLiteral("QBItemInventory");
    // "Hats:Caps" has Parent "Hats", whose own Parent is blank, so it is taken with the ListID of
    // "Hats" as posFKCategory; "Hats:Caps:Red" is not. Stock and price must both be 0, and a null
    // in either drops the row.
    m_cSelectCMD = QStringLiteral(
        "select i.ListID as posPK, p.ListID as posFKCategory, i.SalesDesc as name, i.SalesDesc as posName, "
        "padr('', 50) as parent "
        "from qbItemInv i join qbItemInv p on rtrim(p.FullName) = rtrim(i.Parent) "
        "where rtrim(ifnull(i.Parent, '')) <> '' and rtrim(ifnull(p.Parent, '')) = '' "
        "and i.QuantityOnHand = 0 and i.SalesPrice = 0 "
        "and substr(lower(ifnull(i.WebItem, '')), 1, 2) <> 'no'");
    m_selectCmd = m_cSelectCMD;
}

bkwQBSubCategoryCursorAdapter::~bkwQBSubCategoryCursorAdapter() = default;

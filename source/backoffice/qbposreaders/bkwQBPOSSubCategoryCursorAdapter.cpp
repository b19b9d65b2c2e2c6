/*
 * Sets up the subcategory reader, which draws its rows from the item list qbPOSItem, as the items
 * themselves carry the subcategory text.
 */
#include "bkwQBPOSSubCategoryCursorAdapter.h"

bkwQBPOSSubCategoryCursorAdapter::bkwQBPOSSubCategoryCursorAdapter(QObject* parent) : bkwQBPOSCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwQBPOSSubCategoryCursorAdapter");
    m_alias = QStringLiteral("possubcategory");
    m_cQBPOSObject = QStringLiteral("QBPOSItemInventory");
    // Items that share a subcategory and department collapse into one row through distinct. Items
    // with a blank subcategory are dropped, as they would give a blank key.
    m_cSelectCMD = QStringLiteral(
        "select distinct padr(SubCategory, 30) as posPK, substr(DepartmentListID, 1, 30) as posFKCategory, "
        "SubCategory as posName, SubCategory as name, ' ' as parent "
        "from qbPOSItem where rtrim(SubCategory) <> '' and ") +
        bk::backoffice::qbposreaders::webItemIncluded(QStringLiteral("WebItem"));
    m_selectCmd = m_cSelectCMD;
}

bkwQBPOSSubCategoryCursorAdapter::~bkwQBPOSSubCategoryCursorAdapter() = default;

/*
 * Sets up the brand reader, which turns the vendors in qbPOSVend into brands, with the company
 * name serving as both name and description.
 */
#include "bkwQBPOSOEMCursorAdapter.h"

bkwQBPOSOEMCursorAdapter::bkwQBPOSOEMCursorAdapter(QObject* parent) : bkwQBPOSCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwQBPOSOEMCursorAdapter");
    m_alias = QStringLiteral("posoem");
    m_cQBPOSObject = QStringLiteral("QBPOSVendor");
    // posPK is cut to 30 characters like posFKOEM in the product select, which points to it.
    m_cSelectCMD = QStringLiteral(
        "select substr(ListID, 1, 30) as posPK, CompanyName as name, CompanyName as description from qbPOSVend");
    m_selectCmd = m_cSelectCMD;
}

bkwQBPOSOEMCursorAdapter::~bkwQBPOSOEMCursorAdapter() = default;

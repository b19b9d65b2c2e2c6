/*
 * Sets the element name and has ids read from TxnID, not ListID.
 */
#include "bkQBPOSSalesOrder.h"

bkQBPOSSalesOrder::bkQBPOSSalesOrder(QObject* parent) : bkQuickBooksPOS(parent)
{
    m_name = QStringLiteral("bkQBPOSSalesOrder");
    m_cXMLName = QStringLiteral("SalesOrder");
    m_cObjectType = QStringLiteral("Txn");
}

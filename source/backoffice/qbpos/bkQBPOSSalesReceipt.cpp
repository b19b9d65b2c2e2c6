/*
 * Names the receipt element; its Txn type makes the base read TxnID.
 */
#include "bkQBPOSSalesReceipt.h"

bkQBPOSSalesReceipt::bkQBPOSSalesReceipt(QObject* parent) : bkQuickBooksPOS(parent)
{
    m_name = QStringLiteral("bkQBPOSSalesReceipt");
    m_cXMLName = QStringLiteral("SalesReceipt");
    m_cObjectType = QStringLiteral("Txn");
}

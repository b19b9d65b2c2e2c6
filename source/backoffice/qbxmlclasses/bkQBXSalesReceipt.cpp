/*
 * Names the transaction type; the inherited isInQB then looks for SalesReceiptRet elements inside
 * SalesReceiptQueryRs.
 */
#include "bkQBXSalesReceipt.h"

bkQBXSalesReceipt::bkQBXSalesReceipt(QObject* parent) : bkQBXSalesTxn(parent)
{
    m_name = QStringLiteral("bkQBXSalesReceipt");
    m_cXMLName = QStringLiteral("SalesReceipt");
}

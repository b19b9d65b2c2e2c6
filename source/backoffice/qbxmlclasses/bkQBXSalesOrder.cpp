/*
 * Names the transaction type; the inherited isInQB then looks for SalesOrderRet elements inside
 * SalesOrderQueryRs.
 */
#include "bkQBXSalesOrder.h"

bkQBXSalesOrder::bkQBXSalesOrder(QObject* parent) : bkQBXSalesTxn(parent)
{
    m_name = QStringLiteral("bkQBXSalesOrder");
    m_cXMLName = QStringLiteral("SalesOrder");
}

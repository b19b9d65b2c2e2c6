/*
 * Sets up the SalesOrderDetails object with which bkwInvoice::addDetails converts order lines.
 */
#include "axisSalesOrderDetail.h"

axisSalesOrderDetail::axisSalesOrderDetail(QObject* parent) : axisBizObj(parent)
{
    m_name = QStringLiteral("axisSalesOrderDetail");
    m_cResource = QStringLiteral("SalesOrderDetails");
}

axisSalesOrderDetail::~axisSalesOrderDetail() = default;

/*
 * Sets up the order-line object, whose rows come from each order's order_products member in
 * wxB2BWaveOrder::unwrap.
 */
#include "wxB2BWaveOrderProduct.h"

wxB2BWaveOrderProduct::wxB2BWaveOrderProduct(QObject* parent) : wxB2BWaveBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWaveOrderProduct");
    m_cResource = QStringLiteral("orderProduct");
    m_cEndPoint = QStringLiteral("orders");
    m_alias = QStringLiteral("waveOrderProduct");
}

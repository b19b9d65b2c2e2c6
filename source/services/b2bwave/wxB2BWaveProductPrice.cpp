/*
 * Names the resource and endpoint for product prices; all behaviour is inherited from the base.
 */
#include "wxB2BWaveProductPrice.h"

wxB2BWaveProductPrice::wxB2BWaveProductPrice(QObject* parent) : wxB2BWaveBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWaveProductPrice");
    m_cResource = QStringLiteral("product_price");
    m_cEndPoint = QStringLiteral("product_prices");
    m_alias = QStringLiteral("waveProductPrice");
}

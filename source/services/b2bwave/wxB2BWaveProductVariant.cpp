/*
 * Names the variant object and its resource but sets no endpoint, unlike its sibling objects.
 */
#include "wxB2BWaveProductVariant.h"

wxB2BWaveProductVariant::wxB2BWaveProductVariant(QObject* parent) : wxB2BWaveBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWaveProductVariant");
    m_cResource = QStringLiteral("productVariant");
    m_alias = QStringLiteral("waveProdVariant");
}

/*
 * Reuses the product metafield for a variant by changing its endpoint and the resource it names.
 */
#include "bcProductVariantMetafield.h"

bcProductVariantMetafield::bcProductVariantMetafield(QObject* parent) : bcProductMetafield(parent)
{
    m_name = QStringLiteral("bcProductVariantMetafield");
    m_cResource = QStringLiteral("ProductVariantMetafield");
    m_cEndPoint = QStringLiteral("catalog/products/{id}/variants/{variantid}/metafields");
    // The base constructor has already set the product's values; these replace them.
    m_resourceType = QStringLiteral("variant");
    m_resourceIdProperty = QStringLiteral("nWebFKVariant");
}

QString bcProductVariantMetafield::cEndPoint() const
{
    QString ep = bcProductMetafield::cEndPoint();
    // With m_nWebFKVariant 12 the path ends in variants/12/metafields.
    ep.replace(QLatin1String("{variantid}"), QString::number(m_nWebFKVariant));
    return ep;
}

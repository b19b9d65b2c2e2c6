/*
 * Sets up product metafields on the V3 base, with an endpoint under catalog/products, default
 * field values and tags on webPK and key.
 */
#include "bcProductMetafield.h"

using namespace bk;

bcProductMetafield::bcProductMetafield(QObject* parent) : bcBizObjV3(parent)
{
    m_name = QStringLiteral("bcProductMetafield");
    m_cResource = QStringLiteral("ProductMetafield");
    m_cBaseAPI = QStringLiteral("catalog");
    m_cEndPoint = QStringLiteral("catalog/products/{id}/metafields");
    m_cParentFKProperty = QStringLiteral("nWebFKProduct");
}

// resource_type is copied as text when this runs, so a later change to m_resourceType does not
// reach the default already set. resource_id is instead given as an expression that names a
// property.
void bcProductMetafield::setFieldDefaults()
{
    setFieldDefault(QStringLiteral("permission_set"), Value(std::string("read_and_sf_access")));
    setFieldDefault(QStringLiteral("namespace"), Value(std::string("Wexmora")));
    setFieldDefault(QStringLiteral("resource_type"), Value(m_resourceType.toStdString()));
    // Evaluated when the record is appended, so it names the parent of then.
    setFieldDefault(QStringLiteral("resource_id"), Value("@@this." + m_resourceIdProperty.toStdString()));
}

void bcProductMetafield::addTags()
{
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    addTag(QStringLiteral("key"), QStringLiteral("key"));
    bcBizObjV3::addTags();
}

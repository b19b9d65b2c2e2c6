/*
 * Sets up custom fields as children of a product, with tags on WebPK and name.
 */
#include "bcProductCustomField.h"

bcProductCustomField::bcProductCustomField(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcProductCustomField");
    m_cResource = QStringLiteral("ProductsCustomFields");
    m_cEndPoint = QStringLiteral("products/{id}/custom_fields.json");
    m_cParentFKProperty = QStringLiteral("nWebFKProduct");
}

void bcProductCustomField::addTags()
{
    addTag(QStringLiteral("WebPK"), QStringLiteral("WebPK"));
    // Unlike the option and product tags, this one indexes the name without UPPER.
    addTag(QStringLiteral("name"), QStringLiteral("name"));
    bcBizObj::addTags();
}

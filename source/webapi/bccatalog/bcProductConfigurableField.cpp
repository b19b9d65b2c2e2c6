/*
 * Sets up configurable fields as children of a product, with an {id} slot in the endpoint,
 * nWebFKProduct as parent key and a tag on WebPK.
 */
#include "bcProductConfigurableField.h"

bcProductConfigurableField::bcProductConfigurableField(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcProductConfigurableField");
    m_cResource = QStringLiteral("ProductsConfigurableFields");
    m_cEndPoint = QStringLiteral("products/{id}/configurable_fields.json");
    m_cParentFKProperty = QStringLiteral("nWebFKProduct");
}

void bcProductConfigurableField::addTags()
{
    addTag(QStringLiteral("WebPK"), QStringLiteral("WebPK"));
    bcBizObj::addTags();
}

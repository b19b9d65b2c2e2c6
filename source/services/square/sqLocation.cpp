/*
 * Sets the names, resources and endpoints the shared Square base works with.
 */
#include "sqLocation.h"

sqLocation::sqLocation(QObject* parent) : sqBizObj(parent)
{
    m_name = QStringLiteral("sqLocation");
    m_cResource = QStringLiteral("Locations");
    m_cEndPoint = QStringLiteral("/v2/locations");
    m_alias = QStringLiteral("sqLocation");
}

void sqLocation::addTags()
{
    sqBizObj::addTags();
    // Only an open table that has the field gets the tag.
    if (isOpen() && isField(QStringLiteral("name"))) addTag(QStringLiteral("name"), QStringLiteral("UPPER(name)"));
}

sqOrder::sqOrder(QObject* parent) : sqBizObj(parent)
{
    m_name = QStringLiteral("sqOrder");
    m_cEndPoint = QStringLiteral("/v2/orders");
    m_alias = QStringLiteral("sqOrder");
}

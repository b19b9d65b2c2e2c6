/*
 * Points the shared service object at FacetValues.php and tags its cursor on webPK, skipping a
 * cursor without that field.
 */
#include "quorvelFacetValue.h"

quorvelFacetValue::quorvelFacetValue(QObject* parent) : quorvelBizObj(parent)
{
    m_name = QStringLiteral("quorvelFacetValue");
    m_cResource = QStringLiteral("FacetValues");
    m_cEndPoint = QStringLiteral("FacetValues.php");
}

void quorvelFacetValue::addTags()
{
    if (isField(QStringLiteral("webPK"))) addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
}

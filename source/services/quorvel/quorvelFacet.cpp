/*
 * Points the shared service object at Facets.php and tags its cursor on webPK once that field
 * exists.
 */
#include "quorvelFacet.h"

quorvelFacet::quorvelFacet(QObject* parent) : quorvelBizObj(parent)
{
    m_name = QStringLiteral("quorvelFacet");
    m_cResource = QStringLiteral("Facets");
    m_cEndPoint = QStringLiteral("Facets.php");
}

void quorvelFacet::addTags()
{
    if (isField(QStringLiteral("webPK"))) addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
}

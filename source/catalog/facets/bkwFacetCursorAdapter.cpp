/*
 * Binds the generic cursor adapter to the FACET table and adds tags on the local key and on the
 * service's key, webPK.
 */
#include "bkwFacetCursorAdapter.h"

bkwFacetCursorAdapter::bkwFacetCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwFacetCursorAdapter");
    m_alias = QStringLiteral("bkfacet");
    useTable(QStringLiteral("FACET"));
}

void bkwFacetCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
}

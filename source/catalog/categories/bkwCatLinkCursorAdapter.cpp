#include "bkwCatLinkCursorAdapter.h"

bkwCatLinkCursorAdapter::bkwCatLinkCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCatLinkCursorAdapter");
    m_alias = QStringLiteral("bkcatlink");
    useTable(QStringLiteral("CatLink"));
}

void bkwCatLinkCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkParent"), QStringLiteral("fkParent"));
    addTag(QStringLiteral("fkCategory"), QStringLiteral("fkCategory"));
}

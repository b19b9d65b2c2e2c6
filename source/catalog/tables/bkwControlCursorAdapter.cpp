/*
 * Binds a table object to the control table and adds a pk tag to those of the base class.
 */
#include "bkwControlCursorAdapter.h"

bkwControlCursorAdapter::bkwControlCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwControlCursorAdapter");
    m_alias = QStringLiteral("bkcontrol");
    useTable(QStringLiteral("control"));
}

void bkwControlCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
}

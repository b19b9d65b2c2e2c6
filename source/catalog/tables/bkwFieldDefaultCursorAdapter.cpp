/*
 * Binds the fieldDefault table, has writes matched by key and modified fields, and adds a pk tag
 * to the base's.
 */
#include "bkwFieldDefaultCursorAdapter.h"

bkwFieldDefaultCursorAdapter::bkwFieldDefaultCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwFieldDefaultCursorAdapter");
    m_alias = QStringLiteral("bkfielddef");
    useTable(QStringLiteral("fieldDefault"));
    m_nWhereType = kKeyAndModified;
}

void bkwFieldDefaultCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
}

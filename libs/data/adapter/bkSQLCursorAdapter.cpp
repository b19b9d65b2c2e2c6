/*
 * Presets the adapter for an ODBC server, so isServer() is true once construction ends.
 */
#include "bkSQLCursorAdapter.h"

bkSQLCursorAdapter::bkSQLCursorAdapter(QObject* parent) : bkCursorAdapter(parent)
{
    m_name = QStringLiteral("bkSQLCursorAdapter");
    m_cDBType = QStringLiteral("sql");
    m_dataSourceType = QStringLiteral("ODBC");
}

bkSQLCursorAdapter::~bkSQLCursorAdapter() = default;


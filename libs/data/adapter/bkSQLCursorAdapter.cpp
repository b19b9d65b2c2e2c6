#include "bkSQLCursorAdapter.h"

#include "ServerKeepAlive.h"

bkSQLCursorAdapter::bkSQLCursorAdapter(QObject* parent) : bkCursorAdapter(parent)
{
    m_name = QStringLiteral("bkSQLCursorAdapter");
    m_cDBType = QStringLiteral("sql");
    m_dataSourceType = QStringLiteral("ODBC");
}

bkSQLCursorAdapter::~bkSQLCursorAdapter() = default;

void bkSQLCursorAdapter::setNSQLKeepAliveInterval(int ms)
{
    m_nSQLKeepAliveInterval = ms;
    if (bk::ServerKeepAlive* k = keepAlive()) k->setInterval(ms);
}

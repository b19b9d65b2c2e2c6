#include "wxCelerantCursorAdapter.h"

#include "CatalogSettings.h"
#include "OdbcQuote.h"

namespace bk::celerant {

wxCelerantCursorAdapter::wxCelerantCursorAdapter(QObject* parent) : bkwBackOfficeCursorAdapter(parent)
{
    m_name = QStringLiteral("wxCelerantCursorAdapter");
    m_cDBType = QStringLiteral("sql");
    m_dataSourceType = QStringLiteral("ODBC");
    m_nSQLKeepAliveInterval = 300000;
}

wxCelerantCursorAdapter::~wxCelerantCursorAdapter() = default;

QString wxCelerantCursorAdapter::profileText(const char* name, const QString& fallback)
{
    return bk::catalog::settingText("oBackOfficeApp", name, fallback);
}

double wxCelerantCursorAdapter::profileNumber(const char* name, double fallback)
{
    const bk::Value v = bk::catalog::setting("oBackOfficeApp", name, bk::Value(fallback));
    return v.isNull() ? fallback : v.toDouble();
}

bool wxCelerantCursorAdapter::profileFlag(const char* name, bool fallback)
{
    return bk::catalog::settingFlag("oBackOfficeApp", name, fallback);
}

QString wxCelerantCursorAdapter::table(const char* name) { return QStringLiteral("dbo.") + QLatin1String(name); }

QString wxCelerantCursorAdapter::connectionValue(const QString& value)
{
    static const QString special = QStringLiteral(";{}=");
    bool braced = value != value.trimmed();
    for (QChar ch : value)
        if (special.contains(ch)) braced = true;
    return braced ? QString::fromStdString(bk::odbcBraced(value.toStdString())) : value;
}

QString wxCelerantCursorAdapter::buildConnectionString()
{
    QString driver = profileText("cSQLDriver", QStringLiteral("FreeTDS")).trimmed();
    if (driver.isEmpty()) driver = QStringLiteral("FreeTDS");
    const int timeout = int(profileNumber("nConnectionTimeout", 30));
    return QStringLiteral("Driver=") + QString::fromStdString(bk::odbcBraced(driver.toStdString())) +
           QStringLiteral(";Server=") + connectionValue(profileText("cDBAppServerAddress")) +
           QStringLiteral(";Database=") + QLatin1String(kDatabase) + QStringLiteral(";Uid=") +
           connectionValue(profileText("cSQLUsername")) + QStringLiteral(";Pwd=") +
           connectionValue(profileText("cSQLPassword")) + QStringLiteral(";Connection Timeout=") +
           QString::number(timeout) + QLatin1Char(';');
}

int wxCelerantCursorAdapter::query()
{
    const int rows = bkwBackOfficeCursorAdapter::query();
    if (rows >= 0) setFieldList(true);
    return rows;
}

} // namespace bk::celerant

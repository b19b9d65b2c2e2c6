/*
 * Binds the systemlog table with auditing off and fills each new row's origin through field
 * defaults, so a caller need only supply the message itself.
 */
#include "bkwSystemLogCursorAdapter.h"

#include "AppServices.h"
#include "CatalogSettings.h"

bkwSystemLogCursorAdapter::bkwSystemLogCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwSystemLogCursorAdapter");
    m_alias = QStringLiteral("bksyslog");
    useTable(QStringLiteral("systemlog"));
    m_lAudit = false;
}

void bkwSystemLogCursorAdapter::setFieldDefaults()
{
    // The base goes first, so that the values below replace any it sets for the same fields.
    bkwCursorAdapter::setFieldDefaults();
    const auto text = [](const QString& s) { return bk::Value(s.toStdString()); };
    // now() is read once, here, and not again when a row is added.
    setFieldDefault(QStringLiteral("timestamp"), bk::Value(now()));
    setFieldDefault(QStringLiteral("version"),
                    text(bk::catalog::settingText("oApp", "cAppVersion", bk::AppServices::current().cVersion())));
    setFieldDefault(QStringLiteral("sessionID"),
                    text(bk::catalog::settingText("oApp", "cSessionID", bk::AppServices::current().cSessionID())));
    setFieldDefault(QStringLiteral("workstation"), text(bk::catalog::computerName()));
    setFieldDefault(QStringLiteral("userName"), text(bk::catalog::userName()));
}

void bkwSystemLogCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    // Each tag has its column's name as its key.
    for (const char* f : {"pk", "SessionID", "Timestamp"}) addTag(QString::fromLatin1(f), QString::fromLatin1(f));
}

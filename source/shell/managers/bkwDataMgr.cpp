#include "bkwDataMgr.h"

#include "AppServices.h"
#include "bkErrorMgr.h"
#include "bkException.h"

bkwDataMgr::bkwDataMgr(bkDataMgrSettings settings, QObject* parent) : bkDataMgr(std::move(settings), parent)
{
    m_name = QStringLiteral("bkwDataMgr");
}

bool bkwDataMgr::checkDatabaseVersion()
{
    bool reachable = lDatabaseOpened() && backend();
    if (reachable) {
        try {
            backend()->metaValue(bk::SchemaManager::kVersionProperty);
        } catch (const std::exception&) {
            reachable = false;
        }
    }
    if (!reachable) {
        if (lDatabaseOpened()) {
            try {
                closeDatabase();
            } catch (const std::exception&) {
            }
        }
        setProperty("cErrorText", QString::fromLatin1(kNotOpen));
        return false;
    }
    return bkDataMgr::checkDatabaseVersion();
}

QString bkwDataMgr::error(int errorNo, const QString& method, int lineNo, const QString& message)
{
    if (method != QLatin1String("openDatabase")) return bkDataMgr::error(errorNo, method, lineNo, message);
    bk::AppServices::current().trace(message, QStringLiteral("bkwDataMgr.openDatabase"));
    if (bkErrorMgr* em = bkErrorMgr::global()) {
        bkException ex(errorNo, message, m_name + QStringLiteral(":openDatabase"), lineNo);
        em->addLogRecord(&ex);
    }
    // The reason names the file in full: the one to look at.
    setProperty("cErrorText", message.isEmpty() ? QString::fromLatin1(kNotOpen) : message);
    return {}; // openDatabase answers no metadata manager; the database stays closed
}

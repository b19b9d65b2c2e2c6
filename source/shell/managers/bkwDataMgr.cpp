#include "bkwDataMgr.h"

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

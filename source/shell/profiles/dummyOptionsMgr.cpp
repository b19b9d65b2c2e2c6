#include "dummyOptionsMgr.h"

dummyOptionsMgr::dummyOptionsMgr(QObject* profile) : bkLine(profile), m_parent(profile)
{
    m_name = QStringLiteral("dummyOptionsMgr");
}

bool dummyOptionsMgr::load(const QString& tcScope) { return handOn("load", tcScope); }

bool dummyOptionsMgr::save(const QString& tcScope) { return handOn("save", tcScope); }

bool dummyOptionsMgr::handOn(const char* method, const QString& scope)
{
    bool result = false;
    if (!m_parent) return false;
    QMetaObject::invokeMethod(m_parent.data(), method, Qt::DirectConnection, Q_RETURN_ARG(bool, result),
                              Q_ARG(QString, scope));
    return result;
}

#include "bkwCaptionMgr.h"

#include "QObjectAdapter.h"

bkwCaptionMgr::bkwCaptionMgr(QObject* parent) : bkCaptionMgr(parent) { m_name = QStringLiteral("bkwCaptionMgr"); }

bool bkwCaptionMgr::init(const QVariantList& values)
{
    if (!bkCaptionMgr::init(values)) return false;
    // Made during the application object's own initialisation: the global
    // may not be set yet, the owner handed in is.
    QObject* app = bk::QObjectAdapter::objectOf(values.value(0));
    if (!app) app = bk::QObjectAdapter::globalObject("oApp");
    if (app) setWebApp(bk::QObjectAdapter::readProperty(app, "cWebApp").toString());
    return true;
}

void bkwCaptionMgr::setWebApp(const QString& webApp)
{
    // The store's name is a setting: only letters and digits reach the condition.
    QString name;
    for (const QChar c : webApp)
        if (c.isLetterOrNumber()) name += c.toUpper();
    setTableFilter(QStringLiteral("UPPER(ALLTRIM(webApp)) == '") + name + QStringLiteral("'"));
}

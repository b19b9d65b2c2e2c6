#include "bkWexmoraOptionsMgr.h"

#include "QObjectAdapter.h"
#include "bkWexmora.h"

#include <QDir>
#include <QFileInfo>

bkWexmoraOptionsMgr::bkWexmoraOptionsMgr(QObject* parent) : bkOptionsMgr(parent)
{
    m_name = QStringLiteral("bkWexmoraOptionsMgr");
}

QString bkWexmoraOptionsMgr::globalFileFor(const QString& database, const QString& appName)
{
    QString above = QFileInfo(QFileInfo(database).absolutePath()).absolutePath();
    if (!above.endsWith(QLatin1Char('/'))) above += QLatin1Char('/');
    // A first start writes the file there.
    QDir().mkpath(above);
    return above + appName + QStringLiteral("Global.xml");
}

void bkWexmoraOptionsMgr::afterLoadOptions(const QString& mode)
{
    // During construction oApp does not exist yet: the owner is the one.
    auto* app = qobject_cast<bkWexmora*>(bk::QObjectAdapter::globalObject("oApp"));
    if (!app) app = qobject_cast<bkWexmora*>(oParent());
    if (!app) return;
    // The shared options always lie beside the database folder that the
    // user's own options name.
    if (mode.compare(QLatin1String("User"), Qt::CaseInsensitive) == 0)
        setProperty("cPrefsFileGlobal", globalFileFor(app->cDatabase(), app->cAppName()));
    app->settleFolders();
}

#include "ProfileSettings.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "bkOptionsMgr.h"

#include <QDir>
#include <QFileInfo>

namespace bk::shell {

QObject* activeProfile(const char* global)
{
    if (QObject* o = QObjectAdapter::globalObject(global)) return o;
    if (QObject* app = QObjectAdapter::globalObject("oApp"))
        return QObjectAdapter::objectOf(QObjectAdapter::readProperty(app, global));
    return nullptr;
}

QStringList nameList(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names) out << QString::fromLatin1(n);
    return out;
}

void applySettings(QObject* o, const Settings& settings)
{
    for (const Setting& s : settings) QObjectAdapter::writeProperty(o, s.name, s.value);
}

QString sharedProfileFolder()
{
    const QString db = AppServices::current().cDatabase();
    if (db.isEmpty()) return {};
    QDir folder = QFileInfo(db).absoluteDir();
    folder.cdUp();
    return folder.absolutePath() + QLatin1Char('/');
}

QString profileFileName(const QString& objectName, const QString& stem)
{
    QString name = objectName.toLower();
    if (name.startsWith(stem.toLower())) name = name.mid(stem.size());
    return name + QStringLiteral(".xml");
}

bkOptionsMgr* makeProfileOptions(QObject* profile, const QString& file, const QString& systemName,
                                 const QStringList& kept, const QStringList& secrets)
{
    QStringList list;
    for (const QString& name : kept)
        if (!list.contains(name, Qt::CaseInsensitive)) list << name;
    auto* mgr = new bkOptionsMgr(profile);
    const bool ok = mgr->init(profile, [&](bkOptionsMgr& m) {
        m.setProperty("cPrefsFileGlobal", file);
        m.setProperty("cXMLHeader", QStringLiteral("<") + systemName + QStringLiteral("/>"));
        m.setProperty("cOptionsListGlobal", list.join(QLatin1Char(',')));
        m.setProperty("cSecretList", secrets.join(QLatin1Char(',')));
    });
    if (!ok) {
        delete mgr;
        return nullptr;
    }
    return mgr;
}

} // namespace bk::shell

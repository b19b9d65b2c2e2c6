#include "bcTemplateBackup.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "WebApiHost.h"
#include "bkZipArchive.h"

#include <QDir>
#include <QTemporaryDir>

using bk::webapi::WebApiHost;
using bk::webapi::WebDavClient;

namespace {
std::function<QDate()>& todayFn()
{
    static std::function<QDate()> f;
    return f;
}
} // namespace

bcTemplateBackup::bcTemplateBackup(QObject* parent) : bcImageSyncWebDAV(parent)
{
    m_name = QStringLiteral("bcTemplateBackup");
}

void bcTemplateBackup::setToday(std::function<QDate()> today) { todayFn() = std::move(today); }

void bcTemplateBackup::setPath()
{
    bcImageSyncWebDAV::setPath();
    cBackupPath = cWebDAVPath.isEmpty() ? QString() : cWebDAVPath + QStringLiteral("template/");
}

bool bcTemplateBackup::fetch(const QString& url, const QString& folder)
{
    QList<WebDavClient::Entry> members;
    if (!client().list(url, members)) return false;
    QDir().mkpath(folder);
    for (const auto& m : members) {
        // A member's name never climbs out of the folder it is fetched into.
        if (m.name.isEmpty() || m.name == QLatin1String(".") || m.name == QLatin1String("..") ||
            m.name.contains(QLatin1Char('/')) || m.name.contains(QLatin1Char('\\')))
            continue;
        const QString remote = WebDavClient::join(url, m.name);
        const QString local = folder + QLatin1Char('/') + m.name;
        if (m.collection) {
            if (!fetch(remote + QLatin1Char('/'), local)) return false;
        } else if (!client().get(remote, local)) {
            return false;
        }
    }
    return true;
}

bool bcTemplateBackup::backup()
{
    return guard("backup", [&] {
        auto& host = WebApiHost::current();
        if (!connect() || !lConnected) {
            host.postMessage(QStringLiteral("Unable to connect to BigCommerce WebDAV."));
            return false;
        }
        WebDavClient::Entry e;
        if (cBackupPath.isEmpty() || !client().stat(cBackupPath, &e) || !e.collection) {
            host.postMessage(QStringLiteral("No template folder present to backup."));
            return false;
        }
        const QString global = withSlash(bk::catalog::settingText("oApp", "cGlobalPath"));
        const QString folder = QDir(global + QStringLiteral("backup")).absolutePath();
        QDir().mkpath(folder);
        const QDate day = todayFn() ? todayFn()() : QDate::currentDate();
        m_archive = folder + QStringLiteral("/bcTemplateBackup_") + day.toString(QStringLiteral("yyyyMMdd")) +
                    QStringLiteral(".zip");
        QTemporaryDir work;
        bool written = false;
        bk::AppServices::current().postMessage(QStringLiteral("Backing up template..."), true);
        if (work.isValid() && fetch(cBackupPath, work.path())) {
            bkZipArchive zip;
            // A second backup of the day replaces the first.
            QFile::remove(m_archive);
            written = zip.newZip(m_archive) && zip.appendFolder(work.path(), QString(), true) >= 0 &&
                      zip.writeZipAndClose() == 1;
        }
        bk::AppServices::current().clearMessage();
        host.postMessage(written ? QStringLiteral("Backup complete.") : QStringLiteral("Backup failed."));
        return true;
    });
}

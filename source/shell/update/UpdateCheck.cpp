#include "UpdateCheck.h"

#include "Record.h"
#include "SignatureCheck.h"
#include "VersionCompare.h"
#include "bkXMLSerializer.h"
#include "bkwHTTPUpdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bk::shell {

namespace {

QString textOf(const bk::Value& v) { return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString(); }

bk::RecordPtr recordOf(const bk::Value& v)
{
    return v.isObject() ? std::dynamic_pointer_cast<bk::Record>(v.object()) : nullptr;
}

bool newer(const QString& a, const QString& b) { return bk::compareVersions(a.toStdString(), b.toStdString()) > 0; }

} // namespace

QString UpdateCheck::address(const char* file) const
{
    QString base = cUpdateSite;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base + QLatin1String(file);
}

QString UpdateCheck::installerPath() const
{
    return QDir(cAppHome).filePath(QStringLiteral("Update/") + QLatin1String(kInstaller));
}

QList<UpdateNote> UpdateCheck::readNotes(const std::string& description, QString& newVersion)
{
    QList<UpdateNote> out;
    bkXMLSerializer xml;
    xml.lIncludeRootTagAsProperty = false;
    auto root = recordOf(xml.deserializeXML(description));
    newVersion.clear();
    if (!root) return out;
    if (auto program = recordOf(root->get("program"))) newVersion = textOf(program->get("newVersion"));
    const bk::Value notes = root->get("notes");
    auto take = [&](const bk::Value& v) {
        if (auto n = recordOf(v)) out.push_back({textOf(n->get("build")), textOf(n->get("note"))});
    };
    if (auto list = notes.isObject() ? std::dynamic_pointer_cast<bk::Collection>(notes.object()) : nullptr) {
        for (int i = 1; i <= list->count(); ++i) take(list->item(i));
    } else {
        take(notes); // a single note is a list of one
    }
    return out;
}

QString UpdateCheck::changeList(const QList<UpdateNote>& notes, const QString& current)
{
    QStringList lines;
    for (const UpdateNote& n : notes) {
        if (!newer(n.build, current)) break;
        QString text = n.text;
        if (text.size() > 55) {
            text = text.left(52);
            while (text.endsWith(QLatin1Char(' '))) text.chop(1);
            text += QStringLiteral("...");
        }
        lines << n.build + QLatin1Char('\t') + text;
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString UpdateCheck::offerText(const QString& current, const QString& newVersion, const QString& changes)
{
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("You are current running version ") + current + QStringLiteral(". ") +
           QStringLiteral("Version ") + newVersion + QStringLiteral(" is available. Recent changes:") + br + br +
           QStringLiteral("Build\tNote") + br + QString(75, QLatin1Char('-')) + br + changes + br + br +
           QStringLiteral("Do you wish to download and install this newer version?");
}

QString UpdateCheck::upToDateText(const QString& current)
{
    return QStringLiteral("Your software is up to date at version ") + current + QStringLiteral(".") +
           QStringLiteral("\r\n\r\nDo you wish to re-install?");
}

void UpdateCheck::run(bool quiet)
{
    if (!quiet && isSyncRunning && isSyncRunning()) {
        if (stopMessage) stopMessage(QStringLiteral("Cannot update while sync is running on another workstation."));
        return;
    }
    if (!makeClient) return;
    std::unique_ptr<bkwHTTPUpdate> client = makeClient();
    if (!client) return;
    client->lShowDialog = false;
    // The check at start runs before the event loop: an unreachable site
    // must not hold the window for long.
    const int connectTimeout = client->nConnectTimeout, totalTimeout = client->nTotalTimeout;
    client->nConnectTimeout = 10;
    client->nTotalTimeout = 30;
    const std::string description = client->httpGet(address(kDescription).toStdString());
    // No answer, an error page or a document without a version: silent at
    // start and from the menu alike.
    client->nConnectTimeout = connectTimeout;
    client->nTotalTimeout = totalTimeout;
    const bool answered = !description.empty() && !client->cResultCode.empty() && client->cResultCode < "400";
    if (!answered) return;

    QString newVersion;
    const QList<UpdateNote> notes = readNotes(description, newVersion);
    if (newVersion.isEmpty()) return;
    const bool isNewer = newer(newVersion, cCurrentVersion);
    const QString changes = isNewer ? changeList(notes, cCurrentVersion) : QString();

    if (quiet) {
        if (isNewer && showNotice) showNotice(QStringLiteral("Update available."));
        return;
    }
    const QString question = isNewer ? offerText(cCurrentVersion, newVersion, changes) : upToDateText(cCurrentVersion);
    if (!yesNo || !yesNo(question)) return;
    if (!download(*client)) return;
    if (openInstaller) openInstaller(installerPath());
    if (exitApp) exitApp();
}

bool UpdateCheck::download(bkwHTTPUpdate& client)
{
    const QString target = installerPath();
    const QString folder = QFileInfo(target).absolutePath();
    // The installer is run from here: only the owner may write to it.
    if (!QDir().mkpath(folder)) return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::remove(target);

    client.lShowDialog = true;
    const bool fetched = client.httpGetToFile(address(kInstaller).toStdString(), target.toStdString());
    client.lShowDialog = false;
    if (!fetched || client.cancelled() || !QFileInfo::exists(target)) {
        if (trace) trace(QStringLiteral("Update download failed: ") + QString::fromStdString(client.cErrorMsg));
        QFile::remove(target);
        return false;
    }
    const std::string signature =
        client.httpGet((address(kInstaller) + QLatin1String(kSignatureSuffix)).toStdString());
    QString why;
    if (signature.empty() ||
        !bk::verifyDetachedSignature(target, QByteArray::fromStdString(signature), cPublicKey.toUtf8(), why)) {
        if (trace) trace(QStringLiteral("Update not installed: ") + (why.isEmpty() ? QStringLiteral("no signature.") : why));
        QFile::remove(target);
        return false;
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

} // namespace bk::shell

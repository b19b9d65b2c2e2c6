/*
 * Looks on the update site for a newer version and, once the user agrees, downloads and opens its
 * installer. run takes the version and notes from the description and builds the question from
 * them; download then has release verify the signed manifest, and compares the fetched installer
 * with the size and SHA-256 digest named there. The description only feeds the offer, while the
 * manifest decides what is installed. One client serves all requests, with its limits and timeouts
 * adjusted around single ones. The dialogs and the client come from callbacks that may be unset.
 */
#include "UpdateCheck.h"

#include "Record.h"
#include "SignatureCheck.h"
#include "VersionCompare.h"
#include "bkXMLSerializer.h"
#include "bkwHTTPUpdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bk::shell {

namespace {

// A value that is not text is not converted but read as empty, so a version held as another type
// counts as missing.
QString textOf(const bk::Value& v) { return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString(); }

bk::RecordPtr recordOf(const bk::Value& v)
{
    // Gives null for plain values and for objects of another kind, such as a Collection, so
    // callers need just one test.
    return v.isObject() ? std::dynamic_pointer_cast<bk::Record>(v.object()) : nullptr;
}

// Strictly newer: equal versions answer false.
bool newer(const QString& a, const QString& b) { return bk::compareVersions(a.toStdString(), b.toStdString()) > 0; }

// The description, the manifest and the signature are a few kilobytes.
constexpr qint64 kMaxSmallFile = 1024 * 1024;

} // namespace

QString UpdateCheck::address(const char* file) const
{
    QString base = cUpdateSite;
    // A base of "updates" and one of "updates/" both lead to "updates/" plus the file name.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base + QLatin1String(file);
}

QString UpdateCheck::installerPath() const
{
    // download writes and checks the file under this path and run opens it from here, so both mean
    // the same file.
    return QDir(cAppHome).filePath(QStringLiteral("Update/") + QLatin1String(kInstaller));
}

QList<UpdateNote> UpdateCheck::readNotes(const std::string& description, QString& newVersion)
{
    QList<UpdateNote> out;
    bkXMLSerializer xml;
    xml.lIncludeRootTagAsProperty = false;
    auto root = recordOf(xml.deserializeXML(description));
    // Cleared before the root is tested, so a description that cannot be parsed leaves no old
    // version with the caller, and run reports that none is named.
    newVersion.clear();
    if (!root) return out;
    if (auto program = recordOf(root->get("program"))) newVersion = textOf(program->get("newVersion"));
    const bk::Value notes = root->get("notes");
    auto take = [&](const bk::Value& v) {
        if (auto n = recordOf(v)) out.push_back({textOf(n->get("build")), textOf(n->get("note"))});
    };
    if (auto list = notes.isObject() ? std::dynamic_pointer_cast<bk::Collection>(notes.object()) : nullptr) {
        // The collection counts from 1, so the last index is count() itself.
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
        // Relies on the notes standing newest first: with 5.2 installed, the builds 5.4, 5.3, 5.2,
        // 5.1 give two lines. A newer build placed after 5.2 would not be listed.
        if (!newer(n.build, current)) break;
        QString text = n.text;
        // A text of 55 characters stays whole. One of 60 is cut to 52, loses its trailing spaces
        // and gets three dots, so a line's text never exceeds 55.
        if (text.size() > 55) {
            text = text.left(52);
            while (text.endsWith(QLatin1Char(' '))) text.chop(1);
            text += QStringLiteral("...");
        }
        // The tab matches the "Build\tNote" heading in offerText.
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
    // A quiet check skips this question, since it never gets as far as an installation.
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
    const std::string description = fetch(*client, address(kDescription), kMaxSmallFile);
    // The short limits hold for the description alone; the manifest, the signature and the
    // installer are fetched with the client's own.
    client->nConnectTimeout = connectTimeout;
    client->nTotalTimeout = totalTimeout;
    // The check at start stays silent; one the user asked for says why it
    // could not tell.
    const auto cannotTell = [&](const QString& why) {
        if (!quiet && stopMessage)
            stopMessage(QStringLiteral("The update site could not be reached (") + why + QStringLiteral(")."));
    };
    // fetch answers empty for a failed request as well as for an empty file, so the result code
    // has to tell them apart: a 404 is reported as the site's answer, while no code, or a 200
    // without content, gives the client's error text or "no answer from" the site.
    if (description.empty()) {
        const QString code = QString::fromStdString(client->cResultCode);
        const QString error = QString::fromStdString(client->cErrorMsg).trimmed();
        if (code.isEmpty() || code == QLatin1String("200"))
            cannotTell(error.isEmpty() ? QStringLiteral("no answer from ") + cUpdateSite : error);
        else
            cannotTell(QStringLiteral("it answered ") + code + QStringLiteral(" for ") + address(kDescription));
        return;
    }

    QString newVersion;
    const QList<UpdateNote> notes = readNotes(description, newVersion);
    if (newVersion.isEmpty()) {
        cannotTell(address(kDescription) + QStringLiteral(" names no version"));
        return;
    }
    // An equal version, and an older one too, leads to the re-install question instead of the
    // offer.
    const bool isNewer = newer(newVersion, cCurrentVersion);
    const QString changes = isNewer ? changeList(notes, cCurrentVersion) : QString();

    // A quiet check ends here, with a notice at most; it asks nothing and downloads nothing.
    if (quiet) {
        if (isNewer && showNotice) showNotice(QStringLiteral("Update available."));
        return;
    }
    const QString question = isNewer ? offerText(cCurrentVersion, newVersion, changes) : upToDateText(cCurrentVersion);
    if (!yesNo || !yesNo(question)) return;
    // The last argument allows a re-install: release then also accepts a signed version equal to
    // the current one, but still not an older one.
    if (!download(*client, newVersion, !isNewer)) return;
    // Reached only after the size and digest have matched. The installer is opened before the
    // program is told to exit.
    if (openInstaller) openInstaller(installerPath());
    if (exitApp) exitApp();
}

void UpdateCheck::refuse(const QString& why) const
{
    if (trace) trace(QStringLiteral("Update not installed: ") + why);
}

std::string UpdateCheck::fetch(bkwHTTPUpdate& client, const QString& url, qint64 maxBytes) const
{
    const qint64 limit = client.nMaxBodySize;
    client.nMaxBodySize = maxBytes;
    std::string body = client.httpGet(url.toStdString());
    client.nMaxBodySize = limit;
    // An error page, a partial answer or anything else but the file itself
    // is not what the publisher put there.
    if (client.cResultCode != "200") body.clear();
    // Empty stands for each kind of failure, so callers test nothing else; run takes the reason
    // from the client's result code and message.
    return body;
}

bool UpdateCheck::readManifest(const QByteArray& text, Release& release)
{
    // Starts from blank fields, but a false answer may leave some of them filled, so the release
    // counts only after true.
    release = {};
    bool hasVersion = false, hasSize = false, hasDigest = false;
    for (const QByteArray& raw : text.split('\n')) {
        // Also takes off the carriage return of files with Windows line ends.
        const QByteArray line = raw.trimmed();
        if (line.isEmpty()) continue;
        const qsizetype eq = line.indexOf('=');
        // Refuses a line without "=" (-1) and one with nothing before it (0). Only the first "="
        // splits, so a value may contain more. Unknown names are ignored further down.
        if (eq <= 0) return false;
        const QByteArray name = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
        // A field given twice would leave open which one was meant.
        if (name == "version") {
            if (hasVersion || value.isEmpty()) return false;
            release.version = QString::fromLatin1(value);
            hasVersion = true;
        } else if (name == "size") {
            bool ok = false;
            // The whole value must be a number: "12kb" fails, as do zero and negative sizes.
            release.size = value.toLongLong(&ok);
            if (hasSize || !ok || release.size <= 0) return false;
            hasSize = true;
        } else if (name == "sha256") {
            release.sha256 = QByteArray::fromHex(value);
            // fromHex skips characters that are not hex digits, so the lengths alone do not settle
            // it: 63 digits and one stray character still give 32 bytes. Turning the bytes back
            // into hex exposes that. toHex writes lower case, hence toLower, which lets upper-case
            // digests pass.
            if (hasDigest || value.size() != 64 || release.sha256.size() != 32 || release.sha256.toHex() != value.toLower())
                return false;
            hasDigest = true;
        }
    }
    return hasVersion && hasSize && hasDigest;
}

bool UpdateCheck::release(bkwHTTPUpdate& client, const QString& offered, bool reinstall, Release& out)
{
    const QString manifestUrl = address(kManifest);
    const std::string manifest = fetch(client, manifestUrl, kMaxSmallFile);
    // The signature is asked for only when there is a manifest, under the manifest's name plus a
    // suffix.
    const std::string signature = manifest.empty() ? std::string()
                                                   : fetch(client, manifestUrl + QLatin1String(kSignatureSuffix), kMaxSmallFile);
    if (manifest.empty() || signature.empty()) {
        refuse(QStringLiteral("no signed release manifest."));
        return false;
    }
    QString why;
    const QByteArray text = QByteArray::fromStdString(manifest);
    // Verified before it is parsed, and readManifest gets the very bytes that were verified, so no
    // field of an unverified manifest is used.
    if (!bk::verifySignature(text, QByteArray::fromStdString(signature), cPublicKey.toUtf8(), why)) {
        refuse(QStringLiteral("the release manifest: ") + why);
        return false;
    }
    if (!readManifest(text, out)) {
        refuse(QStringLiteral("the release manifest is malformed."));
        return false;
    }
    // The signed version decides, not the number the description shows.
    const bool acceptable = out.version == offered && (newer(out.version, cCurrentVersion) ||
                                                      (reinstall && out.version == cCurrentVersion));
    // With 5.2 installed and 5.3 offered, a signed 5.3 passes, while a signed 5.4 is refused as it
    // is not what the user agreed to. A signed 5.2 passes only as a re-install that was offered as
    // 5.2.
    if (!acceptable) {
        refuse(QStringLiteral("the signed version ") + out.version + QStringLiteral(" is not newer than ") +
               cCurrentVersion + QStringLiteral(" or not the one offered (") + offered + QStringLiteral(")."));
        return false;
    }
    // The signed size becomes the download limit, so it has to stay within the program's own limit
    // first.
    if (out.size > nMaxInstallerBytes) {
        refuse(QStringLiteral("the installer is larger than ") + QString::number(nMaxInstallerBytes) +
               QStringLiteral(" bytes."));
        return false;
    }
    return true;
}

bool UpdateCheck::download(bkwHTTPUpdate& client, const QString& offered, bool reinstall)
{
    const QString target = installerPath();
    const QString folder = QFileInfo(target).absolutePath();
    // The installer is run from here: only the owner may write to it.
    if (!QDir().mkpath(folder)) return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Removed before the release is checked, so a refusal does not leave an earlier installer at
    // this path.
    QFile::remove(target);

    Release signedRelease;
    if (!release(client, offered, reinstall, signedRelease)) return false;

    client.lShowDialog = true;
    client.nMaxDownloadSize = signedRelease.size;
    const bool fetched = client.httpGetToFile(address(kInstaller).toStdString(), target.toStdString());
    // Both settings are put back before any of the tests below can return.
    client.lShowDialog = false;
    client.nMaxDownloadSize = 0;
    // Failures after the download leave through here, so a file that did not pass the checks does
    // not stay behind.
    const auto failed = [&](const QString& why) {
        refuse(why);
        QFile::remove(target);
        return false;
    };
    if (client.tooLarge()) return failed(QStringLiteral("the download is larger than the signed size."));
    if (!fetched || client.cancelled() || client.cResultCode != "200" || !QFileInfo::exists(target))
        return failed(QStringLiteral("the download failed: ") + QString::fromStdString(client.cErrorMsg));
    QFile file(target);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    // addData reads the device to its end piece by piece, so the installer is never held in memory
    // whole.
    if (!file.open(QIODevice::ReadOnly) || !digest.addData(&file))
        return failed(QStringLiteral("the download cannot be read."));
    file.close();
    if (file.size() != signedRelease.size || digest.result() != signedRelease.sha256)
        return failed(QStringLiteral("the installer is not the one the release manifest names."));
    // The right to execute is given only now that the content has matched the manifest.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

} // namespace bk::shell

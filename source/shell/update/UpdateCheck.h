#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class bkwHTTPUpdate;

namespace bk::shell {

// One change note of the update description.
struct UpdateNote {
    QString build;
    QString text;
};

// The update check of the application object: reads the description on the
// update site, tells the user what changed and, on consent, reads the
// release manifest with its detached signature, verifies it against the
// publisher's key, downloads the installer the manifest names (its version,
// size and digest) and starts it, then ends the program. Only answers with
// status 200 count. The outside world comes in through the hooks, so the
// whole flow runs against fakes.
//
// The manifest is the signed text, one "name=value" a line:
//   version=3.2.0157
//   size=<the installer's length in bytes>
//   sha256=<the installer's SHA-256, hexadecimal>
// Its version must be the one the description offers and newer than the
// running one (the same one for a re-install the user asked for), so an
// older installer offered under a higher number is refused.
class UpdateCheck {
public:
    QString cCurrentVersion;
    // HTTPS base address; the description and the installer lie below it.
    QString cUpdateSite;
    // The publisher's Ed25519 public key (base64 or PEM).
    QString cPublicKey;
    // The application home; the installer goes to its "Update" folder.
    QString cAppHome;
    // The largest installer taken, whatever the manifest says.
    qint64 nMaxInstallerBytes = 512LL * 1024 * 1024;

    std::function<bool()> isSyncRunning;
    std::function<void(const QString&)> stopMessage;
    std::function<bool(const QString&)> yesNo;
    // The quiet check's clickable "Update available." notice.
    std::function<void(const QString&)> showNotice;
    std::function<std::unique_ptr<bkwHTTPUpdate>()> makeClient;
    // Starts the verified installer; then exitApp ends the program.
    std::function<void(const QString&)> openInstaller;
    std::function<void()> exitApp;
    std::function<void(const QString&)> trace;

    static constexpr const char* kDescription = "WexmoraUpdate.xml";
    static constexpr const char* kInstaller = "WexmoraUpdate.exe";
    static constexpr const char* kManifest = "WexmoraUpdate.manifest";
    static constexpr const char* kSignatureSuffix = ".sig";

    // What a verified manifest says.
    struct Release {
        QString version;
        qint64 size = 0;
        QByteArray sha256; // raw
    };
    // The fields of a manifest; false when one is missing or malformed.
    static bool readManifest(const QByteArray& text, Release& release);

    // The whole check; quiet for the one at start.
    void run(bool quiet);

    // Where the installer is downloaded to.
    QString installerPath() const;
    // The notes of a description, newest first; empty when it has none.
    static QList<UpdateNote> readNotes(const std::string& description, QString& newVersion);
    // The lines of the change list: the notes newer than the current version.
    static QString changeList(const QList<UpdateNote>& notes, const QString& current);
    static QString offerText(const QString& current, const QString& newVersion, const QString& changes);
    static QString upToDateText(const QString& current);

private:
    QString address(const char* file) const;
    // A body of at most maxBytes from an answer with status 200; empty else.
    std::string fetch(bkwHTTPUpdate& client, const QString& url, qint64 maxBytes) const;
    // The verified manifest of the offered version; false, traced, else.
    bool release(bkwHTTPUpdate& client, const QString& offered, bool reinstall, Release& out);
    // Downloads and verifies; true when the installer may be started.
    bool download(bkwHTTPUpdate& client, const QString& offered, bool reinstall);
    void refuse(const QString& why) const;
};

} // namespace bk::shell

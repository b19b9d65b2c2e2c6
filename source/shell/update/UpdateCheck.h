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
// update site, tells the user what changed and, on consent, downloads the
// installer with its detached signature, verifies it against the
// publisher's key and starts it, then ends the program. The outside world
// comes in through the hooks, so the whole flow runs against fakes.
class UpdateCheck {
public:
    QString cCurrentVersion;
    // HTTPS base address; the description and the installer lie below it.
    QString cUpdateSite;
    // The publisher's Ed25519 public key (base64 or PEM).
    QString cPublicKey;
    // The application home; the installer goes to its "Update" folder.
    QString cAppHome;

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
    static constexpr const char* kSignatureSuffix = ".sig";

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
    // Downloads and verifies; true when the installer may be started.
    bool download(bkwHTTPUpdate& client);
};

} // namespace bk::shell

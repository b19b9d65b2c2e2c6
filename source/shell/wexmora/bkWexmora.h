#pragma once

#include "bkApplication.h"

#include <QPointer>

class bkWexmoraOptionsMgr;
class bkwSyncEngine;
class wxOptionsWexmora;

// The application object of this program: every application-wide setting
// (as a property with its default), where they are kept (two XML lists
// through oOptionsMgr, two JSON files through oOptionsJSON), its folders,
// the start and end of a run, and the logs and run records that outlive it.
class bkWexmora : public bkApplication {
    Q_OBJECT
    Q_PROPERTY(QString cXMLPath MEMBER m_cXMLPath)
    Q_PROPERTY(QString cImageBackgroundColor MEMBER m_cImageBackgroundColor)
    Q_PROPERTY(QString cSupportPhone MEMBER m_cSupportPhone)
    Q_PROPERTY(QString cHelpDeskURL MEMBER m_cHelpDeskURL)
    Q_PROPERTY(QString cUserGuideURL MEMBER m_cUserGuideURL)
    // The support site; help buttons add their article's path to it.
    Q_PROPERTY(QString cSupportSiteURL MEMBER m_cSupportSiteURL)
    // The update site (HTTPS) and the publisher's Ed25519 key its installers
    // are signed with.
    Q_PROPERTY(QString cUpdateSite MEMBER m_cUpdateSite)
    Q_PROPERTY(QString cUpdatePublicKey MEMBER m_cUpdatePublicKey)
    Q_PROPERTY(QObject* oOptionsMgr READ oOptionsMgr)
    Q_PROPERTY(QObject* oOptionsJSON READ oOptionsJSON)
    Q_PROPERTY(QObject* oSync READ oSync)

public:
    explicit bkWexmora(QObject* parent = nullptr);

    void setPropertyDefaults() override;
    void setSettings() override;
    // Quiet when the command line asks for an unattended run.
    void decideQuietMode();
    void start() override;
    void exit() override;
    // "User", "Global" or empty for both: the XML list, then the JSON file.
    Q_INVOKABLE void saveOptions(const QString& scope = {});
    // Looks for a newer version on the update site; quiet at start (a notice
    // on the main window's message bar), else asks and installs on consent.
    Q_INVOKABLE void checkForUpdates(bool quiet);

    // ---- logs and run records ----
    void sysLogMessage(const QString& text) override;
    // A line at the top of the auto-run log while lLogAutoRun is on.
    Q_INVOKABLE void logAutoRun(const QString& message);
    // A line the caller knows belongs to an unattended run (its reason to
    // stop, a script task): written whether or not lLogAutoRun is on yet.
    void writeAutoRunLog(const QString& line) override { writeAutoRunLine(line); }
    Q_INVOKABLE void logScript(const QString& message);
    // The text under the name's file part in the log folder, and the fixed
    // copies "request.xml" / "response.xml" its name asks for.
    Q_INVOKABLE void saveXML(const QString& text, const QString& fileName);
    Q_INVOKABLE void saveAPICall(const QString& text, const QString& fileName);
    // Whether a sync runs on this or another workstation: asked of a sync
    // engine made once, without starting, and kept in oSync. A build without
    // the engines has none running.
    Q_INVOKABLE bool isSyncRunning();
    QObject* oSync() const;
    // A generation of the sync log in the menus' viewer; an engine asks for
    // generation 1 after a run with errors.
    Q_INVOKABLE void viewSyncLog(int generation);

    QString getSwitchListMessage() override;

    // The shared folder and the shutdown signal files follow the database.
    void settleFolders();

    // ---- what the core reads ----
    QString cXMLPath() const { return m_cXMLPath; }
    QString cSupportPhone() const { return m_cSupportPhone; }
    QString cCompanyName() const override { return property("cCompanyName").toString(); }
    QString cSourceImagesFolder() const override { return property("cSourceImagesFolder").toString(); }
    QString cResizedImagesFolder() const override { return property("cResizedImagesFolder").toString(); }
    QString cImageBackgroundColor() const override { return m_cImageBackgroundColor; }
    QObject* oOptionsMgr() const;
    QObject* oOptionsJSON() const { return m_oOptionsJSON.data(); }
    wxOptionsWexmora* optionsJSON() const;

protected:
    void initMembers() override;
    // Maintenance, the first sync recipe present, then a script; each turns
    // the auto-run log on.
    void executeCommandLine() override;
    // Ends the process at once with a documented code (9002 and up) through
    // the Windows services; tests end the command line instead.
    virtual void endProcess(int code);
    // The reason, with the code, to the auto-run log and standard error,
    // then the end of the process with the code.
    void endRun(int code, const QString& why);
    void releaseMembers() override;
    // Just before the event loop: the quiet update check, then the main
    // window's refresh timer starts ticking.
    void beforeReadEvents() override;

private:
    void writeAutoRunLine(const QString& message);
    // A profile by factory key into a global, then started; a key whose
    // class is not built makes nothing and the start goes on.
    void startProfile(const QString& key, const char* global, const QString& loading, const QString& starting);

    QString m_cXMLPath;
    QString m_cImageBackgroundColor = QStringLiteral("FFFFFF");
    QString m_cSupportPhone;
    // Where the logo and the help mark of the main window lead.
    QString m_cHelpDeskURL = QStringLiteral("https://support.wexmora.com/");
    QString m_cUserGuideURL = QStringLiteral("https://support.wexmora.com/user-guide/");
    QString m_cSupportSiteURL = QStringLiteral("https://support.wexmora.com");
    QString m_cUpdateSite = QStringLiteral("https://update.wexmora.com/");
    QString m_cUpdatePublicKey = QStringLiteral("aQaH4syMJ3o4kfNyd8gxYjAu9N7swbevrTsFb4QLnjk=");
    QPointer<bkWexmoraOptionsMgr> m_oOptionsMgr;
    QPointer<QObject> m_oOptionsJSON;
    QPointer<bkwSyncEngine> m_oSync;
    bool m_sessionBegun = false; // "Begin session" is in the system log
};

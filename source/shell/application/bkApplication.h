#pragma once

#include "AppServices.h"
#include "bkContainer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <map>

class bkCommandLineLoader;
class bkWaitMessage;
class QWidget;

// The framework's application object: the one object that stands for the
// running program, installed as the core's application services. It holds
// the command-line loader (made first), the application timer, the
// benchmark collection and the icon; it starts the main window and the
// event loop and ends the run once.
//
// Quiet mode (an unattended run) shows nothing: every message answers -1,
// every question its default, and no main window or event loop runs.
class bkApplication : public bkContainer, public bk::AppServices {
    Q_OBJECT
    Q_PROPERTY(QString cAboutFormClass MEMBER m_cAboutFormClass)
    Q_PROPERTY(QString cAboutFormClassLib MEMBER m_cAboutFormClassLib)
    Q_PROPERTY(QString cAppCaption MEMBER m_cAppCaption)
    Q_PROPERTY(QString cAppHome MEMBER m_cAppHome)
    Q_PROPERTY(QString cAppLogFile MEMBER m_cAppLogFile)
    Q_PROPERTY(QString cAppLongName MEMBER m_cAppLongName)
    Q_PROPERTY(QString cAppMainForm MEMBER m_cAppMainForm)
    Q_PROPERTY(QString cAppName MEMBER m_cAppName)
    Q_PROPERTY(QString cAppVersion MEMBER m_cAppVersion)
    Q_PROPERTY(QString cDatabase READ cDatabase WRITE setCDatabase)
    Q_PROPERTY(QString cDoNotEscape MEMBER m_cDoNotEscape)
    Q_PROPERTY(QString cGlobalPath MEMBER m_cGlobalPath)
    Q_PROPERTY(QString cNoShutdownFile MEMBER m_cNoShutdownFile)
    Q_PROPERTY(QString cOptionsFormClass MEMBER m_cOptionsFormClass)
    Q_PROPERTY(QString cOptionsFormClassLib MEMBER m_cOptionsFormClassLib)
    Q_PROPERTY(QString cPluginName MEMBER m_cPluginName)
    Q_PROPERTY(QString cSessionID MEMBER m_cSessionID)
    Q_PROPERTY(QString cShutdownFile MEMBER m_cShutdownFile)
    Q_PROPERTY(QString cVersion MEMBER m_cVersion)
    Q_PROPERTY(bool lAutoShutdown MEMBER m_lAutoShutdown)
    Q_PROPERTY(bool lBenchmarkLog MEMBER m_lBenchmarkLog)
    Q_PROPERTY(bool lBenchmarkLogging MEMBER m_lBenchmarkLogging)
    Q_PROPERTY(bool lExitComplete MEMBER m_lExitComplete)
    Q_PROPERTY(bool lExiting MEMBER m_lExiting)
    Q_PROPERTY(bool lForceOptions MEMBER m_lForceOptions)
    Q_PROPERTY(bool lMaximizeAtStartup MEMBER m_lMaximizeAtStartup)
    Q_PROPERTY(bool lPropertyDefaultsSet MEMBER m_lPropertyDefaultsSet)
    Q_PROPERTY(bool lQuiet MEMBER m_lQuiet)
    Q_PROPERTY(bool lShowMainForm MEMBER m_lShowMainForm)
    Q_PROPERTY(bool lShutdown MEMBER m_lShutdown)
    Q_PROPERTY(bool lTraceEnabled READ lTraceEnabled WRITE setLTraceEnabled)
    Q_PROPERTY(bool lTraceVerbose MEMBER m_lTraceVerbose)
    Q_PROPERTY(bool lUseCaptions MEMBER m_lUseCaptions)
    Q_PROPERTY(int nBenchmarkVerbosity MEMBER m_nBenchmarkVerbosity)
    Q_PROPERTY(int nLogMessageThreshold MEMBER m_nLogMessageThreshold)
    Q_PROPERTY(int nMessageTimeout MEMBER m_nMessageTimeout)
    Q_PROPERTY(int nShutdownWarnInterval MEMBER m_nShutdownWarnInterval)
    Q_PROPERTY(int nSpecialEffect MEMBER m_nSpecialEffect)
    Q_PROPERTY(int nUIMessageThreshold MEMBER m_nUIMessageThreshold)
    Q_PROPERTY(QObject* oAppMainForm MEMBER m_oAppMainForm)
    Q_PROPERTY(QObject* oBenchmark MEMBER m_oBenchmark)
    Q_PROPERTY(QObject* oCaptions MEMBER m_oCaptions)
    Q_PROPERTY(QObject* oSettingsMgr MEMBER m_oSettingsMgr)
    Q_PROPERTY(QObject* oSystemLog MEMBER m_oSystemLog)
    Q_PROPERTY(QObject* oCommandLineLoader MEMBER m_oCommandLineLoader)
    Q_PROPERTY(QObject* oIcon MEMBER m_oIcon)
    Q_PROPERTY(QObject* oAppTimer MEMBER m_oAppTimer)
    Q_PROPERTY(QObject* oBenchmarks MEMBER m_oBenchmarks)
    Q_PROPERTY(QDateTime tTraceStarted MEMBER m_tTraceStarted)
    Q_PROPERTY(QString cProgressCaption READ cProgressCaption)
    Q_PROPERTY(QString cProgressStatus READ cProgressStatus)
    Q_PROPERTY(int nProgressTotal READ nProgressTotal)
    Q_PROPERTY(int nProgressPosition READ nProgressPosition)

public:
    explicit bkApplication(QObject* parent = nullptr);
    ~bkApplication() override;

    // Quiet mode from the start, for a run that main already knows is
    // unattended: the next application object made is quiet before its
    // command-line loader runs, so not even the help switch shows a box.
    static void setStartQuiet(bool quiet);

    // Members (the loader first), then the object's own initialisation.
    bool init(const QVariantList& values = {}) override;

    // ---- run ----
    Q_INVOKABLE virtual void start();
    // Runs once: closes the forms and the main window, ends the event loop,
    // drops the data manager and releases this object.
    Q_INVOKABLE virtual void exit();
    virtual void setPropertyDefaults();
    virtual void setSettings();
    void setQuietMode(bool quiet) override;
    virtual void setCommandLineSwitches();
    Q_INVOKABLE QVariant getSwitchValue(const QString& name) const;
    QString getSwitchMessage();
    virtual QString getSwitchListMessage();
    Q_INVOKABLE void shutdownWarning();

    // ---- services ----
    Q_INVOKABLE QString getAppHome() const override;
    QString getVersion();
    int postMessage(const QString& text, bool waitNotice = false, int type = 0, int timeoutMs = 0,
                    bool forceOnTop = true) override;
    // A message box titled as given; answers 1 OK, 2 Cancel, 6 Yes, 7 No,
    // -1 when it timed out. Quiet: -1.
    int messageBox(const QString& text, const QString& caption, int type, int timeoutMs = 0) override;
    bool yesNo(const QString& text, int timeoutMs = 0, bool secondButtonDefault = false) override;
    // A short notice on the main window's message bar, its close box off
    // while the notice waits; standard error while no window shows.
    void consoleMessage(const QString& text, int timeoutSeconds = 0);
    void clearMessage() override;
    QVariant getUserValue(const QString& prompt, const QString& type, const QVariant& defaultValue) override;
    Q_INVOKABLE QString getCaption(const QString& field, const QString& defaultText = {});
    void about();
    void openURL(const QString& address);

    // ---- trace log, benchmarks and plug-ins ----
    // Always to debuglog; to the application log (or shown, toFile false)
    // while tracing is on. A trace period ends by itself after 24 hours.
    void trace(const QString& message, const QString& origin = {}, bool toFile = true, bool verbose = false) override;
    // One line of the application log, whether tracing is on or not.
    Q_INVOKABLE void logMessage(const QString& message, const QString& origin = {}) override;
    Q_INVOKABLE void handleMessage(const QString& message, const QString& origin, int priority);
    // "START" (or empty): a new key. "STOP": the entry as a map, or false for
    // a key no START gave. Any other action: null.
    Q_INVOKABLE QVariant benchmark(const QString& action, const QString& key = {}, const QString& name = {},
                                   const QString& origin = {}, const QVariant& verbose = {},
                                   const QString& message = {});
    QString benchmarkStart() override;
    std::optional<bk::BenchmarkEntry> benchmarkStop(const QString& key, const QString& label, const QString& origin,
                                                    int verbosity, const QString& message = {}) override;
    void writeBenchmark(const bk::BenchmarkEntry& entry) override;
    // Writes the entry to the benchmark table; a verbosity given (a logical
    // or a number) above nBenchmarkVerbosity writes nothing.
    void logBenchmark(const bk::BenchmarkEntry& entry, const QVariant& verbose = {});
    // The row a benchmark entry becomes, without the fields added when written.
    static QVariantMap benchmarkRow(const bk::BenchmarkEntry& entry);
    // The plug-in of the routine (cPluginName for the next run only) run
    // with the caller and up to eight values; null when there is none.
    QVariant runPlugin(const QString& identity, QObject* caller, const QVariantList& values = {}) override;
    bool hasPlugin(const QString& identity) override;
    // The plug-in file name the next runPlugin of the routine would read;
    // empty for a name refused. Consumes cPluginName.
    QString pluginName(const QString& identity);
    // The qualified name of a routine identity ("PROCEDURE obj.method file").
    static QString routineName(const QString& identity);
    // The archived name of a log file: every "log" of its name becomes the
    // stamp followed by ".log".
    static QString archivedLogName(const QString& path, const QString& stamp);
    void setLTraceEnabled(bool on);
    // The clock of the trace and the benchmarks; tests set their own.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }

    // ---- progress of long jobs: shown in the main window's status bar ----
    void progressReset() override;
    void progressCaption(const QString& text) override;
    void progressTotal(int total) override;
    void progressStatus(const QString& text) override;
    void progressUpdate(int position) override;
    void progressHide() override;
    QString cProgressCaption() const { return m_progressCaption; }
    QString cProgressStatus() const { return m_progressStatus; }
    int nProgressTotal() const { return m_progressTotal; }
    int nProgressPosition() const { return m_progressPosition; }

    // ---- what the core reads ----
    QString cAppName() const override { return m_cAppName; }
    QString cAppCaption() const override { return m_cAppCaption; }
    QString cVersion() const override { return m_cVersion; }
    QString cSessionID() const override { return m_cSessionID; }
    QString cDatabase() const override { return m_cDatabase; }
    QString cGlobalPath() const override { return m_cGlobalPath; }
    bool lQuiet() const override { return m_lQuiet; }
    bool lTraceEnabled() const override { return m_lTraceEnabled; }
    bool lTraceVerbose() const override { return m_lTraceVerbose; }
    void setCDatabase(const QString& path);

    bool lExiting() const { return m_lExiting; }
    bool lExitComplete() const { return m_lExitComplete; }
    bool lShutdown() const { return m_lShutdown; }
    void setShutdown(bool on) { m_lShutdown = on; }
    bool lShowMainForm() const { return m_lShowMainForm; }
    QString cShutdownFile() const { return m_cShutdownFile; }
    QString cNoShutdownFile() const { return m_cNoShutdownFile; }
    QString cAppHomeSwitch() const { return m_cAppHome; }
    QString cAppVersion() const { return m_cAppVersion; }
    int nShutdownWarnInterval() const { return m_nShutdownWarnInterval; }
    void setShutdownWarnInterval(int ms) { m_nShutdownWarnInterval = ms; }
    QObject* mainForm() const { return m_oAppMainForm; }
    bkCommandLineLoader* loader() const;

    // The four numbers of a file version as the program shows its version:
    // the last number dropped, the new last one padded to four digits
    // (3.5.12.0 gives 3.5.0012). Empty for a text that is not four numbers.
    static QString versionFromFileVersion(const QString& fileVersion);
    // The version of this program's file, configured when it was built.
    static QString programFileVersion();

protected:
    // The product's members, made after the base's and before the object's
    // own initialisation; empty in the base.
    virtual void initMembers() {}
    // Hooks of start, empty in the base.
    virtual void executeCommandLine() {}
    virtual void beforeReadEvents() {}
    void releaseMembers() override;
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    // What the window to raise for a box is: the main window, else none.
    QWidget* boxOwner() const;
    // Runs the box; the tests replace it.
    virtual int showBox(const QString& text, const QString& caption, int style, int timeoutMs);

    QString m_cAboutFormClass, m_cAboutFormClassLib, m_cAppCaption, m_cAppHome, m_cAppLogFile, m_cAppLongName,
        m_cAppMainForm, m_cAppName, m_cAppVersion, m_cDatabase, m_cDoNotEscape, m_cGlobalPath, m_cNoShutdownFile,
        m_cOptionsFormClass, m_cOptionsFormClassLib, m_cPluginName, m_cSessionID, m_cShutdownFile, m_cVersion;
    bool m_lAutoShutdown = false, m_lBenchmarkLog = false, m_lBenchmarkLogging = false, m_lExitComplete = false,
         m_lExiting = false, m_lForceOptions = false, m_lMaximizeAtStartup = false, m_lPropertyDefaultsSet = false,
         m_lQuiet = false, m_lShowMainForm = true, m_lShutdown = false, m_lTraceEnabled = false,
         m_lTraceVerbose = false, m_lUseCaptions = true;
    int m_nBenchmarkVerbosity = 0, m_nLogMessageThreshold = 3, m_nMessageTimeout = 0,
        m_nShutdownWarnInterval = 300000, m_nSpecialEffect = 0, m_nUIMessageThreshold = 1;
    QObject* m_oAppMainForm = nullptr;
    QObject* m_oBenchmark = nullptr;
    QObject* m_oCaptions = nullptr;
    QObject* m_oSettingsMgr = nullptr;
    QObject* m_oSystemLog = nullptr;
    QObject* m_oCommandLineLoader = nullptr;
    QObject* m_oIcon = nullptr;
    QObject* m_oAppTimer = nullptr;
    QObject* m_oBenchmarks = nullptr;
    QDateTime m_tTraceStarted;

protected:
    // One new row of a catalogue table object, saved. Nothing is written
    // while the catalogue is not open (a help run, a refused start), and a
    // row that cannot be written is traced: a log line never stops what it
    // reports on.
    void insertRow(QObject* table, const QVariantMap& row);

private:
    // The main window's message bar; null without one.
    bkWaitMessage* messageBar() const;
    // Saves the per-user options, when the object has an options manager.
    void saveUserOptions();
    // The entry of a started key, taken out of the collection.
    std::optional<bk::BenchmarkEntry> stopEntry(const QString& key, const QString& label, const QString& origin,
                                                const QString& message);
    // "plugin/" below the global path.
    const QString& pluginFolder();
    // The file of the plug-in folder whose name is the given one without
    // regard to case, or empty; the folder is listed again only when it changed.
    QString findPlugin(const QString& fileName);

    void showProgress();

    std::function<QDateTime()> m_clock;
    QString m_progressCaption, m_progressStatus;
    int m_progressTotal = 0, m_progressPosition = 0;
    std::map<QString, QDateTime> m_benchmarkStarts;
    // Plug-in texts by lower-cased file path, kept for the run.
    std::map<QString, QString> m_pluginTexts;
    QString m_pluginFolderOf, m_pluginFolderPath, m_pluginListed;
    QByteArray m_pluginFolderBytes;
    std::array<qint64, 4> m_pluginFolderStamp{};
    std::map<QString, QString> m_pluginNames;
};

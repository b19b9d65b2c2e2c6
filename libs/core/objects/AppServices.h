#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QObject;

class QObject;

#include <map>
#include <optional>

namespace bk {

// One timed span of benchmark().
struct BenchmarkEntry {
    QString version;
    QString label;
    double elapsed = 0; // seconds
    QDateTime start;
    QDateTime stop;
    QString message;
    QString origin;
};

// What the core services need of the application object (oApp): tracing,
// benchmarks, messages and questions that answer at once in quiet mode, the
// paths and the quiet flag. The application object installs its own
// implementation; until then (and in tools and tests) this class answers
// with a small one of its own, which has no windows: its messages go to
// standard error and nobody answers them.
class AppServices {
public:
    AppServices();
    virtual ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The application object's services; null before one is installed
    // ("oApp does not exist").
    static AppServices* installed();
    // The installed services, else the built-in default.
    static AppServices& current();
    // Null uninstalls. The caller keeps ownership.
    static void install(AppServices* services);

    // ---- trace and benchmark ----
    // Hands the message to debuglog, then writes it to the application log
    // while tracing is on (a verbose one only while verbose tracing is on as
    // well), or shows it when toFile is false.
    virtual void trace(const QString& message, const QString& origin = {}, bool toFile = true, bool verbose = false);
    // One line of the application log, whether tracing is on or not.
    virtual void logMessage(const QString& message, const QString& origin = {});
    // "START": a new key whose start time is kept.
    virtual QString benchmarkStart();
    // "STOP": the entry of the key (none for a key it does not hold); written
    // with writeBenchmark while benchmark logging is on and the verbosity does
    // not exceed the configured one.
    virtual std::optional<BenchmarkEntry> benchmarkStop(const QString& key, const QString& label,
                                                        const QString& origin, int verbosity,
                                                        const QString& message = {});
    virtual void writeBenchmark(const BenchmarkEntry& entry);

    // The plug-in script of the calling routine (its identity), run with the
    // caller and the values; an invalid value when none ran. The default
    // has no scripts.
    virtual QVariant runPlugin(const QString& identity, QObject* caller, const QVariantList& values = {})
    {
        return {};
    }
    // Whether runPlugin would find a script for that identity; true when it
    // cannot tell. A caller whose values are costly to make asks first.
    virtual bool hasPlugin(const QString& identity) { return true; }

    // ---- messages ----
    // Quiet: -1 at once. With waitNotice a passing notice, answering 0.
    // Otherwise a message box titled cAppName; answers the button pressed.
    virtual int postMessage(const QString& text, bool waitNotice = false, int type = 0, int timeoutMs = 0,
                            bool forceOnTop = true);
    // A box with a caption of its own (the error handler's). Quiet: -1.
    virtual int messageBox(const QString& text, const QString& caption, int type, int timeoutMs = 0);
    // True only when Yes (6) was pressed: false in quiet mode.
    virtual bool yesNo(const QString& text, int timeoutMs = 0, bool secondButtonDefault = false);
    // Quiet: the default.
    virtual QVariant getUserValue(const QString& prompt, const QString& type, const QVariant& defaultValue);

    // Clears a passing notice shown with waitNotice.
    virtual void clearMessage() { postMessage(QString(), true); }

    // ---- system log ----
    // One record of the system log. The default, which has no system log
    // table, hands it to trace.
    virtual void sysLogMessage(const QString& text);

    // ---- progress of long jobs (the application's progress window) ----
    // The default shows nothing.
    virtual void progressReset() {}
    virtual void progressCaption(const QString&) {}
    virtual void progressTotal(int) {}
    virtual void progressStatus(const QString&) {}
    // The bar's position, out of the total.
    virtual void progressUpdate(int) {}
    virtual void progressHide() {}
    // Routes the object's progress signals to the services current when
    // each one is raised: progressReset(), progressCaption(QString) or
    // progressShow(QString), progressTotal(int), progressStatus(QString),
    // progressUpdate(int) or progressAdvance() (one step further each),
    // progressHide(), whichever the object has.
    static void relayProgress(QObject* source);

    // ---- waits ----
    // A pause the work itself calls for (an engine's wait after a step, which
    // the user sits out): the calling thread sleeps that long.
    virtual void pause(int milliseconds);

    // ---- paths and flags ----
    // The per-user home folder, ending in a separator.
    virtual QString getAppHome() const;
    virtual QString cAppName() const { return m_appName; }
    virtual QString cAppCaption() const { return m_appCaption; }
    virtual QString cVersion() const { return m_version; }
    // Source pictures of the catalogue.
    virtual QString cSourceImagesFolder() const { return m_sourceImagesFolder; }
    // Resized pictures of the catalogue; the default has none.
    virtual QString cResizedImagesFolder() const { return {}; }
    // RRGGBB, the background of prepared pictures.
    virtual QString cImageBackgroundColor() const { return m_imageBackgroundColor; }
    virtual QString cSessionID() const { return m_sessionId; }
    // The customer company of the installation (chat notices, tree roots).
    virtual QString cCompanyName() const { return m_companyName; }
    // The catalogue database with its folder.
    virtual QString cDatabase() const { return m_database; }
    // The shared folder above the database folder, ending in a separator.
    virtual QString cGlobalPath() const { return m_globalPath; }
    virtual bool lQuiet() const { return m_quiet; }
    virtual bool lTraceEnabled() const { return m_traceEnabled; }
    virtual bool lTraceVerbose() const { return m_traceVerbose; }
    // A true flag sets quiet mode here and on the error manager; false changes nothing.
    virtual void setQuietMode(bool quiet);

    // Ends the process with the exit code.
    virtual void exitProcess(int code);
    // Ends the process at once with the status, after closing every
    // catalogue and free table still open (no destructor runs after it).
    [[noreturn]] static void endProcess(int status);
    // One line of the auto-run log of unattended runs.
    virtual void writeAutoRunLog(const QString& line);

    // Settings of the default implementation.
    void setAppName(QString v) { m_appName = std::move(v); }
    void setAppCaption(QString v) { m_appCaption = std::move(v); }
    void setVersion(QString v) { m_version = std::move(v); }
    void setCompanyName(QString v) { m_companyName = std::move(v); }
    void setSourceImagesFolder(QString v) { m_sourceImagesFolder = std::move(v); }
    void setImageBackgroundColor(QString v) { m_imageBackgroundColor = std::move(v); }
    void setSessionId(QString v) { m_sessionId = std::move(v); }
    void setDatabase(QString v) { m_database = std::move(v); }
    void setGlobalPath(QString v) { m_globalPath = std::move(v); }
    void setAppHome(QString v) { m_appHome = std::move(v); }
    void setTrace(bool enabled, bool verbose) { m_traceEnabled = enabled; m_traceVerbose = verbose; }
    void setBenchmarkLog(bool on, int verbosity) { m_benchmarkLog = on; m_benchmarkVerbosity = verbosity; }

protected:
    // The application log of the default implementation.
    QString appLogFile() const;

private:
    QString m_appName = QStringLiteral("Wexmora");
    QString m_appCaption = QStringLiteral("Wexmora");
    QString m_version;
    QString m_companyName;
    QString m_sourceImagesFolder;
    QString m_imageBackgroundColor = QStringLiteral("FFFFFF");
    QString m_sessionId;
    QString m_database;
    QString m_globalPath;
    QString m_appHome;
    bool m_quiet = false;
    bool m_traceEnabled = false;
    bool m_traceVerbose = false;
    bool m_benchmarkLog = false;
    int m_benchmarkVerbosity = 0;
    std::map<QString, QDateTime> m_benchmarks;
    qint64 m_benchmarkSeq = 0;
};

} // namespace bk

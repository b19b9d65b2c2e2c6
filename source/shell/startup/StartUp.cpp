#include "StartUp.h"

#include "AppServices.h"
#include "BuiltClasses.h"
#include "CommandLine.h"
#include "DataSession.h"
#include "Globals.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "SchemaManager.h"
#include "ShutdownHook.h"
#include "SqliteBackend.h"
#include "VersionCompare.h"
#include "bkApplication.h"
#include "bkDataMgr.h"
#include "bkErrorMgr.h"
#include "bkObjectFactory.h"
#include "bkWinAPI.h"
#include "bkwObjectFactory.h"
#include "debugutils.h"
#include "procutils.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerShellClasses.h"
#include "registerUiClasses.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <cstdio>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <unistd.h>

namespace bk {

namespace {

constexpr const char* kOrigin = "Procedure main StartUp.cpp";
constexpr qint64 kBenchmarkLogLimit = 1750000000;

// Documented outcomes of a start-up that stops.
constexpr int kShutdownSignal = 9005;
constexpr int kVersionMismatch = 9006;
constexpr int kStructureUpdateFailed = 9007;
constexpr int kDatabaseNotOpened = 9008;
// The exit status of a command line that names what the program does not know.
constexpr int kUsage = 2;

QStringList hostAddresses()
{
    QStringList out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (a->ifa_addr->sa_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        else if (a->ifa_addr->sa_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(a->ifa_addr)->sin6_addr, text, sizeof text);
        else
            continue;
        out << QString::fromLatin1(text);
    }
    freeifaddrs(list);
    return out;
}

// Why this user cannot work on the catalogue, or empty when they can: its
// folder takes the lock and log files beside it.
QString unwritableCatalogue(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    const QString user = QStringLiteral(" by this user (") + loginName() + QStringLiteral(").");
    if (::access(folder.toLocal8Bit().constData(), W_OK | X_OK) != 0)
        return QStringLiteral("The catalogue folder '") + folder + QStringLiteral("' is not writable") + user;
    if (::access(file.toLocal8Bit().constData(), W_OK) != 0)
        return QStringLiteral("The catalogue file '") + file + QStringLiteral("' is not writable") + user;
    return {};
}

void setGlobal(const char* name, QObject* o) { Globals::set(name, QObjectAdapter::wrap(o)); }

// The start-up's own record of why it stops, for an unattended run's exit.
struct Outcome {
    int code = 0;
    QString message;
    void set(int c, const QString& m)
    {
        if (code) return; // the first reason is the one reported
        code = c;
        message = m;
    }
};

class StartUp {
public:
    StartUp(const QString& commandLine, bool quiet) : m_commandLine(commandLine), m_quiet(quiet) {}
    int run();

private:
    void status(const QString& text);
    // The splash is reached by name only: the shell links no window of it.
    void splashOnTop(bool on);
    void raiseSplash();
    void releaseSplash();
    void startSplashTimer();
    void shutdownSignal();
    void benchmarkLogLimit();
    void openDatabase();
    void checkVersion();
    void updateStructure();
    bool refuseUnknownSwitches();
    void stopOnSignal();
    void end();

    QString m_commandLine;
    bool m_quiet;
    // exit releases both; once the event loop has run they may be gone.
    QPointer<bkApplication> m_app;
    QPointer<bkDataMgr> m_data;
    SchemaManager* m_meta = nullptr;
    // Its own timer may release it while the application runs.
    QPointer<QObject> m_splash;
    Outcome m_outcome;
    QString m_notOpened; // why the catalogue could not be opened, when known
    bool m_keepStructure = false; // the user declined the update
};

void StartUp::status(const QString& text)
{
    if (!m_splash) return;
    if (QObjectAdapter::hasMethod(m_splash, "postStatus"))
        QMetaObject::invokeMethod(m_splash, "postStatus", Q_ARG(QString, text));
    else
        QObjectAdapter::writeProperty(m_splash, "cStatus", text);
}

void StartUp::splashOnTop(bool on)
{
    if (m_splash) QObjectAdapter::writeProperty(m_splash, "alwaysOnTop", on);
}

void StartUp::raiseSplash()
{
    // Up by half its height and 64 pixels, clear of the reindex's progress.
    if (!m_splash) return;
    const int top = QObjectAdapter::readProperty(m_splash, "top").toInt();
    const int height = QObjectAdapter::readProperty(m_splash, "height").toInt();
    QObjectAdapter::writeProperty(m_splash, "top", top - (height / 2 + 64));
}

void StartUp::releaseSplash()
{
    if (!m_splash) return;
    QObject* splash = m_splash;
    m_splash = nullptr;
    MemberKit::release(splash);
}

void StartUp::startSplashTimer()
{
    if (!m_splash) return;
    if (QObject* timer = QObjectAdapter::readProperty(m_splash, "oTimer").value<QObject*>())
        QMetaObject::invokeMethod(timer, "start");
}

void StartUp::shutdownSignal()
{
    const QString file = m_app->cShutdownFile();
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    if (clearShutdown(file)) {
        // The one who posted the signal withdraws it for every workstation.
        QFile::remove(file);
        m_app->trace(QStringLiteral("Shutdown signal of this workstation withdrawn: ") + file);
        return;
    }
    if (QFileInfo::exists(m_app->cNoShutdownFile())) return;
    const QString message = m_app->cAppName() + QStringLiteral(" disabled for maintenance.");
    m_app->postMessage(message, false, 48, 10000, true);
    m_app->setShutdown(true);
    m_outcome.set(kShutdownSignal, message);
}

void StartUp::benchmarkLogLimit()
{
    if (benchmarkLogOverLimit(m_app->property("cXMLPath").toString())) m_app->setProperty("lBenchmarkLog", false);
}

void StartUp::openDatabase()
{
    status(QStringLiteral("Opening database..."));
    m_app->trace(QStringLiteral("Database: ") + m_app->cDatabase(), QString::fromLatin1(kOrigin));
    QObject* made = makeIfBuilt(QStringLiteral("DataMgr"), {QObjectAdapter::fromObject(m_app)});
    m_data = qobject_cast<bkDataMgr*>(made);
    if (!m_data) return;
    setGlobal("oData", m_data);
    m_data->setProperty("lUpdateDBStructuresAtStartup", false);

    bkDataMgrSettings& s = m_data->settings();
    s.cGlobalPath = m_app->cGlobalPath().toStdString();
    s.cAppName = m_app->cAppName().toStdString();
    s.cAppCaption = m_app->cAppCaption().toStdString();
    s.cProgramVersion = m_app->cAppVersion().toStdString();
    s.lQuietMode = m_app->lQuiet();
    // The catalogue's tables as the entry program registered them.
    if (s.declaration.tables.empty()) s.declaration = SchemaManager::registeredDeclaration();
    if (s.declaration.version.empty()) s.declaration.version = s.cProgramVersion;
    bkApplication* app = m_app;
    s.yesNo = [app](const std::string& q) { return app->yesNo(QString::fromStdString(q)); };
    s.postMessage = [app](const std::string& m, bool wait) { app->postMessage(QString::fromStdString(m), wait); };
    s.clearMessage = [app] { app->clearMessage(); };

    // A first start makes the catalogue where the settings name it, in the
    // structure and version of this program; one that cannot be made is a
    // catalogue not opened, with the reason.
    const bool server = m_data->isServer();
    const QString file = m_data->cDatabase().isEmpty()
                             ? QString::fromStdString(SqliteBackend::containerFile(m_app->cDatabase().toStdString()))
                             : m_data->cDatabase();
    if (!server && !m_app->cDatabase().isEmpty() && (m_data->cDatabase().isEmpty() || bkDataMgr::isEmptyCatalogue(file))) {
        if (!m_data->createDatabase(file)) {
            m_notOpened = m_data->cErrorText();
            m_app->trace(QStringLiteral("The new catalogue was not made: ") + m_notOpened, QString::fromLatin1(kOrigin));
            return;
        }
    }
    if (!server && !m_data->cDatabase().isEmpty()) {
        // SQLite would open it read-only and fail at the first write, deep
        // inside some log row.
        if (const QString why = unwritableCatalogue(m_data->cDatabase()); !why.isEmpty()) {
            m_notOpened = why;
            return;
        }
    }
    m_meta = m_data->openDatabase(true);
    if (!m_data->lDatabaseOpened() && m_notOpened.isEmpty()) {
        m_notOpened = m_data->cErrorText();
        if (m_notOpened.isEmpty() && !m_data->cDatabase().isEmpty())
            m_notOpened = QStringLiteral("'") + m_data->cDatabase() + QStringLiteral("' could not be opened.");
    }
}

void StartUp::checkVersion()
{
    if (!m_data || !m_data->lDatabaseOpened() || m_data->checkDatabaseVersion()) return;
    // A catalogue that could not be read is reported as not open below.
    if (!m_data->lDatabaseOpened()) return;
    status(QStringLiteral("Database version mismatch..."));
    m_app->trace(QStringLiteral("Database version mismatch"), QString::fromLatin1(kOrigin));
    // A newer catalogue gets no write from an older program, not even a log row.
    if (!m_meta || !m_meta->storedVersionIsNewer()) m_app->sysLogMessage(QStringLiteral("Database version mismatch"));
    const QString mismatch = QStringLiteral("Database version does not match application version.");
    if (m_quiet) {
        // Nobody can answer: an older catalogue is brought up to this
        // program by the structure update below and the run goes on; a
        // newer one is refused there.
        return;
    }
    m_app->setShutdown(true);
    m_outcome.set(kVersionMismatch, mismatch);
    // The status stays up a moment; the question must not stand behind it.
    {
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    releaseSplash();
    if (m_app->yesNo(mismatch + QStringLiteral("  Do you wish to update?"))) {
        QMetaObject::invokeMethod(m_app, "checkForUpdates", Q_ARG(bool, false));
    } else {
        m_keepStructure = true;
        m_app->postMessage(QStringLiteral("Application cannot continue and will shutdown."));
    }
}

void StartUp::updateStructure()
{
    if (!m_data || !m_meta || !m_data->lDatabaseOpened() || m_keepStructure) return;
    const bool quiet = m_meta->lQuiet;
    m_meta->lQuiet = true;
    const std::string program = m_app->cAppVersion().toStdString();
    const std::string name = QFileInfo(m_data->cDatabase()).completeBaseName().toStdString();
    const std::string stored = m_meta->databaseProperty(name, "Database", SchemaManager::kVersionProperty);
    if (!stored.empty() && compareVersions(stored, program) > 0) {
        // An older program never rewrites a newer catalogue.
        m_app->trace(QString::fromStdString("The database's version " + stored + " is newer than the program's " +
                                            program + "; its structure is left as it is."),
                     QString::fromLatin1(kOrigin));
        if (!m_app->lShutdown()) m_app->setShutdown(true);
        m_outcome.set(kVersionMismatch, QStringLiteral("Database version does not match application version."));
    } else if (m_meta->needsUpdate(SchemaManager::kAllTables)) {
        splashOnTop(false);
        status(QStringLiteral("Backing up database..."));
        // Without a backup the structure stays as it is and the run stops.
        const bool saved = m_data->backup(true, QStringLiteral("preStructureUpdate"));
        status(QStringLiteral("Updating database structure..."));
        QString why = saved ? QString() : QStringLiteral("the backup before the update failed: ") + m_data->cErrorText();
        if (saved && !m_meta->update(SchemaManager::kAllTables)) why = QString::fromStdString(m_meta->cErrorText);
        if (why.isEmpty() && m_meta->needsUpdate(SchemaManager::kAllTables))
            why = QStringLiteral("the structure still differs after the update");
        if (!why.isEmpty()) {
            m_app->setShutdown(true);
            const QString message =
                QStringLiteral("Your data structures did not update properly. Please contact Support at ") +
                m_app->property("cSupportPhone").toString();
            m_app->postMessage(message);
            m_outcome.set(kStructureUpdateFailed, message + QStringLiteral(" (") + m_data->cDatabase() +
                                                      QStringLiteral(": ") + why + QStringLiteral(")"));
        } else {
            raiseSplash();
            m_meta->lQuiet = false;
            m_meta->reindex(SchemaManager::kAllTables, true, false);
        }
    }
    m_meta->lQuiet = quiet;
    m_meta = nullptr;
}

bool StartUp::refuseUnknownSwitches()
{
    const QStringList unknown = unknownSwitches(m_commandLine);
    if (unknown.isEmpty()) return false;
    const QString message = QStringLiteral("Unknown command line switch") +
                            (unknown.size() > 1 ? QStringLiteral("es: ") : QStringLiteral(": ")) +
                            unknown.join(QStringLiteral(", ")) + QStringLiteral(".");
    // A scheduler's typo must not pass for a run that did its work.
    m_app->writeAutoRunLog(message + QStringLiteral(" Nothing was run (exit code 2)."));
    std::fprintf(stderr, "%s\n\n%s", message.toUtf8().constData(), m_app->getSwitchMessage().toUtf8().constData());
    std::fflush(stderr);
    if (!m_quiet) m_app->postMessage(message + QStringLiteral("\r\n\r\n") + m_app->getSwitchMessage());
    return true;
}

void StartUp::stopOnSignal()
{
    if (!ShutdownHook::received() || !m_app || m_app->lShutdown()) return;
    m_app->setShutdown(true);
    m_outcome.set(kShutdownSignal, QStringLiteral("The program was asked to end while it started; nothing was run."));
}

void StartUp::end()
{
    if (m_app && !m_app->lExitComplete()) m_app->exit();
    // exit leaves the application object to the event loop; nothing runs it now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int StartUp::run()
{
    m_splash = makeIfBuilt(QStringLiteral("bkwSplashForm"));
    if (m_splash && !suppressesSplash(m_commandLine)) {
        QMetaObject::invokeMethod(m_splash, "show", Q_ARG(int, 2));
        debuglog(QStringLiteral("Splash shown: ") + QString::fromLatin1(m_splash->metaObject()->className()),
                 QString::fromLatin1(kOrigin));
    }
    status(QStringLiteral("Loading application object..."));
    debuglog(QStringLiteral("Before oApp instatiate."), QString::fromLatin1(kOrigin));
    bkApplication::setStartQuiet(m_quiet);
    m_app = qobject_cast<bkApplication*>(makeIfBuilt(QStringLiteral("Wexmora")));
    if (!m_app || m_app->lExiting()) {
        end();
        return 0;
    }
    setGlobal("oApp", m_app);
    m_app->trace(QStringLiteral("Loaded oApp version ") + m_app->cVersion(), QString::fromLatin1(kOrigin));
    m_app->trace(QStringLiteral("******Starting main process******"), QString::fromLatin1(kOrigin));
    if (refuseUnknownSwitches()) {
        end();
        return kUsage;
    }

    shutdownSignal();
    stopOnSignal();
    if (!m_app->lShutdown()) {
        if (auto* em = qobject_cast<bkErrorMgr*>(makeIfBuilt(QStringLiteral("ErrorMgr")))) {
            setGlobal("oErrorMgr", em);
            em->setVerbose(true);
            if (m_app->lQuiet()) em->setQuiet(true);
        }
        // From here every fault that no object takes goes to the error
        // manager; the start-up goes on with its next step.
        // A shutdown signal stops the start-up at the next step.
        const auto step = [this](const char* name, const std::function<void()>& work) {
            stopOnSignal();
            if (!ShutdownHook::received()) atBoundary(work, name);
        };
        step("main.benchmarkLogLimit", [&] { benchmarkLogLimit(); });
        step("main.openDatabase", [&] { openDatabase(); });
        step("main.checkVersion", [&] { checkVersion(); });
        step("main.updateStructure", [&] { updateStructure(); });
        step("main.formManager", [&] {
            if (QObject* forms = makeIfBuilt(QStringLiteral("FormMgr"))) setGlobal("oForms", forms);
        });
        if (!m_app->lShutdown()) {
            if (!m_data || !m_data->lDatabaseOpened()) {
                const QString message = QStringLiteral("Database not open.  Please verify database location.");
                m_app->postMessage(message);
                m_app->setProperty("lForceOptions", true);
                // Nobody could correct the location in an unattended run.
                if (m_app->lQuiet()) {
                    m_app->setShutdown(true);
                    m_outcome.set(kDatabaseNotOpened, message + QStringLiteral(" (") +
                                                          (m_notOpened.isEmpty() ? m_app->cDatabase() : m_notOpened) +
                                                          QStringLiteral(")"));
                }
            }
        }
        stopOnSignal();
        if (!m_app->lShutdown()) {
            step("main.remoteConfig", [&] {
                if (QObject* rc = makeIfBuilt(QStringLiteral("remoteConfig"))) {
                    setGlobal("oRemoteConfig", rc);
                    // Without a document every switch stays off.
                    QMetaObject::invokeMethod(rc, "fetchConfigured");
                }
            });
            status(QStringLiteral("Starting application..."));
            startSplashTimer();
            step("main.start", [&] { m_app->start(); });
        }
    }

    const bool quiet = m_quiet || (m_app && m_app->lQuiet());
    if (quiet && m_outcome.code) {
        // The reason is kept where the scheduler's operator looks first.
        m_app->writeAutoRunLog(m_outcome.message);
        std::fprintf(stderr, "%s\n", m_outcome.message.toUtf8().constData());
    }
    end();
    if (quiet && m_outcome.code) {
        bkWinAPI winApi;
        winApi.exitProcess(m_outcome.code);
    }
    return 0;
}

} // namespace

bool benchmarkLogOverLimit(const QString& logFolder)
{
    if (logFolder.isEmpty()) return false;
    const QFileInfo log(QDir(logFolder).filePath(QStringLiteral("benchMarkLog.db")));
    return log.exists() && log.size() > kBenchmarkLogLimit;
}

QString loginName()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

bool clearShutdown(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith('{')) return false;
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(bytes.toStdString(), nullptr, false);
    if (!doc.is_object() || !doc.contains("ip") || !doc.contains("user")) return false;
    if (!doc["ip"].is_string() || !doc["user"].is_string()) return false;
    const QString ip = QString::fromStdString(doc["ip"].get<std::string>());
    const QString user = QString::fromStdString(doc["user"].get<std::string>());
    return user == loginName() && hostAddresses().contains(ip);
}

bool hasDisplay()
{
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(v)) return true;
    return false;
}

QObject* makeobject(const QVariantList& arguments)
{
    bkObjectFactory& f = bkObjectFactory::instance();
    f.setNDataSession(DataSession::current().id());
    const QString cls = arguments.value(0).toString();
    const QString lib = arguments.size() > 1 ? arguments[1].toString() : QString();
    const QString module = arguments.size() > 2 ? arguments[2].toString() : QString();
    return f.make(cls, lib, module, arguments.size() > 3 ? arguments.mid(3) : QVariantList{});
}

namespace {

// The last edge of the event loop: a fault that some handler let through
// is handled there rather than ending the loop, and so the program.
class ProgramApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        bool handled = false;
        atBoundary([&] { handled = QApplication::notify(receiver, event); }, "event loop");
        return handled;
    }
};

} // namespace

int runStartUp(const QString& commandLine, bool quiet)
{
    StartUp startUp(commandLine, quiet);
    // The splash window is made in every run; whether it shows depends on the switches.
    const int code = startUp.run();
    for (const char* name : {"oRemoteConfig", "oForms", "oErrorMgr", "oData", "oApp"}) Globals::release(name);
    return code;
}

int runProgram(int argc, char** argv)
{
    ShutdownHook::catchSignals();
    const QString commandLine = joinArguments(argc, argv);
    const auto switches = parseCommandLine(commandLine);
    // Decided before the application object exists, so that no question of
    // the start-up can wait for a person who is not there.
    const bool quiet = isUnattendedRun(switches) || !hasDisplay();
    if (quiet && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const QString root = qEnvironmentVariable("WEXMORA_COMMON_ROOT"); !root.isEmpty()) setCommonFoldersRoot(root);

    ProgramApplication qapp(argc, argv);
    // The event loop ends with exit, not with the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    Globals::set("gcCommandLine", Value(commandLine.toStdString()));

    core::registerClasses();
    data::registerClasses();
    ui::registerClasses();
    shell::registerClasses();

    auto* factory = new bkwObjectFactory();
    factory->init();
    setGlobal("oFactory", factory);

    const int code = runStartUp(commandLine, quiet);
    Globals::release("oFactory");
    delete factory;
    // What is still open (a table a static holds, a session's connection)
    // is closed before the process ends, so no log stays beside a file.
    AppServices::endProcess(code);
}

} // namespace bk

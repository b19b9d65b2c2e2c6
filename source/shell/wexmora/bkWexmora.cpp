#include "bkWexmora.h"

#include "bkWaitMessage.h"
#include "bkWexmoraForm.h"

#include "BuiltClasses.h"
#include "ControlKit.h"
#include "bkImageControl.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "SecretNames.h"
#include "bkCommandLineLoader.h"
#include "bkExecScript.h"
#include "bkSettingsMgr.h"
#include "bkWexmoraOptionsMgr.h"
#include "bkWexmoraSettings.h"
#include "procutils.h"
#include "shellPaths.h"
#include "UpdateCheck.h"
#include "bkObjectFactory.h"
#include "bkwHTTPUpdate.h"
#include "wxOptionsWexmora.h"
#include "JobGuard.h"
#include "MenuTasks.h"
#include "RefreshTimerOff.h"
#include "bkWinAPI.h"
#include "bkwSyncEngine.h"
#include "bkwSyncRunner.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <optional>

using namespace bk;
using bk::shell::withSeparator;
using bk::shell::SettingStore;

namespace {

// Written whole: a failing write is a fault of the caller's operation.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw bkRuntimeError(err::FileAccessDenied, "Cannot write the file " + path.toStdString() + ".");
}

constexpr int kSystemLogMessageWidth = 100;

} // namespace

bkWexmora::bkWexmora(QObject* parent) : bkApplication(parent)
{
    m_name = QStringLiteral("bkWexmora");
    // Every setting with its default; the declared ones through their
    // members, the others as properties of their own.
    for (const shell::AppSetting& s : shell::wexmoraSettings())
        if (property(s.name) != s.defaultValue) setProperty(s.name, s.defaultValue);
}

QObject* bkWexmora::oOptionsMgr() const { return m_oOptionsMgr.data(); }

wxOptionsWexmora* bkWexmora::optionsJSON() const { return qobject_cast<wxOptionsWexmora*>(m_oOptionsJSON.data()); }

void bkWexmora::initMembers()
{
    if (auto* icon = qobject_cast<bkImageControl*>(m_oIcon)) {
        icon->setPicture(bk::ui::graphicsFile(QStringLiteral("graphics\\wexmora.ico")));
        // Every window, the boxes and dialogs of the toolkit among them.
        if (!icon->picture().isEmpty()) QApplication::setWindowIcon(QIcon(icon->picture()));
    }
    // A first start on a workstation writes the user file into the home.
    QDir().mkpath(getAppHome());
    auto* mgr = new bkWexmoraOptionsMgr(this);
    m_oOptionsMgr = mgr;
    // Before the error manager exists a file that cannot be written (a
    // shared folder out of reach) is traced; the database open that follows
    // says what is wrong.
    try {
        mgr->init(this, [this](bkOptionsMgr& m) {
            m.setProperty("cOptionsListUser", shell::settingList(SettingStore::User));
            m.setProperty("cOptionsListGlobal", shell::settingList(SettingStore::Global));
            m.setProperty("lUseNodeCentricXML", true);
            // The files are named here, not by the manager: the shared one must
            // already lie beside the default database folder when a first run
            // writes it, before any user file names another.
            setPropertyDefaults();
            m.setProperty("cPrefsFileUser", getAppHome() + m_cAppName + QStringLiteral(".xml"));
            m.setProperty("cPrefsFileGlobal", bkWexmoraOptionsMgr::globalFileFor(m_cDatabase, m_cAppName));
            m.setProperty("cXMLHeader", QStringLiteral("<") + m_cAppName + QStringLiteral("/>"));
            m.setProperty("cEncryptKey", m_cAppName);
        });
    } catch (const bkRuntimeError& e) {
        trace(QStringLiteral("Options not loaded: ") + QString::fromStdString(e.message()));
    }
    // A first run wrote the user file instead of loading it: the folders
    // follow the defaults all the same.
    settleFolders();
    m_cVersion = getVersion();

    trace(QStringLiteral("Loading JSON options..."));
    m_oOptionsJSON = makeIfBuilt(QStringLiteral("optionsWX"), {QObjectAdapter::fromObject(this)});
    if (m_oOptionsJSON && !m_oOptionsJSON->parent()) m_oOptionsJSON->setParent(this);
    if (wxOptionsWexmora* json = optionsJSON()) {
        try {
            json->load();
        } catch (const bkRuntimeError& e) {
            trace(QStringLiteral("JSON options not loaded: ") + QString::fromStdString(e.message()));
        }
    }
}

void bkWexmora::setPropertyDefaults()
{
    const QString documents = withSeparator(specialfolders(Value(std::string("COMMONDOCUMENTS"))));
    setProperty("cSourceImagesFolder", documents + m_cAppName + QStringLiteral("/Source Images/"));
    setProperty("cResizedImagesFolder", documents + m_cAppName + QStringLiteral("/Resized Images/"));
    const QString home = getAppHome();
    if (QFileInfo(home).isDir()) {
        m_cXMLPath = home + QStringLiteral("Logs/");
        QDir().mkpath(m_cXMLPath);
    } else {
        m_cXMLPath = withSeparator(qEnvironmentVariable("TEMP", QDir::tempPath()));
    }
    m_cAppLogFile = m_cXMLPath + QStringLiteral("Wexmora.log.txt");
    bkApplication::setPropertyDefaults();
}

void bkWexmora::settleFolders()
{
    m_cGlobalPath = withSeparator(QFileInfo(QFileInfo(m_cDatabase).absolutePath()).absolutePath());
    trace(QStringLiteral("Global path set to ") + m_cGlobalPath);
    m_cShutdownFile = m_cGlobalPath + QStringLiteral("WXShutdown.txt");
    m_cNoShutdownFile = getAppHome() + QStringLiteral("NoWXShutdown.txt");
}

// Status messages off and the lenient query level; the limit on condition
// complexity has no counterpart here and is dropped.
void bkWexmora::setSettings()
{
    bkApplication::setSettings();
    if (auto* mgr = qobject_cast<bkSettingsMgr*>(m_oSettingsMgr)) {
        mgr->set(QStringLiteral("notify"), QStringLiteral("OFF"));
        mgr->set(QStringLiteral("enginebehavior"), QStringLiteral("70"));
    }
}

void bkWexmora::decideQuietMode()
{
    if (bkCommandLineLoader* l = loader()) setQuietMode(isUnattendedRun(l->switches()));
}

void bkWexmora::startProfile(const QString& key, const char* global, const QString& loading, const QString& starting)
{
    trace(loading);
    QObject* profile = makeIfBuilt(key);
    if (!profile) return;
    Globals::set(global, QObjectAdapter::wrap(profile));
    trace(starting);
    if (QObjectAdapter::hasMethod(profile, "start")) QObjectAdapter::invoke(profile, "start", {});
}

void bkWexmora::start()
{
    startProfile(QStringLiteral("backOffice") + property("cPOSSystem").toString(), "oBackOfficeApp",
                 QStringLiteral("Loading back office app object."), QStringLiteral("Starting back office app object."));
    startProfile(QStringLiteral("web") + property("cWebApp").toString(), "oWebApp",
                 QStringLiteral("Loading web app object."), QStringLiteral("Starting web app object."));
    startProfile(QStringLiteral("configDropShip"), "oConfigDropShip", QStringLiteral("Loading cache config object."),
                 QStringLiteral("Starting cache config object."));
    decideQuietMode();
    sysLogMessage(QStringLiteral("Begin session"));
    m_sessionBegun = true;
    bkApplication::start();
}

void bkWexmora::exit()
{
    if (lExiting()) return;
    if (QObject* timer = QObjectAdapter::globalObject("oRefreshTimer")) {
        QObjectAdapter::writeProperty(timer, "enabled", false);
        Globals::release("oRefreshTimer");
    }
    // A start-up stopped before the session began (a shutdown signal, no
    // catalogue) has no session to end, and maybe no catalogue to log in.
    if (m_sessionBegun) sysLogMessage(QStringLiteral("End session"));
    bkApplication::exit();
}

void bkWexmora::releaseMembers()
{
    Globals::release("oWebApp");
    delete m_oSync.data();
    bkApplication::releaseMembers();
}

void bkWexmora::beforeReadEvents()
{
    checkForUpdates(true);
    if (QObject* timer = QObjectAdapter::globalObject("oRefreshTimer")) QObjectAdapter::writeProperty(timer, "enabled", true);
}

void bkWexmora::saveOptions(const QString& scope)
{
    if (m_oOptionsMgr) m_oOptionsMgr->save(scope);
    if (wxOptionsWexmora* json = optionsJSON()) json->save(scope);
}

// ---- logs and run records ----

void bkWexmora::sysLogMessage(const QString& text)
{
    // The kit gives no object while an error is handled or while the
    // application goes: then nothing is written.
    if (!isBuilt(QStringLiteral("systemLog"))) return;
    QObject* table = getMemberObject(QStringLiteral("systemLog"));
    if (!table) return;
    insertRow(table, {{QStringLiteral("message"), text.left(kSystemLogMessageWidth)}});
    MemberKit::release(table);
}

void bkWexmora::logAutoRun(const QString& message)
{
    if (property("lLogAutoRun").toBool()) writeAutoRunLine(message);
}

void bkWexmora::writeAutoRunLine(const QString& message)
{
    const QString path = m_cXMLPath + QStringLiteral("AutoRun.log.txt");
    const int keep = property("nAutoRunLogLines").toInt();
    QByteArray out = (QLocale().toString(now(), QLocale::ShortFormat) + QStringLiteral(" [") + m_cSessionID +
                      QStringLiteral("] ") + redactSecrets(message) + QStringLiteral("\r\n"))
                         .toUtf8();
    QFile old(path);
    if (old.open(QIODevice::ReadOnly)) {
        for (int n = 0; n < keep && !old.atEnd(); ++n) {
            QByteArray line = old.readLine();
            while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
            out += line + "\r\n";
        }
    }
    old.close();
    // Through a temporary file and a rename: a failed write leaves the old log.
    writeWhole(path, out);
}

void bkWexmora::logScript(const QString& message)
{
    if (bkExecScript* runner = bkExecScript::registered()) runner->logScript(message);
}

void bkWexmora::saveAPICall(const QString& text, const QString& fileName)
{
    const QString name = QFileInfo(QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (name.isEmpty()) return;
    // Copies are for reading a run afterwards (and go into the support
    // snapshot): the credentials they carry are masked.
    writeWhole(m_cXMLPath + name, redactSecrets(text).toUtf8());
}

void bkWexmora::saveXML(const QString& text, const QString& fileName)
{
    saveAPICall(text, fileName);
    const QString lower = fileName.toLower();
    const QByteArray copy = redactSecrets(text).toUtf8();
    if (lower.contains(QLatin1String("request"))) writeWhole(m_cXMLPath + QStringLiteral("request.xml"), copy);
    if (lower.contains(QLatin1String("response"))) writeWhole(m_cXMLPath + QStringLiteral("response.xml"), copy);
}

// ---- unattended runs ----

bool bkWexmora::isSyncRunning()
{
    if (!m_oSync) {
        m_oSync = bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSync), true);
        if (m_oSync && !m_oSync->parent()) m_oSync->setParent(this);
    }
    return m_oSync && m_oSync->isRunning();
}

QObject* bkWexmora::oSync() const { return m_oSync.data(); }

void bkWexmora::viewSyncLog(int generation) { bk::shell::showSyncLog(cGlobalPath(), generation); }

QString bkWexmora::getSwitchListMessage()
{
    return bkApplication::getSwitchListMessage() +
           QStringLiteral("/maintDaily\tRun daily maintenance\r\n"
                          "/runScript=<script.scp>\tRun script\t\t(no spaces in script name)\r\n"
                          "/SyncAll\t\tRun a full sync cycle\r\n"
                          "/SyncOrdersOnly\t\tSync orders from web and to back office\r\n"
                          "/SyncQtyOnly\tRun sync cycle with quantities only to web\r\n"
                          "/SyncNoQty\tRun sync cycle without quantities\r\n"
                          "\t\t(works to process sales and pre-orders)\r\n");
}

void bkWexmora::endProcess(int code)
{
    if (QObject* api = makeIfBuilt(QStringLiteral("winAPI")))
        if (auto* winApi = qobject_cast<bkWinAPI*>(api)) winApi->exitProcess(code);
    bkWinAPI fallback;
    fallback.exitProcess(code);
}

void bkWexmora::endRun(int code, const QString& why)
{
    // The scheduler's operator reads one of the two; both say the same.
    const QString line = why + QStringLiteral(" (exit code %1)").arg(code);
    try {
        writeAutoRunLine(line);
    } catch (const bkRuntimeError& e) {
        trace(QStringLiteral("Auto-run log not written: ") + QString::fromStdString(e.message()));
    }
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
    endProcess(code);
}

void bkWexmora::executeCommandLine()
{
    const auto present = [this](const char* name) {
        const QVariant v = getSwitchValue(QString::fromLatin1(name));
        return v.typeId() != QMetaType::Bool || v.toBool();
    };
    const auto begin = [this](const QString& name) {
        trace(QStringLiteral("Processing command line switch: ") + name);
    };
    const auto logOn = [this] { setProperty("lLogAutoRun", true); };
    // A task that could not run is recorded as such, never as completed, and
    // the run ends with 9004 once every task has had its turn, naming the
    // first refusal.
    QString refusal;
    const auto refused = [&](const QString& sentence) {
        if (refusal.isEmpty()) refusal = sentence;
    };
    const auto job = [&](const char* key, const char* completed) {
        QString why;
        if (bkwSyncRunner::runJob(QString::fromLatin1(key), {}, &why)) {
            if (completed) logAutoRun(QString::fromLatin1(completed));
        } else {
            const QString sentence = QString::fromLatin1(key) + QStringLiteral(" did not run: ") + why + QStringLiteral(".");
            logAutoRun(sentence + QStringLiteral(" Recipe aborted."));
            refused(sentence);
        }
    };
    bkwSyncRunner runner(this, mainForm());

    if (present("maintProduct") || present("maintDaily")) {
        bk::ui::JobGuard guard;
        begin(present("maintProduct") ? QStringLiteral("maintProduct") : QStringLiteral("maintDaily"));
        logOn();
        job("batchMaintDaily", "Completed daily maintenance.");
    }

    // A sync found running ends the run with 9002 and says so, whether the
    // check found it or a step was refused for it: another run may take the
    // sync log between the check and the first step.
    const auto syncRunning = [this](bool inTheLog) {
        const QString why = QStringLiteral("Sync already running on another workstation.");
        if (inTheLog) logAutoRun(why);
        std::fprintf(stderr, "%s\n", why.toUtf8().constData());
        std::fflush(stderr);
        endProcess(9002);
    };

    // The recipes that stop at once while a sync runs anywhere: timed, and
    // their lines between "---<title> begins---" and "---<title> complete---".
    const auto timed = [&](const char* name, const char* title, const std::function<void()>& body) {
        bk::ui::JobGuard guard;
        begin(QString::fromLatin1(name));
        if (isSyncRunning()) {
            syncRunning(false);
            return std::optional<QVariant>();
        }
        const QVariant key = benchmark(QStringLiteral("START"));
        logOn();
        logAutoRun(QStringLiteral("---") + QString::fromLatin1(title) + QStringLiteral(" begins---"));
        const int refusals = bkwSyncEngine::refusalsForRunningSync();
        body();
        if (bkwSyncEngine::refusalsForRunningSync() != refusals) {
            syncRunning(true);
            return std::optional<QVariant>();
        }
        logAutoRun(QStringLiteral("---") + QString::fromLatin1(title) + QStringLiteral(" complete---"));
        return std::optional<QVariant>(benchmark(QStringLiteral("STOP"), key.toString(),
                                                 QStringLiteral("Auto-run ") + QString::fromLatin1(title)));
    };

    if (present("syncAll")) {
        const auto entry = timed("syncAll", "SyncAll", [&] {
            if (!runner.syncAll()) refused(bkwSyncRunner::refusalSentence(runner.refusedStep(), runner.lastRefusal()));
        });
        if (!entry) return;
        // The entry as an object: a script reads its fields as properties.
        QObject benchmarkEntry;
        const QVariantMap fields = entry->toMap();
        for (auto it = fields.begin(); it != fields.end(); ++it) benchmarkEntry.setProperty(it.key().toLatin1(), *it);
        m_cPluginName = QStringLiteral("afterSyncAll.wxPlugin");
        runPlugin(QStringLiteral("PROCEDURE bkWexmora.executeCommandLine bkWexmora.cpp"), this,
                  {QObjectAdapter::fromObject(this), QObjectAdapter::fromObject(&benchmarkEntry)});
    } else if (present("syncNoQty")) {
        bk::ui::JobGuard guard;
        begin(QStringLiteral("syncNoQty"));
        logOn();
        job("batchSyncNoQty", "Completed sync without quantities.");
    } else if (present("syncOrdersOnly")) {
        // The buttons' own clicks: the refresh timer off around each; the
        // second is pressed whatever the first achieved.
        const auto press = [&](bool (bkwSyncRunner::*direction)(bool), const char* step) {
            ui::RefreshTimerOff off;
            const QString name = QString::fromLatin1(step);
            if ((runner.*direction)(false)) {
                logAutoRun(QStringLiteral("Completed ") + name.toLower() + QStringLiteral("."));
                return;
            }
            const QString sentence = bkwSyncRunner::refusalSentence(name, runner.lastRefusal());
            logAutoRun(sentence);
            refused(sentence);
        };
        if (!timed("syncOrdersOnly", "SyncOrdersOnly", [&] {
                press(&bkwSyncRunner::syncWebInvoices, "Web invoice sync");
                press(&bkwSyncRunner::syncPOSInvoices, "Back office invoice sync");
            }))
            return;
    } else if (present("syncQtyOnly")) {
        // The recipe writes its own step lines.
        if (!timed("syncQtyOnly", "syncQtyOnly", [&] { job("batchSyncQtyOnly", nullptr); })) return;
    }

    const QVariant script = getSwitchValue(QStringLiteral("runScript"));
    if (script.typeId() == QMetaType::QString && !script.toString().isEmpty()) {
        bk::ui::JobGuard guard;
        begin(QStringLiteral("runScript"));
        const QString name = script.toString();
        const QString path = bkExecScript::commandLineScriptPath(m_cGlobalPath, name);
        if (path.isEmpty())
            return endRun(9003, QStringLiteral("Script name refused: ") + name +
                                    QStringLiteral(" names a folder; scripts run only from the scripts folder."));
        if (!QFileInfo(path).isFile()) return endRun(9003, QStringLiteral("Script file not found: ") + path + QStringLiteral("."));
        logOn();
        QString failure;
        if (bkExecScript::runFromCommandLine(name, &failure) != 0) return endRun(1, failure + QStringLiteral("."));
    }

    if (!refusal.isEmpty()) return endRun(9004, refusal);

    // A run that nobody watches and that names no task says where its
    // catalogue is.
    bkCommandLineLoader* l = loader();
    if (!m_lQuiet || (l && isUnattendedRun(l->switches()))) return;
    QString where = m_cDatabase;
    if (QObject* data = QObjectAdapter::globalObject("oData"))
        if (const QString opened = data->property("cDatabase").toString(); !opened.isEmpty()) where = opened;
    std::fprintf(stdout, "%s catalogue: %s\n", m_cAppName.toUtf8().constData(), where.toUtf8().constData());
    std::fprintf(stdout, "No display: \"/?\" lists the unattended runs.\n");
    std::fflush(stdout);
}

void bkWexmora::checkForUpdates(bool quiet)
{
    shell::UpdateCheck check;
    check.cCurrentVersion = m_cVersion;
    check.cUpdateSite = m_cUpdateSite;
    check.cPublicKey = m_cUpdatePublicKey;
    check.cAppHome = getAppHome();
    check.isSyncRunning = [this] { return isSyncRunning(); };
    check.stopMessage = [this](const QString& text) { messageBox(text, m_cAppCaption, 16); };
    check.yesNo = [this](const QString& text) { return yesNo(text); };
    check.showNotice = [this](const QString& text) {
        // Clickable and without time-out: a click runs the interactive check.
        if (auto* form = qobject_cast<bkWexmoraForm*>(m_oAppMainForm))
            if (form->oWait) form->oWait->waitMessage(text, 0, true);
    };
    check.makeClient = [] {
        std::unique_ptr<QObject> made(bkObjectFactory::instance().make(QStringLiteral("HTTPUpdate")));
        std::unique_ptr<bkwHTTPUpdate> client(qobject_cast<bkwHTTPUpdate*>(made.get()));
        if (client) made.release();
        return client;
    };
    check.openInstaller = [](const QString& path) { shellexec(path, {}, QStringLiteral("Open")); };
    check.exitApp = [this] {
        exit();
        exitProcess(0);
    };
    check.trace = [this](const QString& text) { trace(text); };
    check.run(quiet);
}

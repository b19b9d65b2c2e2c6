/*
 * Takes a fault through one fixed course: build a redacted report, trace and log it, show it,
 * choose an action, roll back open transactions, send the notice and, in an unattended run, end
 * the process. Faults arrive from an object's hook through handleError, or from the event loop
 * through atBoundary and handleGlobalFault. init settles the folder and load opens the log there;
 * until then errors are traced but get no row. A depth counter shared by the entry points keeps
 * lProcessingError set while handling is nested.
 */
#include "bkErrorMgr.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "Schema.h"
#include "SecretNames.h"
#include "TransactionLevels.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cstdio>
#include <filesystem>

using namespace bk;

namespace {

QString crlf() { return QStringLiteral("\r\n"); }

// Answers the first variable that is set and not empty, in the order given, so the order of the
// names is their priority.
QString environmentName(std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (QString v = qEnvironmentVariable(n); !v.isEmpty()) return v;
    return {};
}

// Heading, CR LF, TAB, the text with a TAB after every CR LF inside it, CR LF.
QString traceEntry(const QString& heading, QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r\n\t"));
    return heading + crlf() + QLatin1Char('\t') + text + crlf();
}

} // namespace

// Handling of one error; the flag is cleared when the outermost one ends, so
// members can be made again once the error has been answered.
struct bkErrorMgr::Handling {
    explicit Handling(bkErrorMgr& m) : mgr(m)
    {
        ++mgr.m_handlingDepth;
        mgr.m_lProcessingError = true;
    }
    ~Handling()
    {
        // If notifyError calls addLogRecord during handleError, the depth goes 1, 2, 1 and the
        // flag stays set; it is cleared only when handleError itself ends.
        if (--mgr.m_handlingDepth == 0) mgr.m_lProcessingError = false;
    }
    bkErrorMgr& mgr;
};

bkErrorMgr::bkErrorMgr(QObject* parent) : bkSession(parent) {}

bkErrorMgr::~bkErrorMgr() = default;

bkErrorMgr* bkErrorMgr::global()
{
    return qobject_cast<bkErrorMgr*>(QObjectAdapter::globalObject("oErrorMgr"));
}

bool bkErrorMgr::init(const QVariantList& values)
{
    m_cDataPath.clear();
    if (AppServices* app = AppServices::installed()) {
        const QString db = app->cDatabase();
        // absolutePath has no slash at its end and logPath only joins folder and name, so the
        // slash is added here: /data/app.db gives /data/ and the log /data/bkErrorLog.db.
        if (!db.isEmpty()) m_cDataPath = QFileInfo(db).absolutePath() + QLatin1Char('/');
    }
    return bkSession::init(values);
}

void bkErrorMgr::load()
{
    bkSession::load();
    guard("load", [&] {
        if (!QFileInfo::exists(logPath())) createLog();
        // When opening throws, m_log keeps its former value, null at first; writeLogRow then still
        // traces an error but adds no row.
        m_log = FreeTable::open(logPath().toStdString(), false);
    });
}

void bkErrorMgr::createLog()
{
    guard("createLog", [&] {
        // mkpath also makes missing parent folders; an empty path means the current folder, which
        // needs no making.
        if (!m_cDataPath.isEmpty()) QDir().mkpath(m_cDataPath);
        FreeTable::create(logPath().toStdString(), Schema::parse(kLogSchema));
    });
}

void bkErrorMgr::closeTables() { m_log.reset(); }

QString bkErrorMgr::handleError(bkException* ex)
{
    Handling handling(*this);
    // Preset so that a fault in the steps before getAction still leaves an action to answer.
    QString action = QString::fromLatin1(kReturnToMaster);
    guard("handleError", [&] {
        // The refresh timer is switched off before the box can open, and handleError does not
        // switch it on again.
        if (QObject* timer = QObjectAdapter::globalObject("oRefreshTimer"))
            QObjectAdapter::writeProperty(timer, "enabled", false);
        // One report for the log and the box, so that both say the same.
        const QString report = getMessageString(ex);
        writeLogRow(ex, report);
        if (!m_lQuiet) show(report);
        action = getAction(ex);
        // Case is ignored, so an override of getAction may write the action in any case and still
        // get the rollback and the unattended exit.
        const bool toMaster = action.compare(QLatin1String(kReturnToMaster), Qt::CaseInsensitive) == 0;
        if (toMaster) rollbackTransactions();
        notifyError(ex);
        AppServices* app = AppServices::installed();
        // The quiet flag asked here is the application's, which marks an unattended run; m_lQuiet
        // of this object only suppresses the box.
        if (toMaster && app && app->lQuiet()) exitUnattended(ex);
    });
    return action;
}

// Performs the action by throwing ReturnToMaster, which atBoundary catches without reporting the
// error again. Any non-empty action leads to the throw, so the rollback is repeated here for
// actions other than "return to master"; levels already at 0 are passed over. Only an empty action
// returns to the caller.
QString bkErrorMgr::handleGlobalError(bkException* ex)
{
    const QString action = handleError(ex);
    if (!action.isEmpty()) {
        rollbackTransactions();
        throw ReturnToMaster{ex ? ex->errorno : 0};
    }
    return action;
}

void bkErrorMgr::addLogRecord(bkException* ex)
{
    Handling handling(*this);
    writeLogRow(ex, getMessageString(ex));
}

void bkErrorMgr::addLogRecord(const std::exception& e)
{
    Handling handling(*this);
    int number = kForeignFaultNumber;
    // Only a bkRuntimeError brings its own number; any other exception is logged under
    // kForeignFaultNumber.
    if (auto* rt = dynamic_cast<const bkRuntimeError*>(&e)) number = rt->number();
    bkException ex(number, QString::fromUtf8(e.what()));
    ex.objects.clear();
    ex.memory = dumpToStr(QStringLiteral("memory"));
    ex.stack = callstack(0);
    ex.status = dumpToStr(QStringLiteral("status"));
    writeLogRow(&ex, getMessageString(&ex));
}

void bkErrorMgr::writeLogRow(bkException* ex, const QString& report)
{
    if (!ex) return;
    try {
        AppServices& app = AppServices::current();
        const QString origin = ex->procedure;
        // The traces come before the test of m_log, so an error leaves them even when the log
        // table is not open. The report was redacted when it was built; stack and memory are
        // redacted here.
        app.trace(traceEntry(QStringLiteral("Global error:"), report), origin);
        app.trace(traceEntry(QStringLiteral("Call stack:"), redactSecrets(ex->stack)), origin);
        app.trace(traceEntry(QStringLiteral("Memory dump:"), redactSecrets(ex->memory)), origin);
        if (!m_log) return;
        Record r;
        r.set("errorno", Value(ex->errorno));
        r.set("lineno", Value(ex->lineno));
        // The texts may have been set after the exception was made (by a
        // script, by the error hook's dump): the log redacts them itself.
        r.set("procedure", Value(redactSecrets(ex->procedure.toStdString())));
        r.set("message", Value(redactSecrets(ex->message.toStdString())));
        r.set("memory", Value(redactSecrets(ex->memory.toStdString())));
        r.set("objects", Value(redactSecrets(ex->objects.toStdString())));
        r.set("status", Value(redactSecrets(ex->status.toStdString())));
        r.set("stack", Value(redactSecrets(ex->stack.toStdString())));
        r.set("datetime", Value(DateTime::now()));
        r.set("longdesc", Value(report.toStdString()));
        // Set only once append has succeeded: after a failed write lastLogRecno still gives the
        // row before.
        m_lastRecno = m_log->append(r);
    } catch (const std::exception&) {
        // A log that cannot be written must not stop the handling.
    }
}

bool bkErrorMgr::displayError(bkException* ex)
{
    if (m_lQuiet) return false;
    return show(getMessageString(ex));
}

// Answers true whenever quiet mode is off, even if the box itself threw. Only verbose mode shows
// the report; otherwise the user sees a fixed text without details.
bool bkErrorMgr::show(const QString& report)
{
    if (m_lQuiet) return false;
    QString caption = QStringLiteral("Error handler");
    AppServices* app = AppServices::installed();
    if (app && !app->cAppCaption().isEmpty()) caption = app->cAppCaption() + QStringLiteral(" Error");
    const QString text = m_lVerbose ? report + QStringLiteral("\r\r") + QStringLiteral("The error has been logged.")
                                    : QStringLiteral("An unhandled error has occurred.  The error has been logged.") +
                                          QStringLiteral("\r\r") + QStringLiteral("The system will now shutdown.");
    try {
        // Stop icon, OK button, system-modal.
        AppServices::current().messageBox(text, caption, 16 + 4096);
    } catch (const std::exception&) {
    }
    return true;
}

QString bkErrorMgr::getAction(bkException* ex)
{
    if (!AppServices::installed()) {
        // No application to return to: the program ends here.
        std::fprintf(stderr, "Error %d: %s\n", ex ? ex->errorno : 0,
                     ex ? redactSecrets(ex->message).toUtf8().constData() : "");
        AppServices::current().exitProcess(1);
    }
    return QString::fromLatin1(kReturnToMaster);
}

// Builds the text used for both log and box. A null exception gives number 0 and empty texts, and
// the heading with version and session is left out when the application has no caption.
QString bkErrorMgr::getMessageString(const bkException* ex) const
{
    QStringList lines;
    AppServices* app = AppServices::installed();
    if (app && !app->cAppCaption().isEmpty()) {
        lines << app->cAppCaption() + QStringLiteral(" version ") + app->cVersion() + QStringLiteral("; Session ") +
                     app->cSessionID()
              << QString();
    }
    const int number = ex ? ex->errorno : 0;
    lines << QStringLiteral("*** Error occured at ") +
                 QString::fromStdString(formatDateTime(DateTime::now(), true)) + QLatin1Char(':')
          << QString();
    lines << QStringLiteral("Message: ") + (ex ? ex->message : QString()) << QString();
    lines << QStringLiteral("  Error:\t\t") + QString::number(number);
    lines << QStringLiteral("  LineNo:\t\t") + QString::number(ex ? ex->lineno : 0);
    lines << QStringLiteral("  Procedure:\t") + (ex ? ex->procedure : QString());
    lines << QStringLiteral("  Details:\t    ") + (ex ? ex->details : QString());
    lines << QStringLiteral("  Line:        ") + (ex ? ex->linecontents : QString());
    QString pc = environmentName({"COMPUTERNAME", "HOSTNAME"});
    // Shells often keep HOSTNAME to themselves without exporting it, so the system is asked when
    // neither variable is found.
    if (pc.isEmpty()) pc = QSysInfo::machineHostName();
    lines << QStringLiteral("  PC:          ") + pc;
    lines << QStringLiteral("  User:        ") + environmentName({"USERNAME", "USER", "LOGNAME"});
    // Redacting the joined text covers every line at once, the details and the line contents
    // included.
    return redactSecrets(lines.join(crlf()));
}

QString bkErrorMgr::dumpToStr(const QString& type) const
{
    return bkException::listing(type);
}

void bkErrorMgr::rollbackTransactions()
{
    for (TransactionLevels* t : TransactionLevels::all()) {
        // Each holder is rolled back in its own data session; the scope stays empty for a holder
        // without one and ends before the next holder's turn.
        std::optional<SessionScope> scope;
        if (DataSession* s = t->session()) scope.emplace(*s);
        // One level at a time; a holder that does not go down is left alone.
        for (int level = t->transactionLevel(); level > 0;) {
            try {
                t->rollbackLevel();
            } catch (const std::exception&) {
                // Leaves only the loop over this holder's levels; the remaining holders are still
                // rolled back.
                break;
            }
            const int now = t->transactionLevel();
            // Levels 3, 2, 1, 0 take three rollbacks. If one leaves level 3 at 3, the loop stops
            // here instead of running forever.
            if (now >= level) break;
            level = now;
        }
    }
}

void bkErrorMgr::exitUnattended(const bkException* ex)
{
    const int number = ex ? ex->errorno : 0;
    // Procedure and message are filled in by one call, so a %3 inside the procedure name is not
    // taken for a place to fill. Number 12 in load gives "Run-time error 12 in load: ...".
    const QString line = QStringLiteral("Run-time error %1 in %2: %3 (exit code 1)")
                             .arg(number)
                             .arg(ex ? ex->procedure : QString(), ex ? ex->message : QString());
    AppServices& app = AppServices::current();
    // A failing run log must not keep the process from ending, so whatever it throws is dropped.
    try {
        app.writeAutoRunLog(line);
    } catch (...) {
    }
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    // Linux keeps 8 bits of an exit code: the number itself is in the logs.
    app.exitProcess(1);
}

namespace bk {

void handleGlobalFault(int errorNo, const QString& message, const QString& origin)
{
    bkErrorMgr* em = bkErrorMgr::global();
    if (!em) {
        std::fprintf(stderr, "Error %d in %s: %s\n", errorNo, origin.toUtf8().constData(), message.toUtf8().constData());
        return;
    }
    bkException ex(errorNo, message, origin, 0);
    // handleError rather than handleGlobalError: its action is dropped and no ReturnToMaster is
    // thrown. The exception lives only for this call.
    em->handleError(&ex);
}

// The inner try turns a fault of the work into a report; the outer one takes what the reporting
// itself throws, which handlers beside it would not catch. Since the function is noexcept,
// anything that got past both would terminate the program.
bool atBoundary(const std::function<void()>& work, const char* origin) noexcept
{
    const QString where = QString::fromLatin1(origin ? origin : "");
    try {
        try {
            work();
            return true;
        } catch (const ReturnToMaster&) {
            // The error was dealt with before this was thrown, so it is not reported again.
            return false;
        } catch (const bkRuntimeError& e) {
            // Has to stand before the std::exception handler, or the fault would lose its own
            // number to kForeignFaultNumber.
            handleGlobalFault(e.number(), QString::fromStdString(e.message()), where);
        } catch (const std::exception& e) {
            handleGlobalFault(kForeignFaultNumber, QString::fromUtf8(e.what()), where);
        } catch (...) {
            handleGlobalFault(kForeignFaultNumber, QStringLiteral("Unknown fault."), where);
        }
    } catch (...) {
        // The handler itself failed: still nothing may cross the event loop.
    }
    return false;
}

} // namespace bk

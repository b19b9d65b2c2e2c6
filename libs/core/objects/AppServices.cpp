#include "AppServices.h"

#include "OpenDatabases.h"
#include "WalCheckpointer.h"
#include "QObjectAdapter.h"
#include "SecretNames.h"
#include "debugutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QObject>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace bk {

namespace {
AppServices* g_installed = nullptr;

AppServices& builtIn()
{
    static AppServices s;
    return s;
}

// Every log line goes through the one redaction: the logs go into the
// support snapshot.
void appendLine(const QString& path, const QString& line)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write((redactSecrets(line) + QStringLiteral("\r\n")).toUtf8());
}

// Writes value in base (up to 36, in small letters, a minus before a
// negative one, as QString::number writes it) into text from at on; gives
// the length written so far.
std::size_t appendNumber(char16_t* text, std::size_t at, qint64 value, unsigned base)
{
    quint64 magnitude = quint64(value);
    if (value < 0) {
        text[at++] = u'-';
        magnitude = 0 - magnitude;
    }
    char16_t digits[64];
    std::size_t n = 0;
    do {
        const unsigned d = unsigned(magnitude % base);
        digits[n++] = char16_t(d < 10 ? u'0' + d : u'a' + (d - 10));
        magnitude /= base;
    } while (magnitude);
    while (n) text[at++] = digits[--n];
    return at;
}

QString withSeparator(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}
} // namespace

AppServices::AppServices() = default;

AppServices::~AppServices()
{
    if (g_installed == this) g_installed = nullptr;
}

AppServices* AppServices::installed() { return g_installed; }

AppServices& AppServices::current() { return g_installed ? *g_installed : builtIn(); }

void AppServices::install(AppServices* services) { g_installed = services; }

void AppServices::trace(const QString& text, const QString& origin, bool toFile, bool verbose)
{
    // Traces quote requests, replies and connection texts as they are. The
    // debug log takes the secrets out of what it writes itself; the rest is
    // redacted only when it is shown or logged (most traces are neither).
    debuglog(text, origin);
    if (!lTraceEnabled() || (verbose && !lTraceVerbose())) return;
    const QString message = redactSecrets(text);
    if (!toFile) {
        postMessage(message);
        return;
    }
    logMessage(message, origin);
}

void AppServices::logMessage(const QString& message, const QString& origin)
{
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) +
                   QLatin1Char('\t') + message;
    if (!origin.isEmpty()) line += QLatin1Char('\t') + origin;
    appendLine(appLogFile(), line);
}

QString AppServices::benchmarkStart()
{
    // Written straight into one buffer, the text QString::number gives:
    // every save takes a few of these.
    char16_t text[2 + 14 + 1 + 20];
    std::size_t n = 0;
    text[n++] = u'_';
    text[n++] = u'B';
    n = appendNumber(text, n, QDateTime::currentMSecsSinceEpoch(), 36);
    text[n++] = u'_';
    n = appendNumber(text, n, ++m_benchmarkSeq, 10);
    const QString key(reinterpret_cast<const QChar*>(text), qsizetype(n));
    // Kept in UTC: the local time costs a look at the time-zone file, and
    // every query of a table takes one of these.
    m_benchmarks.insert_or_assign(key, QDateTime::currentDateTimeUtc());
    return key;
}

std::optional<BenchmarkEntry> AppServices::benchmarkStop(const QString& key, const QString& label,
                                                         const QString& origin, int verbosity,
                                                         const QString& message)
{
    auto it = m_benchmarks.find(key);
    if (it == m_benchmarks.end()) return std::nullopt;
    BenchmarkEntry e;
    e.version = cVersion();
    e.label = label;
    e.start = it->second;
    e.stop = QDateTime::currentDateTimeUtc();
    e.elapsed = double(e.start.msecsTo(e.stop)) / 1000.0;
    e.message = message;
    e.origin = origin;
    m_benchmarks.erase(it);
    if (m_benchmarkLog && verbosity <= m_benchmarkVerbosity) {
        // What is written shows the workstation's clock; an entry only
        // returned keeps its times in UTC.
        e.start = e.start.toLocalTime();
        e.stop = e.stop.toLocalTime();
        writeBenchmark(e);
    }
    return e;
}

// The benchmark table belongs to the application; the default keeps nothing.
void AppServices::writeBenchmark(const BenchmarkEntry&) {}

int AppServices::postMessage(const QString& text, bool waitNotice, int type, int timeoutMs, bool)
{
    if (lQuiet()) return -1;
    if (waitNotice) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return 0;
    }
    return messageBox(QString(80, QLatin1Char(' ')) + QStringLiteral("\r\n") + text + QStringLiteral("\r\n"),
                      cAppName(), type, timeoutMs);
}

// Without windows nobody can press a button: the box is written to standard
// error and answers as a box that timed out.
int AppServices::messageBox(const QString& text, const QString& caption, int, int)
{
    if (lQuiet()) return -1;
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.trimmed().toUtf8().constData());
    return -1;
}

bool AppServices::yesNo(const QString& text, int timeoutMs, bool secondButtonDefault)
{
    return postMessage(text, false, 36 + (secondButtonDefault ? 256 : 0), timeoutMs) == 6;
}

QVariant AppServices::getUserValue(const QString&, const QString&, const QVariant& defaultValue)
{
    return defaultValue;
}

// The system log is a catalogue table of the application; the default has
// none and passes the record on to the trace.
void AppServices::sysLogMessage(const QString& text) { trace(text, QStringLiteral("system log")); }

namespace {

// Hands the progress signals of one object to the services current at each
// signal; a child of the object, so it goes with it.
class ProgressRelay : public QObject {
    Q_OBJECT
public:
    explicit ProgressRelay(QObject* source) : QObject(source) {}

public slots:
    void reset()
    {
        m_position = 0;
        AppServices::current().progressReset();
    }
    void caption(const QString& text) { AppServices::current().progressCaption(text); }
    void total(int n) { AppServices::current().progressTotal(n); }
    void status(const QString& text) { AppServices::current().progressStatus(text); }
    void update(int position)
    {
        m_position = position;
        AppServices::current().progressUpdate(position);
    }
    void advance() { AppServices::current().progressUpdate(++m_position); }
    void hide()
    {
        m_position = 0;
        AppServices::current().progressHide();
    }

private:
    int m_position = 0;
};

} // namespace

void AppServices::relayProgress(QObject* source)
{
    if (!source) return;
    struct Route { const char* signal; const char* slot; };
    static const Route routes[] = {
        {"progressReset()", "reset()"},           {"progressCaption(QString)", "caption(QString)"},
        {"progressShow(QString)", "caption(QString)"}, {"progressTotal(int)", "total(int)"},
        {"progressStatus(QString)", "status(QString)"}, {"progressUpdate(int)", "update(int)"},
        {"progressUpdate()", "advance()"},        {"progressAdvance()", "advance()"},
        {"progressHide()", "hide()"},
    };
    auto* relay = new ProgressRelay(source);
    const QMetaObject* mo = source->metaObject();
    for (const auto& r : routes) {
        if (mo->indexOfSignal(r.signal) < 0) continue;
        QObject::connect(source, QByteArray("2") + r.signal, relay, QByteArray("1") + r.slot);
    }
}

QString AppServices::getAppHome() const
{
    if (!m_appHome.isEmpty()) return withSeparator(m_appHome);
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
                         cAppName());
}

void AppServices::setQuietMode(bool quiet)
{
    if (!quiet) return;
    m_quiet = true;
    if (QObject* em = QObjectAdapter::globalObject("oErrorMgr")) QObjectAdapter::writeProperty(em, "lQuiet", true);
}

void AppServices::pause(int milliseconds)
{
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void AppServices::exitProcess(int code) { endProcess(code); }

void AppServices::endProcess(int status)
{
    // Closed here, or the last writes would stay in the log beside each file;
    // a checkpoint under way on its own connection would keep them there too.
    bk::WalCheckpointer::stopAll();
    bk::OpenDatabases::closeAll();
    std::fflush(nullptr);
    ::_exit(status);
}

void AppServices::writeAutoRunLog(const QString& line)
{
    appendLine(getAppHome() + QStringLiteral("log/AutoRun.log.txt"),
               QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) + QLatin1Char('\t') +
                   line);
}

QString AppServices::appLogFile() const
{
    return getAppHome() + QStringLiteral("log/") + cAppName() + QStringLiteral(".log.txt");
}

} // namespace bk

#include "AppServices.moc"

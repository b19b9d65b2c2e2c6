/*
 * Answers settings for the web API code in two steps: the global oApp or oWebApp object is asked
 * by name first, and the value held by this host is used only when that finds nothing. text, flag
 * and number share one lookup in which an invalid QVariant means not found, so an empty text or a
 * false on the global still wins over the fallback. Other code reaches a host through current(),
 * which gives the installed one or a static built-in one. Traces, messages and benchmarks are
 * forwarded to AppServices.
 */
#include "WebApiHost.h"

#include "AppServices.h"
#include "QObjectAdapter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace bk::webapi {

namespace {
WebApiHost* g_installed = nullptr;

WebApiHost& builtIn()
{
    // Built at the first call, so the environment variables are read then; setting them later does
    // not change this host.
    static WebApiHost h;
    return h;
}

// A value only when the global exists and has a setting of that name (any case).
QVariant globalSetting(const char* global, const char* name)
{
    const QObject* o = QObjectAdapter::globalObject(global);
    if (!o || !QObjectAdapter::hasProperty(o, name)) return {};
    return QObjectAdapter::readProperty(o, name);
}
} // namespace

QString WebApiHost::text(const char* global, const char* name, const QString& fallback)
{
    const QVariant v = globalSetting(global, name);
    return v.isValid() ? v.toString() : fallback;
}

bool WebApiHost::flag(const char* global, const char* name, bool fallback)
{
    const QVariant v = globalSetting(global, name);
    return v.isValid() ? v.toBool() : fallback;
}

double WebApiHost::number(const char* global, const char* name, double fallback)
{
    const QVariant v = globalSetting(global, name);
    return v.isValid() ? v.toDouble() : fallback;
}

double WebApiHost::nFFLTransferFee(int level) const
{
    // The bound also guards the array index: level 2 reads nFFLTransferFee2 and falls back to
    // m_fflTransferFee[1].
    if (level < 1 || level > 3) return 0;
    const QByteArray name = "nFFLTransferFee" + QByteArray::number(level);
    return number("oWebApp", name.constData(), m_fflTransferFee[level - 1]);
}

QVariant WebApiHost::webAppSetting(const char* name, const QVariant& fallback) const
{
    const QVariant v = globalSetting("oWebApp", name);
    if (v.isValid()) return v;
    // setWebAppSetting stores its keys in lower case, so the name is lowered to match.
    return m_webAppSettings.value(QString::fromLatin1(name).toLower(), fallback);
}

WebApiHost::WebApiHost()
{
    // The deployment's, never in a profile: where the store's API lives for
    // OAuth apps, and the authorities its WebDAV share is checked against
    // (unset: the system's).
    m_apiHost = qEnvironmentVariable("WEXMORA_BIGCOMMERCE_API_HOST", m_apiHost);
    if (const QString ca = qEnvironmentVariable("WEXMORA_BIGCOMMERCE_WEBDAV_CA_FILE"); !ca.isEmpty())
        setWebAppSetting(QStringLiteral("cWebDAVCAFile"), ca);
}

WebApiHost::~WebApiHost()
{
    // A host that another has replaced leaves the newer one installed.
    if (g_installed == this) g_installed = nullptr;
}

WebApiHost* WebApiHost::installed() { return g_installed; }

WebApiHost& WebApiHost::current() { return g_installed ? *g_installed : builtIn(); }

void WebApiHost::install(WebApiHost* host) { g_installed = host; }

QString WebApiHost::cXMLPath() const
{
    QString p = text("oApp", "cXMLPath", m_xmlPath);
    if (p.isEmpty()) p = AppServices::current().getAppHome() + QStringLiteral("xml/");
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

void WebApiHost::trace(const QString& text, const QString& origin, bool verbose)
{
    AppServices::current().trace(text, origin, true, verbose);
}

int WebApiHost::postMessage(const QString& text) { return AppServices::current().postMessage(text); }

QString WebApiHost::benchmarkStart() { return AppServices::current().benchmarkStart(); }

void WebApiHost::benchmarkStop(const QString& key, const QString& label, const QString& origin)
{
    AppServices::current().benchmarkStop(key, label, origin, 0);
}

void WebApiHost::pause(int seconds) { pauseMs(qint64(seconds) * 1000); }

void WebApiHost::pauseMs(qint64 ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        // Events run for up to 50 ms, then the thread sleeps 1 to 50 ms; handlers may therefore
        // call back into the caller during the wait.
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(50, std::max<qint64>(1, until.remainingTime()))));
    }
}

} // namespace bk::webapi

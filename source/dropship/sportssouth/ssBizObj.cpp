/*
 * Talks to the Sports South web services over HTTP GET, for subclasses that supply an end point,
 * their own arguments and the reading of the answer. init loads the service root and the account;
 * after that query and save share one path: readyToSend checks the settings, the address is put
 * together, and send fetches it and records the outcome in m_lRequestFailed, m_cResponse and
 * m_cErrorText. query then unpacks the answer and fills the local table, while save hands it to
 * parseResponse. Subclass hooks run between these steps and depend on their order.
 */
#include "ssBizObj.h"

#include "CatalogSettings.h"
#include "Globals.h"
#include "Record.h"
#include "SecretNames.h"
#include "WebApiHost.h"
#include "bkChilkatXML.h"
#include "bkHTTP.h"
#include "bkXMLSerializer.h"
#include "webtext.h"

#include <QCoreApplication>
#include <QUrl>

using namespace bk;
using bk::webapi::WebApiHost;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString enc(const QString& value) { return QString::fromStdString(webapi::urlencode(value.toStdString())); }

// The one scheme the password may travel in; plain HTTP only to this machine.
bool safeAddress(const QString& path)
{
    const QUrl url(path);
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) return !url.host().isEmpty();
    const QString host = url.host().toLower();
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 &&
           (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1"));
}

// A value of the outgoing record as the service reads it.
QString wireText(const Value& v)
{
    // A null becomes an empty string, so in getSaveParms its field still travels, as a name with
    // nothing after the equals sign.
    if (v.isNull()) return {};
    if (v.isLogical()) return v.logical() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isText()) {
        std::string t = v.text();
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
        return QString::fromStdString(t);
    }
    if (v.kind() == Value::Kind::Integer) return QString::number(v.integer());
    if (v.isNumeric()) return QString::fromStdString(numberToText(v.toDouble()));
    return QString::fromStdString(v.toString());
}

} // namespace

ssBizObj::ssBizObj(QObject* parent) : bkAPIBizObj(parent)
{
    m_name = QStringLiteral("ssBizObj");
    m_cPlatform = QStringLiteral("SportsSouth");
    m_cMapAlias = QStringLiteral("ssMap");
    m_cMapPrefix = QStringLiteral("ss");
    m_cSerializedAs = QStringLiteral("XML");
    m_lIterateQueries = false;
    m_nIterationBlockSize = 0;
    m_nMaxQueryIterations = 1000;
}

// This work is kept out of the constructor because hasLocalTable and afterInit are virtual: called
// from there they would reach this class's versions, not the subclass's. A failing base init ends
// the work before the account is read, and afterInit does not run.
bool ssBizObj::init(const QVariantList& values)
{
    setCAPIPath(catalog::settingText("oConfigDropShip", "cSportsSouthAPIPath"));
    if (!bkAPIBizObj::init(values)) return false;
    // Logs of the objects that write to the application's log folder land
    // beside the request copies when the installation names none.
    const Value app = Globals::get("oApp");
    if (app.isObject() && app.object()) {
        const Value logPath = app.object()->getProperty("cLogPath");
        if (logPath.isNull() || (logPath.isText() && catalog::alltrim(logPath.text()).empty()))
            app.object()->setProperty("cLogPath", Value(WebApiHost::current().cXMLPath().toStdString()));
    }
    if (Globals::get("oRemoteConfig").isObject()) {
        m_cCustomerNumber = catalog::settingText("oRemoteConfig", "cFeedSSCustomerNumber").trimmed();
        m_cUsername = catalog::settingText("oRemoteConfig", "cFeedSSUsername").trimmed();
        m_cPassword = catalog::settingText("oRemoteConfig", "cFeedSSPassword").trimmed();
    }
    if (hasLocalTable() && !getFields().isEmpty()) createCursor();
    afterInit();
    return true;
}

bool ssBizObj::hasAccount() const
{
    return !m_cCustomerNumber.isEmpty() && !m_cUsername.isEmpty() && !m_cPassword.isEmpty();
}

bkChilkatXML* ssBizObj::getCKxml() { return qobject_cast<bkChilkatXML*>(getObjectRef(QStringLiteral("chilkatXml"), QStringLiteral("oCKxml"))); }

QString ssBizObj::shown(const QString& url) { return redactSecrets(url); }

QString ssBizObj::getQueryParms()
{
    return QStringLiteral("?CustomerNumber=") + enc(m_cCustomerNumber) + QStringLiteral("&UserName=") + enc(m_cUsername) +
           QStringLiteral("&Password=") + enc(m_cPassword) + QStringLiteral("&Source=") + enc(m_cSource) + ownParms();
}

// Field names go out in capitals and unencoded, values encoded: a field shiptozip holding 12345
// adds "&SHIPTOZIP=12345". The result contains the password, so save passes the address through
// shown() before logging it.
QString ssBizObj::getSaveParms(const RecordPtr& outgoing)
{
    QString parms = getQueryParms();
    if (outgoing)
        for (std::size_t i = 0; i < outgoing->size(); ++i)
            parms += QLatin1Char('&') + QString::fromStdString(outgoing->nameAt(i)).toUpper() + QLatin1Char('=') +
                     enc(wireText(outgoing->valueAt(i)));
    return parms;
}

// query and save call this ahead of building an address. The tests run in order and the first that
// fails sets the text, so an object lacking both account and address reports the account.
bool ssBizObj::readyToSend()
{
    if (!hasAccount()) {
        m_cErrorText = QStringLiteral("Sports South account not configured.");
    } else if (m_cAPIPath.trimmed().isEmpty()) {
        m_cErrorText = QStringLiteral("Sports South service address not configured.");
    } else if (!safeAddress(m_cAPIPath)) {
        // The password is part of every address: never over plain HTTP.
        m_cErrorText = QStringLiteral("Sports South service address must use https: ") + shown(m_cAPIPath);
    } else {
        return true;
    }
    traceText(m_cErrorText);
    return false;
}

std::string ssBizObj::send(const QString& url)
{
    bkHTTP* http = getHTTP();
    if (!http) return {};
    m_cRequestURL = shown(url);
    m_cVerb = QStringLiteral("GET");
    http->cHTTPVerb = "GET";
    const std::string response = http->httpGet(url.toStdString());
    m_cResponse = QString::fromStdString(response);
    // The result code is text, and only "200" passes: a 204 counts as failed even with no
    // transport error.
    m_lRequestFailed = !http->cErrorMsg.empty() || http->cResultCode != "200";
    if (m_lRequestFailed) {
        // The transport's own message wins; without one the text is made from the status, such as
        // "HTTP 503" followed by its message. It goes through shown() because a message may quote
        // the address.
        const std::string why = http->cErrorMsg.empty() ? "HTTP " + http->cResultCode + " " + http->cResultCodeMessage
                                                       : http->cErrorMsg;
        m_cErrorText = shown(QString::fromStdString(why));
    }
    return response;
}

// Unpacks two layers: rootText yields the text of the outer root, and that text is itself XML,
// which the serializer turns into records. Blank inner text gives null, and query treats a null as
// a failed query.
Value ssBizObj::deserialize(std::string_view answer)
{
    QString inner;
    if (!rootText(std::string(answer), inner) || inner.trimmed().isEmpty()) return {};
    bkXMLSerializer* xml = getXML();
    if (!xml) return {};
    const Value records = xml->deserializeXML(inner.toStdString(), {});
    if (!xml->cErrorText.empty()) m_cErrorText = QString::fromStdString(xml->cErrorText);
    return records.isObject() && records.object() ? records : Value();
}

// An empty answer returns false without touching m_cErrorText. save passes an empty string after a
// failed request, so the reason send stored survives parseResponse.
bool ssBizObj::rootText(const std::string& answer, QString& text)
{
    bkChilkatXML* xml = getCKxml();
    if (!xml || answer.empty() || !xml->loadxml(answer)) {
        if (xml && !answer.empty()) m_cErrorText = QString::fromStdString(xml->cErrorText);
        return false;
    }
    text = QString::fromStdString(xml->content());
    return true;
}

int ssBizObj::query(bool additive, const QVariant&)
{
    return guardOr("query", 0, [&]() -> int {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        m_nIterations = 0;
        const QString bench = host.benchmarkStart();
        // An additive query keeps the present rows only when the table is open. The fresh cursor
        // is made before readyToSend, so a refused plain query leaves no rows of an earlier one.
        if (!(additive && isOpen())) createCursor();
        if (!readyToSend()) return 0;
        emit progressStatus(QStringLiteral("Querying ") + m_name + QStringLiteral("..."));
        // Lets the progress text be painted before the request. Other pending events are delivered
        // too, so their handlers can run in the middle of a query.
        QCoreApplication::processEvents();
        if (++m_nIterations > m_nMaxQueryIterations) {
            createCursor();
            return 0;
        }
        const QString url = m_cAPIPath + m_cEndPoint + getQueryParms();
        saveJSON(shown(url), QStringLiteral("ss") + m_cResource + QStringLiteral("QueryRequestURL.txt"));
        const std::string response = send(url);
        saveJSON(m_cResponse, QStringLiteral("ss") + m_cResource + QStringLiteral("QueryResponse.XML"));
        emit progressStatus(QStringLiteral("Querying ") + m_name + QStringLiteral(" (deserializing)..."));
        const Value records = m_lRequestFailed ? Value() : deserialize(response);
        if (records.isNull()) {
            traceText(QStringLiteral("Query failed") + kCRLF + kCRLF + QStringLiteral("Response: ") + kCRLF + m_cResponse +
                      kCRLF + kCRLF + m_cErrorText);
            createCursor();
            return 0;
        }
        emit progressStatus(QStringLiteral("Querying ") + m_name + QStringLiteral(" (fill cursor)..."));
        fillFromCollection(records);
        postQueryHook(records);
        if (!cFilter().isEmpty()) setFilter(cFilter());
        host.benchmarkStop(bench, m_name + QStringLiteral(" query"), m_name);
        return int(reccount());
    });
}

void ssBizObj::save()
{
    guard("save", [&] {
        m_cErrorText.clear();
        // Cleared ahead of the readiness test: a save that is refused must not leave lSuccess true
        // from the one before.
        resetOutcome();
        if (!readyToSend()) return;
        const RecordPtr outgoing = hasLocalTable() && isOpen() && reccount() > 0 ? remapToREST(getRecord()) : Record::make();
        // The hook alters the outgoing record, so it has to run before getSaveParms turns that
        // record into text.
        preSaveHook(outgoing);
        const QString url = m_cAPIPath + m_cEndPoint + getSaveParms(outgoing);
        saveJSON(shown(url), m_name + QStringLiteral(".saveURL.txt"));
        const std::string response = send(url);
        saveJSON(m_cResponse, m_name + QStringLiteral("saveResponse.xml"));
        parseResponse(m_lRequestFailed ? std::string() : response);
    });
}

#include "wxShopifyBizObj.h"

#include "Record.h"
#include "WebApiHost.h"
#include "bkRest.h"
#include "jsontext.h"
#include "nameobj.h"
#include "webtext.h"

#include <QCoreApplication>
#include <QRegularExpression>

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::WebApiHost;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

const QString kCRLF = QStringLiteral("\r\n");

QString valueText(const Value& v)
{
    if (v.isText()) return q(v.text());
    if (v.isNull()) return {};
    if (v.isObject()) return q(objecttostr(v));
    return q(v.toString());
}

// The messages of a GraphQL "errors" member: a list of {message}, a text,
// or an object of texts.
QStringList errorMessages(const Value& errors)
{
    QStringList out;
    if (auto list = asCollection(errors)) {
        for (int i = 1; i <= list->count(); ++i) {
            const Value item = list->item(i);
            const RecordPtr rec = asRecord(item);
            out << (rec && rec->hasProperty("message") ? valueText(rec->get("message")) : valueText(item));
        }
    } else if (const RecordPtr rec = asRecord(errors)) {
        for (std::size_t i = 0; i < rec->size(); ++i) out << q(rec->nameAt(i)) + QStringLiteral(": ") + valueText(rec->valueAt(i));
    } else if (!errors.isNull()) {
        out << valueText(errors);
    }
    return out;
}

} // namespace

wxShopifyBizObj::wxShopifyBizObj(QObject* parent) : bkAPIGraphQLBizObj(parent)
{
    m_name = QStringLiteral("wxShopifyBizObj");
    m_cPlatform = QStringLiteral("Shopify");
    m_cDataMapClassKey = QStringLiteral("dataMapGQL");
    m_cAuthHeader = QStringLiteral("X-Shopify-Access-Token");
    m_cSerializedAs = QStringLiteral("JSON");
    m_cVerb = QStringLiteral("POST");
    m_lUseDataMap = true;
    m_lIncludePageInfo = true;
    m_nIterationBlockSize = 100;
    m_nMaxQueryIterations = 1000;
    m_nHTTPTimeout = 30;
}

bool wxShopifyBizObj::init(const QVariantList& values)
{
    if (!bkAPIGraphQLBizObj::init(values)) return false;
    const WebApiHost& host = WebApiHost::current();
    m_cAccessToken = host.webAppSetting("cAccessToken").toString().trimmed();
    m_cShopName = host.webAppSetting("cShopName").toString().trimmed();
    setCAPIPath(endpointFor(m_cShopName));
    if (!m_cResource.isEmpty() && !getFields().isEmpty()) createCursor();
    return true;
}

QString wxShopifyBizObj::endpointFor(const QString& shop) const
{
    QString address = WebApiHost::current().webAppSetting("cShopURLPattern").toString().trimmed();
    if (address.isEmpty()) address = QStringLiteral("https://{shop}.myshopify.com");
    address.replace(QStringLiteral("{shop}"), shop.toLower());
    while (address.endsWith(QLatin1Char('/'))) address.chop(1);
    return address + QStringLiteral("/admin/api/") + m_cAPIVersion + QStringLiteral("/graphql.json");
}

bool wxShopifyBizObj::shopNameIsValid()
{
    // The sign-in's rule and texts, so both speak of one host.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    if (m_cShopName.isEmpty()) m_cErrorText = QStringLiteral("The shop name is not set.");
    else if (!label.match(m_cShopName).hasMatch())
        m_cErrorText = QStringLiteral("The shop name may hold only letters, digits and hyphens.");
    else return true;
    return false;
}

QString wxShopifyBizObj::getQueryParms()
{
    clearParms();
    addParms();
    return bkAPIGraphQLBizObj::getQueryParms();
}

void wxShopifyBizObj::addParms()
{
    addParm(QStringLiteral("first: ") + QString::number(m_nIterationBlockSize));
    if (m_lIncludePageInfo)
        addParm(QStringLiteral("after: ") +
                (m_cEndCursor.isEmpty() ? QStringLiteral("null") : QLatin1Char('"') + m_cEndCursor + QLatin1Char('"')));
}

QString wxShopifyBizObj::logName(const QString& ending) const
{
    const QString r = m_cResource.toLower();
    return QStringLiteral("Shopify") + (r.isEmpty() ? r : r.left(1).toUpper() + r.mid(1)) + ending;
}

bkRest* wxShopifyBizObj::getRest()
{
    auto* rest = qobject_cast<bkRest*>(getObjectRef(QStringLiteral("chilkatRest")));
    if (!rest || m_restConnected) return rest;
    int port = 443;
    const QString server = apiHost(port);
    rest->cCAFile = WebApiHost::current().webAppSetting("cAPICAFile").toString().toStdString();
    rest->nConnectTimeoutMs = m_nHTTPTimeout * 1000;
    if (rest->connect(server.toStdString(), port, true, true)) {
        m_restConnected = true;
        rest->addHeader("Content-Type", "application/json");
        rest->addHeader("Accept", "application/json");
        rest->addHeader(m_cAuthHeader.toStdString(), m_cAccessToken.toStdString());
    } else {
        m_cErrorText = q(rest->cLastErrorText);
        return nullptr;
    }
    return rest;
}

bool wxShopifyBizObj::success()
{
    bkRest* rest = getRest();
    const int status = rest ? rest->nResponseStatusCode : 0;
    const QString code = QString::number(status);
    const RecordPtr answer = asRecord(answerTree());
    const QStringList messages = answer ? errorMessages(answer->get("errors")) : QStringList();
    if (code.startsWith(QLatin1String("20")) && messages.isEmpty()) return true;
    QString text = QStringLiteral("Response code: ") + code;
    if (!messages.isEmpty()) text += kCRLF + messages.join(kCRLF);
    else if (status == 0 && rest) text += kCRLF + q(rest->cLastErrorText);
    else if (!rest || q(m_lastResponse).trimmed().isEmpty()) text += kCRLF + (rest ? q(rest->cResponseStatusText) : QString());
    else if (!answer) text += kCRLF + q(m_lastResponse).trimmed().left(500);
    m_cErrorText = text;
    return false;
}

Value wxShopifyBizObj::answerTree()
{
    if (!m_answerHeld) {
        m_answer = deserializeJSON(m_lastResponse);
        m_answerHeld = true;
    }
    return m_answer;
}

Value wxShopifyBizObj::dataAt(const Value& answer, std::initializer_list<const char*> path)
{
    const RecordPtr top = asRecord(answer);
    Value at = top ? top->get("data") : Value();
    for (const char* name : path) {
        const RecordPtr rec = asRecord(at);
        at = rec ? rec->get(name) : Value();
    }
    return at;
}

Value wxShopifyBizObj::getDataObject(const Value& answer)
{
    return dataAt(answer, {m_cEndPoint.toStdString().c_str(), "edges"});
}

Value wxShopifyBizObj::getPageInfo(const Value& answer)
{
    return dataAt(answer, {m_cEndPoint.toStdString().c_str(), "pageInfo"});
}

int wxShopifyBizObj::query(bool additive, const QString&)
{
    return guardOr("query", -1, [&]() -> int {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        m_lRequestFailed = false;
        m_nIterations = 0;
        m_cEndCursor.clear();
        const QString bench = host.benchmarkStart();
        if (!(additive && isOpen())) createCursor();
        bool ok = shopNameIsValid();
        bkRest* rest = ok ? getRest() : nullptr;
        if (!rest) ok = false;
        const std::string path = m_oURL && m_oURL->get("cPath").isText() ? m_oURL->get("cPath").text() : "/";
        Value last;
        while (ok) {
            QCoreApplication::processEvents();
            if (++m_nIterations > m_nMaxQueryIterations) {
                createCursor();
                m_cErrorText = QStringLiteral("The query was stopped after ") + QString::number(m_nMaxQueryIterations) +
                               QStringLiteral(" requests.");
                ok = false;
                break;
            }
            const QString text = graphQLText();
            m_cRequestURL = m_cAPIPath;
            m_cRequest = text;
            saveJSON(QStringLiteral("URL: ") + m_cAPIPath + kCRLF + kCRLF + text, logName(QStringLiteral("QueryRequest.json")));
            m_lastResponse = rest->fullRequestString("POST", path, makeJSON(QStringLiteral("query"), text));
            m_answerHeld = false;
            m_cResponse = q(m_lastResponse);
            saveJSON(q(formatJSON(m_lastResponse)), logName(QStringLiteral("QueryResponse.json")));
            if (!success()) {
                traceText(QStringLiteral("Query failed\r\n\r\nResponse: ") + m_cResponse + QStringLiteral("\r\n\r\n") +
                          m_cErrorText);
                ok = false;
                break;
            }
            // The tree the check read: the rows are taken from it, and the
            // hooks change it, so it is not held for another check.
            const Value parsed = m_cSerializedAs.compare(QLatin1String("XML"), Qt::CaseInsensitive) != 0
                                     ? answerTree()
                                     : deserialize(m_lastResponse);
            m_answerHeld = false;
            m_answer = Value();
            if (parsed.isNull()) break;
            last = parsed;
            fillFromCollection(getDataObject(parsed));
            if (!m_lIncludePageInfo) break;
            const RecordPtr info = asRecord(getPageInfo(parsed));
            if (!info || !info->get("hasNextPage").toBool()) break;
            const Value cursor = info->get("endCursor");
            // A page that says there is more but names no place to go on from
            // would be asked for again and again.
            if (!cursor.isText() || cursor.text().empty()) {
                m_cErrorText = QStringLiteral("The answer says there is a next page but gives no end cursor.");
                ok = false;
                break;
            }
            m_cEndCursor = q(cursor.text());
        }
        // A hook that reads more (the order lines) fails the query the same way.
        if (ok) {
            postQueryHook(last);
            ok = !m_lRequestFailed;
        }
        if (!ok) {
            m_lRequestFailed = true;
            // Rows of the pages before the failure would be taken for the
            // whole answer (orders without their lines among them).
            createCursor();
        }
        if (!cFilter().isEmpty()) setFilter(cFilter());
        recount();
        host.benchmarkStop(bench, m_name + QStringLiteral(" query"), m_name);
        if (isOpen()) goTop();
        return ok ? static_cast<int>(std::max<int64_t>(0, reccount())) : -1;
    });
}

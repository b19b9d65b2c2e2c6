#include "wxFBBizObj.h"

#include "QObjectAdapter.h"
#include "WebApiHost.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "webtext.h"

#include <QCoreApplication>

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::idText;
using bk::webapi::WebApiHost;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

const QString kCRLF = QStringLiteral("\r\n");

// The member of the answer named after the resource, whatever its case.
Value resourceMember(const RecordPtr& answer, const QString& resource)
{
    if (!answer) return Value();
    for (std::size_t i = 0; i < answer->size(); ++i)
        if (q(answer->nameAt(i)).compare(resource, Qt::CaseInsensitive) == 0) return answer->valueAt(i);
    return Value();
}

} // namespace

wxFBBizObj::wxFBBizObj(QObject* parent) : bkAPIBizObj(parent)
{
    m_name = QStringLiteral("wxFBBizObj");
    m_cPlatform = QStringLiteral("FastBound");
    m_cSerializedAs = QStringLiteral("JSON");
    m_lEscapeOnSerialize = true;
    m_lMapNullValues = false;
    m_lUseDataMap = true;
    m_nIterationBlockSize = 100;
    m_nMaxQueryIterations = 1000;
    m_cAPIPathPattern = defaultAPIPath();
}

QString wxFBBizObj::defaultAPIPath()
{
    QString service = qEnvironmentVariable("WEXMORA_FASTBOUND_API_URL", QStringLiteral("https://cloud.fastbound.com"));
    while (service.endsWith(QLatin1Char('/'))) service.chop(1);
    return service + QStringLiteral("/{accountNum}/api/");
}

bool wxFBBizObj::init(const QVariantList& values)
{
    m_oOptions = bkObjectFactory::instance().make(QStringLiteral("optionsFB"), {}, {},
                                                  {QObjectAdapter::fromObject(this)});
    if (m_oOptions) {
        if (!m_oOptions->parent()) m_oOptions->setParent(this);
        QMetaObject::invokeMethod(m_oOptions, "load", Q_ARG(QString, QString()));
    }
    setCAPIPath(apiBase());
    if (!bkAPIBizObj::init(values)) return false;
    if (!m_cResource.isEmpty() && !getFields().isEmpty()) {
        createCursor();
        setFieldDefaults();
    }
    return true;
}

QString wxFBBizObj::apiBase() const
{
    QString path = m_cAPIPathPattern;
    // The account number is a path segment: anything else in it would move
    // the request (and the key) elsewhere on the service.
    path.replace(QLatin1String("{accountNum}"), q(bk::webapi::urlencode(m_cAccountNum.trimmed().toStdString())));
    return path;
}

QString wxFBBizObj::logName(const QString& ending) const { return m_cPlatform + m_cResource + ending; }

void wxFBBizObj::afterGetObjectRef(const QString& key, QObject* member)
{
    const bool fresh = member && lIsNewObjRef();
    bkAPIBizObj::afterGetObjectRef(key, member);
    if (!fresh || key != QLatin1String("http")) return;
    if (auto* http = qobject_cast<bkHTTP*>(member)) {
        const QByteArray basic = (QStringLiteral(":") + m_cAPIKey).toUtf8().toBase64();
        http->addHeader("Authorization", "Basic " + basic.toStdString());
        http->cCAFile = WebApiHost::current().webAppSetting("cAPICAFile").toString().toStdString();
    }
}

QString wxFBBizObj::getQueryParms()
{
    QString parms = QStringLiteral("?take=") + QString::number(m_nIterationBlockSize);
    if (m_pagesRead > 0) parms += QStringLiteral("&skip=") + QString::number(m_pagesRead * m_nIterationBlockSize);
    return parms;
}

void wxFBBizObj::addSaveHeaders()
{
    if (bkHTTP* http = getHTTP()) {
        http->addHeader("Content-Type", "application/json-patch+json");
        http->addHeader("X-AuditUser", m_cAuditUser.toStdString());
    }
}

void wxFBBizObj::removeSaveHeaders()
{
    if (bkHTTP* http = getHTTP()) {
        http->removeHeader("Content-Type");
        http->removeHeader("X-AuditUser");
    }
}

// ---------------------------------------------------------------- query

int wxFBBizObj::query(const QString& id, bool append)
{
    return guardOr("query", 0, [&]() -> int {
        WebApiHost& host = WebApiHost::current();
        bkHTTP* http = getHTTP();
        m_cErrorText.clear();
        m_lRequestFailed = false;
        m_nIterations = 0;
        m_pagesRead = 0;
        const QString bench = host.benchmarkStart();
        if (!(append && isOpen())) createCursor();
        const QString base = apiBase();
        setCAPIPath(base);
        QString parms = getQueryParms();
        Value last;
        bool failed = !http;
        while (http) {
            QCoreApplication::processEvents();
            if (++m_nIterations > m_nMaxQueryIterations) {
                createCursor();
                failed = true;
                break;
            }
            QString url = base + cEndPoint();
            if (id.isEmpty()) {
                url += parms;
            } else {
                if (!url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
                url += id;
            }
            m_cRequestURL = url;
            m_cVerb = QStringLiteral("GET");
            saveJSON(url, logName(QStringLiteral("QueryRequestURL.txt")));
            http->cHTTPVerb = "GET";
            const std::string response = http->httpGet(url.toStdString());
            m_cResponse = q(response);
            saveJSON(m_cResponse, logName(QStringLiteral("QueryResponse.json")));
            if (http->cResultCode != "200") {
                traceText(QStringLiteral("Query failed") + kCRLF + kCRLF + QStringLiteral("Response: ") + m_cResponse +
                          kCRLF + m_cErrorText);
                failed = true;
                break;
            }
            const Value parsed = deserializeJSON(response);
            last = parsed;
            const RecordPtr answer = asRecord(parsed);
            const Value rows = resourceMember(answer, m_cResource);
            const CollectionPtr list = asCollection(rows);
            fillFromCollection(list ? rows : parsed);
            ++m_pagesRead;
            if (!id.isEmpty() || !answer) break;
            if (list && list->count() == 0) break;
            if (!answer->hasProperty("records")) break;
            recount();
            if (reccount() >= answer->get("records").toInt()) break;
            parms = getQueryParms();
        }
        if (!failed) postQueryHook(last);
        else m_lRequestFailed = true;
        if (!cFilter().isEmpty()) setFilter(cFilter());
        recount();
        host.benchmarkStop(bench, m_name + QStringLiteral(" query"), m_name);
        if (isOpen()) goTop();
        return static_cast<int>(std::max<int64_t>(0, reccount()));
    });
}

// ---------------------------------------------------------------- save

bool wxFBBizObj::save(const RecordPtr& given)
{
    const bool adding = m_lAdd;
    if ((adding && !m_lCanAdd) || (!adding && !m_lCanUpdate)) return false;
    return guard("save", [&] {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        m_lRequestFailed = false;
        const QString bench = host.benchmarkStart();
        const RecordPtr local = given ? given : getRecord();
        RecordPtr remote = local ? remapToREST(local) : nullptr;
        if (!remote) remote = Record::make();
        preSaveHook(remote);
        QString endpoint = cEndPoint();
        if (!adding) {
            if (!endpoint.endsWith(QLatin1Char('/'))) endpoint += QLatin1Char('/');
            endpoint += idText(remote->get("id")).trimmed();
        }
        const bool hadId = remote->hasProperty("id");
        const Value id = remote->get("id");
        remote->remove("id");
        const std::string body = serialize(Value(std::shared_ptr<Object>(remote)));
        if (hadId) remote->set("id", id);
        const QString base = apiBase();
        setCAPIPath(base);
        const QString url = base + endpoint;
        const QString op = adding ? QStringLiteral("Add") : QStringLiteral("Update");
        m_cVerb = adding ? QStringLiteral("POST") : QStringLiteral("PUT");
        m_cRequestURL = url;
        const QString pretty = q(formatJSON(body));
        m_cRequest = m_cVerb + kCRLF + pretty;
        saveJSON(QStringLiteral("URL: ") + url + kCRLF + kCRLF + q(body), logName(op + QStringLiteral("Request.json")));
        bool ok = false;
        bkHTTP* http = getHTTP();
        if (http) {
            http->cPostBuffer = body;
            http->cHTTPVerb = m_cVerb.toStdString();
            addSaveHeaders();
            const std::string response = http->httpPost(url.toStdString());
            removeSaveHeaders();
            http->cPostBuffer.clear();
            const QString message = q(http->cResultCodeMessage);
            m_cResponse = QStringLiteral("HTTP result is ") + q(http->cResultCode) +
                          (message.isEmpty() ? QString() : QStringLiteral(": ") + message) + kCRLF +
                          q(formatJSON(response));
            saveJSON(m_cResponse, logName(op + QStringLiteral("Response.json")));
            if (q(response).contains(QLatin1String("<html>"), Qt::CaseInsensitive)) {
                m_cErrorText = q(response);
            } else {
                deserializeJSON(response);
                ok = http->cResultCode == "204";
                if (!ok)
                    traceText(QStringLiteral("Save failed") + kCRLF + kCRLF + QStringLiteral("Response:") + m_cResponse +
                              kCRLF + m_cErrorText);
            }
        }
        if (!ok) m_lRequestFailed = true;
        m_lAdd = false;
        host.benchmarkStop(bench, m_name + QStringLiteral(" save"), m_name);
        return ok;
    });
}

#include "wxQBOBizObj.h"

#include "CatalogSettings.h"
#include "Names.h"
#include "QObjectAdapter.h"
#include "WebApiHost.h"
#include "bkDataMapper.h"
#include "bkRest.h"
#include "jsontext.h"
#include "webtext.h"

#include <QCoreApplication>
#include <QUrl>

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::WebApiHost;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

const QString kCRLF = QStringLiteral("\r\n");

QString profileText(const char* name, const QString& fallback = {})
{
    return bk::catalog::settingText("oBackOfficeApp", name, fallback).trimmed();
}

QString textOf(const Value& v)
{
    if (v.isText()) return q(v.text()).trimmed();
    if (v.isNull()) return {};
    if (v.kind() == Value::Kind::Integer) return QString::number(v.integer());
    return q(v.toString()).trimmed();
}

} // namespace

wxQBOBizObj::wxQBOBizObj(QObject* parent) : bkAPIBizObj(parent)
{
    m_name = QStringLiteral("wxQBOBizObj");
    m_cPlatform = QStringLiteral("QBO");
    m_cSerializedAs = QStringLiteral("JSON");
    m_lEscapeOnSerialize = false;
    m_lUseDataMap = true;
    m_nIterationBlockSize = 100;
    m_nHTTPTimeout = 30;
}

bool wxQBOBizObj::init(const QVariantList& values)
{
    m_lUseSandboxAPI = bk::catalog::settingFlag("oBackOfficeApp", "lUseSandboxAPI", false);
    QString base = m_lUseSandboxAPI
                       ? profileText("cQBOSandboxAPIURL", QStringLiteral("https://sandbox-quickbooks.api.intuit.com"))
                       : profileText("cQBOAPIURL", QStringLiteral("https://quickbooks.api.intuit.com"));
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    setCAPIPath(base + QStringLiteral("/v3/company/"));
    if (!bkAPIBizObj::init(values)) return false;
    if (!m_cResource.isEmpty() && !getFields().isEmpty()) {
        createCursor();
        setFieldDefaults();
    }
    return true;
}

void wxQBOBizObj::setCWhere(const QString& condition)
{
    if (isOpen()) createCursor();
    if (condition.isEmpty() || m_cWhere.isEmpty()) m_cWhere = condition;
    else m_cWhere += QStringLiteral(" and ") + condition;
}

int wxQBOBizObj::queryByEqual(const QString& property, const QString& value)
{
    setCWhere(QString());
    setCWhere(property + QStringLiteral(" = ") + quoted(value));
    return query();
}

QString wxQBOBizObj::onlyValue(int found, const QString& field)
{
    if (found != 1) return QStringLiteral("-1");
    return textOf(getValue(field));
}

QString wxQBOBizObj::quoted(const QString& value)
{
    QString inner = value;
    inner.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    inner.replace(QLatin1String("'"), QLatin1String("\\'"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString wxQBOBizObj::alignedKey(const QString& key)
{
    const QString k = key.trimmed();
    return k.size() >= 38 ? k : QString(38 - k.size(), QLatin1Char(' ')) + k;
}

QString wxQBOBizObj::copyName(const QString& ending) const
{
    return bk::catalog::settingText("oApp", "cPOSSystem").trimmed() + m_cResource + ending;
}

QString wxQBOBizObj::companyPath() const
{
    const QString path = m_oURL && m_oURL->get("cPath").isText() ? q(m_oURL->get("cPath").text()) : QString();
    return (path.isEmpty() ? QStringLiteral("/") : path) + profileText("cCompanyID");
}

QString wxQBOBizObj::startLine(const QString& verb, const QString& path, const QString& query) const
{
    return verb + QLatin1Char(' ') + path + (query.isEmpty() ? QString() : QLatin1Char('?') + query) +
           QStringLiteral(" HTTP/1.1");
}

// ---------------------------------------------------------------- members

void wxQBOBizObj::refreshToken(bkRest* rest)
{
    // The profile keeps the reason of a failed refresh; the request then
    // fails at the API with its own answer.
    if (QObject* profile = QObjectAdapter::globalObject("oBackOfficeApp");
        profile && QObjectAdapter::hasMethod(profile, "refreshAccessToken"))
        QObjectAdapter::invoke(profile, "refreshAccessToken", {});
    rest->removeHeader("Authorization");
    rest->addHeader("Authorization", ("Bearer " + profileText("cAccessToken")).toStdString());
    rest->clearAllQueryParams();
    rest->addQueryParam("minorversion", m_cMinorVersion.toStdString());
}

bkRest* wxQBOBizObj::getRest()
{
    auto* rest = qobject_cast<bkRest*>(getObjectRef(QStringLiteral("chilkatRest")));
    if (!rest) return nullptr;
    if (!m_restConnected) {
        int port = 443;
        const QString server = apiHost(port);
        rest->cCAFile = profileText("cQBOCAFile").toStdString();
        if (!rest->connect(server.toStdString(), port, true, true)) {
            m_cErrorText = q(rest->cLastErrorText);
            return nullptr;
        }
        m_restConnected = true;
        rest->removeHeader("Content-Type");
        rest->removeHeader("Accept");
        rest->addHeader("Content-Type", "application/json");
        rest->addHeader("Accept", "application/json");
    }
    refreshToken(rest);
    return rest;
}

void wxQBOBizObj::afterGetObjectRef(const QString& key, QObject* member)
{
    const bool fresh = member && lIsNewObjRef();
    bkAPIBizObj::afterGetObjectRef(key, member);
    if (!fresh || !key.startsWith(QLatin1String("datamap"))) return;
    if (auto* m = qobject_cast<bkDataMapper*>(member)) m->setCMapObjectType(m_cMapObjectType);
}

// ---------------------------------------------------------------- judging

bool wxQBOBizObj::success(bkRest* rest)
{
    if (!rest) return false;
    const int status = rest->nResponseStatusCode;
    if (status == 0) {
        m_cErrorText = q(rest->cLastErrorText);
        return false;
    }
    if (status == 200) return true;
    // The request's headers as sent, the Authorization value left out.
    QString header = QStringLiteral("Authorization: ") + kCRLF;
    for (const char* name : {"Content-Type", "Accept"})
        header += QLatin1String(name) + QStringLiteral(": ") + q(rest->getHeader(name)) + kCRLF;
    QString code = QString::number(status);
    code = QString(std::max<qsizetype>(0, 10 - code.size()), QLatin1Char(' ')) + code;
    m_cErrorText = QStringLiteral("Request Header: ") + kCRLF + header + QStringLiteral("----") + kCRLF +
                   QStringLiteral("Response StatusCode = ") + code + kCRLF + QStringLiteral("Response StatusLine: ") +
                   q(rest->cResponseStatusText) + kCRLF + QStringLiteral("Response Header:") + kCRLF +
                   q(rest->cResponseHeaders) + kCRLF + kCRLF + q(m_lastResponse);
    return false;
}

Value wxQBOBizObj::getDataObject(const Value& answer)
{
    const RecordPtr top = asRecord(answer);
    if (!top) return {};
    const std::string resource = m_cResource.toStdString();
    if (top->hasProperty("QueryResponse")) {
        const RecordPtr page = asRecord(top->get("QueryResponse"));
        return page && page->hasProperty(resource) ? page->get(resource) : Value();
    }
    return top->hasProperty(resource) ? top->get(resource) : Value();
}

nlohmann::ordered_json wxQBOBizObj::remapOutJSON(const RecordPtr& local, bool noBlanks)
{
    bkDataMapper* m = getDataMap();
    if (!m) return nlohmann::ordered_json::object();
    nlohmann::ordered_json out = m->mapOut(local, noBlanks).json;
    return out.is_object() ? out : nlohmann::ordered_json::object();
}

RecordPtr wxQBOBizObj::typedRecord(const RecordPtr& record)
{
    auto out = Record::make();
    CursorPtr c = cursor();
    if (!record || !c) return out;
    for (std::size_t i = 0; i < record->size(); ++i) {
        const std::string& name = record->nameAt(i);
        const Value& v = record->valueAt(i);
        if (v.isObject() || !isField(q(name))) continue;
        const RecordPtr meta = getMeta(q(name));
        const std::string type = meta && meta->get("type").isText() ? meta->get("type").text() : std::string("C");
        out->set(name, castTo(v, type.empty() ? 'C' : type[0]));
    }
    return out;
}

RecordPtr wxQBOBizObj::insert(const RecordPtr& record)
{
    if (!m_fillingPage || !record) return bkAPIBizObj::insert(record);
    return appendUncounted(record);
}

// ---------------------------------------------------------------- query

int wxQBOBizObj::query()
{
    return guardOr("query", -1, [&]() -> int {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        m_nIterations = 0;
        const QString bench = host.benchmarkStart();
        createCursor();
        preQueryHook();
        bool ok = true;
        while (true) {
            QCoreApplication::processEvents();
            ++m_nIterations;
            bkRest* rest = getRest();
            if (!rest) {
                ok = false;
                break;
            }
            QString text = QStringLiteral("select * from ") + cEndPoint();
            if (!m_cWhere.isEmpty()) text += QStringLiteral(" where ") + m_cWhere;
            text += QStringLiteral(" StartPosition ") +
                    QString::number((m_nIterations - 1) * m_nIterationBlockSize + 1) + QStringLiteral(" MaxResults ") +
                    QString::number(m_nIterationBlockSize);
            rest->addQueryParam("query", text.toStdString());
            const QString path = companyPath() + QStringLiteral("/query");
            m_lastResponse = rest->fullRequestNoBody("GET", path.toStdString());
            m_cResponse = q(m_lastResponse);
            const QString query = QStringLiteral("minorversion=") + m_cMinorVersion + QStringLiteral("&query=") +
                                  QString::fromLatin1(QUrl::toPercentEncoding(text));
            m_cRequest = startLine(QStringLiteral("GET"), path, query);
            saveJSON(m_cRequest, copyName(QStringLiteral("QueryRequest.txt")));
            saveJSON(q(formatJSON(m_lastResponse)), copyName(QStringLiteral("QueryResponse.json")));
            if (!success(rest)) {
                ok = false;
                break;
            }
            const Value entities = getDataObject(deserialize(m_lastResponse));
            if (entities.isNull()) break;
            m_fillingPage = true;
            fillFromCollection(entities);
            m_fillingPage = false;
            recount();
            goTop();
            const auto list = asCollection(entities);
            if (!list || list->count() < m_nIterationBlockSize) break;
        }
        int result = -1;
        if (ok) {
            if (CursorPtr c = cursor(); c && isField(QStringLiteral("posPK"))) {
                for (goTop(); !eof(); skip())
                    replace(QStringLiteral("posPK"),
                            Value(alignedKey(textOf(getValue(QStringLiteral("posPK")))).toStdString()));
            }
            postQueryHook();
            if (isOpen()) goTop();
            result = static_cast<int>(std::max<int64_t>(0, reccount()));
        } else {
            workSession().close(m_alias.toStdString());
            traceText(QStringLiteral("Query failed\r\n\r\n") + m_cErrorText);
        }
        host.benchmarkStop(bench, m_name + QStringLiteral(" query"), m_name);
        return result;
    });
}

// ---------------------------------------------------------------- save

bool wxQBOBizObj::save(const RecordPtr& given)
{
    return guard("save", [&] {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        bkRest* rest = getRest();
        const QString bench = host.benchmarkStart();
        if (m_cRequestPreload.isEmpty()) {
            RecordPtr local = given ? given->clone() : getRecord();
            if (!local) local = Record::make();
            if (m_lAdd)
                for (const char* gone : {"Id", "posPK", "SyncToken"}) local->remove(gone);
            nlohmann::ordered_json request = remapOutJSON(local);
            preSaveHook(request);
            m_cRequest = q(request.dump());
        } else {
            m_cRequest = m_cRequestPreload;
        }
        const QString path = companyPath() + QLatin1Char('/') + cEndPoint().toLower();
        bool ok = false;
        int status = 0;
        if (rest) {
            m_lastResponse = rest->fullRequestString("POST", path.toStdString(), m_cRequest.toStdString());
            m_cResponse = q(m_lastResponse);
            status = rest->nResponseStatusCode;
            nlohmann::ordered_json copy = nlohmann::ordered_json::object();
            copy["_request"] = startLine(QStringLiteral("POST"), path,
                                         QStringLiteral("minorversion=") + m_cMinorVersion).toStdString();
            const auto sent = nlohmann::ordered_json::parse(m_cRequest.toStdString(), nullptr, false);
            if (sent.is_object())
                for (auto it = sent.begin(); it != sent.end(); ++it) copy[it.key()] = it.value();
            saveJSON(q(copy.dump(2)), copyName(QStringLiteral("SaveRequest.json")));
            saveJSON(q(formatJSON(m_lastResponse)), copyName(QStringLiteral("SaveResponse.json")));
            ok = status == 200;
        }
        if (ok) {
            const RecordPtr saved = asRecord(getDataObject(deserialize(m_lastResponse)));
            m_cWebPK = saved ? textOf(saved->get(m_cWebPKField.toStdString())) : QString();
            if (CursorPtr c = cursor(); c && !c->eof() && !c->bof()) {
                if (isField(QStringLiteral("posPK")))
                    replace(QStringLiteral("posPK"), Value(alignedKey(m_cWebPK).toStdString()));
                else if (isField(QStringLiteral("Id")))
                    replace(QStringLiteral("Id"), Value(m_cWebPK.toStdString()));
            }
            postSaveHook(saved ? saved : Record::make());
            m_lAdd = false;
        } else {
            const QString answer = rest && status != 0 ? q(formatJSON(m_lastResponse))
                                                       : (rest ? q(rest->cLastErrorText) : m_cErrorText);
            m_cErrorText = kCRLF + kCRLF + QStringLiteral("Response code: ") + QString::number(status) + kCRLF +
                           kCRLF + answer;
            traceText(QStringLiteral("Save failed") + m_cErrorText);
        }
        host.benchmarkStop(bench, m_name + QStringLiteral(" save"), m_name);
        return ok;
    });
}

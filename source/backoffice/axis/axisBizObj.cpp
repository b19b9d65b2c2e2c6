#include "axisBizObj.h"

#include "CatalogSettings.h"
#include "Cursor.h"
#include "Names.h"
#include "WebApiHost.h"
#include "bkHTTP.h"
#include "bkwJSONSerializer.h"
#include "webtext.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <cmath>

using namespace bk;
using bk::catalog::settingText;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::WebApiHost;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

const QString kCRLF = QStringLiteral("\r\n");

std::function<QDateTime()>& clockFn()
{
    static std::function<QDateTime()> clock;
    return clock;
}

std::string trimmed(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::string textOf(const Value& v)
{
    if (v.isText()) return v.text();
    if (v.isNull()) return {};
    if (v.kind() == Value::Kind::Integer) return std::to_string(v.integer());
    return v.toString();
}

bool isTextType(const std::string& t) { return t == "C" || t == "M"; }

QString profileText(const char* name) { return settingText("oBackOfficeApp", name).trimmed(); }

std::string enc(const QString& s) { return bk::webapi::urlencode(s.toStdString()); }

} // namespace

axisBizObj::axisBizObj(QObject* parent) : bkAPIBizObj(parent)
{
    m_name = QStringLiteral("axisBizObj");
    m_cPlatform = QStringLiteral("Axis");
    m_cSerializedAs = QStringLiteral("JSON");
    m_cMapAlias = QStringLiteral("axisMap");
    m_cMapPrefix = QStringLiteral("axis");
    m_lUseDataMap = false;
    m_lEscapeOnSerialize = true;
}

axisBizObj::~axisBizObj() = default;

void axisBizObj::setClock(std::function<QDateTime()> clock) { clockFn() = std::move(clock); }

QDateTime axisBizObj::now() { return clockFn() ? clockFn()() : QDateTime::currentDateTime(); }

bool axisBizObj::init(const QVariantList& values)
{
    if (m_cAPIPath.isEmpty()) {
        QString path = profileText("cAPIPath");
        while (path.endsWith(QLatin1Char('/'))) path.chop(1);
        setCAPIPath(path);
    }
    m_cTokenUser = settingText("oBackOfficeApp", "cAPIUsername");
    m_cTokenPassword = settingText("oBackOfficeApp", "cAPIPassword");
    if (!bkAPIBizObj::init(values)) return false;
    if (m_cEndPoint.isEmpty()) m_cEndPoint = m_cResource.toLower();
    if (m_alias.isEmpty()) setAlias(QStringLiteral("axis") + m_cResource);
    if (!m_cResource.isEmpty() && !getFields().isEmpty()) {
        createCursor();
        setFieldDefaults();
    }
    return true;
}

QString axisBizObj::copyName(const QString& ending) const { return QStringLiteral("axis") + m_cResource + ending; }

// ---------------------------------------------------------------- token

QString axisBizObj::getBearerToken()
{
    const bool held = !m_cBearerToken.isEmpty() && m_tBearerTokenExpire.isValid() &&
                      m_tBearerTokenExpire >= now().addSecs(m_nBearerTokenExpireBuffer);
    if (!held) requestToken();
    return m_cBearerToken;
}

bool axisBizObj::requestToken()
{
    // A client of its own: the shared one carries the bearer header, which
    // has no place in the token request.
    bkHTTP http;
    http.cCAFile = profileText("cAPICAFile").toStdString();
    http.nConnectTimeout = m_nHTTPTimeout;
    http.nResponseTimeout = m_nHTTPTimeout;
    const QByteArray client =
        (settingText("oBackOfficeApp", "cAPIClientID") + QLatin1Char(':') + settingText("oBackOfficeApp", "cAPIClientSecret"))
            .toUtf8();
    http.addHeader("Authorization", "Basic " + client.toBase64().toStdString());
    http.cContentType = "application/json";
    // Both values encoded: a "&" or "+" in either would change the form.
    http.cPostBuffer = "username=" + enc(m_cTokenUser) + "&password=" + enc(m_cTokenPassword) + "&grant_type=password";
    const std::string reply = http.httpPost((m_cAPIPath + QStringLiteral("/token")).toStdString());
    m_cBearerToken.clear();
    m_tBearerTokenExpire = QDateTime();
    if (http.cResultCode != "200") return false;
    const auto answer = nlohmann::ordered_json::parse(reply, nullptr, false);
    if (!answer.is_object() || !answer.contains("access_token") || !answer["access_token"].is_string()) return false;
    qint64 seconds = 0;
    const auto& expires = answer.contains("expires_in") ? answer["expires_in"] : nlohmann::ordered_json();
    if (expires.is_number()) seconds = expires.get<qint64>();
    else if (expires.is_string()) seconds = QString::fromStdString(expires.get<std::string>()).toLongLong();
    m_cBearerToken = q(answer["access_token"].get<std::string>());
    m_tBearerTokenExpire = now().addSecs(seconds);
    return true;
}

bkHTTP* axisBizObj::getHTTP()
{
    bkHTTP* http = bkAPIBizObj::getHTTP();
    if (!http) return nullptr;
    // Both limits: an answer that never comes must end the request too, so
    // that the block can shrink.
    http->nConnectTimeout = m_nHTTPTimeout;
    http->nResponseTimeout = m_nHTTPTimeout;
    http->removeHeader("Authorization");
    http->addHeader("Authorization", ("Bearer " + getBearerToken()).toStdString());
    return http;
}

void axisBizObj::afterGetObjectRef(const QString& key, QObject* member)
{
    const bool fresh = member && lIsNewObjRef();
    bkAPIBizObj::afterGetObjectRef(key, member);
    if (!fresh || key != QLatin1String("http")) return;
    // The authorities to trust instead of the system's, for a server behind
    // a certificate of its own.
    if (auto* http = qobject_cast<bkHTTP*>(member)) http->cCAFile = profileText("cAPICAFile").toStdString();
}

// ---------------------------------------------------------------- query

nlohmann::ordered_json axisBizObj::queryParmObject()
{
    nlohmann::ordered_json parms = nlohmann::ordered_json::object();
    parms["take"] = m_nIterationBlockSize;
    parms["skip"] = m_nSkip;
    return parms;
}

QString axisBizObj::getQueryParms()
{
    m_oParms = queryParmObject();
    return QLatin1Char('?') + q(bk::webapi::urlencode(m_oParms.dump()));
}

bool axisBizObj::adjustBlockSize()
{
    bkHTTP* http = getHTTP();
    if (!http || !q(http->cErrorMsg).startsWith(QLatin1String("The operation timed out"))) return false;
    const int smaller = static_cast<int>(std::lround(m_nIterationBlockSize * 0.8));
    if (smaller >= m_nIterationBlockSize || smaller < 1) return false;
    m_nIterationBlockSize = smaller;
    return true;
}

int axisBizObj::query(bool additive)
{
    bool finished = false;
    const int rows = guardOr("query", 0, [&]() -> int {
        WebApiHost& host = WebApiHost::current();
        bkHTTP* http = getHTTP();
        const QString base = m_cAPIPath + QStringLiteral("/api/");
        m_cErrorText.clear();
        m_lRequestFailed = false;
        m_nIterations = 0;
        m_nRetry = 0;
        m_nSkip = 0;
        const QString bench = host.benchmarkStart();
        preQueryHook();
        if (!(additive && isOpen())) createCursor();
        bool ok = false;
        while (http) {
            QCoreApplication::processEvents();
            const QString parms = getQueryParms();
            if (m_nIterations > m_nMaxQueryIterations) {
                createCursor();
                break;
            }
            const QString url = base + cEndPoint() + parms;
            saveJSON(url, copyName(QStringLiteral("QueryRequestURL.txt")));
            const QString blockBench = host.benchmarkStart();
            http->cHTTPVerb = "GET";
            const std::string reply = http->httpGet(url.toStdString());
            setResponse(reply);
            saveJSON(m_cResponse, copyName(QStringLiteral("QueryResponse.json")));
            const QString label =
                m_name + QStringLiteral(" block query (blocksize: ") + QString::number(m_nIterationBlockSize) + QLatin1Char(')');
            if (http->cResultCode != "200") {
                host.benchmarkStop(blockBench, QStringLiteral("*Failed* ") + label, m_name);
                if (m_nRetry >= m_nRetryLimit) break;
                // A time-out shrinks the block instead of counting, until
                // the block is as small as it gets.
                if (!adjustBlockSize()) ++m_nRetry;
                m_lRetry = true;
                continue;
            }
            host.benchmarkStop(blockBench, label, m_name);
            // The products are read one at a time, each just before it is
            // filled in, where the answer reads so without doubt; any other
            // answer is read whole first.
            Value answer;
            m_filling = true;
            const bool listed =
                m_cSerializedAs.compare(QLatin1String("XML"), Qt::CaseInsensitive) != 0 &&
                getJSON()->readListed(reply, {"axisContent", "data"}, answer, [&](Value& item) {
                    fillItem(item);
                    QCoreApplication::processEvents();
                });
            if (!listed) answer = deserialize(reply);
            const RecordPtr top = asRecord(answer);
            const RecordPtr content = top ? asRecord(top->get("axisContent")) : nullptr;
            if (!listed) fillFromCollection(content ? content->get("data") : Value());
            m_filling = false;
            recount();
            m_lRetry = false;
            m_nRetry = 0;
            ++m_nIterations;
            m_nSkip += m_nIterationBlockSize;
            const Value total = content ? content->get("total") : Value();
            if (!total.isNumeric() || reccount() >= total.toInt()) {
                ok = true;
                break;
            }
            if (m_nIterations == 1) emit postTotal(static_cast<int>(total.toInt()));
            else emit onIteration();
        }
        postQueryHook();
        if (ok) {
            host.benchmarkStop(bench, m_name + QStringLiteral(" query"), m_name);
        } else {
            m_lRequestFailed = true;
            const QString code = http ? q(http->cResultCode) : QString();
            m_cErrorText = (code.isEmpty() ? QString() : code + QStringLiteral(": ")) + (http ? q(http->cErrorMsg) : QString());
        }
        if (isOpen()) goTop();
        finished = true;
        return static_cast<int>(std::max<int64_t>(0, reccount()));
    });
    if (!finished) m_lRequestFailed = true;
    return rows;
}

RecordPtr axisBizObj::insert(const RecordPtr& record)
{
    if (!m_filling || !record) return bkAPIBizObj::insert(record);
    // A row of an answer being read: appended without counting, and each
    // member converted as beforeSetRecord does and written by its field
    // number in the same pass.
    return guard("insert", [&]() -> RecordPtr {
        Cursor& c = requireCursor();
        c.append();
        setFieldDefaultValues();
        if (m_lStripBlankFieldsOnSetRecord) stripBlanks(record);
        fieldsOf(c);
        for (std::size_t i = 0; i < record->size(); ++i) {
            const int f = fieldAt(c, i, record->nameAt(i));
            if (f < 0) continue;
            const Value& v = record->valueAt(i);
            const char type = static_cast<char>(c.schema().fields()[f].type);
            if (v.isText() && type != 'C' && type != 'M') c.replace(f, castTo(v, type));
            else c.replace(f, v);
        }
        return nullptr;
    });
}

void axisBizObj::fieldsOf(const Cursor& c)
{
    // Fields are only ever added to a cursor, never renamed or taken away:
    // a number found stays good while the cursor and its width do.
    const std::size_t width = c.schema().fields().size();
    if (m_fieldAtOf.lock().get() != &c || m_fieldAtWidth != width) {
        m_fieldAt.clear();
        m_fieldAtOf = c.weak_from_this();
        m_fieldAtWidth = width;
    }
}

int axisBizObj::fieldAt(const Cursor& c, std::size_t place, const std::string& name)
{
    if (m_fieldAt.size() <= place) m_fieldAt.resize(place + 1);
    FieldAt& at = m_fieldAt[place];
    if (!at.known || at.name != name) {
        at.name = name;
        at.field = c.fieldIndex(name);
        at.known = true;
    }
    return at.field;
}

void axisBizObj::beforeSetRecord(const RecordPtr& record)
{
    const CursorPtr c = cursor();
    if (!c || !record) return;
    fieldsOf(*c);
    for (std::size_t i = 0; i < record->size(); ++i) {
        if (!record->valueAt(i).isText()) continue;
        const int f = fieldAt(*c, i, record->nameAt(i));
        if (f < 0) continue;
        const char type = static_cast<char>(c->schema().fields()[f].type);
        if (type != 'C' && type != 'M') record->valueAt(i) = castTo(record->valueAt(i), type);
    }
}

// ---------------------------------------------------------------- save

bool axisBizObj::save(const RecordPtr& given)
{
    bool ok = false;
    guard("save", [&] {
        bkHTTP* http = getHTTP();
        const QString base = m_cAPIPath + QStringLiteral("/api/");
        m_cErrorText.clear();
        m_lRequestFailed = false;
        const bool adding = m_lAdd;
        const RecordPtr remote = remapToAxis(given ? given : getRecord());
        preSaveHook(remote);
        const Value id = remote->get("id");
        const QString url =
            base + (adding ? cEndPoint() : cEndPoint() + QLatin1Char('/') + QString::fromStdString(trimmed(textOf(id))));
        // The id names the record in the address, never in the body.
        remote->remove("id");
        const std::string body = serialize(Value(std::static_pointer_cast<Object>(remote)));
        const QString kind = adding ? QStringLiteral("Add") : QStringLiteral("Update");
        saveJSON(QStringLiteral("URL: ") + url + kCRLF + kCRLF + q(body), copyName(kind + QStringLiteral("Request.json")));
        QCoreApplication::processEvents();
        std::string reply;
        if (http) {
            const char* verb = adding ? "POST" : "PUT";
            http->cHTTPVerb = verb;
            http->cPostBuffer = body;
            reply = http->httpPost(url.toStdString());
            m_cRequest = QLatin1String(verb) + kCRLF + q(formatJSON(body));
        }
        m_cResponse = q(formatJSON(reply));
        saveJSON(m_cResponse, copyName(kind + QStringLiteral("Response.json")));
        if (q(reply).contains(QLatin1String("<html>"), Qt::CaseInsensitive)) {
            m_cErrorText = q(reply);
        } else {
            ok = success(deserialize(reply));
            // No answer at all: the client says why.
            if (!ok && m_cErrorText.isEmpty() && http && http->cResultCode.empty()) m_cErrorText = q(http->cErrorMsg);
        }
        if (!id.isNull()) remote->set("id", id);
    });
    if (!ok) m_lRequestFailed = true;
    m_lAdd = false;
    return ok;
}

bool axisBizObj::success(const Value& data)
{
    if (!data.isObject() || !data.object()) return false;
    if (asCollection(data)) return true;
    const RecordPtr reply = asRecord(data);
    if (!reply) return false;
    const Value error = reply->get("error");
    const bool judged = reply->hasProperty("error") && reply->hasProperty("axisContent");
    bool ok = false;
    if (reply->hasProperty("message") && lower(textOf(reply->get("message"))).find("invalid") != std::string::npos) {
        ok = false;
    } else if (judged) {
        const Value content = reply->get("axisContent");
        ok = error.isNull() && content.isLogical() && content.logical();
    }
    if (ok) return true;
    if (judged) {
        QString text = q(textOf(error)) + QStringLiteral(": ");
        if (const RecordPtr messages = asRecord(reply->get("axisContent"))) {
            for (std::size_t i = 0; i < messages->size(); ++i) {
                const CollectionPtr list = asCollection(messages->valueAt(i));
                const Value first = list && list->count() > 0 ? list->item(1) : messages->valueAt(i);
                text += q(textOf(first)) + kCRLF;
            }
            if (text.endsWith(kCRLF)) text.chop(kCRLF.size());
        }
        m_cErrorText = text;
    } else if (error.isText()) {
        m_cErrorText = q(error.text());
    } else {
        m_cErrorText = q(formatJSON(getJSON()->serialize(data)));
    }
    return false;
}

// ---------------------------------------------------------------- mapping

std::string axisBizObj::phoneDigits(const std::string& text)
{
    const std::string low = lower(text);
    std::size_t cut = std::string::npos;
    for (const char* mark : {"ext", "x", "#"}) cut = std::min(cut, low.find(mark));
    std::string digits;
    for (std::size_t i = 0; i < std::min(cut, text.size()); ++i)
        if (std::isdigit(static_cast<unsigned char>(text[i]))) digits += text[i];
    return digits.size() > 10 ? digits.substr(digits.size() - 10) : digits;
}

RecordPtr axisBizObj::remapToAxis(const RecordPtr& local)
{
    auto remote = Record::make();
    if (!local) return remote;
    for (std::size_t i = 0; i < local->size(); ++i) {
        const MapRow* row = findRow(local->nameAt(i));
        if (!row || row->readOnly) continue;
        Value v = local->valueAt(i);
        const std::string& at = row->apiType;
        const std::string& lt = row->wxType;
        if (at == "L" && row->booleanNot) v = Value(!v.toBool());
        else if (!at.empty() && !(at == lt || lt.empty() || (isTextType(at) && isTextType(lt)))) v = castTo(v, at[0]);
        if (at == "D" || at == "T") v = transformDate(v, QStringLiteral("YYYY-MM-DD"));
        // The cursor pads its texts; Axis takes them as typed.
        if (v.isText() && lt != "M") v = Value(trimmed(v.text()));
        if (lower(row->apiField).find("phone") != std::string::npos) v = Value(phoneDigits(textOf(v)));
        const std::size_t colon = row->apiField.find(':');
        if (colon == std::string::npos) {
            remote->set(trimmed(row->apiField), v);
            continue;
        }
        const std::string parent = trimmed(row->apiField.substr(0, colon));
        RecordPtr nested = asRecord(remote->get(parent));
        if (!nested) {
            nested = Record::make();
            remote->set(parent, Value(std::static_pointer_cast<Object>(nested)));
        }
        nested->set(trimmed(row->apiField.substr(colon + 1)), v);
    }
    return remote;
}

RecordPtr axisBizObj::remapToWX(const RecordPtr& remote)
{
    if (!remote) return Record::make();
    return bkAPIBizObj::remapToWX(readable(remote));
}

RecordPtr axisBizObj::readable(const RecordPtr& remote)
{
    // A resource without date rows has nothing to convert: a list of many
    // thousand products is not searched for them row by row.
    if (m_hasDateRows < 0)
        m_hasDateRows = std::any_of(mapRows().begin(), mapRows().end(),
                                    [](const MapRow& r) { return r.apiType == "D" || r.apiType == "T"; });
    // The mapping reads the record without changing it: a copy is made only
    // to change something first.
    bool hasNulls = false;
    for (std::size_t i = 0; i < remote->size() && !hasNulls; ++i) hasNulls = remote->valueAt(i).isNull();
    if (!m_hasDateRows && !hasNulls && !m_lUseDataMap) return remote;
    const RecordPtr converted = remote->clone();
    if (m_hasDateRows) transformDates(converted);
    stripNulls(converted);
    return converted;
}

void axisBizObj::fillRecord(const RecordPtr& remote)
{
    if (!m_filling || !remote || m_lUseDataMap || m_lStripBlankFieldsOnSetRecord) return bkAPIBizObj::fillRecord(remote);
    const RecordPtr source = readable(remote);
    if (!placeRows(*source)) return bkAPIBizObj::fillRecord(remote);
    // The values first, as remapToWX makes them before any row is added. A
    // text that stays text is the answer's own, not a copy.
    m_fill.clear();
    for (std::size_t i = 0; i < source->size(); ++i) {
        const Value& v = source->valueAt(i);
        if (v.isObject()) continue;
        const MapRow* row = placedRow(i);
        if (!row) continue;
        Fill& fill = m_fill.emplace_back();
        fill.row = row;
        const std::string& type = !row->wxField.empty() && !row->wxType.empty() ? row->wxType : row->apiType;
        const char letter = type.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
        const bool kept = !(row->apiType == "L" && row->booleanNot) &&
                          (type.empty() || (v.isText() && (letter == 'C' || letter == 'M')));
        if (kept) fill.kept = &v;
        else fill.converted = localValue(*row, v);
    }
    // Then the row, as insert writes a local record of these members.
    guard("insert", [&] {
        Cursor& c = requireCursor();
        c.append();
        setFieldDefaultValues();
        fieldsOf(c);
        for (std::size_t i = 0; i < m_fill.size(); ++i) {
            const int f = fieldAt(c, i, localName(*m_fill[i].row));
            if (f < 0) continue;
            const Value& v = m_fill[i].value();
            const char type = static_cast<char>(c.schema().fields()[f].type);
            if (v.isText() && type != 'C' && type != 'M') c.replace(f, castTo(v, type));
            else c.replace(f, v);
        }
    });
    m_fill.clear();
}

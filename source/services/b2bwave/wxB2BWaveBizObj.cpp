/*
 * Reads, saves, deletes and looks up records of a B2B Wave store over its JSON web interface.
 * init() builds the address from the settings; queries, saves and look-ups then share one REST
 * connection opened on first use, while deletions go through a separate HTTP object. Each request
 * leaves its answer in m_lastResponse, which success() judges together with the status code and
 * turns into m_cErrorText on failure. Records pass through a field mapping on the way out and
 * back, and m_nWebPK follows the current row, so the look-ups and hooks can rely on it. A bad
 * subdomain stops an operation before a connection is made.
 */
#include "wxB2BWaveBizObj.h"

#include "Names.h"
#include "WebApiHost.h"
#include "bkHTTP.h"
#include "bkRest.h"
#include "jsontext.h"
#include "nameobj.h"
#include "webtext.h"

#include <QCoreApplication>

#include <cmath>

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::idText;
using bk::webapi::WebApiHost;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

const QString kCRLF = QStringLiteral("\r\n");

// A member's value as the error text shows it: a list by its first element.
QString memberText(const Value& v)
{
    // Lists count from 1 here, so item(1) is the first element: a member holding "is blank" and
    // "is too short" shows as "is blank". An empty list shows as empty text.
    Value shown = v;
    if (auto list = asCollection(v)) shown = list->count() > 0 ? list->item(1) : Value(std::string());
    if (shown.isText()) return q(shown.text());
    // Whole numbers are printed as integers, so 422.0 reads "422", while 1.5 goes on to the next
    // line and keeps its fraction.
    if (shown.isNumber() && std::floor(shown.toDouble()) == shown.toDouble()) return QString::number(shown.toInt());
    if (shown.isNumber()) return QString::number(shown.toDouble());
    if (shown.isLogical()) return shown.logical() ? QStringLiteral("true") : QStringLiteral("false");
    if (shown.isNull()) return QStringLiteral("null");
    if (shown.isObject()) return q(objecttostr(shown));
    return q(shown.toString());
}

// The whole name is lowered before the first letter is raised: "orderLINES" becomes "Orderlines".
// The result also goes into log file names.
QString capitalised(const std::string& name)
{
    const QString n = q(name).toLower();
    return n.isEmpty() ? n : n.left(1).toUpper() + n.mid(1);
}

// The subdomain becomes part of the host name, so a dot, a slash or a space in it would change
// which host the address names. 63 is the longest label DNS allows.
bool isHostLabel(const QString& s)
{
    if (s.isEmpty() || s.size() > 63) return false;
    for (QChar c : s)
        if (!(c.isDigit() || c == QLatin1Char('-') || (c.unicode() < 128 && c.isLetter()))) return false;
    return true;
}

} // namespace

wxB2BWaveBizObj::wxB2BWaveBizObj(QObject* parent) : bkAPIBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWaveBizObj");
    m_cPlatform = QStringLiteral("B2BWave");
    m_cSerializedAs = QStringLiteral("JSON");
    m_lEscapeOnSerialize = false;
    m_lUseDataMap = true;
    // Used twice: as the page size asked of the server and, in runQuery(), as the length below
    // which a page counts as the last. Both must be the same number.
    m_nIterationBlockSize = 100;
    // With 100 records a page this bounds one query at 100,000 records.
    m_nMaxQueryIterations = 1000;
    m_nHTTPTimeout = 30;
}

bool wxB2BWaveBizObj::init(const QVariantList& values)
{
    const WebApiHost& host = WebApiHost::current();
    m_cAPIKey = host.webAppSetting("cAPIKey").toString().trimmed();
    m_cSubdomain = host.webAppSetting("cSubdomain").toString().trimmed();
    QString address = host.webAppSetting("cAPIURLPattern", QStringLiteral("https://{subdomain}.b2bwave.com/api/"))
                          .toString()
                          .trimmed();
    // Only the placeholder is replaced, in any letter case. A pattern stored without it is used as
    // it stands, with m_cSubdomain playing no part in the address.
    address.replace(QLatin1String("{subdomain}"), m_cSubdomain, Qt::CaseInsensitive);
    setCAPIPath(address);
    // The key and the address are set before the base runs. If the base fails, no alias or cursor
    // is made.
    if (!bkAPIBizObj::init(values)) return false;
    // An alias set beforehand wins. Otherwise the resource "product" gives "waveproduct".
    if (m_alias.isEmpty() && !m_cResource.isEmpty()) setAlias(QStringLiteral("wave") + m_cResource);
    // Without a resource or without fields there is nothing to make a cursor from, and init()
    // still succeeds.
    if (!m_cResource.isEmpty() && !getFields().isEmpty()) {
        createCursor();
        // The base ran the defaults before there was a cursor to name fields of.
        setFieldDefaults();
    }
    return true;
}

// The sizes are written as @name@ marks and not as numbers, because m_nIterations changes with
// each pass of runQuery() while these lines stay the same.
void wxB2BWaveBizObj::addParms()
{
    if (!m_lPaginateQueries) return;
    addParm(QStringLiteral("paginated=1"));
    addParm(QStringLiteral("per_page=@nIterationBlockSize@"));
    addParm(QStringLiteral("page=@nIterations@"));
}

// With the resource "product" and the ending "QueryResponse.json" the log is named
// "B2BWaveProductQueryResponse.json".
QString wxB2BWaveBizObj::logName(const QString& ending) const
{
    return QStringLiteral("B2BWave") + capitalised(m_cResource.toStdString()) + ending;
}

// The REST component is already connected to the host and takes the path alone. The end point is
// appended directly to this text, so the path in the address has to end with a slash; without any
// path a single slash stands in.
QString wxB2BWaveBizObj::apiPathPart() const
{
    const QString path = m_oURL ? q(m_oURL->get("cPath").isText() ? m_oURL->get("cPath").text() : "") : QString();
    return path.isEmpty() ? QStringLiteral("/") : path;
}

bool wxB2BWaveBizObj::subdomainIsValid()
{
    // On failure the error text is left for the caller, and the operations here check this before
    // they ask for a connection.
    if (isHostLabel(m_cSubdomain)) return true;
    m_cErrorText = QStringLiteral("The B2B Wave subdomain may hold only letters, digits and hyphens.");
    return false;
}

// ---------------------------------------------------------------- members

bkRest* wxB2BWaveBizObj::getRest()
{
    auto* rest = qobject_cast<bkRest*>(getObjectRef(QStringLiteral("chilkatRest")));
    // The flag is set before the attempt, so each object connects once. After a failure the
    // component is still returned, and the caller learns of the trouble from the response code.
    if (!rest || m_restConnected) return rest;
    m_restConnected = true;
    int port = 443;
    const QString server = apiHost(port);
    rest->cCAFile = WebApiHost::current().webAppSetting("cAPICAFile").toString().toStdString();
    if (rest->connect(server.toStdString(), port, true, true)) {
        rest->nIdleTimeoutMs = m_nRESTIdleTimeoutMS;
        // The headers stay with the component, so they are added once after connecting and not
        // before each request.
        rest->addHeader("Authorization", ("Bearer " + m_cAPIKey).toStdString());
        rest->addHeader("Content-Type", "application/json");
        rest->addHeader("Accept", "application/json");
    } else {
        m_cErrorText = q(rest->cLastErrorText);
    }
    return rest;
}

void wxB2BWaveBizObj::afterGetObjectRef(const QString& key, QObject* member)
{
    const bool fresh = member && lIsNewObjRef();
    bkAPIBizObj::afterGetObjectRef(key, member);
    // Only a newly made HTTP object gets the header and the certificate file; handing out the same
    // object again must not add the header a second time.
    if (!fresh || key != QLatin1String("http")) return;
    if (auto* http = qobject_cast<bkHTTP*>(member)) {
        http->addHeader("Authorization", ("Bearer " + m_cAPIKey).toStdString());
        http->cCAFile = WebApiHost::current().webAppSetting("cAPICAFile").toString().toStdString();
    }
}

void wxB2BWaveBizObj::recordPointerChanged()
{
    bkAPIBizObj::recordPointerChanged();
    followWebPK();
}

void wxB2BWaveBizObj::followWebPK()
{
    if (m_cWebPKField.isEmpty()) return;
    CursorPtr c = cursor();
    if (!c) return;
    const int f = c->fieldIndex(m_cWebPKField.toStdString());
    // Without the key field m_nWebPK keeps its value. With the field, a position before the first
    // or after the last row sets it to 0.
    if (f < 0) return;
    m_nWebPK = c->eof() || c->bof() ? 0 : c->get(f).toInt();
}

void wxB2BWaveBizObj::setDefaults(const std::vector<std::pair<const char*, Value>>& defaults)
{
    // A default for a field that the open cursor lacks is skipped, so one list can serve cursors
    // with different fields.
    for (const auto& [field, value] : defaults)
        if (isOpen() && isField(QString::fromLatin1(field))) setFieldDefault(QString::fromLatin1(field), value);
}

void wxB2BWaveBizObj::addTagsIfFields(const std::vector<std::pair<const char*, const char*>>& tags)
{
    for (const auto& [tag, key] : tags) {
        const QString k = QString::fromLatin1(key);
        const bool upper = k.startsWith(QLatin1String("UPPER("));
        // Takes the field out of the brackets. "UPPER(name)" has 11 characters: starting at 6 and
        // taking 11 - 7 = 4 gives "name". The check for the field needs this bare name.
        const QString field = upper ? k.mid(6, k.size() - 7) : k;
        if (!isOpen() || !isField(field)) continue;
        // Only text has a case: a number the map rows make of the field is tagged as it is.
        const RecordPtr meta = getMeta(field);
        // A field without a readable type is treated as character, and so keeps its upper-case
        // key.
        const std::string type = meta && meta->get("type").isText() ? meta->get("type").text() : std::string("C");
        addTag(QString::fromLatin1(tag), upper && (type == "C" || type == "M") ? k : field);
    }
}

// Moves the members of a wrapped record up one level, in place: {"product": {"id": 7, "name":
// "A"}} becomes {"id": 7, "name": "A"}. With onlyIfSingle, a record that has other members beside
// the wrapper is left as it is. Without a record under that name nothing changes.
void wxB2BWaveBizObj::liftMember(const RecordPtr& record, const char* wrapper, bool onlyIfSingle)
{
    if (!record || (onlyIfSingle && record->size() != 1)) return;
    const RecordPtr inner = asRecord(record->get(wrapper));
    if (!inner) return;
    // Removed before the copying, so that an inner member of the same name as the wrapper
    // survives. The shared pointer keeps the inner record alive meanwhile.
    record->remove(wrapper);
    for (std::size_t i = 0; i < inner->size(); ++i) record->set(inner->nameAt(i), inner->valueAt(i));
}

bool wxB2BWaveBizObj::fillHook(const Value& node)
{
    if (auto rec = asRecord(node)) unwrap(rec);
    return true;
}

// ---------------------------------------------------------------- judging

bool wxB2BWaveBizObj::success()
{
    bkRest* rest = getRest();
    const int status = rest ? rest->nResponseStatusCode : 0;
    const QString code = QString::number(status);
    // The code is compared as text: 200, 201 and 204 pass, while 404, 422 and the 0 of a missing
    // component fail. Callers must have stored the answer in m_lastResponse first, since the error
    // text is made from it.
    if (code.startsWith(QLatin1String("20"))) return true;
    const std::string response = rest ? m_lastResponse : std::string();
    const QString trimmed = q(response).trimmed();
    const QString head = QStringLiteral("Response code:\t") + code + kCRLF + QStringLiteral("Response text:") + kCRLF;
    // With no body to quote, the component's own error text explains the failure, for instance
    // when the connection broke.
    if (trimmed.isEmpty()) {
        m_cErrorText = head + (rest ? q(rest->cLastErrorText) : QString());
        return false;
    }
    // Only text that starts as a JSON object is parsed. Anything else, such as a plain message or
    // a list, is quoted as it came.
    const RecordPtr answer = trimmed.startsWith(QLatin1Char('{')) ? asRecord(deserializeJSON(response)) : nullptr;
    // An empty object says nothing, so the status text of the response stands in for it.
    if (answer && answer->empty()) {
        m_cErrorText = head + q(rest->cResponseStatusText);
        return false;
    }
    if (!answer) {
        m_cErrorText = head + trimmed;
        return false;
    }
    QString text;
    std::string used;
    // "status" goes before "error" when both are there, and the one used is skipped in the loop
    // below. {"status": 422, "error": "Invalid"} gives the line "Status:", a tab and 422, then
    // "Error: Invalid" from the loop.
    if (answer->hasProperty("status")) {
        used = "status";
        text = QStringLiteral("Status:\t") + memberText(answer->get("status"));
    } else if (answer->hasProperty("error")) {
        used = "error";
        text = QStringLiteral("Error:\t") + memberText(answer->get("error"));
    }
    for (std::size_t i = 0; i < answer->size(); ++i) {
        if (iequals(answer->nameAt(i), used)) continue;
        text += kCRLF + capitalised(answer->nameAt(i)) + QStringLiteral(": ") + memberText(answer->valueAt(i));
    }
    m_cErrorText = text;
    return false;
}

// Replaces each image's text with a short mark: {"image_data": "AAAA"} becomes {"image_data":
// "<base64>"}. The next quote ends a value, which works because Base64 text contains none.
QString wxB2BWaveBizObj::stripImageData(const QString& request)
{
    static const QString kWord = QStringLiteral("image_data");
    static const QString kSpaced = QStringLiteral("\"image_data\": \"");
    static const QString kTight = QStringLiteral("\"image_data\":\"");
    const int occurrences = request.count(kWord);
    QString out;
    int pos = 0;
    for (int i = 0; i < occurrences; ++i) {
        // The form with a space is tried first and the tight one only if that is not found from
        // here on.
        int at = request.indexOf(kSpaced, pos);
        int length = kSpaced.size();
        if (at < 0) {
            at = request.indexOf(kTight, pos);
            length = kTight.size();
        }
        // A word that is no member of that exact name: the text stays whole.
        if (at < 0) return request;
        const int valueStart = at + length;
        out += request.mid(pos, valueStart - pos);
        int end = request.indexOf(QLatin1Char('"'), valueStart);
        // A value without a closing quote is taken to run to the end of the text.
        if (end < 0) end = request.size();
        // An empty value stays empty and gets no mark, so the text still tells whether an image
        // was sent.
        if (end > valueStart) out += QStringLiteral("<base64>");
        // The closing quote is not skipped; it is copied with the next piece or with the remainder
        // after the loop.
        pos = end;
    }
    return out + request.mid(pos);
}

// ---------------------------------------------------------------- query

int wxB2BWaveBizObj::query(bool additive) { return runQuery(additive, false, Value()); }

int wxB2BWaveBizObj::query(bool additive, const Value& id) { return runQuery(additive, true, id); }

int wxB2BWaveBizObj::runQuery(bool additive, bool withId, const Value& id)
{
    return guardOr("query", -1, [&]() -> int {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        m_lRequestFailed = false;
        m_nIterations = 0;
        const QString bench = host.benchmarkStart();
        // Rows are kept only when the caller asks for it and a cursor is open; otherwise the query
        // starts on a new, empty one.
        if (!(additive && isOpen())) createCursor();
        bool ok = subdomainIsValid();
        bkRest* rest = ok ? getRest() : nullptr;
        // Without paging the whole list comes in one answer, so the connection may stay idle for
        // up to 60 seconds.
        if (rest && !m_lPaginateQueries) rest->nIdleTimeoutMs = 60000;
        Value last;
        while (ok && rest) {
            // Keeps the screen alive between pages. Handlers of waiting events may run here, in
            // the middle of a query.
            QCoreApplication::processEvents();
            if (++m_nIterations > m_nMaxQueryIterations) {
                // The limit is tested before the request: with 1000 allowed, pass 1001 stops here.
                // The rows read so far are dropped, so that a cut-off list can't be taken for a
                // complete one.
                createCursor();
                m_cErrorText = QStringLiteral("The query was stopped after ") +
                               QString::number(m_nMaxQueryIterations) + QStringLiteral(" requests.");
                ok = false;
                break;
            }
            QString path = cEndPoint();
            // An id of 0 is an id argument all the same: one request, of the list.
            if (withId && id.isNumeric() && id.toInt() != 0) {
                m_nQueryID = id.toInt();
                // A resource that can't be read by id gets the plain list path, while m_nQueryID
                // still holds the id for the length of the query.
                if (m_lSupportsGetByID) path += QLatin1Char('/') + idText(id);
            }
            // The component keeps its parameters between requests; without this each page would
            // add its own to those of the page before.
            rest->clearAllQueryParams();
            const QString parms = getQueryParms();
            // The component wants the parameters without the leading question mark, while the
            // logged address keeps it.
            rest->addQueryParams(parms.startsWith(QLatin1Char('?')) ? parms.mid(1).toStdString() : parms.toStdString());
            m_cRequestURL = m_cAPIPath + path + parms;
            m_cVerb = QStringLiteral("GET");
            saveJSON(m_cRequestURL, logName(QStringLiteral("QueryRequestURL.txt")));
            m_lastResponse = rest->fullRequestNoBody("GET", (apiPathPart() + path).toStdString());
            m_cResponse = q(m_lastResponse);
            saveJSON(q(formatJSON(m_lastResponse)), logName(QStringLiteral("QueryResponse.json")));
            Value parsed;
            // Reads m_lastResponse, so it must follow the assignment above. Only a passed answer
            // is parsed.
            ok = success();
            if (ok) {
                parsed = deserialize(m_lastResponse);
                if (!parsed.isNull()) {
                    last = parsed;
                    fillFromCollection(getDataObject(parsed));
                }
            } else {
                traceText(QStringLiteral("Query failed\r\n\r\nResponse: ") + m_cResponse + QStringLiteral("\r\n\r\n") +
                          m_cErrorText);
                break;
            }
            // One request is enough without paging, after an empty answer or when an id was given.
            if (!m_lPaginateQueries || parsed.isNull() || withId) break;
            // A page that is not full is the last one. With 250 records the pages hold 100, 100
            // and 50, and the third ends the loop; with exactly 200 a third, empty page is needed
            // to see the end.
            if (auto list = asCollection(parsed); list && list->count() < m_nIterationBlockSize) break;
        }
        if (!rest) ok = false;
        if (withId) m_nQueryID = 0;
        // The hook gets the last page that was parsed, not all of them; the earlier pages are
        // already in the cursor. It is null if no answer could be parsed.
        if (ok) postQueryHook(last);
        else m_lRequestFailed = true;
        // Set again so that the filter also covers the rows just added, and before recount() and
        // the row count returned.
        if (!cFilter().isEmpty()) setFilter(cFilter());
        recount();
        host.benchmarkStop(bench, m_name + QStringLiteral(" query"), m_name);
        if (isOpen()) goTop();
        // The first row may have been current all along, which moves nothing.
        followWebPK();
        // -1 stands for failure, so an empty result has to come back as 0 and a negative count is
        // raised to it.
        return ok ? static_cast<int>(std::max<int64_t>(0, reccount())) : -1;
    });
}

// ---------------------------------------------------------------- save

bool wxB2BWaveBizObj::save(const RecordPtr& given)
{
    return guard("save", [&] {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        m_lRequestFailed = false;
        m_nRetryCount = 0;
        const QString bench = host.benchmarkStart();
        // Without a given record the current row is saved. If neither yields a mapped record, an
        // empty one goes on to preSaveHook(), which may fill it.
        const RecordPtr local = given ? given : getRecord();
        RecordPtr remote = local ? remapOut(local) : nullptr;
        if (!remote) remote = Record::make();
        preSaveHook(remote);
        const bool adding = m_lAdd;
        // A new record is posted to the resource itself, a changed one goes to its id. The id is
        // read here, after the hook, so the hook may still set it.
        const QString endpoint =
            adding ? cEndPoint() : cEndPoint() + QLatin1Char('/') + idText(remote->get("id")).trimmed();
        m_cVerb = adding ? QStringLiteral("POST") : QStringLiteral("PATCH");
        m_cRequestURL = m_cAPIPath + endpoint;
        const bool hadId = remote->hasProperty("id");
        const Value id = remote->get("id");
        // The id goes into the path and not into the body. It is kept aside and put back after the
        // request, whether that succeeded or not.
        remote->remove("id");
        std::string body;
        // A prepared body replaces the one made from the record. Path and verb still come from the
        // record and from m_lAdd.
        if (!m_cRequestPreload.isEmpty()) {
            body = m_cRequestPreload.toStdString();
        } else {
            // The record travels under the resource's name, as in {"product": {"name": "A"}}.
            auto envelope = Record::make();
            envelope->set(m_cResource.toStdString(), Value(std::shared_ptr<Object>(remote)));
            body = serializeBody(Value(std::shared_ptr<Object>(envelope)));
        }
        const QString pretty = q(formatJSON(body));
        // Only the kept copy is shortened. The request sent has the full image data, and so has
        // the log file written below.
        m_cRequest = stripImageData(pretty);
        const QString op = adding ? QStringLiteral("Add") : QStringLiteral("Update");
        saveJSON(QStringLiteral("URL: ") + m_cRequestURL + kCRLF + QStringLiteral("Verb: ") + m_cVerb + kCRLF + kCRLF +
                     pretty,
                 logName(op + QStringLiteral("Request.json")));
        bool ok = subdomainIsValid();
        bkRest* rest = ok ? getRest() : nullptr;
        Value answer;
        if (rest) {
            // The query's parameters stay with the component: a save has none.
            rest->clearAllQueryParams();
            m_lastResponse = rest->fullRequestString(m_cVerb.toStdString(), (apiPathPart() + endpoint).toStdString(), body);
            m_cResponse = q(formatJSON(m_lastResponse));
            const QString statusText = q(rest->cResponseStatusText);
            saveJSON(QStringLiteral("HTTP result is ") + QString::number(rest->nResponseStatusCode) +
                         (statusText.isEmpty() ? QString() : QStringLiteral(": ") + statusText) + kCRLF + m_cResponse,
                     logName(op + QStringLiteral("Response.json")));
            // An HTML page is no answer from the interface, even when it comes with a good status
            // code, so it is treated as a failure before success() is asked.
            if (q(m_lastResponse).toLower().contains(QLatin1String("<html>"))) {
                m_cErrorText = q(m_lastResponse);
                ok = false;
            } else {
                ok = success();
                if (ok) answer = deserialize(m_lastResponse);
            }
            if (!ok)
                traceText(QStringLiteral("Save failed\r\n\r\nResponse:") + q(m_lastResponse) + QStringLiteral("\r\n\r\n") +
                          m_cErrorText);
        } else {
            ok = false;
        }
        if (hadId) remote->set("id", id);
        if (ok) {
            RecordPtr saved = asRecord(answer);
            // The answer is unwrapped before the mapping, since the mapping looks for the members
            // at the top level. An answer without a record leads to an empty one.
            if (saved) unwrap(saved);
            const RecordPtr back = saved ? remapIn(saved) : Record::make();
            traceText(q(listprops(back)), true);
            // Set before the hook runs, so that postSaveHook() can already use the key the server
            // gave.
            m_nWebPK = back->get(m_cWebPKField.toStdString()).toInt();
            postSaveHook(back);
            // The server's values replace those of the current row, if the cursor stands on one.
            // Nothing is appended.
            if (CursorPtr c = cursor(); c && !c->eof() && !c->bof()) setRecord(back);
        } else {
            m_nWebPK = 0;
            m_lRequestFailed = true;
        }
        // Cleared after success and failure alike, so the next save is an update unless m_lAdd is
        // set again.
        m_lAdd = false;
        host.benchmarkStop(bench, m_name + QStringLiteral(" save"), m_name);
        return ok;
    });
}

// ---------------------------------------------------------------- delete

bool wxB2BWaveBizObj::deleteRecord(const RecordPtr& given)
{
    return guard("delete", [&] {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        m_lDeleteNotFound = false;
        const RecordPtr local = given ? given : getRecord();
        const RecordPtr remote = local ? remapOut(local) : Record::make();
        const QString id = remote ? idText(remote->get("id")).trimmed() : QString();
        // Without an id the path would name the whole resource and not one record, so no request
        // is made. m_lDeleteNotFound tells this case from a refused deletion.
        if (id.isEmpty() || id == QLatin1String("0")) {
            m_lDeleteNotFound = true;
            return false;
        }
        if (!subdomainIsValid()) return false;
        // The full address is needed, because this request goes through the HTTP object and not
        // through the connected REST component.
        m_cRequestURL = m_cAPIPath + cEndPoint() + QLatin1Char('/') + id;
        m_cVerb = QStringLiteral("DELETE");
        const QString store = host.cWebApp();
        const QString resource = capitalised(m_cResource.toStdString());
        saveJSON(QStringLiteral("URL: ") + m_cRequestURL + kCRLF + kCRLF + m_cRequest,
                 store + resource + QStringLiteral("DeleteRequest.txt"));
        bkHTTP* http = getHTTP();
        if (!http) return false;
        http->cHTTPVerb = "DELETE";
        // Despite its name the call sends the verb set in the line above.
        http->httpGet(m_cRequestURL.toStdString());
        saveJSON(QStringLiteral("Result code: ") + q(http->cResultCode),
                 store + resource + QStringLiteral("DeleteResponse.txt"));
        // Only 204, the answer without content, counts as deleted; another 2xx code is reported as
        // a failure.
        if (http->cResultCode != "204") {
            // The object's own message is preferred. If it is empty, code and text are joined, as
            // in "404 Not Found".
            m_cErrorText = q(http->cErrorMsg.empty() ? http->cResultCode + " " + http->cResultCodeMessage
                                                     : http->cErrorMsg);
            traceText(QStringLiteral("Delete failed:") + m_cErrorText);
            return false;
        }
        // Runs while the local row is still there; the row is removed afterwards, and only if the
        // cursor stands on one.
        postDeleteHook(local);
        if (CursorPtr c = cursor(); c && !c->eof() && !c->bof()) bkRecordInterface::delete_();
        return true;
    });
}

// ---------------------------------------------------------------- look-ups

bool wxB2BWaveBizObj::isInStore(const Value& search)
{
    if (search.isNumeric()) return isIDInStore(search);
    // Text can't be looked up here and is answered with false, without a request.
    return false;
}

bool wxB2BWaveBizObj::isIDInStore(const Value& idValue)
{
    return guard("isIDInStore", [&] {
        const QString id = idText(idValue);
        // An empty id or 0 never reaches the server, and in this case the hook is not called
        // either.
        if (id.isEmpty() || id == QLatin1String("0")) {
            m_cErrorText = QStringLiteral("No ID specified.");
            return false;
        }
        m_cErrorText.clear();
        QString response;
        const bool found = idRequest(id, response);
        const Value parsed = deserialize(response.toStdString());
        if (found) {
            // Set before the hook, so the hook finds the key in place.
            m_nWebPK = id.toLongLong();
            isInStoreHook(parsed);
        } else {
            // The hook runs for a miss too; the null value tells it that nothing was found.
            isInStoreHook(Value());
        }
        return found;
    });
}

bool wxB2BWaveBizObj::idRequest(const QString& id, QString& response)
{
    if (!subdomainIsValid()) return false;
    bkRest* rest = getRest();
    if (!rest) return false;
    const QString path = apiPathPart() + cEndPoint() + QLatin1Char('/') + id;
    saveJSON(path, QStringLiteral("B2BWave") + m_cResource + QStringLiteral("IDInStoreRequestURL.txt"));
    std::string text;
    rest->clearAllQueryParams();
    if (m_lSupportsGetByID) {
        text = rest->fullRequestNoBody("GET", path.toStdString());
    } else {
        // Without reading by id, the record is asked for by an update that names its id and no
        // other member, such as {"product": {"id": 7}}. The status code then tells whether it
        // exists.
        auto inner = Record::make();
        inner->set("id", Value(static_cast<int64_t>(id.toLongLong())));
        auto envelope = Record::make();
        envelope->set(m_cResource.toStdString(), Value(std::shared_ptr<Object>(inner)));
        text = rest->fullRequestString("PATCH", path.toStdString(), serialize(Value(std::shared_ptr<Object>(envelope))));
    }
    m_lastResponse = text;
    response = q(text);
    saveJSON(q(formatJSON(text)), QStringLiteral("B2BWave") + m_cResource + QStringLiteral("IDInStoreResponse.json"));
    // Judged by the status code alone. Unlike success(), this leaves m_cErrorText empty for a
    // record that is not there.
    return QString::number(rest->nResponseStatusCode).startsWith(QLatin1String("20"));
}

Value wxB2BWaveBizObj::getWebPK()
{
    CursorPtr c = cursor();
    // Null when the cursor stands on no row or has no webPK field; the field name is fixed here
    // and does not follow m_cWebPKField.
    if (!c || c->eof() || c->bof() || c->fieldIndex("webPK") < 0) return Value();
    return c->get(c->fieldIndex("webPK"));
}

qlonglong wxB2BWaveBizObj::getWebPKByName(const QString& name)
{
    CursorPtr c = cursor();
    // Without a "name" tag there is nothing to search by. The result is then -1, the same as for a
    // name that isn't found.
    if (!c || !c->isTag("name")) return -1;
    // The name is raised to upper case, so it matches a tag keyed on UPPER(name). A hit leaves the
    // cursor on the row found, and getWebPK() reads the key from there.
    if (!seek(Value(name.toUpper().toStdString()), QStringLiteral("name"))) return -1;
    return getWebPK().toInt();
}

/*
 * Runs the list, read, save, delete and look-up requests of a Foundation resource and keeps the
 * cursor and cWebPK in step with the answers. Queries, saves and look-ups share one bkRest
 * connection, which getRest() sets up on first use and again after a change of base path or a new
 * member; deletions go through the bkHTTP member instead. Each of these operations asks
 * canRequest() before it sends. Records are mapped by remapOut() on the way out, and a saved
 * record comes back through remapIn() before it reaches the row.
 */
#include "wxFoundBizObj.h"

#include "CatalogSettings.h"
#include "WebApiHost.h"
#include "bkHTTP.h"
#include "bkRest.h"
#include "nameobj.h"
#include "webtext.h"
#include "wxOptionsService.h"

#include <QCoreApplication>
#include <QUrl>

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::WebApiHost;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

const QString kCRLF = QStringLiteral("\r\n");

// The rest of the name is lowered too: "orderItems" becomes "Orderitems".
QString capitalised(const QString& name)
{
    const QString n = name.toLower();
    return n.isEmpty() ? n : n.left(1).toUpper() + n.mid(1);
}

// A member's value as text: texts as they are, anything else as JSON.
QString memberText(const Value& v)
{
    if (v.isText()) return q(v.text());
    if (v.isNull()) return {};
    if (v.isObject()) return q(objecttostr(v));
    return q(v.toString());
}

// The id of a record member as text, without blanks around it.
QString idOf(const Value& v)
{
    if (v.isText()) return q(v.text()).trimmed();
    // A null gives an empty text, so callers can test for a missing id with isEmpty().
    if (v.isNull()) return {};
    return q(v.toString()).trimmed();
}

// Compares the leading digits: 200 to 209 pass, 210 does not.
bool isSuccessStatus(int status) { return QString::number(status).startsWith(QLatin1String("20")); }

} // namespace

wxFoundBizObj::wxFoundBizObj(QObject* parent) : bkAPIBizObj(parent)
{
    m_name = QStringLiteral("wxFoundBizObj");
    m_cPlatform = QStringLiteral("Foundation");
    m_cSerializedAs = QStringLiteral("JSON");
    m_lEscapeOnSerialize = true;
    m_lUseDataMap = true;
    m_nIterationBlockSize = 100;
    // With pages of 100 rows this lets a list reach 100,000 rows before query() gives it up.
    m_nMaxQueryIterations = 1000;
    m_nHTTPTimeout = 30;
}

bool wxFoundBizObj::init(const QVariantList& values)
{
    m_oOptions = wxOptionsService::makeFor(this, QStringLiteral("optionsFoundation"));
    if (!bkAPIBizObj::init(values)) return false;
    // The flag already has its value; passing it through the setter is what turns it into
    // cAPIPath.
    setLUseStagingPath(m_lUseStagingPath);
    // The resource "products" gets the alias "foundproducts", unless an alias was set before. It
    // has to be known before the cursor is created below.
    if (m_alias.isEmpty() && !m_cResource.isEmpty()) setAlias(QStringLiteral("found") + m_cResource);
    if (!m_cResource.isEmpty() && !getFields().isEmpty()) {
        createCursor();
        // The base ran the defaults before there was a cursor to name fields of.
        setFieldDefaults();
    }
    return true;
}

void wxFoundBizObj::addParms()
{
    // query() raises nIterations before it builds the parameters, so the first request asks for
    // page 1.
    addParm(QStringLiteral("page=@nIterations@"));
    addParm(QStringLiteral("limit=@nIterationBlockSize@"));
}

void wxFoundBizObj::setLUseStagingPath(bool on)
{
    m_lUseStagingPath = on;
    setCAPIPath((on ? m_cAPIPathStaging : m_cAPIPathProduction).trimmed());
    // The kept connection belongs to the old base's host.
    m_restReady = false;
}

QString wxFoundBizObj::logName(const QString& ending) const
{
    return QStringLiteral("Foundation") + capitalised(m_cResource) + ending;
}

QString wxFoundBizObj::apiPathPart() const
{
    // A path "api/v1/" comes back as "/api/v1/". Only the front is completed: callers append the
    // endpoint with no separator, so the configured path must bring its own closing slash.
    const QString path = m_oURL && m_oURL->get("cPath").isText() ? q(m_oURL->get("cPath").text()) : QString();
    if (path.isEmpty()) return QStringLiteral("/");
    return path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
}

// The id "a/b?c" becomes "a%2Fb%3Fc".
QString wxFoundBizObj::segment(const QString& id)
{
    // An id is one segment: a slash or a query in it would address
    // something else on the platform.
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// Without an open cursor nothing is set, so this has an effect only after createCursor(). Fields
// the cursor lacks are passed over.
void wxFoundBizObj::setDefaults(const std::vector<std::pair<const char*, Value>>& defaults)
{
    for (const auto& [field, value] : defaults)
        if (isOpen() && isField(QString::fromLatin1(field))) setFieldDefault(QString::fromLatin1(field), value);
}

// ---------------------------------------------------------------- members

bkRest* wxFoundBizObj::getRest()
{
    // Fetching the member comes before the test of m_restReady, because a newly made member clears
    // that flag in afterGetObjectRef().
    auto* rest = qobject_cast<bkRest*>(getObjectRef(QStringLiteral("chilkatRest")));
    if (!rest || m_restReady) return rest;
    // Set before the attempt, so a failed connection is remembered as well: later calls return the
    // same member and keep m_connectError until the flag is cleared by a new member or by
    // setLUseStagingPath().
    m_restReady = true;
    m_connectError.clear();
    int port = 443;
    const QString server = apiHost(port);
    rest->cCAFile = WebApiHost::current().webAppSetting("cAPICAFile").toString().toStdString();
    if (rest->connect(server.toStdString(), port, true, true)) {
        rest->addHeader("X-Site-Id", m_cSiteId.trimmed().toStdString());
        rest->addHeader("X-API-Key", m_cAPIKey.trimmed().toStdString());
        rest->addHeader("Content-Type", "application/json");
    } else {
        // A member that cannot reach its host sends nothing, so it carries
        // no credentials either.
        rest->removeHeader("X-Site-Id");
        rest->removeHeader("X-API-Key");
        // Kept apart from cErrorText, which each operation empties at its start; connectedRest()
        // copies it back.
        m_connectError = q(rest->cLastErrorText);
        if (m_connectError.isEmpty()) m_connectError = QStringLiteral("No Foundation API address is set.");
        m_cErrorText = m_connectError;
    }
    return rest;
}

bkRest* wxFoundBizObj::connectedRest()
{
    bkRest* rest = getRest();
    if (rest && m_connectError.isEmpty() && rest->isConnected()) return rest;
    // The caller may have emptied cErrorText since the connection failed, so the reason is written
    // again here, with a general text when the component reported none.
    m_cErrorText = m_connectError.isEmpty() ? QStringLiteral("The Foundation connection cannot be made.") : m_connectError;
    return nullptr;
}

void wxFoundBizObj::afterGetObjectRef(const QString& key, QObject* member)
{
    // Read before the base's handler runs, so nothing done there can change the decision below.
    const bool fresh = member && lIsNewObjRef();
    bkAPIBizObj::afterGetObjectRef(key, member);
    if (!fresh) return;
    if (qobject_cast<bkRest*>(member)) {
        // A new member has no connection and no headers yet; clearing the flag makes getRest()
        // supply both.
        m_restReady = false;
    } else if (auto* http = qobject_cast<bkHTTP*>(member); http && key == QLatin1String("http")) {
        // The HTTP member gets its credentials at creation, since it has no separate connecting
        // step here. deleteRecord() relies on them.
        http->addHeader("X-Site-Id", m_cSiteId.trimmed().toStdString());
        http->addHeader("X-API-Key", m_cAPIKey.trimmed().toStdString());
        http->addHeader("Content-Type", "application/json");
        http->cCAFile = WebApiHost::current().webAppSetting("cAPICAFile").toString().toStdString();
    }
}

void wxFoundBizObj::recordPointerChanged()
{
    bkAPIBizObj::recordPointerChanged();
    followWebPK();
}

void wxFoundBizObj::followWebPK()
{
    if (m_cWebPKField.isEmpty()) return;
    CursorPtr c = cursor();
    if (!c) return;
    const int f = c->fieldIndex(m_cWebPKField.toStdString());
    // A cursor without the field leaves cWebPK as it was, whereas a pointer before the first or
    // after the last row empties it.
    if (f < 0) return;
    m_cWebPK = c->eof() || c->bof() ? QString() : idOf(c->get(f));
}

// ---------------------------------------------------------------- judging

bool wxFoundBizObj::success(const Value& answer)
{
    const RecordPtr data = asRecord(answer);
    // An answer that is no JSON object also passes, so callers that need a record must test for
    // one themselves, as query() and isIDInStore() do.
    if (!data || !data->hasProperty("error")) return true;
    // An error "Invalid" with an object as details gives "Invalid", a line break and that object
    // as JSON.
    m_cErrorText = memberText(data->get("error")) + kCRLF + memberText(data->get("details"));
    return false;
}

Value wxFoundBizObj::getDataObject(const Value& answer)
{
    const RecordPtr data = asRecord(answer);
    return data ? data->get("data") : Value();
}

QString wxFoundBizObj::generateHandle(const QString& title)
{
    QString handle;
    // "Red  Bike - Large" first becomes "red--bike--large" and then "red-bike-large". Digits,
    // accented letters and the title's own hyphens are dropped, so "T-Shirt 2" gives "tshirt-".
    for (QChar c : title.toLower()) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) handle += c;
        else if (c == QLatin1Char(' ')) handle += QLatin1Char('-');
    }
    while (handle.contains(QLatin1String("--"))) handle.replace(QLatin1String("--"), QLatin1String("-"));
    return handle;
}

void wxFoundBizObj::preSaveHook(const RecordPtr& remote)
{
    // Both members must be there: a handle already in the record is replaced, but a record without
    // one does not gain it.
    if (!remote || !remote->hasProperty("title") || !remote->hasProperty("handle")) return;
    // A blank at the end would turn into a closing hyphen: "Red Bike " should give "red-bike", not
    // "red-bike-".
    QString title = memberText(remote->get("title"));
    while (title.endsWith(QLatin1Char(' '))) title.chop(1);
    remote->set("handle", Value(generateHandle(title).toStdString()));
}

// ---------------------------------------------------------------- query

int wxFoundBizObj::query(bool additive, const Value& id)
{
    return guardOr("query", 0, [&]() -> int {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        m_lRequestFailed = false;
        m_nIterations = 0;
        const QString bench = host.benchmarkStart();
        // A placeholder resource has no fields to make a cursor of.
        const bool hasFields = !getFields().isEmpty();
        // Only an additive query on an open cursor keeps the rows already there. An additive query
        // without one starts a new cursor like any other.
        if (!(additive && isOpen()) && hasFields) createCursor();
        // A blank text is trimmed to nothing and then reads the whole list, just like no id.
        const QString oneId = id.isText() ? q(id.text()).trimmed() : QString();
        bool failed = false;
        bkRest* rest = nullptr;
        if (!id.isNull() && !id.isText()) {
            m_cErrorText = QStringLiteral("A Foundation id is a text.");
            failed = true;
        } else if (!canRequest() || !(rest = connectedRest())) {
            failed = true;
        }
        Value last;
        while (rest && !failed) {
            // Pending events are handled between pages, so other code of the application can run
            // in the middle of a query.
            QCoreApplication::processEvents();
            // The count is raised before the test: with a limit of 1000, requests 1 to 1000 are
            // sent and the next pass stops. The cursor is then made anew, so a cut-off list cannot
            // pass for a complete one; rows kept by an additive query go as well.
            if (++m_nIterations > m_nMaxQueryIterations) {
                if (hasFields) createCursor();
                m_cErrorText = QStringLiteral("The query was stopped after ") + QString::number(m_nMaxQueryIterations) +
                               QStringLiteral(" requests.");
                failed = true;
                break;
            }
            // The member is reused for every page, so the page number of the previous request has
            // to go before the next is added.
            rest->clearAllQueryParams();
            const QString parms = getQueryParms();
            rest->addQueryParams((parms.startsWith(QLatin1Char('?')) ? parms.mid(1) : parms).toStdString());
            const QString endpoint = oneId.isEmpty() ? cEndPoint() : cEndPoint() + QLatin1Char('/') + segment(oneId);
            // The full address serves the copy and cRequestURL only. The connection already knows
            // its host, so the request itself takes the path part and the endpoint.
            m_cRequestURL = m_cAPIPath + endpoint;
            m_cVerb = QStringLiteral("GET");
            saveJSON(m_cRequestURL, logName(QStringLiteral("QueryRequestURL.txt")));
            m_lastResponse = rest->fullRequestNoBody("GET", (apiPathPart() + endpoint).toStdString());
            m_cResponse = q(m_lastResponse);
            saveJSON(q(formatJSON(m_lastResponse)), logName(QStringLiteral("QueryResponse.json")));
            Value parsed;
            if (rest->nResponseStatusCode != 200) {
                // Status 0 with an empty body means no answer arrived, so the component's own
                // error text is used; otherwise the body is the best explanation there is.
                m_cErrorText = m_lastResponse.empty() && rest->nResponseStatusCode == 0 ? q(rest->cLastErrorText)
                                                                                        : m_cResponse;
                failed = true;
            } else {
                parsed = deserialize(m_lastResponse);
                // An answer that is no JSON object holds no page: judged a
                // failure rather than an empty list.
                if (!asRecord(parsed)) {
                    m_cErrorText = m_cResponse;
                    failed = true;
                } else if (!success(parsed)) {
                    failed = true;
                } else {
                    // Each good page replaces the one before, so postQueryHook() sees the answer
                    // of the last page, not the whole list.
                    last = parsed;
                    fillFromCollection(getDataObject(parsed));
                }
            }
            if (failed) {
                traceText(QStringLiteral("Query failed") + kCRLF + kCRLF + QStringLiteral("Response: ") + m_cResponse +
                          kCRLF + m_cErrorText);
                break;
            }
            const RecordPtr answer = asRecord(parsed);
            const RecordPtr pagination = asRecord(answer->get("pagination"));
            // An answer without pagination counts as complete and ends the loop after this
            // request.
            if (!pagination) break;
            // An empty page ends the list whatever the page count says, so an
            // empty list (reported with 0 pages) costs one request.
            const CollectionPtr rows = asCollection(answer->get("data"));
            if (rows && rows->count() == 0) break;
            // With total_pages 3, passes 1 and 2 go on and pass 3 ends the list without a further
            // request.
            if (m_nIterations >= pagination->get("total_pages").toInt()) break;
        }
        // Pages filled before a failure stay in the cursor, so the row count returned can be above
        // zero although the query failed.
        if (!failed) postQueryHook(last);
        else m_lRequestFailed = true;
        // Applied to the refilled cursor before goTop(), so that the pointer lands on a row the
        // filter lets through.
        if (!cFilter().isEmpty()) setFilter(cFilter());
        recount();
        host.benchmarkStop(bench, m_name + QStringLiteral(" query"), m_name);
        if (isOpen()) goTop();
        // The first row may have been current all along, which moves nothing.
        followWebPK();
        return static_cast<int>(std::max<int64_t>(0, reccount()));
    });
}

// ---------------------------------------------------------------- save

std::string wxFoundBizObj::sendSave(bkRest* rest, const QString& path, const RecordPtr& remote, const QString& op)
{
    // A preloaded body is sent exactly as given, without the envelope, and the record is ignored.
    // It is not emptied here, so it also serves later saves until someone clears it.
    if (!m_cRequestPreload.isEmpty()) {
        m_cRequest = m_cRequestPreload;
    } else {
        auto envelope = Record::make();
        // For the resource "products" the body has the form {"products": {...}}.
        envelope->set(m_cResource.toStdString(), Value(std::shared_ptr<Object>(remote)));
        m_cRequest = q(serialize(Value(std::shared_ptr<Object>(envelope))));
    }
    saveJSON(QStringLiteral("URL: ") + m_cRequestURL + kCRLF + kCRLF + q(formatJSON(m_cRequest.toStdString())),
             logName(op + QStringLiteral("Request.json")));
    return rest->fullRequestString(m_cVerb.toStdString(), path.toStdString(), m_cRequest.toStdString());
}

QString wxFoundBizObj::saveResponseLog(const QString& op) const { return logName(op + QStringLiteral("Response.json")); }

bool wxFoundBizObj::save(const RecordPtr& given)
{
    return guard("save", [&] {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        m_lRequestFailed = false;
        if (!canRequest()) {
            // A refused save leaves the same state as a failed one: no cWebPK, the failure flag
            // set and lAdd switched off.
            m_cWebPK.clear();
            m_lRequestFailed = true;
            m_lAdd = false;
            return false;
        }
        const QString bench = host.benchmarkStart();
        const RecordPtr local = given ? given : getRecord();
        RecordPtr remote = local ? remapOut(local) : nullptr;
        // From here on remote is never null, so the hook and the handling of the id need no
        // further test.
        if (!remote) remote = Record::make();
        // Runs before the address is built and the id taken out, so a hook that changes the id
        // still affects where an update goes.
        preSaveHook(remote);
        const bool adding = m_lAdd;
        const QString endpoint =
            adding ? cEndPoint() : cEndPoint() + QLatin1Char('/') + segment(idOf(remote->get("id")));
        m_cVerb = adding ? QStringLiteral("POST") : QStringLiteral("PUT");
        m_cRequestURL = m_cAPIPath + endpoint;
        const QString op = adding ? QStringLiteral("Add") : QStringLiteral("Update");
        // The id travels in the path only.
        const bool hadId = remote->hasProperty("id");
        const Value id = remote->get("id");
        remote->remove("id");
        bool ok = false;
        Value answer;
        bkRest* rest = connectedRest();
        if (rest) {
            // The query's parameters stay with the component: a save has none.
            rest->clearAllQueryParams();
            m_lastResponse = sendSave(rest, apiPathPart() + endpoint, remote, op);
            m_cResponse = q(formatJSON(m_lastResponse));
            const QString statusText = q(rest->cResponseStatusText);
            saveJSON(QStringLiteral("HTTP result is ") + QString::number(rest->nResponseStatusCode) +
                         (statusText.isEmpty() ? QString() : QStringLiteral(": ") + statusText) + kCRLF + m_cResponse,
                     saveResponseLog(op));
            // Tested before the status, so an HTML page delivered with status 200 counts as a
            // failure and is never parsed as a record.
            if (q(m_lastResponse).contains(QLatin1String("<html>"), Qt::CaseInsensitive)) {
                m_cErrorText = q(m_lastResponse);
            } else if (rest->nResponseStatusCode == 0) {
                // Nothing came back: the component says why.
                m_cErrorText = q(rest->cLastErrorText);
            } else if (isSuccessStatus(rest->nResponseStatusCode)) {
                ok = true;
                answer = deserialize(m_lastResponse);
            }
            if (!ok)
                traceText(QStringLiteral("Save failed") + kCRLF + kCRLF + QStringLiteral("Response:") + q(m_lastResponse) +
                          kCRLF + kCRLF + m_cErrorText);
        }
        if (hadId) remote->set("id", id);
        if (ok) {
            // A single record comes back in data; an answer without it is
            // read as the record itself.
            RecordPtr saved = asRecord(getDataObject(answer));
            if (!saved) saved = asRecord(answer);
            // An answer holding no record gives an empty one here, which leaves cWebPK empty
            // although the save succeeded.
            const RecordPtr back = saved ? remapIn(saved) : Record::make();
            // cWebPKField names a local field, so the id can be read only after remapIn() has
            // translated the answer.
            m_cWebPK = idOf(back->get(m_cWebPKField.toStdString()));
            // The hook gets the record before it is written to the row, so its changes to that
            // record are stored too. With no current row, setRecord() is skipped.
            postSaveHook(back);
            if (CursorPtr c = cursor(); c && !c->eof() && !c->bof()) setRecord(back);
        } else {
            m_cWebPK.clear();
            m_lRequestFailed = true;
        }
        // lAdd holds for one save, successful or not; the next one is an update unless the caller
        // sets it again.
        m_lAdd = false;
        host.benchmarkStop(bench, m_name + QStringLiteral(" save"), m_name);
        return ok;
    });
}

// ---------------------------------------------------------------- delete

bool wxFoundBizObj::deleteRecord(const RecordPtr& given)
{
    return guard("delete", [&] {
        m_cErrorText.clear();
        if (!canRequest()) return false;
        const RecordPtr local = given ? given : getRecord();
        const RecordPtr remote = local ? remapOut(local) : Record::make();
        // The id is read from the mapped record, since "id" is the platform's name for it and not
        // the local field's.
        const QString id = remote ? idOf(remote->get("id")) : QString();
        if (id.isEmpty()) {
            m_cErrorText = QStringLiteral("Record not linked to Foundation.");
            return false;
        }
        m_cRequestURL = m_cAPIPath + cEndPoint() + QLatin1Char('/') + segment(id);
        m_cVerb = QStringLiteral("DELETE");
        saveJSON(QStringLiteral("URL: ") + m_cRequestURL + kCRLF + kCRLF + m_cRequest,
                 bk::catalog::settingText("oApp", "cPOSSystem") + capitalised(m_cResource) +
                     QStringLiteral("DeleteRequest.txt"));
        bkHTTP* http = getHTTP();
        if (!http) return false;
        http->cHTTPVerb = "DELETE";
        // The member is shared with other requests, so a body left from an earlier one is dropped
        // before this one goes out.
        http->cPostBuffer.clear();
        http->httpGet(m_cRequestURL.toStdString());
        updateLimit(http);
        // Stricter than a save: even status 200 counts as a failure here, and the local row then
        // stays.
        if (http->cResultCode != "204") {
            // Without a message from the component the text is made of code and reason, such as
            // "404 Not Found".
            m_cErrorText = q(http->cErrorMsg.empty() ? http->cResultCode + " " + http->cResultCodeMessage : http->cErrorMsg);
            traceText(QStringLiteral("Delete failed:") + m_cErrorText);
            return false;
        }
        // Called while the row still exists, with the local record and not the mapped one.
        postDeleteHook(local);
        // The base's method is named outright: this class's own delete_() leads back to
        // deleteRecord() and would send a second request.
        if (CursorPtr c = cursor(); c && !c->eof() && !c->bof()) bkRecordInterface::delete_();
        return true;
    });
}

// ---------------------------------------------------------------- look-ups

bool wxFoundBizObj::isInStore(const Value& search)
{
    // Only the hyphens are counted: "a-b-c-d-e" is looked up, while a handle such as "red-bike" is
    // not.
    if (search.isText() && q(search.text()).count(QLatin1Char('-')) == 4) return isIDInStore(search);
    return false;
}

bool wxFoundBizObj::isIDInStore(const Value& idValue)
{
    return guard("isIDInStore", [&] {
        const QString id = idOf(idValue);
        if (id.isEmpty()) {
            m_cErrorText = QStringLiteral("No ID specified.");
            return false;
        }
        m_cErrorText.clear();
        if (!canRequest()) return false;
        bkRest* rest = connectedRest();
        if (!rest) return false;
        rest->clearAllQueryParams();
        const QString path = apiPathPart() + cEndPoint() + QLatin1Char('/') + segment(id);
        saveJSON(path, QStringLiteral("Foundation") + m_cResource + QStringLiteral("IDInStoreRequestURL.txt"));
        m_lastResponse = rest->fullRequestNoBody("GET", path.toStdString());
        m_cResponse = q(m_lastResponse);
        saveJSON(q(formatJSON(m_lastResponse)), QStringLiteral("Foundation") + m_cResource + QStringLiteral("IDInStoreResponse.json"));
        const Value parsed = deserialize(m_lastResponse);
        // A missing record may still answer with a JSON body: only a 2xx
        // status finds one.
        const bool found = asRecord(parsed) && success(parsed) && isSuccessStatus(rest->nResponseStatusCode);
        if (found) {
            // Set only when the record is found; a failed look-up leaves the former cWebPK in
            // place.
            m_cWebPK = id;
            isInStoreHook(getDataObject(parsed));
        } else {
            // The hook also hears of a miss, with a null value. It is not called when the look-up
            // ends before a request is sent, as with an empty id or no connection.
            isInStoreHook(Value());
        }
        return found;
    });
}

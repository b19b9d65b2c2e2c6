/*
 * Carries records between local cursors and the BigCommerce store over its REST interface. init
 * sets the API path, endpoint and cursor and must succeed before any request. Queries, look-ups,
 * saves and deletes then go through send, which adds the credentials and waits out the rate limit;
 * answers are mostly parsed by deserialize, unwrapped by getDataObject and judged by success.
 * These steps talk to each other through members: m_cResultCode and m_cErrorText tell how a
 * request ended, m_nWebPK holds the store id at hand and m_lAdd decides between adding and
 * updating. Subclasses change the course through hooks.
 */
#include "bcBizObj.h"

#include "Names.h"
#include "WebApiHost.h"
#include "bkHTTP.h"
#include "jsontext.h"
#include "nameobj.h"
#include "urlutils.h"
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

// Paths with an id after the resource need the bare name: "redirects.json" becomes "redirects", to
// which "/5" can be added.
QString stripJson(QString ep)
{
    ep.replace(QLatin1String(".json"), QString(), Qt::CaseInsensitive);
    return ep;
}

// The last path segment without its extension.
QString lastSegment(const QString& ep)
{
    QString path = stripJson(ep);
    // The query part is cut before the slashes are looked at, since it may hold slashes of its
    // own. "products/12/skus.json?limit=50" gives "skus". This q is an index and hides the
    // function q inside this method.
    const int q = path.indexOf(QLatin1Char('?'));
    if (q >= 0) path = path.left(q);
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole text is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Zero counts as no id, because m_nWebPK is 0 when there is no record.
bool isEmptyId(const Value& v)
{
    const QString t = idText(v);
    return t.isEmpty() || t == QLatin1String("0");
}

} // namespace

bcBizObj::bcBizObj(QObject* parent) : bkAPIBizObj(parent)
{
    m_name = QStringLiteral("bcBizObj");
    m_cMapAlias = QStringLiteral("bcMap");
    m_cMapPrefix = QStringLiteral("bc");
    m_cPlatform = QStringLiteral("BigCommerce");
    // Serves both as the limit sent to the store and as the size by which countComplete knows a
    // full page, so the two cannot drift apart.
    m_nIterationBlockSize = 50;
}

// Gives false, with a message to the user, when the profile is set up for another platform. The
// API path is set before the endpoint and the cursor, and nothing is sent to the store here.
bool bcBizObj::init(const QVariantList& values)
{
    if (!bkAPIBizObj::init(values)) return false;
    WebApiHost& host = WebApiHost::current();
    m_lUseOAuth = host.lUseOAuth();
    if (host.cWebApp().compare(QLatin1String("BigCommerce"), Qt::CaseInsensitive) != 0) {
        host.postMessage(QStringLiteral("Currently configured for ") + host.cWebApp() + QLatin1Char('!'));
        return false;
    }
    if (m_lUseOAuth) {
        QString apiHost = host.cAPIHost();
        // The slash is added only where it is missing, so both forms of the host setting lead to
        // the same path, ending in "/v2/".
        if (!apiHost.endsWith(QLatin1Char('/'))) apiHost += QLatin1Char('/');
        setCAPIPath(apiHost + QStringLiteral("stores/") + host.cStoreHash() + QStringLiteral("/v2/"));
    } else {
        setCAPIPath(host.cAPIPath());
    }
    // An endpoint set by a subclass's constructor wins. Otherwise the resource "Coupons" gives
    // "coupons" with OAuth and "coupons.json" without.
    if (m_cEndPoint.isEmpty())
        m_cEndPoint = m_cResource.toLower() + (m_lUseOAuth ? QString() : QStringLiteral(".json"));
    if (m_alias.isEmpty()) setAlias(QStringLiteral("bc") + m_cResource);
    // An object without fields has nothing to store rows in and gets no cursor.
    if (!getFields().isEmpty()) createCursor();
    return true;
}

// The limit also selects the way of paging: with it getQueryIterationParms counts pages, without
// it the method goes on from the last id.
void bcBizObj::addParms() { addParm(QStringLiteral("limit=") + QString::number(m_nIterationBlockSize)); }

// The id is put in at each call and not once in init, so the parent property may change between
// requests. A name that is no property of the object gives an empty text in place of {id}.
QString bcBizObj::cEndPoint() const
{
    QString ep = m_cEndPoint;
    if (ep.contains(QLatin1String("{id}")) && !m_cParentFKProperty.isEmpty()) {
        const QVariant v = property(m_cParentFKProperty.toUtf8().constData());
        ep.replace(QLatin1String("{id}"), v.toString());
    }
    return ep;
}

QString bcBizObj::logName(const QString& suffix) const { return QStringLiteral("bc") + m_cResource + suffix; }

// ---------------------------------------------------------------- requests

QString bcBizObj::httpMessage()
{
    // The client's own error comes first, as it explains why there is no result code. With a code
    // the text reads like "404 Not Found".
    bkHTTP* http = getHTTP();
    if (!http) return {};
    if (!http->cErrorMsg.empty()) return q(http->cErrorMsg);
    if (http->cResultCode.empty()) return QStringLiteral("No response from the server");
    return q(http->cResultCode + " " + http->cResultCodeMessage);
}

// Sends one request, repeats it while the store answers 429, and returns the body. The outcome is
// left in m_cResultCode, which callers must read before the next request overwrites it.
std::string bcBizObj::send(const QString& verb, const QString& url, const std::string& body)
{
    bkHTTP* http = getHTTP();
    if (!http) return {};
    const std::string target = url.toStdString();
    // The app's credentials go to the API host only, never to a content or
    // image host a link member may point at.
    http->removeHeader("X-Auth-Client");
    http->removeHeader("X-Auth-Token");
    // The credentials were taken off above for every address and are put back only when the
    // target's domain is that of the API path.
    if (justdomainurl(target) == justdomainurl(m_cAPIPath.toStdString())) {
        const WebApiHost& host = WebApiHost::current();
        http->addHeader("X-Auth-Client", host.cClientID().toStdString());
        http->addHeader("X-Auth-Token", host.cAccessToken().toStdString());
    }
    // DELETE and OPTIONS go through httpGet as well; the verb set on the client makes the
    // difference.
    const bool withBody = verb == QLatin1String("POST") || verb == QLatin1String("PUT");
    std::string response;
    for (int resends = 0;; ++resends) {
        // The client keeps its verb and body between requests: both are
        // set for every request, so a GET after a DELETE is a GET.
        http->cHTTPVerb = verb.toStdString();
        http->cPostBuffer = withBody ? body : std::string();
        response = withBody ? http->httpPost(target) : http->httpGet(target);
        m_cResultCode = q(http->cResultCode);
        // Cleared before updateLimit, which may wait through throttle and set it again. The flag
        // then tells whether this answer has already been waited for.
        m_lThrottled = false;
        updateLimit(http);
        const bool waited = m_lThrottled;
        // The first request is not a resend, so at most kRateLimitResends + 1 requests go out. A
        // 429 to the last one is returned to the caller like any other result.
        if (m_cResultCode != QLatin1String("429") || resends >= kRateLimitResends) break;
        // Reached when the 429 came without a count of zero requests left; waiting here
        // unconditionally would pause twice for one answer.
        if (!waited) throttle(q(http->getHttpHeader("X-Rate-Limit-Time-Reset-Ms")));
    }
    return response;
}

void bcBizObj::updateLimit(bkHTTP* http)
{
    if (!http) return;
    const std::string left = http->getHttpHeader("X-Rate-Limit-Requests-Left");
    traceText(QStringLiteral("BigCommerce X-Rate-Limit-Requests-Left = ") + q(left), true);
    // A missing header must not reach atoi, which would read it as 0 and start a wait.
    if (left.empty()) return;
    m_nLimitRemaining = std::atoi(left.c_str());
    // The wait comes right after the answer that used up the window, even a successful one, so
    // that the next request starts in a new window.
    if (m_nLimitRemaining == 0)
        throttle(q(http->getHttpHeader("X-Rate-Limit-Time-Reset-Ms")));
}

void bcBizObj::throttle(const QString& resetMs)
{
    const double ms = resetMs.trimmed().toDouble();
    // Blank or unreadable text converts to 0 and means no wait. "1500" gives 2 seconds for the
    // message, while the pause below lasts 1500 ms.
    const int seconds = ms > 0 ? static_cast<int>(std::ceil(ms / 1000.0)) : 0;
    if (seconds <= 0) return;
    const QString message =
        QStringLiteral("Waiting ") + QString::number(seconds) + QStringLiteral(" secs for Bigcommerce (upgrade plan)...");
    // Set only once a wait is certain, because send relies on it to mean that time has really
    // passed.
    m_lThrottled = true;
    traceText(message);
    saveJSON(m_name + QStringLiteral(": ") + message, QStringLiteral("bcAPIThrottle.txt"));
    emit progressStatus(message);
    // The store's own reset time, not the whole seconds the message names:
    // rounding up each wait would lose up to a second of every window.
    WebApiHost::current().pauseMs(static_cast<qint64>(std::ceil(ms)));
    // An empty text takes the waiting message off the progress display.
    emit progressStatus(QString());
}

bool bcBizObj::answerHasHtml(const std::string& response) const
{
    return lower(response).find("<html>") != std::string::npos;
}

// ---------------------------------------------------------------- endpoints

QString bcBizObj::getSaveEndpoint(const RecordPtr& remote)
{
    // An add goes to the collection, as the record has no store id yet; an update needs the id in
    // the remote record, so save must ask for the path before it strips that member.
    if (m_lAdd) return cEndPoint();
    return stripJson(cEndPoint()) + QLatin1Char('/') + idText(remote ? remote->get("id") : Value());
}

// With all set, the path is the collection itself, and the request covers every record of the
// resource; the id is then ignored.
QString bcBizObj::getDeleteEndpoint(const QString& id, bool all)
{
    const QString ep = stripJson(cEndPoint());
    return all ? ep : ep + QLatin1Char('/') + id;
}

QString bcBizObj::getIDEndpoint(const QString& id) const { return stripJson(cEndPoint()) + QLatin1Char('/') + id; }

// The name serves twice: as the filter in getNameURL and as the member that adoptExisting reads
// from the remote record. A value must therefore be valid in both places.
QString bcBizObj::matchParmName() const
{
    if (m_cResource.compare(QLatin1String("Products"), Qt::CaseInsensitive) == 0) {
        const QString by = WebApiHost::current().cMatchProductsBy().trimmed().toLower();
        return by.isEmpty() ? QStringLiteral("sku") : by;
    }
    return QStringLiteral("name");
}

// The name is encoded, since a "&" or "#" in it would otherwise end the filter early.
QString bcBizObj::getNameURL(const QString& name)
{
    return cEndPoint() + QLatin1Char('?') + matchParmName() + QLatin1Char('=') +
           q(webapi::urlencode(name.toStdString()));
}

// Builds the parameters for the next request from those of the last one, keeping everything but
// the old position. "?limit=50" becomes "?limit=50&page=2", then "?limit=50&page=3".
QString bcBizObj::getQueryIterationParms(const QString& current, const Value& answer)
{
    QStringList parms = current.startsWith(QLatin1Char('?')) ? current.mid(1).split(QLatin1Char('&'))
                                                               : current.split(QLatin1Char('&'));
    // Splitting an empty text gives one empty part, which would leave a stray "&" in the joined
    // result.
    parms.removeAll(QString());
    const bool byPage = std::any_of(parms.begin(), parms.end(), [](const QString& p) {
        return p.startsWith(QLatin1String("limit="), Qt::CaseInsensitive);
    });
    // The previous position is dropped first, or each round would add another one.
    const QString drop = byPage ? QStringLiteral("page=") : QStringLiteral("min_id=");
    parms.erase(std::remove_if(parms.begin(), parms.end(),
                               [&](const QString& p) { return p.startsWith(drop, Qt::CaseInsensitive); }),
                parms.end());
    if (byPage) {
        // m_nIterations counts the requests begun so far, so one more is the next page.
        parms << QStringLiteral("page=") + QString::number(m_nIterations + 1);
    } else {
        qlonglong lastId = 0;
        if (auto list = asCollection(getDataObject(answer)); list && list->count() > 0) {
            // Collections count from 1, so this is the last record of the page. If its id is 120,
            // the next request asks for min_id=121; this relies on the page being in ascending
            // order of id.
            const int at = std::min(list->count(), m_nIterationBlockSize);
            if (auto rec = asRecord(list->item(at))) lastId = rec->get("id").toInt();
        }
        parms << QStringLiteral("min_id=") + QString::number(lastId + 1);
    }
    return QLatin1Char('?') + parms.join(QLatin1Char('&'));
}

// A page shorter than the block size is the last. 50 records of 50 may be followed by more, so one
// more request is made, which can come back empty. An answer that is no list ends the query as
// well.
bool bcBizObj::countComplete(const Value& answer)
{
    auto list = asCollection(answer);
    return !list || list->count() < m_nIterationBlockSize;
}

// Tells a record or list from an error answer. For an error with status and message it fills
// m_cErrorText; for an answer that is no object, or an empty one, it leaves the text alone, and
// save takes a blank text as a reason to try again.
bool bcBizObj::success(const Value& answer)
{
    if (!answer.isObject() || !answer.object()) return false;
    RecordPtr examined = asRecord(answer);
    if (examined && examined->empty()) return false;
    // An error may arrive as a list with one record, so a list of exactly one is looked into;
    // longer and empty lists pass as data.
    if (auto list = asCollection(answer)) {
        if (list->count() != 1) return true;
        examined = asRecord(list->item(1));
        if (!examined) return true;
    }
    // Both members are required, because an ordinary record may have a status of its own.
    if (!examined || !examined->hasProperty("status") || !examined->hasProperty("message")) return true;
    // The text must begin with the number, since save looks for "404" and "400" at its start. A
    // status given as text is converted first, so 409 and "409" both give "409: " and the message.
    QString text = QString::number(examined->get("status").isText()
                                       ? q(examined->get("status").text()).toLongLong()
                                       : static_cast<qlonglong>(examined->get("status").toInt())) +
                   QStringLiteral(": ") + q(examined->get("message").isText() ? examined->get("message").text() : "");
    if (auto details = asRecord(examined->get("details"))) {
        const Value conflict = details->get("conflict_reason");
        const Value invalid = details->get("invalid_reason");
        if (conflict.isText()) text += QStringLiteral(" (") + q(conflict.text()) + QLatin1Char(')');
        else if (invalid.isText()) text += QStringLiteral(" (") + q(invalid.text()) + QLatin1Char(')');
    }
    m_cErrorText = text;
    return false;
}

// ---------------------------------------------------------------- mapping

RecordPtr bcBizObj::remapToBC(const RecordPtr& local)
{
    // Objects with a data map are mapped by remapOut and do not pass remapToBCHook; that hook
    // belongs to the table mapping below.
    if (m_lUseDataMap) return remapOut(local);
    RecordPtr remote = mapByTable(local);
    remapToBCHook(local, remote);
    return remote;
}

RecordPtr bcBizObj::remapToWX(const RecordPtr& answer)
{
    if (m_lUseDataMap) return remapIn(answer);
    auto local = Record::make();
    if (!answer) return local;
    transformDates(answer);
    stripNulls(answer);
    // Nested members are skipped unless they are named in this list, compared without regard to
    // case.
    const QStringList subNodes = m_cParseSubNodes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto listed = [&](const std::string& name) {
        return std::any_of(subNodes.begin(), subNodes.end(),
                           [&](const QString& s) { return iequals(s.trimmed().toStdString(), name); });
    };
    for (std::size_t i = 0; i < answer->size(); ++i) {
        const std::string& name = answer->nameAt(i);
        const Value& v = answer->valueAt(i);
        if (v.isObject()) {
            if (!listed(name)) continue;
            Value sub = v;
            // A member with just resource and url is a link to the data, not the data. Following
            // it costs one more request, which also replaces m_cResultCode.
            if (auto link = asRecord(v); link && link->size() == 2 && link->hasProperty("resource") &&
                                         link->hasProperty("url")) {
                const Value path = link->get("resource");
                sub = path.isText() ? getSubRecord(q(path.text())) : Value();
            } else if (auto list = asCollection(v)) {
                // A row has room for one record, so the first element stands for the list.
                sub = list->count() > 0 ? list->item(1) : Value();
            }
            const RecordPtr flat = asRecord(sub);
            if (!flat) continue;
            for (std::size_t k = 0; k < flat->size(); ++k) {
                // The map is searched by path: city inside billing is looked up as "billing:city".
                // Without a row in the map the value is still kept, unconverted, as
                // "billing_city".
                const std::string path = name + ":" + flat->nameAt(k);
                const MapRow* row = findRow(path, true);
                const std::string target =
                    row && !row->wxField.empty() ? row->wxField : name + "_" + flat->nameAt(k);
                local->set(target, row ? localValue(*row, flat->valueAt(k)) : flat->valueAt(k));
            }
            continue;
        }
        const MapRow* row = findRow(name, true);
        // Unlike the members of a listed sub node, a plain member without a row in the map is
        // dropped.
        if (!row) continue;
        local->set(row->wxField.empty() ? row->apiField : row->wxField, localValue(*row, v));
    }
    return local;
}

// Keeps m_nWebPK in step with the current row, and 0 when the pointer is off the rows. Without a
// cursor or a key field the old value stays.
void bcBizObj::recordPointerChanged()
{
    bkAPIBizObj::recordPointerChanged();
    if (m_cWebPK.isEmpty()) return;
    CursorPtr c = cursor();
    if (!c) return;
    const int f = c->fieldIndex(m_cWebPK.toStdString());
    if (f < 0) return;
    m_nWebPK = c->eof() || c->bof() ? 0 : c->get(f).toInt();
}

// ---------------------------------------------------------------- query

int bcBizObj::query(bool additive, const Value& id)
{
    // Reads one record for a numeric id, matches for a text, or page after page for null. The
    // result is the number of rows in the cursor, so an additive query counts earlier rows too.
    return guard("query", [&]() -> int {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        m_nIterations = 0;
        const QString bench = host.benchmarkStart();
        // Rows are kept only if there is an open cursor to add to.
        if (!(additive && isOpen())) createCursor();
        QString parms = getQueryParms();
        bool ok = false;
        Value answer;
        for (;;) {
            // Pending events run between requests, so the window stays alive; their handlers may
            // run while this query is half done.
            QCoreApplication::processEvents();
            // Guards against a store that keeps sending full pages. With a maximum of 20 the
            // twenty-first pass stops and creates the cursor anew, so a part of the data is not
            // taken for the whole.
            if (++m_nIterations > m_nMaxQueryIterations) {
                createCursor();
                m_cErrorText = QStringLiteral("The query was stopped after ") + QString::number(m_nMaxQueryIterations) +
                               QStringLiteral(" requests.");
                ok = false;
                break;
            }
            QString ep;
            // A single record is read under the last part of the path: the endpoint
            // "products/12/skus" and the id 7 give "skus/7.json".
            if (id.isNumeric()) ep = lastSegment(cEndPoint()) + QLatin1Char('/') + idText(id) + QStringLiteral(".json");
            else if (id.isText()) ep = getNameURL(q(id.text()));
            else ep = cEndPoint() + parms;
            m_cRequestURL = m_cAPIPath + ep;
            m_cVerb = m_lQueryOptions ? QStringLiteral("OPTIONS") : QStringLiteral("GET");
            const std::string response = send(m_cVerb, m_cRequestURL);
            m_lastQueryResponse = response;
            saveJSON(m_cRequestURL, logName(QStringLiteral("QueryRequestURL.txt")));
            saveJSON(q(formatJSON(response)), logName(QStringLiteral("QueryResponse.json")));
            // An OPTIONS answer describes the resource and holds no records, so it is kept in
            // m_lastQueryResponse and not parsed.
            if (m_lQueryOptions) {
                ok = true;
                break;
            }
            if (m_cResultCode == QLatin1String("204")) {
                // An empty store, or the page after an exactly full one: the
                // store has no more records, which is the normal end of the query.
                ok = true;
                break;
            }
            if (m_cResultCode != QLatin1String("200")) {
                // Without any answer the client's reason is all there is to say.
                m_cErrorText = m_cResultCode.isEmpty() || response.empty() ? httpMessage() : q(response);
                ok = false;
            } else {
                answer = deserialize(response);
                ok = success(answer);
                if (ok) fillFromCollection(getDataObject(answer));
            }
            if (!ok) {
                traceText(QStringLiteral("Query failed\r\n\r\nResponse: ") + q(response) + QStringLiteral("\r\n") +
                          m_cErrorText);
                break;
            }
            // A single-record look-up is done after one request, whatever the size of its answer.
            if (!m_lIterateQueries || !id.isNull() || countComplete(answer)) break;
            parms = getQueryIterationParms(parms, answer);
        }
        // Whether every page was read: the records of the earlier pages stay.
        m_lRequestFailed = !ok;
        // The hook gets the answer of the last page read, not all of them, and a null value when
        // the first answer was already a 204. The rows of all pages are in the cursor by now.
        if (ok) postQueryHook(answer);
        if (!cFilter().isEmpty()) setFilter(cFilter());
        recount();
        host.benchmarkStop(bench, m_name + QStringLiteral(" query"), m_name);
        if (isOpen()) goTop();
        return static_cast<int>(std::max<int64_t>(0, reccount()));
    });
}

QString bcBizObj::getOptions()
{
    // The flag must be off again afterwards, or the next query would send OPTIONS. As this runs a
    // normal query, the cursor is created anew.
    m_lQueryOptions = true;
    query();
    m_lQueryOptions = false;
    return q(m_lastQueryResponse);
}

// ---------------------------------------------------------------- look-ups

bool bcBizObj::isInStore(const Value& key)
{
    // The type of the key decides, not its look: 12 is searched as an id, "12" as a name.
    if (key.isNumeric()) return isIDInStore(key);
    if (key.isText()) return isNameInStore(q(key.text()));
    return false;
}

bool bcBizObj::isIDInStore(const Value& id)
{
    return guard("isIDInStore", [&] {
        m_cErrorText.clear();
        // Stopped before the request, because a path without an id would address the whole
        // collection.
        if (isEmptyId(id)) {
            m_cErrorText = QStringLiteral("No ID specified.");
            return false;
        }
        const QString url = m_cAPIPath + getIDEndpoint(idText(id));
        const std::string response = send(QStringLiteral("GET"), url);
        saveJSON(url, logName(QStringLiteral("IDInStoreRequestURL.txt")));
        saveJSON(q(formatJSON(response)), logName(QStringLiteral("IDInStoreResponse.json")));
        const Value answer = deserialize(response);
        const Value payload = getDataObject(answer);
        if (!success(answer)) {
            // After a request the hook runs in either case; a null value tells it that nothing was
            // found.
            isInStoreHook(Value());
            return false;
        }
        const RecordPtr rec = asRecord(payload);
        // The id found stays in m_nWebPK for the caller. A failed look-up leaves the earlier one.
        if (rec) m_nWebPK = rec->get("id").toInt();
        isInStoreHook(payload);
        return true;
    });
}

bool bcBizObj::isNameInStore(const QString& name)
{
    return guard("isNameInStore", [&] {
        m_cErrorText.clear();
        // Cleared first, so that adoptExisting cannot pick up the record of an earlier look-up.
        m_lastFound = Value();
        // The store takes an empty filter for none and answers its first
        // record: a record without a name or SKU matches nothing there.
        if (name.trimmed().isEmpty()) {
            isInStoreHook(Value());
            return false;
        }
        const QString url = m_cAPIPath + getNameURL(name);
        const std::string response = send(QStringLiteral("GET"), url);
        saveJSON(url, logName(QStringLiteral("NameInStoreRequest.json")));
        saveJSON(q(formatJSON(response)), logName(QStringLiteral("NameInStoreResponse.json")));
        // A web page instead of JSON is an error from the server; its whole text is kept as the
        // message.
        if (lower(response).find("</html>") != std::string::npos) {
            m_cErrorText = q(response);
            isInStoreHook(Value());
            return false;
        }
        const Value answer = deserialize(response);
        const Value payload = getDataObject(answer);
        if (!success(answer)) {
            isInStoreHook(Value());
            return false;
        }
        Value first = payload;
        // Several records may match; the first one counts, and an empty list means not found.
        if (auto list = asCollection(payload)) first = list->count() > 0 ? list->item(1) : Value();
        const RecordPtr rec = asRecord(first);
        if (!rec) {
            isInStoreHook(Value());
            return false;
        }
        m_nWebPK = rec->get("id").toInt();
        m_lastFound = first;
        isInStoreHook(first);
        return true;
    });
}

// ---------------------------------------------------------------- save

bool bcBizObj::adoptExisting(const RecordPtr& remote, Value& payload)
{
    // Looks for the record that an unanswered add may have created, by the same field that
    // look-ups use. Without text in that field there is nothing to search by.
    const std::string field = matchParmName().toStdString();
    const Value key = remote ? remote->get(field) : Value();
    if (!key.isText() || q(key.text()).trimmed().isEmpty()) return false;
    // The look-up clears m_cErrorText and can set m_nWebPK, so the state of the add is put aside
    // and restored. When the record is found, m_nWebPK keeps its id and payload takes the place of
    // the lost answer.
    const QString url = m_cRequestURL, verb = m_cVerb;
    const qlonglong before = m_nWebPK;
    const QString errorText = m_cErrorText;
    const bool found = isNameInStore(q(key.text()).trimmed());
    m_cRequestURL = url;
    m_cVerb = verb;
    m_cErrorText = errorText;
    if (!found) {
        m_nWebPK = before;
        return false;
    }
    payload = m_lastFound;
    traceText(QStringLiteral("The add had no answer; the store holds the record already as id ") +
              QString::number(m_nWebPK));
    return true;
}

// Saves the given record, or the current row when it is null, as an add or an update according to
// m_lAdd. The loop maps, sends and judges once per pass and repeats only for the cases named at
// its end. On failure m_nWebPK is 0.
bool bcBizObj::save(const RecordPtr& given)
{
    return guard("save", [&] {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        m_lRequestFailed = false;
        m_nRetryCount = 0;
        saveStartHook();
        const QString bench = host.benchmarkStart();
        bool ok = false;
        Value payload;
        for (;;) {
            bool unreadable = false;
            QCoreApplication::processEvents();
            // Mapping is done inside the loop because the hooks depend on m_lAdd, which a 404 can
            // change between passes.
            const RecordPtr local = given ? given : getRecord();
            if (local) traceText(q(listprops(local)), true);
            RecordPtr remote = remapToBC(local);
            if (!remote) remote = Record::make();
            preSaveHook(remote);
            traceText(q(listprops(remote)), true);
            // The path is built while the id is still in the remote record; m_lStripIDFromSave may
            // take it out next.
            m_cRequestURL = m_cAPIPath + getSaveEndpoint(remote);
            if (remote->hasProperty("id")) {
                m_nWebPK = remote->get("id").toInt();
                if (m_lStripIDFromSave) remote->remove("id");
            } else if (local) {
                m_nWebPK = local->get(m_cWebPK.toStdString()).toInt();
            }
            // A preloaded request replaces the body as a whole; the mapped record then still
            // supplies the path and the id.
            const std::string body = !m_cRequestPreload.isEmpty() ? m_cRequestPreload.toStdString() : serialize(Value(std::shared_ptr<Object>(remote)));
            const QString op = m_lAdd ? QStringLiteral("Add") : QStringLiteral("Update");
            const QString pretty = q(formatJSON(body));
            saveJSON(QStringLiteral("URL: ") + m_cRequestURL + QStringLiteral("\r\n\r\n") + pretty,
                     logName(op + QStringLiteral("Request.json")));
            m_cVerb = m_lAdd ? QStringLiteral("POST") : QStringLiteral("PUT");
            const std::string response = send(m_cVerb, m_cRequestURL, body);
            m_cRequest = pretty;
            bkHTTP* http = getHTTP();
            m_cResponse = QStringLiteral("HTTP result is ") + m_cResultCode +
                          (http && !http->cResultCodeMessage.empty() ? QStringLiteral(": ") + q(http->cResultCodeMessage)
                                                                     : QString()) +
                          QStringLiteral("\r\n") + q(formatJSON(response));
            saveJSON(m_cResponse, logName(op + QStringLiteral("Response.json")));
            // Tested before parsing. The page becomes the error text, and as that is not blank,
            // the request is not repeated as a lost answer.
            if (answerHasHtml(response)) {
                m_cErrorText = q(response);
                ok = false;
            } else {
                const Value answer = deserialize(response);
                // Marks an answer that holds no JSON object at all, such as a blank one, as
                // opposed to an error the store has worded.
                unreadable = !answer.isObject() || !answer.object();
                payload = getDataObject(answer);
                ok = success(answer);
            }
            if (!ok)
                traceText(QStringLiteral("Save failed\r\n\r\nResponse:") + m_cResponse + QStringLiteral("\r\n") +
                          m_cErrorText);
            // Puts back the id that may have been stripped, since fix400Error and adoptExisting
            // get this record.
            remote->set("id", Value(static_cast<int64_t>(m_nWebPK)));
            if (ok) break;
            // The record is gone from the store, so the update becomes an add. This can happen
            // once per save, as m_lAdd is then true.
            if (!m_lAdd && m_cErrorText.startsWith(QLatin1String("404")) && m_lTryAddIfPut404s) {
                m_lAdd = true;
                continue;
            }
            if (m_cErrorText.startsWith(QLatin1String("400"))) {
                // There is no counter for this repeat: fix400Error must return false once it has
                // nothing left to change, or the loop would not end.
                if (fix400Error(remote)) continue;
                break;
            }
            // No error text means the store gave no reason. Two repeats are allowed, so three
            // requests in all when nothing else intervenes.
            if (m_cErrorText.isEmpty() && m_nRetryCount < 2) {
                ++m_nRetryCount;
                // An add is never sent blind again: the lost answer may have
                // followed a record the store made.
                if (m_lAdd && unreadable && adoptExisting(remote, payload)) {
                    ok = true;
                    break;
                }
                continue;
            }
            break;
        }
        if (ok) {
            Value item = payload;
            if (auto list = asCollection(payload)) item = list->count() > 0 ? list->item(1) : Value();
            const RecordPtr answerRec = asRecord(item);
            const RecordPtr localAnswer = answerRec ? remapToWX(answerRec) : nullptr;
            // Set before the hook, so that the hook can read the store's raw answer beside the
            // mapped record, which is null if the answer holds none.
            oBCRecord = payload;
            postSaveHook(localAnswer);
            if (localAnswer) {
                if (localAnswer->hasProperty(m_cWebPK.toStdString()))
                    m_nWebPK = localAnswer->get(m_cWebPK.toStdString()).toInt();
                // Written after the hook, so its changes to the record reach the row along with
                // the values the store assigned. Off the rows there is nothing to write to.
                if (CursorPtr c = cursor(); c && !c->eof() && !c->bof()) setRecord(localAnswer);
            }
        } else {
            m_nWebPK = 0;
            m_lRequestFailed = true;
        }
        // Reset after success and failure alike, so the next save is an update unless an add is
        // asked for again.
        m_lAdd = false;
        host.benchmarkStop(bench, m_name + QStringLiteral(" save"), m_name);
        return ok;
    });
}

// ---------------------------------------------------------------- delete, count, links

bool bcBizObj::deleteRecord(const RecordPtr& given, bool all)
{
    return guard("delete", [&] {
        m_cErrorText.clear();
        m_lDeleteNotFound = false;
        const RecordPtr local = given ? given : getRecord();
        // The mapping is needed for the id alone; a delete sends no body.
        RecordPtr remote = remapToBC(local);
        if (!remote) remote = Record::make();
        preDeleteHook(remote);
        const Value id = remote->get("id");
        // Without an id the path would be that of the whole collection, so no request is made
        // unless all is set. The flag tells the caller this apart from a refusal by the store.
        if (!all && isEmptyId(id)) {
            m_lDeleteNotFound = true;
            return false;
        }
        m_cRequestURL = m_cAPIPath + getDeleteEndpoint(idText(id), all);
        m_cVerb = QStringLiteral("DELETE");
        send(m_cVerb, m_cRequestURL);
        saveJSON(QStringLiteral("URL: ") + m_cRequestURL + QStringLiteral("\r\n\r\n"),
                 logName(QStringLiteral("DeleteRequest.txt")));
        if (m_cResultCode == QLatin1String("202") || m_cResultCode == QLatin1String("204")) {
            // Called before the local row is deleted, so the hook can still read it. It gets the
            // record as passed in, which is null when the current row was meant.
            postDeleteHook(given, all);
            if (CursorPtr c = cursor(); c && !c->eof() && !c->bof()) bkRecordInterface::delete_();
            return true;
        }
        const QString why = httpMessage();
        // Read from either source, because the client's own error text may stand in place of the
        // result code.
        m_lDeleteNotFound = why.startsWith(QLatin1String("Not Found")) || m_cResultCode == QLatin1String("404");
        m_cErrorText = m_lDeleteNotFound ? QStringLiteral("Delete failed: endpoint not found.") : why;
        traceText(QStringLiteral("Delete failed:") + m_cErrorText);
        return false;
    });
}

qint64 bcBizObj::getCount()
{
    // Returns -1 on failure, so that 0 can mean an empty resource.
    return guardOr("getCount", qint64(-1), [&]() -> qint64 {
        // A product's resources count under their own path ("products/12/skus").
        const QString url = m_cAPIPath + stripJson(cEndPoint()) + QStringLiteral("/count.json");
        const std::string response = send(QStringLiteral("GET"), url);
        saveJSON(url, logName(QStringLiteral("CountRequestURL.txt")));
        saveJSON(q(formatJSON(response)), logName(QStringLiteral("CountResponse.json")));
        const Value answer = deserialize(response);
        if (!success(answer)) return -1;
        const RecordPtr rec = asRecord(answer);
        return rec ? rec->get("count").toInt() : -1;
    });
}

Value bcBizObj::getSubRecord(const QString& resourcePath)
{
    return guard("getSubRecord", [&]() -> Value {
        // The resource path starts with a slash and the API path ends with one, so the first
        // character is dropped: "/brands/5" becomes "brands/5.json".
        const QString url = m_cAPIPath + resourcePath.mid(1) + QStringLiteral(".json");
        const std::string response = send(QStringLiteral("GET"), url);
        const Value answer = deserialize(response);
        // Null makes remapToWX leave the member out, so a link that cannot be followed does not
        // spoil the rest of the record.
        if (!success(answer)) return Value();
        if (auto list = asCollection(answer)) return list->count() > 0 ? list->item(1) : Value();
        return answer;
    });
}

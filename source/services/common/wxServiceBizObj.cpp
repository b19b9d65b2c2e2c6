/*
 * Reads and saves a service's records as JSON over HTTP, for derived classes that supply
 * addresses, paging and hooks. query fetches page after page into the cursor until lastPage ends
 * it, then runs the closing hook and restores the filter. save maps a local record to its remote
 * form, lets preSaveHook adjust it and sends it by POST or PUT. Both leave the request, the answer
 * and m_lRequestFailed behind for the caller to inspect.
 */
#include "wxServiceBizObj.h"

#include "WebApiHost.h"
#include "bkHTTP.h"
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

wxServiceBizObj::wxServiceBizObj(QObject* parent) : bkAPIBizObj(parent)
{
    m_cSerializedAs = QStringLiteral("JSON");
    m_lEscapeOnSerialize = true;
    m_lMapNullValues = false;
    m_lUseDataMap = true;
    m_nIterationBlockSize = 100;
    // A query sends at most this many requests; see the limit in query.
    m_nMaxQueryIterations = 1000;
}

QString wxServiceBizObj::logName(const QString& ending) const { return m_cPlatform + m_cResource + ending; }

// For endpoint "orders", id 5 gives "orders/5" and drops parms. Without an id parms is joined as
// it is, so it must bring its own question mark.
QString wxServiceBizObj::queryURL(const QString& id, const QString& parms) const
{
    QString url = apiBase() + cEndPoint();
    if (id.isEmpty()) return url + parms;
    if (!url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
    return url + id;
}

// ---------------------------------------------------------------- query

int wxServiceBizObj::query(const QString& id, bool append)
{
    return guardOr("query", 0, [&]() -> int {
        WebApiHost& host = WebApiHost::current();
        bkHTTP* http = getHTTP();
        m_cErrorText.clear();
        m_lRequestFailed = false;
        m_nIterations = 0;
        m_pagesRead = 0;
        const QString bench = host.benchmarkStart();
        // Appending needs an open cursor; in any other case the rows of the last query are
        // dropped.
        if (!(append && isOpen())) createCursor();
        QString parms = getQueryParms();
        Value last;
        bool failed = !http;
        while (http) {
            // Pending events run between pages, so other handlers can be called while the query is
            // under way.
            QCoreApplication::processEvents();
            // Guards against paging that never ends: with a limit of 1000 the 1001st request is
            // not sent, and the cursor is emptied, including rows kept by append.
            if (++m_nIterations > m_nMaxQueryIterations) {
                createCursor();
                failed = true;
                break;
            }
            const QString url = queryURL(id, parms);
            // Logs and the public field get the masked text; the request below uses the real url.
            m_cRequestURL = masked(url);
            m_cVerb = QStringLiteral("GET");
            saveJSON(m_cRequestURL, logName(QStringLiteral("QueryRequestURL.txt")));
            trace(m_cRequestURL);
            http->cHTTPVerb = "GET";
            const std::string response = http->httpGet(url.toStdString());
            m_cResponse = q(response);
            saveJSON(m_cResponse, logName(QStringLiteral("QueryResponse.json")));
            // Pages read before the failure stay in the cursor, so a caller must test
            // m_lRequestFailed rather than the row count.
            if (http->cResultCode != "200") {
                trace(QStringLiteral("Query failed") + kCRLF + kCRLF + QStringLiteral("Response: ") + m_cResponse +
                          kCRLF + m_cErrorText);
                failed = true;
                break;
            }
            const Value parsed = deserializeJSON(response);
            last = parsed;
            const RecordPtr answer = asRecord(parsed);
            const Value rows = resourceMember(answer, m_cResource);
            const CollectionPtr list = asCollection(rows);
            // A list under the resource's name is taken by itself; a single record or a bare array
            // is passed on whole.
            fillFromCollection(list ? rows : parsed);
            // Raised before lastPage and getQueryParms run, so both see a count that includes this
            // page.
            ++m_pagesRead;
            if (!id.isEmpty() || lastPage(answer, list)) break;
            parms = getQueryParms();
        }
        // The hook receives the last page only, and is skipped when a request failed or there was
        // no HTTP object.
        if (!failed) postQueryHook(last);
        else m_lRequestFailed = true;
        // Set again because the cursor may be new, and before the recount and goTop that follow.
        if (!cFilter().isEmpty()) setFilter(cFilter());
        recount();
        host.benchmarkStop(bench, m_name + QStringLiteral(" query"), m_name);
        if (isOpen()) goTop();
        return static_cast<int>(std::max<int64_t>(0, reccount()));
    });
}

// ---------------------------------------------------------------- save

bool wxServiceBizObj::save(const RecordPtr& given)
{
    // Kept in a local because m_lAdd is cleared before the end. An operation that is not allowed
    // returns at once, with the error text and failure flag untouched.
    const bool adding = m_lAdd;
    if ((adding && !m_lCanAdd) || (!adding && !m_lCanUpdate)) return false;
    return guard("save", [&] {
        WebApiHost& host = WebApiHost::current();
        m_cErrorText.clear();
        m_lRequestFailed = false;
        const QString bench = host.benchmarkStart();
        const RecordPtr local = given ? given : getRecord();
        RecordPtr remote = local ? remapToREST(local) : nullptr;
        // The hook and the serializer get an empty record rather than null when there is nothing
        // to map.
        if (!remote) remote = Record::make();
        preSaveHook(remote);
        QString endpoint = cEndPoint();
        if (!adding) {
            if (!endpoint.endsWith(QLatin1Char('/'))) endpoint += QLatin1Char('/');
            // Read after preSaveHook, so the hook must leave the id in place: id 42 on "products"
            // gives a PUT to "products/42".
            endpoint += idText(remote->get("id")).trimmed();
        }
        const bool hadId = remote->hasProperty("id");
        const Value id = remote->get("id");
        // The id travels in the address, not in the body; it is put back once the body is written.
        remote->remove("id");
        const std::string body = serialize(Value(std::shared_ptr<Object>(remote)));
        if (hadId) remote->set("id", id);
        const QString url = saveURL(endpoint);
        const QString op = adding ? QStringLiteral("Add") : QStringLiteral("Update");
        m_cVerb = adding ? QStringLiteral("POST") : QStringLiteral("PUT");
        m_cRequestURL = masked(url);
        const QString pretty = q(formatJSON(body));
        m_cRequest = m_cVerb + kCRLF + pretty;
        saveJSON(QStringLiteral("URL: ") + m_cRequestURL + kCRLF + kCRLF + q(body), logName(op + QStringLiteral("Request.json")));
        bool ok = false;
        bkHTTP* http = getHTTP();
        if (http) {
            http->cPostBuffer = body;
            // httpPost sends updates too; the verb set here tells PUT from POST.
            http->cHTTPVerb = m_cVerb.toStdString();
            addSaveHeaders();
            const std::string response = http->httpPost(url.toStdString());
            // Headers and buffer are taken off again so that they do not stay on the HTTP object
            // for its next request.
            removeSaveHeaders();
            http->cPostBuffer.clear();
            const QString message = q(http->cResultCodeMessage);
            m_cResponse = QStringLiteral("HTTP result is ") + q(http->cResultCode) +
                          (message.isEmpty() ? QString() : QStringLiteral(": ") + message) + kCRLF +
                          q(formatJSON(response));
            saveJSON(m_cResponse, logName(op + QStringLiteral("Response.json")));
            // An HTML page is an error page, not JSON: its masked text becomes the error and ok
            // stays false.
            if (q(response).contains(QLatin1String("<html>"), Qt::CaseInsensitive)) {
                m_cErrorText = masked(q(response));
            } else {
                deserializeJSON(response);
                ok = http->cResultCode == "204";
                if (!ok)
                    trace(QStringLiteral("Save failed") + kCRLF + kCRLF + QStringLiteral("Response:") + m_cResponse +
                              kCRLF + m_cErrorText);
            }
        }
        // Also reached without an HTTP object, when nothing was sent.
        if (!ok) m_lRequestFailed = true;
        // Add mode ends even after a failure, so a caller must set it again before another attempt
        // to add.
        m_lAdd = false;
        host.benchmarkStop(bench, m_name + QStringLiteral(" save"), m_name);
        return ok;
    });
}

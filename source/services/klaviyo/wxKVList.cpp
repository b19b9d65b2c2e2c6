/*
 * Configures the client for mailing lists and fetches them when deleteList() is called without an
 * id. The answer is only logged; the empty id returned makes deleteList() stop without deleting
 * anything.
 */
#include "wxKVList.h"

#include "bkHTTP.h"

wxKVList::wxKVList(QObject* parent) : wxKVBizObj(parent)
{
    m_name = QStringLiteral("wxKVList");
    m_alias = QStringLiteral("kvList");
    setCPackage(QStringLiteral("V2"));
    m_cEndPoint = QStringLiteral("lists");
    m_lCanAdd = false;
    m_lCanUpdate = true;
    m_lCanDelete = true;
}

QString wxKVList::getListId()
{
    bkHTTP* http = getHTTP();
    if (!http) return {};
    const QString url = m_cAPIPath + QStringLiteral("v2/lists") + getQueryParms();
    // Masked before logging, since the address carries the key; the request itself uses the
    // unmasked url.
    m_cRequestURL = masked(url);
    saveJSON(m_cRequestURL, logName(QStringLiteral("QueryRequestURL.txt")));
    trace(m_cRequestURL);
    http->cHTTPVerb = "GET";
    m_cResponse = QString::fromStdString(http->httpGet(url.toStdString()));
    saveJSON(m_cResponse, logName(QStringLiteral("QueryResponse.json")));
    if (http->cResultCode != "200")
        trace(QStringLiteral("Query failed\r\n\r\nResponse: ") + m_cResponse + QStringLiteral("\r\n") + m_cErrorText);
    return {};
}

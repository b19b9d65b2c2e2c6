/*
 * Talks to a WebDAV share through one HTTP client that is kept for the object's lifetime. Uploads,
 * deletes, folder creation and PROPFIND go through send, which records the outcome in m_status and
 * m_error; get does the same by itself because it downloads into a file. stat and list are both
 * built on propfind, with depth 0 and 1. Because the client keeps its settings between requests,
 * each request has to set or clear the verb, body and headers again.
 */
#include "WebDavClient.h"

#include "bkHTTP.h"

#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>

namespace bk::webapi {

namespace {
const std::string kPropfindBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:getcontentlength/></D:prop></D:propfind>\n";

QString lastElement(const QString& href)
{
    // Trailing slashes go first, so the folder "/dav/pics/" is named "pics" and not "".
    QString path = QUrl(href).path();
    if (path.isEmpty()) path = href;
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    return QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
}

QString pathOf(const QString& url)
{
    // Brings a full address and a server's bare path to one form for comparison: both end up as an
    // encoded path such as "/dav/pics", with or without a closing slash.
    QString path = QUrl(url).path(QUrl::FullyEncoded);
    if (path.isEmpty()) path = url;
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

// The responses of a multi-status answer; statuses inside a propstat other
// than 200 leave their properties unset.
QList<std::pair<QString, WebDavClient::Entry>> parseMultistatus(const std::string& xml)
{
    QList<std::pair<QString, WebDavClient::Entry>> out;
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    const QString dav = QStringLiteral("DAV:");
    QString href;
    WebDavClient::Entry entry;
    bool inResponse = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.namespaceUri() == dav) {
            const auto n = r.name();
            if (n == QLatin1String("response")) {
                inResponse = true;
                href.clear();
                // Reset for each response, so a length or folder mark cannot carry over from the
                // one before.
                entry = {};
            } else if (inResponse && n == QLatin1String("href")) {
                href = r.readElementText().trimmed();
            } else if (inResponse && n == QLatin1String("collection")) {
                entry.collection = true;
            } else if (inResponse && n == QLatin1String("getcontentlength")) {
                bool ok = false;
                const qint64 v = r.readElementText().trimmed().toLongLong(&ok);
                // An empty length element, as a failed propstat may hold, does not convert and
                // leaves the length unset instead of 0.
                if (ok) entry.length = v;
            }
        } else if (r.isEndElement() && r.namespaceUri() == dav && r.name() == QLatin1String("response")) {
            inResponse = false;
            entry.name = lastElement(href);
            out.push_back({href, entry});
        }
    }
    // Entries read before a syntax error are dropped too, so a cut-off answer never passes for a
    // shorter listing.
    if (r.hasError()) out.clear();
    return out;
}
} // namespace

WebDavClient::WebDavClient(QString user, QString password, QString caFile)
    : m_http(std::make_unique<bkHTTP>()), m_user(std::move(user)), m_password(std::move(password))
{
    m_http->cCAFile = caFile.toStdString();
}

// Defined here, where bkHTTP is a complete type, as the unique_ptr needs in order to delete it.
WebDavClient::~WebDavClient() = default;

QString WebDavClient::join(const QString& folderUrl, const QString& name)
{
    QString base = folderUrl;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    // Slashes are encoded as well, so a name stays one path element: "a b/c" becomes "a%20b%2Fc".
    return base + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString WebDavClient::scrub(const QString& text) const
{
    // Replacing an empty text would match at every position and fill the message with asterisks.
    if (m_password.isEmpty()) return text;
    QString out = text;
    out.replace(m_password, QStringLiteral("********"));
    return out;
}

bool WebDavClient::send(const char* verb, const QString& url, const std::string& body, const std::string& headers,
                        std::string* answer)
{
    // The client keeps its body between requests: every request sets its own.
    m_http->cPostBuffer = body;
    m_http->cExtraHeaders = headers;
    m_http->cContentType = body.empty() ? std::string() : std::string("application/octet-stream");
    m_http->cHTTPVerb = verb;
    const std::string text =
        m_http->httpPost(url.toStdString(), m_user.toStdString(), m_password.toStdString());
    m_http->cPostBuffer.clear();
    if (answer) *answer = text;
    // 0 stands for no HTTP answer at all; callers read m_status afterwards to tell the cases
    // apart.
    m_status = m_http->cResultCode.empty() ? 0 : std::atoi(m_http->cResultCode.c_str());
    if (m_status == 0) {
        m_error = scrub(QStringLiteral("No answer from the WebDAV share: ") + QString::fromStdString(m_http->cErrorMsg));
        return false;
    }
    m_error = m_status >= 400 ? QStringLiteral("HTTP %1 %2").arg(m_status).arg(
                                    QString::fromStdString(m_http->cResultCodeMessage))
                              : QString();
    return m_status < 400;
}

bool WebDavClient::propfind(const QString& url, int depth, QList<Entry>& entries)
{
    entries.clear();
    std::string text;
    const std::string headers = "Depth: " + std::to_string(depth) + "\r\nContent-Type: application/xml\r\n";
    if (!send("PROPFIND", url, kPropfindBody, headers, &text)) return false;
    // An ordinary 200 page is refused here: send accepts it and leaves no error, so the reason is
    // set at this point.
    if (m_status != 207) {
        m_error = QStringLiteral("HTTP %1: not a multi-status answer").arg(m_status);
        return false;
    }
    const QString self = pathOf(url);
    // A depth 1 answer also lists the folder itself, which is left out of its members; at depth 0
    // that entry is the one wanted.
    for (const auto& [href, entry] : parseMultistatus(text))
        if (depth == 0 || pathOf(href) != self) entries.push_back(entry);
    return true;
}

bool WebDavClient::stat(const QString& url, Entry* entry)
{
    QList<Entry> found;
    if (!propfind(url, 0, found) || found.isEmpty()) return false;
    // entry may be null when only existence matters.
    if (entry) *entry = found.front();
    return true;
}

bool WebDavClient::list(const QString& folderUrl, QList<Entry>& members)
{
    QString url = folderUrl;
    if (!url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
    return propfind(url, 1, members);
}

WebDavClient::Mkcol WebDavClient::makeFolder(const QString& folderUrl)
{
    QString url = folderUrl;
    if (!url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
    send("MKCOL", url, {}, {}, nullptr);
    // For "/a/b/" with "/a/" missing, "/a/" is made by recursion and "/a/b/" is then tried once
    // more. A second 409 ends as Failed.
    if (m_status == 409) {
        // The parent is missing: make it, then this one.
        QString parent = url;
        parent.chop(1);
        parent.truncate(parent.lastIndexOf(QLatin1Char('/')) + 1);
        // Ends the recursion at the server root: a parent no longer than scheme, host and one
        // slash has no folder left to make.
        if (parent.size() <= QUrl(url).adjusted(QUrl::RemovePath).toString().size() + 1) return Mkcol::Failed;
        const Mkcol up = makeFolder(parent);
        // A parent found to exist is as good as one just made; any other result goes back
        // unchanged to the first caller.
        if (up != Mkcol::Made && up != Mkcol::Exists) return up;
        send("MKCOL", url, {}, {}, nullptr);
    }
    if (m_status == 201) return Mkcol::Made;
    // WebDAV answers 405 to MKCOL when the address is already taken.
    if (m_status == 405) return Mkcol::Exists;
    if (m_status == 401 || m_status == 403) return Mkcol::Denied;
    return Mkcol::Failed;
}

bool WebDavClient::put(const QString& localFile, const QString& url)
{
    QFile in(localFile);
    if (!in.open(QIODevice::ReadOnly)) {
        // Cleared so that the status of an earlier request is not taken for this one.
        m_status = 0;
        m_error = QStringLiteral("Cannot read ") + localFile;
        return false;
    }
    // The whole file is held in memory while it is sent.
    const QByteArray bytes = in.readAll();
    return send("PUT", url, bytes.toStdString(), {}, nullptr);
}

bool WebDavClient::get(const QString& url, const QString& localFile)
{
    // Leftovers of an earlier request, such as the Depth header of a PROPFIND, would otherwise go
    // out with the download.
    m_http->cPostBuffer.clear();
    m_http->cExtraHeaders.clear();
    m_http->cHTTPVerb = "GET";
    m_http->httpGet(url.toStdString(), m_user.toStdString(), m_password.toStdString(), localFile.toStdString());
    m_status = m_http->cResultCode.empty() ? 0 : std::atoi(m_http->cResultCode.c_str());
    m_error = m_status == 200 ? QString() : scrub(QString::fromStdString(m_http->cErrorMsg));
    // Stricter than send: only 200 counts, and the local file must be there as well.
    return m_status == 200 && QFile::exists(localFile);
}

bool WebDavClient::remove(const QString& url)
{
    if (send("DELETE", url, {}, {}, nullptr)) return true;
    // A file that is already gone counts as removed, so a delete can be repeated.
    return m_status == 404;
}

} // namespace bk::webapi

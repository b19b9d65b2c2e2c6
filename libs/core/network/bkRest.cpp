/*
 * Assembles HTTP requests from standing settings (base address, headers, query, multipart parts)
 * and sends them through one reused libcurl handle. connect only checks and stores the base
 * address; the fullRequest methods lead to request, which performs the transfer. Headers, query
 * and parts stay in force for later requests until they are cleared. request resets the response
 * fields and cLastErrorText at its start, and headerCallback fills the header fields during the
 * transfer.
 */
#include "bkRest.h"

#include "urlutils.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <random>

namespace {

std::string lower(std::string_view s) { return bk::asciiLower(s); }
std::string trim(std::string_view s) { return bk::trimBlanks(s); }

// A header name or value that would break the request's header block.
bool breaksHeader(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Letters, digits, hyphens and dots, or an IPv6 address in brackets: what
// may stand between "://" and the port without changing where the request
// (and its Authorization header) goes.
bool isHostName(std::string_view host)
{
    if (host.empty() || host.size() > 253) return false;
    // [::1] passes and [] does not, since something must stand between the brackets. Outside
    // brackets ':' and '@' are refused, so the host cannot bring its own port or user name.
    if (host.front() == '[' && host.back() == ']') {
        return host.size() > 2 && std::all_of(host.begin() + 1, host.end() - 1, [](unsigned char c) {
                   return std::isxdigit(c) || c == ':' || c == '.';
               });
    }
    return std::all_of(host.begin(), host.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

// Names match without regard to case. A match keeps its place and first spelling and gets the new
// value; line breaks are looked for only when the header is used.
void setHeader(std::vector<std::pair<std::string, std::string>>& list, std::string_view name, std::string_view value)
{
    const std::string key = lower(trim(name));
    for (auto& h : list)
        if (lower(h.first) == key) {
            h.second = std::string(value);
            return;
        }
    list.emplace_back(trim(name), std::string(value));
}

} // namespace

bkRest::bkRest(QObject* parent) : QObject(parent), m_clock([] { return std::chrono::steady_clock::now(); }) {}

bkRest::~bkRest() = default;

bool bkRest::connect(std::string_view host, int port, bool tls, bool autoReconnect)
{
    cLastErrorText.clear();
    const std::string h = trim(host);
    if (!isHostName(h)) {
        cLastErrorText = "The host name may hold only letters, digits, hyphens and dots";
        // request takes an empty base as not connected, so a refused connect also ends the use of
        // the previous host.
        m_base.clear();
        return false;
    }
    if (port < 1 || port > 65535) {
        cLastErrorText = "The port must lie between 1 and 65535";
        m_base.clear();
        return false;
    }
    const std::string base = std::string(tls ? "https" : "http") + "://" + h + ":" + std::to_string(port);
    // Another host must not inherit the kept connection.
    if (base != m_base) m_used = false;
    m_base = base;
    m_autoReconnect = autoReconnect;
    return true;
}

void bkRest::disconnect()
{
    m_base.clear();
    // The connection the handle still caches is not taken up again.
    m_fresh = true;
}

void bkRest::addHeader(std::string_view name, std::string_view value) { setHeader(m_headers, name, value); }

void bkRest::removeHeader(std::string_view name)
{
    const std::string key = lower(trim(name));
    m_headers.erase(std::remove_if(m_headers.begin(), m_headers.end(),
                                   [&](const auto& h) { return lower(h.first) == key; }),
                    m_headers.end());
}

void bkRest::clearAllHeaders() { m_headers.clear(); }

std::string bkRest::getHeader(std::string_view name) const
{
    const std::string key = lower(trim(name));
    for (const auto& h : m_headers)
        if (lower(h.first) == key) return h.second;
    return {};
}

// m_query is kept without a leading '?': q=x followed by n=1 gives q=x&n=1.
void bkRest::addQueryParam(std::string_view name, std::string_view value)
{
    if (!m_query.empty()) m_query += '&';
    m_query += bk::percentEncode(name) + "=" + bk::percentEncode(value);
}

// The text is added as it stands, so the caller must have encoded it. After q=x, ?a=1&b=2 gives
// q=x&a=1&b=2.
void bkRest::addQueryParams(std::string_view query)
{
    std::string q = trim(query);
    if (!q.empty() && q.front() == '?') q.erase(0, 1);
    if (q.empty()) return;
    if (!m_query.empty()) m_query += '&';
    m_query += q;
}

void bkRest::clearAllQueryParams() { m_query.clear(); }

std::string bkRest::fullRequestNoBody(std::string_view verb, std::string_view path)
{
    return request(verb, path, nullptr, {});
}

std::string bkRest::fullRequestString(std::string_view verb, std::string_view path, std::string_view body)
{
    // An empty text still counts as a body, unlike the null pointer of fullRequestNoBody. The copy
    // must live until request returns, because libcurl reads the bytes in place.
    const std::string text(body);
    return request(verb, path, &text, {});
}

std::string bkRest::fullRequestMultipart(std::string_view verb, std::string_view path)
{
    std::string body, contentType;
    if (!buildMultipart(body, contentType)) {
        // request, which otherwise clears these, is not reached, so the previous response is wiped
        // here. cLastErrorText already holds the reason.
        nResponseStatusCode = 0;
        cResponseStatusText.clear();
        cResponseHeaders.clear();
        return {};
    }
    return request(verb, path, &body, contentType);
}

namespace {
// Only a whole positive number selects a part: "2" gives 2, while "2x", "0", "-3", an empty text
// and a number too large for int give 1.
int partNumber(const std::string& selector)
{
    try {
        std::size_t used = 0;
        const int n = std::stoi(selector, &used);
        return used == selector.size() && n > 0 ? n : 1;
    } catch (...) {
        return 1;
    }
}
} // namespace

void bkRest::addPartHeader(std::string_view name, std::string_view value)
{
    // Indexing creates the part when its number is new. cPartSelector is read at this moment, so
    // it must be set first.
    setHeader(m_parts[partNumber(trim(cPartSelector))].headers, name, value);
}

void bkRest::setMultipartBodyString(std::string_view text)
{
    Part& p = m_parts[partNumber(trim(cPartSelector))];
    p.text = std::string(text);
    p.fromFile = false;
}

void bkRest::setMultipartBodyFile(std::string_view path)
{
    Part& p = m_parts[partNumber(trim(cPartSelector))];
    // Only the path is stored; buildMultipart reads the file, so a missing one shows up when the
    // request is made. The last setter called decides between text and file.
    p.file = std::string(path);
    p.fromFile = true;
}

void bkRest::clearAllParts() { m_parts.clear(); }

// Appends to body, so it must come in empty. Without parts the result is the closing delimiter
// alone.
bool bkRest::buildMultipart(std::string& body, std::string& contentType)
{
    cLastErrorText.clear();
    std::string boundary = "----wexmora";
    std::mt19937_64 gen{std::random_device{}()};
    // Four draws of eight hex digits, each from the low 32 bits of a value, add 32 random digits
    // to the prefix.
    for (int i = 0; i < 4; ++i) {
        static const char digits[] = "0123456789abcdef";
        uint64_t v = gen();
        for (int k = 0; k < 8; ++k, v >>= 4) boundary += digits[v & 15];
    }
    for (const auto& [number, part] : m_parts) {
        std::string content = part.text;
        if (part.fromFile) {
            QFile f(QString::fromStdString(part.file));
            if (!f.open(QIODevice::ReadOnly)) {
                cLastErrorText = "Cannot read the file of part " + std::to_string(number);
                return false;
            }
            const QByteArray bytes = f.readAll();
            content.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        body += "--" + boundary + "\r\n";
        for (const auto& [name, value] : part.headers) {
            if (breaksHeader(name) || breaksHeader(value)) {
                cLastErrorText = "A header of part " + std::to_string(number) + " holds a line break";
                return false;
            }
            body += name + ": " + value + "\r\n";
        }
        body += "\r\n" + content + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    // A standing multipart type keeps its subtype; anything else is form data.
    std::string type = "multipart/form-data";
    for (const auto& [name, value] : m_headers)
        if (lower(name) == "content-type" && lower(trim(value)).rfind("multipart/", 0) == 0)
            type = trim(value.substr(0, value.find(';')));
    // The standing type was cut at its first ';', so "multipart/related; boundary=x" becomes
    // multipart/related with the boundary used in this body.
    contentType = type + "; boundary=" + boundary;
    return true;
}

std::string bkRest::getResponseHeader(std::string_view name) const { return bk::headerValue(cResponseHeaders, name); }

size_t bkRest::headerCallback(char* data, size_t size, size_t count, void* self)
{
    auto* rest = static_cast<bkRest*>(self);
    const std::string_view line(data, size * count);
    // A status line opens a new header block. An interim answer such as 100 comes first with its
    // own block, which is dropped here so that the last one remains.
    if (line.substr(0, 5) == "HTTP/") {
        rest->cResponseHeaders.clear();
        rest->cResponseStatusText.clear();
        // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the text starts at 13.
        // Without a second space it stays empty.
        const auto sp1 = line.find(' ');
        const auto sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
        if (sp2 != std::string_view::npos) rest->cResponseStatusText = trim(line.substr(sp2 + 1));
    }
    rest->cResponseHeaders.append(line);
    // libcurl aborts the transfer when a different count is returned.
    return size * count;
}

std::string bkRest::request(std::string_view verbText, std::string_view path, const std::string* body,
                            const std::string& contentType)
{
    nResponseStatusCode = 0;
    cResponseStatusText.clear();
    cResponseHeaders.clear();
    cLastErrorText.clear();
    if (m_base.empty()) {
        cLastErrorText = "Not connected: connect() names the host first";
        return {};
    }
    std::string verb = trim(verbText);
    std::transform(verb.begin(), verb.end(), verb.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // patch has become PATCH by now; a verb with a space or hyphen is refused before the handle is
    // touched.
    if (verb.empty() || !std::all_of(verb.begin(), verb.end(), [](unsigned char c) { return std::isalpha(c); })) {
        cLastErrorText = "The verb may hold only letters";
        return {};
    }
    std::string p = trim(path);
    // users and /users name the same path, and an empty path becomes /.
    if (p.empty() || p.front() != '/') p.insert(p.begin(), '/');
    // The path stays on the connected host: no authority, fragment or line
    // break can be slipped in through it.
    if (p.rfind("//", 0) == 0 || p.find_first_of("#\r\n \t") != std::string::npos) {
        cLastErrorText = "The path holds characters that a request path cannot hold";
        return {};
    }
    std::string url = m_base + p;
    // Path /a with q=x gives /a?q=x, and /a?x=1 gives /a?x=1&q=x.
    if (!m_query.empty()) url += (p.find('?') == std::string::npos ? "?" : "&") + m_query;

    CURL* c = m_curl.get();
    // Resetting the options keeps the handle's connection cache.
    m_curl.startTransfer(url, cCAFile, nConnectTimeoutMs, nResponseTimeout, nLowSpeedLimit);
    if (nTotalTimeout > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(nTotalTimeout));
    // The idle rule is ours (and the clock the tests drive): libcurl's own
    // age limit only has to stay out of its way.
    const long idleSeconds = std::max(1, nIdleTimeoutMs / 1000 + 1);
    // At 60000 ms this is max(61, 118) = 118 seconds, at 300000 ms it is 301, so the idle rule
    // below is reached first.
    curl_easy_setopt(c, CURLOPT_MAXAGE_CONN, std::max(idleSeconds, 118L));
    // One connection per object: a new one closes the one it replaces, so
    // a connection that idled too long is never taken up again later.
    curl_easy_setopt(c, CURLOPT_MAXCONNECTS, 1L);
    const auto now = m_clock();
    // m_used guards m_lastUse, which means nothing before the first transfer. An idle time exactly
    // at the limit still reuses the connection.
    if (m_fresh || (m_used && now - m_lastUse > std::chrono::milliseconds(std::max(0, nIdleTimeoutMs))))
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    m_fresh = false;
    const qint64 limit = nMaxBodySize > 0 ? nMaxBodySize : 0;
    // This stops a response whose announced length is over the limit; the sink gets the same limit
    // for one that announces none.
    if (limit) curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));

    bk::CurlHeaders headers;
    for (const auto& [name, value] : m_headers) {
        if (breaksHeader(name) || breaksHeader(value)) {
            cLastErrorText = "A standing header holds a line break";
            return {};
        }
        // The type from buildMultipart names this body's boundary, so it must be the only
        // Content-Type sent.
        if (!contentType.empty() && lower(name) == "content-type") continue;
        headers.append(name + ": " + value);
    }
    if (!contentType.empty()) headers.append("Content-Type: " + contentType);
    // An empty value makes libcurl leave out its Expect: 100-continue header, and with it the wait
    // for an interim answer.
    headers.append("Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    if (body) {
        // POSTFIELDS makes the transfer a POST, so only other verbs need their name set below. The
        // explicit size lets the body contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        if (verb != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, verb.c_str());
    } else if (verb == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (verb == "HEAD") {
        // With HEAD set merely as a custom verb, libcurl would wait for a body that does not come.
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, verb.c_str());
    }

    std::string text;
    bk::TransferSink sink;
    sink.text = &text;
    sink.textLimit = limit;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &bk::TransferSink::writeCallback);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &bkRest::headerCallback);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);

    const CURLcode rc = curl_easy_perform(c);
    m_used = true;
    // Taken after the transfer, so a slow response does not count as idle time.
    m_lastUse = m_clock();
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    nResponseStatusCode = static_cast<int>(status);
    // HTTP/2 sends no reason phrase, so the text is derived from the number. Status 0 means that
    // no answer arrived.
    if (status > 0 && cResponseStatusText.empty()) cResponseStatusText = bk::httpReasonText(std::to_string(status));
    // Tested first so that the limit's message wins over the general text for rc.
    if (sink.tooLarge() || rc == CURLE_FILESIZE_EXCEEDED)
        cLastErrorText = "The response is larger than the limit of " + std::to_string(limit) + " bytes";
    else if (rc != CURLE_OK)
        cLastErrorText = bk::curlErrorText(rc, m_curl.errorBuffer());
    // A partly received body is discarded, while the status and headers that did arrive stay
    // readable.
    if (rc != CURLE_OK) return {};
    return text;
}

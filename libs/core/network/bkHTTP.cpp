/*
 * Runs HTTP requests over one libcurl handle and returns the body as text or stores it in a file.
 * The public calls settle the verb and the body, then go through perform, which follows redirects
 * itself and calls performOnce for each hop; downloads reach it by way of writeToFile. During a
 * hop headerCallback records status, reason and headers in the object, and the code that runs
 * before the body reads them there. Results stay in members that the next request clears, so read
 * them first and run one request at a time per object.
 */
#include "bkHTTP.h"

#include "SecretNames.h"
#include "procutils.h"
#include "urlutils.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>

namespace {

std::string lower(std::string_view s) { return bk::asciiLower(s); }
std::string upper(std::string_view s) { return bk::asciiUpper(s); }
std::string trim(std::string_view s) { return bk::trimBlanks(s); }

// The length is passed along because a string_view need not end in a zero byte.
QString qpath(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

bkHTTP::bkHTTP(QObject* parent) : QObject(parent) {}

bkHTTP::~bkHTTP() = default;

void bkHTTP::addHeader(std::string_view name, std::string_view value)
{
    // Nothing is replaced: a second call with the same name adds a second line, so call
    // removeHeader first to change a value.
    cExtraHeaders += std::string(name) + ": " + std::string(value) + "\r\n";
}

void bkHTTP::appendHeader(std::string_view name, std::string_view value)
{
    addHeader(name, value);
}

void bkHTTP::removeHeader(std::string_view name)
{
    if (name.empty()) return;
    if (cExtraHeaders.find(std::string(name) + ":") == std::string::npos) return;
    std::string rebuilt;
    std::size_t pos = 0;
    const std::string& h = cExtraHeaders;
    // Lines may end in CR, LF or CR LF; those that are kept are written back with CR LF. Names are
    // compared with their case.
    while (pos < h.size()) {
        std::size_t end = h.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = h.size();
        const std::string_view line(h.data() + pos, end - pos);
        // A CR LF pair ends one line, not two.
        if (end < h.size() && h[end] == '\r' && end + 1 < h.size() && h[end + 1] == '\n') ++end;
        pos = end + 1;
        // A header whose name merely begins with the given one goes as well.
        if (line.substr(0, name.size()) != name) rebuilt += std::string(line) + "\r\n";
    }
    // h refers to cExtraHeaders itself, so the kept lines are gathered apart and assigned only
    // after the loop is done reading.
    cExtraHeaders = rebuilt;
}

bk::RecordPtr bkHTTP::InternetCrackURL(std::string_view url) const
{
    return bk::crackUrl(url);
}

std::string bkHTTP::GetMessageFromResultCode(std::string_view code) const { return bk::httpReasonText(code); }

// The verb is taken from cHTTPVerb and cleared before the transfer, so a failed request uses it up
// too: " delete " is sent as DELETE once, and the next call is a GET again. cPostBuffer goes along
// only for verbs other than GET and HEAD. An empty result can mean an empty body, a failure or an
// output file; cErrorMsg tells them apart.
std::string bkHTTP::httpGet(std::string_view url, std::string_view user, std::string_view password,
                            std::string_view outputFile)
{
    const std::string verb = cHTTPVerb.empty() ? std::string("GET") : upper(trim(cHTTPVerb));
    cHTTPVerb.clear();
    const bool body = verb != "GET" && verb != "HEAD" && !cPostBuffer.empty();
    if (outputFile.empty()) {
        std::string text;
        perform(verb, url, user, password, body, &text, nullptr);
        return text;
    }
    writeToFile(verb, url, user, password, body, outputFile);
    return {};
}

// Opens the target first, so that an unwritable path fails before any request is sent, then lets
// perform fill it. Each failure after that drops the partial file and leaves an existing file at
// the path as it was.
bool bkHTTP::writeToFile(const std::string& verb, std::string_view url, std::string_view user,
                         std::string_view password, bool sendBody, std::string_view outputFile)
{
    const QString path = qpath(outputFile);
    const auto cannotWrite = [&] {
        cErrorMsg = "Cannot write the file " + QFileInfo(path).fileName().toStdString();
        return false;
    };
    // Either way the body goes to a file of its own first and replaces the
    // named one only when it is whole; a durable file is on the disk by then.
    QSaveFile durable(path);
    // The scratch file lies beside the target, so the rename below stays within one folder.
    // NewOnly makes the open fail rather than overwrite a file that already has this name.
    QFile scratch(path + QStringLiteral(".part") + bk::uniqueToken());
    QFileDevice& file = lDurableFiles ? static_cast<QFileDevice&>(durable) : scratch;
    if (!file.open(lDurableFiles ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::NewOnly)) return cannotWrite();
    const auto drop = [&] {
        if (lDurableFiles) durable.cancelWriting();
        else scratch.remove();
    };
    if (!perform(verb, url, user, password, sendBody, nullptr, &file)) {
        drop();
        return false;
    }
    // perform tells whether a response came whole, not whether its status was good, so a complete
    // 404 page gets this far. Without a result code the status counts as 0 and passes.
    const int status = cResultCode.empty() ? 0 : std::atoi(cResultCode.c_str());
    if (status >= 400) {
        // An error page is not the file that was asked for.
        drop();
        cErrorMsg = "HTTP " + cResultCode + " " + cResultCodeMessage;
        return false;
    }
    if (lDurableFiles) return durable.commit() || cannotWrite();
    // Closing writes out what is still buffered, so a full disk may show only now; the error is
    // therefore checked after it and before the rename.
    scratch.close();
    std::error_code ec;
    // std::filesystem::rename replaces an existing target, which QFile::rename would refuse to do.
    if (scratch.error() == QFileDevice::NoError)
        std::filesystem::rename(QFile::encodeName(scratch.fileName()).toStdString(), QFile::encodeName(path).toStdString(),
                                ec);
    if (scratch.error() != QFileDevice::NoError || ec) {
        drop();
        return cannotWrite();
    }
    return true;
}

// Unlike httpGet, this sends cPostBuffer even when it is empty, unless cHTTPVerb asks for GET or
// HEAD. The text of an error page is returned like any other body, so check cResultCode.
std::string bkHTTP::httpPost(std::string_view url, std::string_view user, std::string_view password)
{
    const std::string verb = cHTTPVerb.empty() ? std::string("POST") : upper(trim(cHTTPVerb));
    cHTTPVerb.clear();
    std::string text;
    perform(verb, url, user, password, verb != "GET" && verb != "HEAD", &text, nullptr);
    return text;
}

std::string bkHTTP::getHttpHeader(std::string_view name) const { return bk::headerValue(cResponseHeaders, name); }

std::string bkHTTP::urlencode(std::string_view text) const { return bk::percentEncode(text); }

bool bkHTTP::httpGetToFile(std::string_view url, std::string_view outputFile)
{
    // A verb left over from earlier is discarded here, so it cannot change this GET or the request
    // after it.
    cHTTPVerb.clear();
    return writeToFile("GET", url, {}, {}, false, outputFile);
}

// libcurl calls this once per header line, the status line included. The line is not
// zero-terminated, hence the view with its length. Returning anything but the full size would make
// libcurl abort the transfer.
size_t bkHTTP::headerCallback(char* data, size_t size, size_t count, void* self)
{
    auto* http = static_cast<bkHTTP*>(self);
    const std::string_view line(data, size * count);
    // Every response of a redirect chain, and an interim 100, starts anew.
    if (line.substr(0, 5) == "HTTP/") {
        http->cResponseHeaders.clear();
        http->cResultCodeMessage.clear();
        http->m_hopStatus = 0;
        http->m_hopHasLocation = false;
        // For "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, which gives the status 404 and
        // the reason "Not Found". HTTP/2 sends no reason; performOnce then fills in a standard
        // text.
        const auto sp1 = line.find(' ');
        const auto sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
        if (sp1 != std::string_view::npos) http->m_hopStatus = std::atol(std::string(line.substr(sp1 + 1, 3)).c_str());
        if (sp2 != std::string_view::npos) http->cResultCodeMessage = trim(line.substr(sp2 + 1));
    } else if (lower(line.substr(0, 9)) == "location:") {
        http->m_hopHasLocation = true;
    }
    http->cResponseHeaders.append(line);
    return size * count;
}

namespace {

// Other 3xx codes, such as 304, are not followed and come back as ordinary results.
bool isRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// scheme://host:port in lower case, the port always written.
std::string originOf(const std::string& url)
{
    CURLU* u = curl_url();
    std::string origin;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
        origin = lower(std::string(scheme ? scheme : "") + "://" + (host ? host : "") + ":" + (port ? port : ""));
        // Each string belongs to the caller and must be freed with curl_free, which accepts the
        // null of a part that was not found.
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return origin;
}

// An empty origin gives an empty scheme, so perform refuses a redirect target that cannot be
// parsed.
std::string schemeOf(const std::string& origin) { return origin.substr(0, origin.find(':')); }

// Headers that carry a credential: those of the stores' APIs and any whose
// name reads like a secret.
bool isCredentialHeader(std::string_view name)
{
    static const char* const known[] = {"authorization", "proxy-authorization", "cookie", "x-auth-token",
                                        "x-auth-client", "x-shopify-access-token"};
    // Names are compared whole and in lower case, so "Cookie" matches the list; a name not listed
    // there is left to isSecretName.
    const std::string n = lower(trim(name));
    for (const char* k : known)
        if (n == k) return true;
    return bk::isSecretName(n);
}

std::string withoutCredentialHeaders(const std::string& headers)
{
    std::string kept;
    std::size_t pos = 0;
    while (pos < headers.size()) {
        std::size_t end = headers.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = headers.size();
        const std::string line = headers.substr(pos, end - pos);
        pos = end + 1;
        const auto colon = line.find(':');
        // The gap between CR and LF reads as an empty line and is skipped here. Lines without a
        // colon are kept, but performOnce does not send them.
        if (trim(line).empty() || (colon != std::string::npos && isCredentialHeader(line.substr(0, colon)))) continue;
        kept += line + "\r\n";
    }
    return kept;
}

} // namespace

// Carries one request through its redirects. Each turn works out the time left, runs performOnce
// and ends when no location comes back; otherwise it checks the target and adapts credentials,
// verb and body for the next turn. True means that a complete response came, whatever its status.
bool bkHTTP::perform(const std::string& verb, std::string_view url, std::string_view user,
                     std::string_view password, bool sendBody, std::string* text, QFileDevice* file)
{
    cResultCode.clear();
    cResultCodeMessage.clear();
    cErrorMsg.clear();
    cResponseHeaders.clear();
    // A cancel set before the request is wiped here; only one set while it runs takes effect.
    lCancelDownload = false;
    // The host alone: credentials written into the URL stay out of the
    // object's state, its dumps and its scripts.
    if (auto parts = bk::crackUrl(url)) {
        const std::string server = parts->get("cServer").text();
        // "user:pw@host" becomes "host". Without an "@", rfind gives npos, and npos + 1 wraps to
        // 0, so the whole name is kept.
        cServer = server.substr(server.rfind('@') + 1);
    }

    // Redirects are followed here rather than by libcurl, which would send
    // every extra header (the stores' tokens among them) to whatever host
    // the Location names.
    const auto started = std::chrono::steady_clock::now();
    // Scheme and port are part of the comparison below: a redirect from http to https on the same
    // host counts as another origin and loses the credentials.
    const std::string origin = originOf(std::string(url));
    // These are working copies, so what a redirect strips or changes does not touch cExtraHeaders
    // or later requests.
    std::string current(url), currentVerb = verb, headerText = cExtraHeaders;
    std::string userText(user), passwordText(password);
    bool body = sendBody;
    for (int hop = 0;; ++hop) {
        long leftMs = 0;
        if (nTotalTimeout > 0) {
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            // The limit covers all hops together: with 600 seconds set and 45 spent, the next hop
            // gets 555000 ms. Nothing left must end the request here, because performOnce takes 0
            // as no limit.
            leftMs = long(nTotalTimeout) * 1000 - long(spent.count());
            if (leftMs <= 0) {
                cErrorMsg = bk::curlErrorText(CURLE_OPERATION_TIMEDOUT, nullptr);
                if (text) text->clear();
                return false;
            }
        }
        std::string location;
        const bool ok = performOnce(currentVerb, current, userText, passwordText, headerText, body, text, file, leftMs,
                                    location);
        // An empty location means the response is final, and ok tells whether it came whole.
        if (!ok || location.empty()) return ok;
        const std::string next = originOf(location);
        const std::string scheme = schemeOf(next);
        std::string refused;
        // hop counts from 0, so ten redirects are followed and the eleventh is refused.
        if (hop >= 10)
            refused = "Too many redirects";
        else if (scheme != "http" && scheme != "https")
            refused = "A redirect to an address that is not http or https was refused";
        else if (schemeOf(originOf(current)) == "https" && scheme != "https")
            refused = "A redirect from https to http was refused";
        if (!refused.empty()) {
            cErrorMsg = refused;
            if (text) text->clear();
            // performOnce returns from a redirect without its closing call, so the end is reported
            // here.
            OnHTTPBufferUpdate(0, -1, {});
            return false;
        }
        // Once dropped, credentials stay dropped, also when a later redirect
        // leads back to the first host.
        if (next != origin) {
            headerText = withoutCredentialHeaders(headerText);
            userText.clear();
            passwordText.clear();
        }
        // A 303 turns every verb but HEAD into a GET, and 301 or 302 do so for POST alone. With
        // 307 and 308 verb and body are repeated unchanged.
        if ((m_hopStatus == 303 && currentVerb != "HEAD") ||
            ((m_hopStatus == 301 || m_hopStatus == 302) && currentVerb == "POST")) {
            currentVerb = "GET";
            body = false;
        }
        current = location;
    }
}

// Sets up the handle for one hop, runs it and turns the outcome into result members. A redirect to
// be followed returns true with location set and cResultCode still empty. Text is cleared on each
// hop; a file needs no such reset, since the bodies of followed redirects are not written to it.
bool bkHTTP::performOnce(const std::string& verb, const std::string& url, const std::string& user,
                         const std::string& password, const std::string& headerText, bool sendBody,
                         std::string* text, QFileDevice* file, long timeLeftMs, std::string& location)
{
    cResultCode.clear();
    cResultCodeMessage.clear();
    cResponseHeaders.clear();
    m_hopStatus = 0;
    m_hopHasLocation = false;
    if (text) text->clear();

    CURL* c = m_curl.get();
    // A connect time of 0 or less becomes one second, because libcurl reads 0 as its own default.
    m_curl.startTransfer(url, cCAFile, 1000L * std::max(1, nConnectTimeout), nResponseTimeout, nLowSpeedLimit);
    if (timeLeftMs > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeLeftMs);
    const qint64 limit = text && nMaxBodySize > 0 ? nMaxBodySize : 0;
    // A body announced larger than the limit is refused before it comes.
    if (limit) curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
    if (!user.empty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }

    // libcurl does not copy the header list, so this object has to live until the transfer is
    // over.
    bk::CurlHeaders headers;
    bool hasContentType = false;
    {
        std::size_t pos = 0;
        while (pos < headerText.size()) {
            std::size_t end = headerText.find_first_of("\r\n", pos);
            if (end == std::string::npos) end = headerText.size();
            const std::string line = trim(std::string_view(headerText).substr(pos, end - pos));
            pos = end + 1;
            if (line.empty() || line.find(':') == std::string::npos) continue;
            if (lower(line.substr(0, line.find(':'))) == "content-type") hasContentType = true;
            // A line with nothing after its colon makes libcurl leave that header out instead of
            // sending it empty.
            headers.append(line);
        }
    }
    if (sendBody && !hasContentType && !cContentType.empty()) headers.append("Content-Type: " + cContentType);
    headers.append("Expect:"); // no 100-continue round trip for large bodies
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    if (verb == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (verb == "HEAD") {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    }
    if (sendBody) {
        // libcurl reads the body straight from cPostBuffer without copying it, so a progress
        // handler must not change it during the transfer. The explicit size lets the body contain
        // zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, cPostBuffer.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(cPostBuffer.size()));
    }
    // This replaces only the word in the request line; a body set above is still sent, as for PUT.
    if (verb != "GET" && verb != "HEAD" && verb != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, verb.c_str());
    // Happens when httpGet is given the verb POST and cPostBuffer is empty. Without an explicit
    // empty body libcurl would try to read one from its read callback.
    if (verb == "POST" && !sendBody) {
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    }

    // The body of a redirect that is followed is nobody's: it is dropped.
    bool redirecting = false;
    bk::TransferSink sink;
    sink.text = text;
    sink.file = file;
    sink.textLimit = limit;
    sink.discard = &redirecting;
    sink.workBufferSize = &nWorkBufferSize;
    sink.cancel = &lCancelDownload;
    sink.beforeBody = [this, &redirecting, text, limit, c] {
        // Both conditions are needed: a 302 without a Location has no target, so its body is
        // delivered like any other.
        redirecting = isRedirect(m_hopStatus) && m_hopHasLocation;
        if (redirecting) return;
        // Room for the announced length at once, so that a large answer is
        // not copied over and over as it grows; a length past the limit, or
        // past a few megabytes, reserves no more than that.
        curl_off_t announced = -1;
        if (text && curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0) {
            constexpr curl_off_t kMostReserved = 16LL * 1024 * 1024;
            // With the default limit, an announced 100 MiB reserves 16 MiB and the text grows from
            // there.
            curl_off_t room = std::min(announced, kMostReserved);
            if (limit > 0) room = std::min<curl_off_t>(room, limit);
            text->reserve(static_cast<std::size_t>(room));
        }
        OnHTTPBufferUpdate(0, 0, cResponseHeaders);
    };
    sink.progress = [this](int64_t total, int reads, std::string_view chunk) { OnHTTPBufferUpdate(total, reads, chunk); };
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &bk::TransferSink::writeCallback);
    // The handle now points to a local object, so these options have to be set anew on each call.
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &bkHTTP::headerCallback);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);

    // Blocks until the transfer ends; the header and body callbacks run inside this call, on the
    // same thread.
    CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (rc == CURLE_OK && isRedirect(status)) {
        char* next = nullptr;
        curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next);
        if (next && *next) {
            location = next;
            return true;
        }
    }
    if (rc == CURLE_OK) sink.flush();
    // The status stays 0 when no response line came, which leaves cResultCode empty.
    if (status > 0) {
        cResultCode = std::to_string(status);
        if (cResultCodeMessage.empty()) cResultCodeMessage = GetMessageFromResultCode(cResultCode);
    }
    // A transfer stopped by the write callback reaches rc only as a general write error, so the
    // sink is asked for the real cause first.
    if (sink.cancelled()) {
        cErrorMsg = "The transfer was cancelled";
    } else if (sink.writeFailed()) {
        cErrorMsg = "The response could not be written to the file";
    } else if (sink.tooLarge() || rc == CURLE_FILESIZE_EXCEEDED) {
        cErrorMsg = "The response is larger than the limit of " + std::to_string(limit) + " bytes";
    } else if (rc != CURLE_OK) {
        cErrorMsg = bk::curlErrorText(rc, m_curl.errorBuffer());
    }
    OnHTTPBufferUpdate(sink.total(), -1, {});
    // Nothing but a complete body counts: a broken transfer leaves no text.
    if (rc != CURLE_OK && text) text->clear();
    return rc == CURLE_OK;
}

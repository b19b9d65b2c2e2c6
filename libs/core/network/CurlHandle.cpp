/*
 * Wraps libcurl for HTTP transfers and holds the small text helpers around them. A handle is reset
 * and given its options for one transfer, libcurl then passes the body to the sink piece by piece,
 * and flush hands on what is still held at the end. The sink stores the bytes in a string or file,
 * and regroups them into reads of a set size for the progress callback. It stops a transfer by
 * returning 0 and sets a flag that tells why.
 */
#include "CurlHandle.h"

#include <algorithm>

#include "urlutils.h"

#include "bkRuntimeError.h"

#include <QFileDevice>

#include <cctype>
#include <mutex>

namespace bk {

namespace {
void globalInit()
{
    // libcurl's global start must happen once per process, before the first handle. If it throws,
    // the flag stays unset and the next handle tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw bkRuntimeError(err::InvalidOperation, "The network library could not be started");
    });
}
} // namespace

CurlHandle::CurlHandle()
{
    globalInit();
    m_curl = curl_easy_init();
    if (!m_curl) throw bkRuntimeError(err::InvalidOperation, "The network library could not make a transfer handle");
    reset();
}

CurlHandle::~CurlHandle()
{
    if (m_curl) curl_easy_cleanup(m_curl);
}

void CurlHandle::reset()
{
    // This drops the options but keeps open connections for reuse. The error buffer is an option
    // too, so it is registered again each time, after its old text is cleared. NOSIGNAL keeps
    // libcurl's timeouts from using signals, which matters with several threads.
    curl_easy_reset(m_curl);
    clearError();
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 1L);
}

void CurlHandle::setTls(const std::string& caFile)
{
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host. With an empty caFile libcurl's
    // default certificate store applies.
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(m_curl, CURLOPT_CAINFO, caFile.c_str());
}

// Begins with a reset, so further options such as headers or callbacks must be set after this
// call. Redirects are not followed: a 302 comes back as the answer itself.
void CurlHandle::startTransfer(const std::string& url, const std::string& caFile, long connectTimeoutMs,
                               int responseTimeout, int lowSpeedLimit)
{
    reset();
    setTls(caFile);
    curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 0L);
    // To libcurl 0 means its long default timeout, so 0 or less is raised to 1 ms.
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, connectTimeoutMs));
    if (responseTimeout > 0) {
        // Limits slowness, not total time: with responseTimeout 30 and lowSpeedLimit 0, the
        // transfer ends after 30 seconds below 1 byte per second.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(std::max(1, lowSpeedLimit)));
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(responseTimeout));
    }
}

CurlHeaders::~CurlHeaders()
{
    if (m_list) curl_slist_free_all(m_list);
}

void CurlHeaders::append(const std::string& line)
{
    // On failure the old list is still intact, and m_list still owns it for the destructor.
    curl_slist* next = curl_slist_append(m_list, line.c_str());
    if (!next) throw bkRuntimeError(err::InvalidOperation, "Out of memory for request headers");
    m_list = next;
}

size_t TransferSink::writeCallback(char* data, size_t size, size_t count, void* self)
{
    return static_cast<TransferSink*>(self)->write(data, size * count);
}

// libcurl takes any result other than n as a failed write and ends the transfer. beforeBody runs
// once, ahead of the first bytes.
size_t TransferSink::write(const char* data, size_t n)
{
    if (!m_started) {
        m_started = true;
        if (beforeBody) beforeBody();
    }
    // Claims the bytes as taken, so the transfer goes on while nothing is stored or counted.
    if (discard && *discard) return n;
    if (cancel && *cancel) {
        m_cancelled = true;
        return 0; // makes libcurl abort the transfer
    }
    // Tested before appending, so text never grows past the limit: with limit 10 and 8 held, 3
    // more bytes are refused whole. A limit of 0 or less means none.
    if (text && textLimit > 0 && static_cast<int64_t>(text->size() + n) > textLimit) {
        m_tooLarge = true;
        return 0;
    }
    if (text) text->append(data, n);
    if (file && file->write(data, static_cast<qint64>(n)) != static_cast<qint64>(n)) {
        m_writeFailed = true;
        return 0;
    }
    const size_t buffer = workBufferSize && *workBufferSize > 0 ? static_cast<size_t>(*workBufferSize) : 8192;
    // The bytes go out in reads of the work buffer's size, as if gathered in
    // one buffer: what is held from before is topped up first, then whole
    // reads are passed straight from libcurl's bytes, and the rest is held.
    const auto report = [&](std::string_view chunk) {
        m_total += static_cast<int64_t>(chunk.size());
        ++m_reads;
        if (progress) progress(m_total, m_reads, chunk);
        if (cancel && *cancel) {
            m_cancelled = true;
            return false;
        }
        return true;
    };
    size_t used = 0;
    // With a buffer of 10, 4 bytes held and 25 arriving, 6 top up the first read, the loop below
    // passes one read of 10 directly, and 9 are held. The held bytes can exceed the buffer if its
    // size was lowered between calls, hence the loop and the inner test.
    while (!m_pending.empty() && m_pending.size() + (n - used) >= buffer) {
        if (m_pending.size() < buffer) {
            const size_t take = buffer - m_pending.size();
            m_pending.append(data + used, take);
            used += take;
        }
        const std::string chunk = m_pending.substr(0, buffer);
        m_pending.erase(0, buffer);
        if (!report(chunk)) return 0;
    }
    if (m_pending.empty()) {
        for (; n - used >= buffer; used += buffer)
            if (!report(std::string_view(data + used, buffer))) return 0;
    }
    m_pending.append(data + used, n - used);
    return n;
}

// To be called after the last write: it reports the final short read, and runs beforeBody for an
// answer without a body. A second call finds nothing held and does nothing.
void TransferSink::flush()
{
    if (!m_started) {
        m_started = true;
        if (beforeBody) beforeBody();
    }
    if (m_pending.empty()) return;
    std::string chunk;
    chunk.swap(m_pending);
    m_total += static_cast<int64_t>(chunk.size());
    ++m_reads;
    if (progress) progress(m_total, m_reads, chunk);
}

std::string curlErrorText(CURLcode code, const char* errorBuffer)
{
    switch (code) {
    case CURLE_OK:
        return {};
    case CURLE_OPERATION_TIMEDOUT:
        return "The operation timed out";
    case CURLE_ABORTED_BY_CALLBACK:
        return "The operation was cancelled";
    default:
        break;
    }
    // The buffer's text is more specific, but libcurl may leave it empty; then the general text
    // for the code serves.
    std::string text = errorBuffer && *errorBuffer ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string trimBlanks(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

std::string asciiLower(std::string_view s)
{
    std::string out(s);
    // The cast matters: tolower is undefined for negative values, which bytes above 127 can be in
    // a plain char.
    for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::string asciiUpper(std::string_view s)
{
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

std::string httpReasonText(std::string_view code)
{
    struct Reason { int code; const char* text; };
    static const Reason reasons[] = {
        {0, "No response from the server"},
        {100, "Continue"}, {101, "Switching Protocols"},
        {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {203, "Non-Authoritative Information"},
        {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"}, {207, "Multi-Status"},
        {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"},
        {304, "Not Modified"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"},
        {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
        {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"}, {408, "Request Timeout"},
        {409, "Conflict"}, {410, "Gone"}, {411, "Length Required"}, {412, "Precondition Failed"},
        {413, "Payload Too Large"}, {414, "URI Too Long"}, {415, "Unsupported Media Type"},
        {422, "Unprocessable Entity"}, {423, "Locked"}, {429, "Too Many Requests"},
        {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
        {503, "Service Unavailable"}, {504, "Gateway Timeout"}, {507, "Insufficient Storage"},
    };
    // A blank code counts as 0, no response.
    const std::string text = trimBlanks(code).empty() ? std::string("0") : trimBlanks(code);
    int n = -1;
    try {
        std::size_t used = 0;
        n = std::stoi(text, &used);
        // stoi stops at the first non-digit: "404x" uses 3 of 4 characters and so counts as
        // unknown. Text without a number, or one too large, throws and ends the same way, since no
        // entry has code -1.
        if (used != text.size()) n = -1;
    } catch (...) {
        n = -1;
    }
    for (const auto& r : reasons)
        if (r.code == n) return r.text;
    return "Unknown result code " + text;
}

std::string urlEncodePath(std::string_view path) { return percentEncode(path, "/"); }

// Lines may end in LF or CR LF and empty ones are skipped: "a\r\n\nb" gives "a" and "b", the last
// needing no line end.
std::vector<std::string> listingNames(std::string_view listing)
{
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (pos < listing.size()) {
        std::size_t end = listing.find('\n', pos);
        if (end == std::string_view::npos) end = listing.size();
        std::string_view name = listing.substr(pos, end - pos);
        pos = end + 1;
        if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
        if (!name.empty()) names.emplace_back(name);
    }
    return names;
}

} // namespace bk

#pragma once

#include <vector>
#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QFileDevice;

namespace bk {

// One libcurl easy handle with its error buffer. libcurl's global start-up
// runs once per process before the first handle is made.
class CurlHandle {
public:
    CurlHandle();
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    CURL* get() const { return m_curl; }
    // Drops every option of the last transfer; a cached connection stays.
    void reset();
    const char* errorBuffer() const { return m_error; }
    void clearError() { m_error[0] = '\0'; }

    // Certificates are always verified; an empty CA file means the system's.
    void setTls(const std::string& caFile);
    // A fresh transfer to the address: the options of the last one dropped,
    // certificates verified, HTTP(S) only, no redirect followed, the connect
    // time-out in milliseconds (at least 1) and, when responseTimeout (s) is
    // above 0, the transfer ended below lowSpeedLimit bytes a second.
    void startTransfer(const std::string& url, const std::string& caFile, long connectTimeoutMs,
                       int responseTimeout, int lowSpeedLimit);

private:
    CURL* m_curl = nullptr;
    char m_error[CURL_ERROR_SIZE] = {};
};

// The request header list of one transfer.
class CurlHeaders {
public:
    CurlHeaders() = default;
    ~CurlHeaders();
    CurlHeaders(const CurlHeaders&) = delete;
    CurlHeaders& operator=(const CurlHeaders&) = delete;
    void append(const std::string& line);
    curl_slist* get() const { return m_list; }

private:
    curl_slist* m_list = nullptr;
};

// Receives a response body into a text or a file and reports it in reads of
// the work-buffer size, as the program's progress callbacks expect: the
// running total, the number of the read and the bytes of that read.
class TransferSink {
public:
    using Progress = std::function<void(int64_t total, int reads, std::string_view chunk)>;

    std::string* text = nullptr;
    QFileDevice* file = nullptr;
    // Read by reference so that a callback can change it between reads.
    const int* workBufferSize = nullptr;
    const bool* cancel = nullptr;
    // While set, bytes are taken and dropped.
    const bool* discard = nullptr;
    // Most bytes the text may take; 0: no limit. A file has none.
    int64_t textLimit = 0;
    Progress progress;
    // Called once before the first byte of the body.
    std::function<void()> beforeBody;

    int64_t total() const { return m_total; }
    int reads() const { return m_reads; }
    bool cancelled() const { return m_cancelled; }
    bool writeFailed() const { return m_writeFailed; }
    bool tooLarge() const { return m_tooLarge; }

    // Reports what is left in the work buffer as a last read.
    void flush();
    static size_t writeCallback(char* data, size_t size, size_t count, void* self);

private:
    size_t write(const char* data, size_t n);
    std::string m_pending;
    int64_t m_total = 0;
    int m_reads = 0;
    bool m_started = false;
    bool m_cancelled = false;
    bool m_writeFailed = false;
    bool m_tooLarge = false;
};

// The failure text of a transfer. The texts that callers test for
// ("The operation timed out", "The FTP session was terminated") are given
// for those failures; no URL, user or password is part of any text.
std::string curlErrorText(CURLcode code, const char* errorBuffer);

// Header names, verbs and the like: blanks and line ends off both ends,
// ASCII case changed.
std::string trimBlanks(std::string_view s);
std::string asciiLower(std::string_view s);
std::string asciiUpper(std::string_view s);

// The reason text of an HTTP status code ("OK", "Not Found"); "No response
// from the server" for an empty code or 0.
std::string httpReasonText(std::string_view code);

// Encodes every character of a path that a URL cannot hold, keeping "/".
std::string urlEncodePath(std::string_view path);

// The names of a directory listing answered one per line (CR LF or LF),
// empty lines left out.
std::vector<std::string> listingNames(std::string_view listing);

} // namespace bk

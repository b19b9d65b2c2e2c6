#pragma once

#include "CurlHandle.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A REST client that keeps one connection to one API host for its whole
// life: every request of the object goes through the same easy handle, so
// its TLS connection is reused, and made again by itself after the peer
// closed it or after it idled longer than nIdleTimeoutMs. The rules of
// bkHTTP hold: certificates are always verified (cCAFile names the
// authorities to trust instead of the system's), a body held in memory has
// a limit, redirects are not followed, and no header value, credential or
// URL is ever part of cLastErrorText.
class bkRest : public QObject {
    Q_OBJECT
    Q_PROPERTY(int nConnectTimeoutMs MEMBER nConnectTimeoutMs)
    Q_PROPERTY(int nIdleTimeoutMs MEMBER nIdleTimeoutMs)
    Q_PROPERTY(int nResponseTimeout MEMBER nResponseTimeout)
    Q_PROPERTY(int nLowSpeedLimit MEMBER nLowSpeedLimit)
    Q_PROPERTY(int nTotalTimeout MEMBER nTotalTimeout)
    Q_PROPERTY(qint64 nMaxBodySize MEMBER nMaxBodySize)
    Q_PROPERTY(std::string cCAFile MEMBER cCAFile)
    Q_PROPERTY(std::string cPartSelector MEMBER cPartSelector)
    Q_PROPERTY(int nResponseStatusCode MEMBER nResponseStatusCode)
    Q_PROPERTY(std::string cResponseStatusText MEMBER cResponseStatusText)
    Q_PROPERTY(std::string cLastErrorText MEMBER cLastErrorText)
    Q_PROPERTY(std::string cResponseHeaders MEMBER cResponseHeaders)
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit bkRest(QObject* parent = nullptr);
    ~bkRest() override;

    int nConnectTimeoutMs = 30000;
    // How long the kept connection may stay unused before the next request
    // opens a new one.
    int nIdleTimeoutMs = 3000;
    // Seconds the peer may stay silent (or slower than nLowSpeedLimit bytes
    // a second) during a response, and seconds a whole request may take.
    int nResponseTimeout = 60;
    int nLowSpeedLimit = 100;
    int nTotalTimeout = 600;
    qint64 nMaxBodySize = 256LL * 1024 * 1024;
    std::string cCAFile;
    // The part ("1", "2", ...) that the part operations of a multipart body
    // address.
    std::string cPartSelector = "1";

    int nResponseStatusCode = 0;     // 0 when no response came
    std::string cResponseStatusText; // the status line's reason, else bkHTTP's text for the code
    std::string cLastErrorText;      // why the last operation failed; empty after success
    std::string cResponseHeaders;

    // The host the requests go to. Nothing is sent yet: the connection is
    // opened by the first request and kept. A lost connection is always made
    // again by the next request; autoReconnect is kept as the caller said it. False (with cLastErrorText) for
    // a host that is not a host name or address, or a port out of range.
    Q_INVOKABLE bool connect(std::string_view host, int port, bool tls, bool autoReconnect);
    // Closes the kept connection; the next request needs connect() again.
    Q_INVOKABLE void disconnect();
    bool isConnected() const { return !m_base.empty(); }

    // Standing headers, sent with every request; a name is set once (any case).
    Q_INVOKABLE void addHeader(std::string_view name, std::string_view value);
    Q_INVOKABLE void removeHeader(std::string_view name);
    Q_INVOKABLE void clearAllHeaders();
    // The standing value of a header; empty when it is not set.
    Q_INVOKABLE std::string getHeader(std::string_view name) const;

    // Query parameters of the next requests, encoded here.
    Q_INVOKABLE void addQueryParam(std::string_view name, std::string_view value);
    // "name=value&name=value" as a URL holds it: taken as written.
    Q_INVOKABLE void addQueryParams(std::string_view query);
    Q_INVOKABLE void clearAllQueryParams();

    // Each answers the response body (empty on failure); the results above
    // tell what came. Any verb may carry a body, GET included.
    Q_INVOKABLE std::string fullRequestNoBody(std::string_view verb, std::string_view path);
    Q_INVOKABLE std::string fullRequestString(std::string_view verb, std::string_view path, std::string_view body);
    // A multipart body of the parts set so far, in the order of their numbers.
    Q_INVOKABLE std::string fullRequestMultipart(std::string_view verb, std::string_view path);

    // Operations on the part cPartSelector names.
    Q_INVOKABLE void addPartHeader(std::string_view name, std::string_view value);
    Q_INVOKABLE void setMultipartBodyString(std::string_view text);
    // The file is read when the request is sent.
    Q_INVOKABLE void setMultipartBodyFile(std::string_view path);
    Q_INVOKABLE void clearAllParts();

    Q_INVOKABLE std::string getResponseHeader(std::string_view name) const;

    // Tests drive the idle time-out through their own clock.
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    struct Part {
        std::vector<std::pair<std::string, std::string>> headers;
        std::string text;
        std::string file;
        bool fromFile = false;
    };
    std::string request(std::string_view verb, std::string_view path, const std::string* body,
                        const std::string& contentType);
    bool buildMultipart(std::string& body, std::string& contentType);
    static size_t headerCallback(char* data, size_t size, size_t count, void* self);

    bk::CurlHandle m_curl;
    Clock m_clock;
    std::string m_base; // scheme://host:port
    bool m_autoReconnect = true;
    bool m_used = false;
    bool m_fresh = false;
    std::chrono::steady_clock::time_point m_lastUse;
    std::vector<std::pair<std::string, std::string>> m_headers;
    std::string m_query;
    std::map<int, Part> m_parts;
};

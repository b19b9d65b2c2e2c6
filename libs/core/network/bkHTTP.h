#pragma once

#include "CurlHandle.h"
#include "Record.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <string_view>

class QFileDevice;

// The program's HTTP(S) client. Header settings, the verb and the body stay
// set between requests of one object until the user changes or removes them.
// Certificates are always verified (cCAFile names the authorities to trust
// instead of the system's). Credentials and header values are never part of
// an error text.
class bkHTTP : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::string cHTTPVerb MEMBER cHTTPVerb)
    Q_PROPERTY(std::string cPostBuffer MEMBER cPostBuffer)
    Q_PROPERTY(std::string cContentType MEMBER cContentType)
    Q_PROPERTY(std::string cExtraHeaders MEMBER cExtraHeaders)
    Q_PROPERTY(int nConnectTimeout MEMBER nConnectTimeout)
    Q_PROPERTY(int nResponseTimeout MEMBER nResponseTimeout)
    Q_PROPERTY(int nLowSpeedLimit MEMBER nLowSpeedLimit)
    Q_PROPERTY(int nTotalTimeout MEMBER nTotalTimeout)
    Q_PROPERTY(qint64 nMaxBodySize MEMBER nMaxBodySize)
    Q_PROPERTY(std::string cCAFile MEMBER cCAFile)
    Q_PROPERTY(int nWorkBufferSize MEMBER nWorkBufferSize)
    Q_PROPERTY(bool lCancelDownload MEMBER lCancelDownload)
    Q_PROPERTY(bool lDurableFiles MEMBER lDurableFiles)
    Q_PROPERTY(std::string cResultCode MEMBER cResultCode)
    Q_PROPERTY(std::string cResultCodeMessage MEMBER cResultCodeMessage)
    Q_PROPERTY(std::string cErrorMsg MEMBER cErrorMsg)
    Q_PROPERTY(std::string cServer MEMBER cServer)
    Q_PROPERTY(std::string cResponseHeaders MEMBER cResponseHeaders)
public:
    explicit bkHTTP(QObject* parent = nullptr);
    ~bkHTTP() override;

    // Verb of the next request; empty: GET for httpGet, POST for httpPost.
    std::string cHTTPVerb;
    std::string cPostBuffer;
    // Sent with a body unless cExtraHeaders holds a Content-Type line.
    std::string cContentType;
    // One "name: value" line per header, each ended by CR LF.
    std::string cExtraHeaders;
    // Seconds to open the connection.
    int nConnectTimeout = 30;
    // Seconds the peer may stay silent, before or during the response; a
    // transfer slower than nLowSpeedLimit bytes a second for that long ends
    // with a time-out as well, so a peer that drips bytes cannot hold it.
    int nResponseTimeout = 60;
    int nLowSpeedLimit = 100;
    // Seconds a whole request may take, redirects included; 0: no limit.
    int nTotalTimeout = 600;
    // Bytes of a body kept in memory; a larger one fails the request. A body
    // written to a file has no limit. 0: no limit.
    qint64 nMaxBodySize = 256LL * 1024 * 1024;
    std::string cCAFile;
    // Bytes per progress read of a response body.
    int nWorkBufferSize = 8192;
    // Set while a transfer runs (from a progress callback) to stop it.
    bool lCancelDownload = false;
    // A body written to a file is forced to the disk before it replaces the
    // file; off for scratch files the caller reads and deletes at once.
    bool lDurableFiles = true;

    std::string cResultCode;        // "200", ...; empty when no response came
    std::string cResultCodeMessage; // the reason text of cResultCode
    std::string cErrorMsg;          // why the last request failed; empty after success
    std::string cServer;            // host of the last request
    std::string cResponseHeaders;   // header lines of the last response

    Q_INVOKABLE void addHeader(std::string_view name, std::string_view value);
    Q_INVOKABLE void appendHeader(std::string_view name, std::string_view value);
    // Removes every line beginning with the name, but only when "name:"
    // occurs in the headers at all.
    Q_INVOKABLE void removeHeader(std::string_view name);

    // cHTTPVerb applies to the next request only: each request clears it, so
    // a GET after a DELETE is a GET.
    // The response body; with an output file the body goes there instead
    // (and only a complete body with a status below 400 replaces the file).
    Q_INVOKABLE std::string httpGet(std::string_view url, std::string_view user = {}, std::string_view password = {},
                        std::string_view outputFile = {});
    Q_INVOKABLE std::string httpPost(std::string_view url, std::string_view user = {}, std::string_view password = {});
    // The body of a GET straight into a file; false on failure, an HTTP error
    // status included (cErrorMsg says which). The file is written only when
    // the whole body came.
    Q_INVOKABLE bool httpGetToFile(std::string_view url, std::string_view outputFile);

    // One header of the last response by name (any case); empty when absent.
    Q_INVOKABLE std::string getHttpHeader(std::string_view name) const;
    // Percent-encoded for a query value: all but the unreserved characters.
    Q_INVOKABLE std::string urlencode(std::string_view text) const;

    Q_INVOKABLE bk::RecordPtr InternetCrackURL(std::string_view url) const;
    Q_INVOKABLE std::string GetMessageFromResultCode(std::string_view code) const;

protected:
    // Called with reads 0 and the response header before the body, once per
    // work buffer with the running total, and with reads -1 at the end.
    virtual void OnHTTPBufferUpdate(int64_t bytes, int reads, std::string_view chunk) {}

private:
    bool perform(const std::string& verb, std::string_view url, std::string_view user, std::string_view password,
                 bool sendBody, std::string* text, QFileDevice* file);
    bool writeToFile(const std::string& verb, std::string_view url, std::string_view user, std::string_view password,
                     bool sendBody, std::string_view outputFile);
    static size_t headerCallback(char* data, size_t size, size_t count, void* self);
    // One request without following redirects; the Location of a redirect
    // that is to be followed, else empty.
    bool performOnce(const std::string& verb, const std::string& url, const std::string& user,
                     const std::string& password, const std::string& headerText, bool sendBody, std::string* text,
                     QFileDevice* file, long timeLeftMs, std::string& location);

    // Set by the header callback for the response being received.
    long m_hopStatus = 0;
    bool m_hopHasLocation = false;

    bk::CurlHandle m_curl;
};

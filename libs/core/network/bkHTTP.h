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
    // Seconds the peer may stay silent, before or during the response.
    int nResponseTimeout = 60;
    std::string cCAFile;
    // Bytes per progress read of a response body.
    int nWorkBufferSize = 8192;
    // Set while a transfer runs (from a progress callback) to stop it.
    bool lCancelDownload = false;

    std::string cResultCode;        // "200", ...; empty when no response came
    std::string cResultCodeMessage; // the reason text of cResultCode
    std::string cErrorMsg;          // why the last request failed; empty after success
    std::string cServer;            // host of the last request
    std::string cResponseHeaders;   // header lines of the last response

    void addHeader(std::string_view name, std::string_view value);
    void appendHeader(std::string_view name, std::string_view value);
    // Removes every line beginning with the name, but only when "name:"
    // occurs in the headers at all.
    void removeHeader(std::string_view name);

    // The response body; with an output file the body goes there instead
    // (and only a complete body replaces the file).
    std::string httpGet(std::string_view url, std::string_view user = {}, std::string_view password = {},
                        std::string_view outputFile = {});
    std::string httpPost(std::string_view url, std::string_view user = {}, std::string_view password = {});
    // The body of a GET straight into a file; false on failure, an HTTP error
    // status included (cErrorMsg says which). The file is written only when
    // the whole body came.
    bool httpGetToFile(std::string_view url, std::string_view outputFile);

    bk::RecordPtr InternetCrackURL(std::string_view url) const;
    std::string GetMessageFromResultCode(std::string_view code) const;

protected:
    // Called with reads 0 and the response header before the body, once per
    // work buffer with the running total, and with reads -1 at the end.
    virtual void OnHTTPBufferUpdate(int64_t bytes, int reads, std::string_view chunk) {}

private:
    bool perform(const std::string& verb, std::string_view url, std::string_view user, std::string_view password,
                 bool sendBody, std::string* text, QFileDevice* file);
    static size_t headerCallback(char* data, size_t size, size_t count, void* self);

    bk::CurlHandle m_curl;
};

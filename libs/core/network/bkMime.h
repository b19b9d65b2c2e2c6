#pragma once

#include "bkCast.h"
#include "bkSession.h"

#include <QObject>

#include <memory>
#include <string>
#include <string_view>

// Builds a multipart request body part by part. After every append cBody is
// a complete body closed by its final boundary, ready to send with cHeader.
class bkMime : public bkSession {
    Q_OBJECT
    Q_PROPERTY(std::string cBoundary MEMBER cBoundary)
    Q_PROPERTY(std::string cHeader MEMBER cHeader)
    Q_PROPERTY(std::string cBody MEMBER cBody)
    Q_PROPERTY(bool lEncode MEMBER lEncode)
    Q_PROPERTY(std::string cEncoding MEMBER cEncoding)
public:
    explicit bkMime(QObject* parent = nullptr);
    ~bkMime() override;

    std::string cBoundary;
    // "Content-Type: multipart/<type>; boundary=<cBoundary>"
    std::string cHeader;
    std::string cBody;
    // Transfer-encode parts: base64 for binary ones, "7bit" for the rest.
    bool lEncode = false;
    // Encoding of the part being appended.
    std::string cEncoding;

    Q_INVOKABLE void newMultipartRelated();
    Q_INVOKABLE void newMultipartHeader(std::string_view type);
    // False for an empty part. Without a content type the part's type is
    // "application/octet-stream".
    Q_INVOKABLE bool append(std::string_view part, std::string_view contentType = {}, std::string_view contentID = {});
    // The type comes from the file's extension when none is given.
    Q_INVOKABLE bool appendFile(std::string_view fileName, std::string_view contentType = {}, std::string_view contentID = {});

    Q_INVOKABLE std::string newBoundary(std::string_view suffix = {});
    Q_INVOKABLE std::string encode(std::string_view part);
    // "text/xml", "image/jpeg", "text/html" by extension; empty otherwise.
    Q_INVOKABLE static std::string getContentType(std::string_view fileName);

private:
    bkCast& cast();
    bool appendPart(std::string_view part, std::string_view contentType, std::string_view contentID);
    std::unique_ptr<bkCast> oCast;
};

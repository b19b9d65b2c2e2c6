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

    void newMultipartRelated();
    void newMultipartHeader(std::string_view type);
    // False for an empty part. Without a content type the part's type is
    // "application/octet-stream".
    bool append(std::string_view part, std::string_view contentType = {}, std::string_view contentID = {});
    // The type comes from the file's extension when none is given.
    bool appendFile(std::string_view fileName, std::string_view contentType = {}, std::string_view contentID = {});

    std::string newBoundary(std::string_view suffix = {});
    std::string encode(std::string_view part);
    // "text/xml", "image/jpeg", "text/html" by extension; empty otherwise.
    static std::string getContentType(std::string_view fileName);

private:
    bkCast& cast();
    bool appendPart(std::string_view part, std::string_view contentType, std::string_view contentID);
    std::unique_ptr<bkCast> oCast;
};

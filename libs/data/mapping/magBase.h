#pragma once

#include "bkBizObj.h"

#include <string>

class bkMime;

// The base of business objects that talk to an XML service by HTTP: posts
// one XML request, plain or as the first part of a multipart/related body
// that can carry image streams, keeps copies of the request and response in
// the xml folder of the current folder, and answers the response text.
//
// What a subclass supplies it reads as properties by name: cXMLName
// (optional; names the log files), cXMLRequest (receives the request),
// lMultipart, cImageTransferMode ("XTE" adds the image streams) and
// lHTTPError (set on a failed exchange).
class magBase : public bkBizObj {
    Q_OBJECT

public:
    explicit magBase(QObject* parent = nullptr);

    // Empty text when nothing came back.
    QString getResponseXML(const QString& url, const QString& xml);

protected:
    // Adds the image parts to a multipart body; the base has none.
    virtual void appendImageStreams(bkMime& mime) {}
};

/*
 * Posts a request by HTTP and writes copies of both sides of the exchange to disk, while the
 * caller gets the answer text unaltered. Settings and the failure flag go through Qt properties
 * looked up by name, so a subclass can leave out those it doesn't need. A failed exchange ends
 * early with m_cErrorText set and HTTPError.txt written.
 */
#include "magBase.h"

#include "bkChilkatXML.h"
#include "bkHTTP.h"
#include "bkMime.h"
#include "SecretNames.h"

#include <sstream>

#include <QDir>
#include <QFile>

namespace {

// A copy of a request or an answer, its credentials masked.
void writeFile(const QString& name, const std::string& text)
{
    // The path is relative to the current folder. A file that can't be opened is passed over
    // silently, so a failed copy doesn't stop the exchange.
    QDir().mkpath(QStringLiteral("xml"));
    QFile f(name);
    const std::string copy = bk::redactSecrets(text);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(copy.data(), qint64(copy.size()));
}

} // namespace

magBase::magBase(QObject* parent) : bkBizObj(parent)
{
    m_name = QStringLiteral("magBase");
}

QString magBase::getResponseXML(const QString& url, const QString& xml)
{
    return guard("getResponseXML", [&] {
        m_cErrorText.clear();
        const std::string request = xml.toStdString();
        const std::string target = url.toStdString();

        QString prefix;
        const QVariant xmlName = property("cXMLName");
        // A property that doesn't exist reads as an invalid QVariant; the prefix then stays empty
        // and both copies below go to the same file.
        if (xmlName.isValid()) {
            bkChilkatXML parser;
            std::string action;
            if (parser.loadxml(request)) {
                pugi::xml_node root = parser.oXML();
                action = root.child("Request").child("Action").text().get();
            }
            // A cXMLName of Rate/Domestic with the action Get gives Rate_Get_. Without a readable
            // action the result is Rate__, as pugi answers empty text for missing nodes.
            prefix = xmlName.toString().section(QLatin1Char('/'), 0, 0) + QLatin1Char('_') +
                     QString::fromStdString(action) + QLatin1Char('_');
        }

        bkHTTP http;
        writeFile(QStringLiteral("xml/requestURL.txt"), target);
        if (!request.empty()) {
            setProperty("cXMLRequest", xml);
            writeFile(QStringLiteral("xml/request.xml"), request);
            // The plain name holds the latest request whatever its action; the prefixed one lasts
            // until the same prefix comes again.
            writeFile(QStringLiteral("xml/") + prefix + QStringLiteral("request.xml"), request);
            if (property("lMultipart").toBool()) {
                bkMime mime;
                mime.newMultipartRelated();
                mime.append(request, "text/xml", "XTE");
                if (property("cImageTransferMode").toString() == QLatin1String("XTE")) appendImageStreams(mime);
                // The body goes as it stands, under the multipart header.
                http.cExtraHeaders = mime.cHeader + "\r\n";
                http.cPostBuffer = mime.cBody;
            } else {
                http.cContentType = "text/xml";
                http.cPostBuffer = request;
            }
        } else {
            http.cPostBuffer.clear();
        }
        const std::string response = http.httpPost(target);

        if (!http.cErrorMsg.empty()) {
            setProperty("lHTTPError", true);
            m_cErrorText = QString::fromStdString(http.cErrorMsg);
            if (m_cErrorText.isEmpty()) m_cErrorText = QStringLiteral("HTTP request timed out");
            writeFile(QStringLiteral("HTTPError.txt"), m_cErrorText.toStdString());
            // Whatever text arrived is still returned, so a non-empty result doesn't prove
            // success.
            return QString::fromStdString(response);
        }
        // Clears the mark of an earlier failure once an exchange succeeds.
        QFile::remove(QStringLiteral("HTTPError.txt"));
        std::string copy = response;
        bkChilkatXML parsed;
        // The parser skips text around an element, so a JSON answer quoting
        // XML would pass for XML without the first-character test.
        const std::size_t start = response.find_first_not_of(" \t\r\n");
        if (start != std::string::npos && response[start] == '<' && parsed.loadxml(response)) {
            // Indented for the copy on disk only; response itself stays as received.
            std::ostringstream os;
            parsed.oXML().print(os, "  ", pugi::format_indent);
            copy = os.str();
        }
        writeFile(QStringLiteral("xml/response.xml"), copy);
        writeFile(QStringLiteral("xml/") + prefix + QStringLiteral("response.xml"), copy);
        return QString::fromStdString(response);
    });
}

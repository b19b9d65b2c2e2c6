/*
 * Builds a multipart MIME message in memory, with its Content-Type header in cHeader and the parts
 * in cBody. Both carry cBoundary, so set the boundary and the header before the first part and
 * leave them alone until the message is done. Each added part passes through encode and is
 * followed by a closing delimiter, so cBody is complete after every successful append; the next
 * one reopens it.
 */
#include "bkMime.h"

#include "AppServices.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <atomic>

namespace {

// Nine digits and capital letters from the clock, different on every call
// within a run (a counter breaks ties inside one millisecond).
std::string clockToken()
{
    static std::atomic<uint64_t> last{0};
    uint64_t stamp = static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch());
    uint64_t prev = last.load();
    uint64_t next;
    do {
        // If the clock stands still or runs backwards, the last value plus one is used: after
        // 1000, a stamp of 1000 or 990 gives 1001. A failed exchange reloads prev, and next is
        // worked out again.
        next = stamp > prev ? stamp : prev + 1;
    } while (!last.compare_exchange_weak(prev, next));
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string token(9, '0');
    uint64_t n = next;
    // Base 36, filled from the right: 37 gives "000000011". Nine digits hold values up to about
    // 10^14, well above today's milliseconds.
    for (int i = 8; i >= 0; --i) {
        token[static_cast<std::size_t>(i)] = digits[n % 36];
        n /= 36;
    }
    return token;
}

const char* const crlf = "\r\n";

} // namespace

bkMime::bkMime(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkMime");
}

bkMime::~bkMime() = default;

// Created on first use and then kept by this object.
bkCast& bkMime::cast()
{
    if (!oCast) oCast = std::make_unique<bkCast>();
    return *oCast;
}

std::string bkMime::newBoundary(std::string_view suffix)
{
    // Parts already in cBody keep the old boundary, so a change halfway would leave delimiters
    // that do not match.
    cBoundary = clockToken() + std::string(suffix);
    return cBoundary;
}

void bkMime::newMultipartRelated()
{
    // The boundary has to come first, because the header copies its text.
    newBoundary(".rel");
    newMultipartHeader("related");
    cBody.clear();
}

// Keeps an existing boundary and makes one only if there is none. The type is stripped of spaces
// and put in lower case: " Mixed " gives multipart/mixed.
void bkMime::newMultipartHeader(std::string_view type)
{
    if (cBoundary.empty()) newBoundary();
    std::string t(type);
    const auto b = t.find_first_not_of(' ');
    const auto e = t.find_last_not_of(' ');
    t = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    cHeader = "Content-Type: multipart/" + t + "; boundary=" + cBoundary;
}

// Besides returning the text, this sets cEncoding, which appendPart reads for the part's header;
// when empty, that header line is left out.
std::string bkMime::encode(std::string_view part)
{
    if (!lEncode) {
        cEncoding.clear();
        return std::string(part);
    }
    if (cast().isBinary(part)) {
        cEncoding = "base64";
        return cast().charToBase64(part);
    }
    cEncoding = "7bit";
    return std::string(part);
}

bool bkMime::append(std::string_view part, std::string_view contentType, std::string_view contentID)
{
    return guard("append", [&] { return appendPart(part, contentType, contentID); });
}

bool bkMime::appendPart(std::string_view part, std::string_view contentType, std::string_view contentID)
{
    if (part.empty()) {
        bk::AppServices::current().trace("Nothing to append", "bkMime.append");
        return false;
    }
    if (cBoundary.empty()) newBoundary();
    const std::string encoded = encode(part);

    // The first part needs an opening delimiter; later ones reuse the closing delimiter of the
    // part before.
    if (cBody.empty()) {
        cBody = "--" + cBoundary + crlf;
    } else {
        // The closing "--" CR LF becomes the separator before the new part.
        if (cBody.size() >= 4) cBody.erase(cBody.size() - 4);
        cBody += crlf;
    }
    if (!cEncoding.empty()) cBody += "Content-Transfer-Encoding: " + cEncoding + crlf;
    std::string type(contentType);
    if (type.empty()) type = "application/octet-stream";
    cBody += "Content-Type: " + type + crlf;
    if (!contentID.empty()) cBody += "Content-ID: " + std::string(contentID) + crlf;
    cBody += crlf;
    cBody += encoded;
    cBody += crlf;
    cBody += crlf;
    // The last four characters, "--" and CR LF, are what the next append cuts off, so nothing may
    // be added to cBody after them.
    cBody += "--" + cBoundary + "--" + crlf;
    return true;
}

// Reads the whole file into memory. An empty file gives false, because appendPart refuses an empty
// part.
bool bkMime::appendFile(std::string_view fileName, std::string_view contentType, std::string_view contentID)
{
    const QString path = QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()));
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        bk::AppServices::current().trace(QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size())) +
                                             QStringLiteral(" not found."),
                                         "bkMime.appendFile");
        return false;
    }
    const QByteArray data = file.readAll();
    const std::string type = contentType.empty() ? getContentType(fileName) : std::string(contentType);
    return append(std::string_view(data.constData(), static_cast<std::size_t>(data.size())), type, contentID);
}

// Looks at the last suffix only, in any case. Other suffixes, "jpeg" included, give an empty
// string, which appendPart turns into application/octet-stream.
std::string bkMime::getContentType(std::string_view fileName)
{
    const QString ext =
        QFileInfo(QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()))).suffix().toLower();
    if (ext == QLatin1String("xml")) return "text/xml";
    if (ext == QLatin1String("jpg")) return "image/jpeg";
    if (ext == QLatin1String("html")) return "text/html";
    return {};
}

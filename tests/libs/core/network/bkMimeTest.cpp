/*
 * Builds multipart bodies through the public methods and compares the resulting header and body
 * strings byte for byte. A boundary must exist before a part is added, so the cases call
 * newMultipartRelated() before append() or appendFile(). Each successful append leaves a complete
 * body in cBody, closing delimiter included, which is why the cases can inspect it after any step.
 */
#include "bkMime.h"

#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(MimeBody, TwoPartsLayout)
{
    bkMime mime;
    mime.newMultipartRelated();
    const std::string b = mime.cBoundary;
    EXPECT_EQ(b.size(), 13u);
    EXPECT_EQ(b.substr(9), ".rel");
    EXPECT_EQ(mime.cHeader, "Content-Type: multipart/related; boundary=" + b);

    ASSERT_TRUE(mime.append("<a/>", "text/xml", "part1"));
    EXPECT_EQ(mime.cBody, "--" + b + "\r\nContent-Type: text/xml\r\nContent-ID: part1\r\n\r\n<a/>\r\n\r\n--" + b + "--\r\n");
    // The first append already closed the body, so this one has to put its part in place of the
    // closing delimiter and write a new one after it.
    ASSERT_TRUE(mime.append("second", "text/plain"));
    EXPECT_EQ(mime.cBody, "--" + b + "\r\nContent-Type: text/xml\r\nContent-ID: part1\r\n\r\n<a/>\r\n\r\n" +
                              "--" + b + "\r\nContent-Type: text/plain\r\n\r\nsecond\r\n\r\n--" + b + "--\r\n");
    ASSERT_TRUE(mime.append("third", "text/plain"));
    EXPECT_EQ(count(mime.cBody, "--" + b + "--"), 1u);
    // The 6 covers two hyphens on each side of the boundary plus CR and LF; with a 13-character
    // boundary the last 19 characters are compared.
    EXPECT_EQ(mime.cBody.substr(mime.cBody.size() - b.size() - 6), "--" + b + "--\r\n");
}

struct EncodeCase {
    const char* label;
    std::string part;
    bool encode;
    const char* header; // expected transfer-encoding line, or null for none
    std::string sent;
};
// The part with a zero byte is given its length, as a conversion from the plain literal would stop
// after "a".
const EncodeCase kEncodeCases[] = {
    {"binary, encoding on", std::string("a\0b", 3), true, "Content-Transfer-Encoding: base64\r\n", "YQBi"},
    {"high byte, encoding on", "caf\xE9", true, "Content-Transfer-Encoding: base64\r\n", "Y2Fm6Q=="},
    {"plain, encoding on", "plain", true, "Content-Transfer-Encoding: 7bit\r\n", "plain"},
    {"binary, encoding off", "caf\xE9", false, nullptr, "caf\xE9"},
};

TEST(MimeBody, TransferEncoding)
{
    for (const auto& c : kEncodeCases) {
        SCOPED_TRACE(c.label);
        bkMime mime;
        mime.newMultipartRelated();
        mime.lEncode = c.encode;
        ASSERT_TRUE(mime.append(c.part, "application/octet-stream"));
        if (c.header)
            EXPECT_NE(mime.cBody.find(c.header), std::string::npos);
        else
            EXPECT_EQ(mime.cBody.find("Content-Transfer-Encoding"), std::string::npos);
        // The blank line before the payload ends the part's headers and the one after it precedes
        // the delimiter, so the match covers the whole payload and not just its beginning.
        EXPECT_NE(mime.cBody.find("\r\n\r\n" + c.sent + "\r\n\r\n"), std::string::npos);
    }
}

TEST(MimeBody, EmptyPartAndMissingFileLeaveBodyAlone)
{
    bkMime mime;
    mime.newMultipartRelated();
    ASSERT_TRUE(mime.append("x", "text/plain"));
    const std::string before = mime.cBody;
    EXPECT_FALSE(mime.append(""));
    EXPECT_FALSE(mime.appendFile("/nonexistent/folder/order.xml"));
    EXPECT_EQ(mime.cBody, before);
}

TEST(MimeBody, FileTypeFromExtension)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Order.XML");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<order/>");
    // Closing writes out the buffered bytes before appendFile() opens the same path on its own.
    f.close();
    bkMime mime;
    mime.newMultipartRelated();
    ASSERT_TRUE(mime.appendFile(path.toStdString()));
    EXPECT_NE(mime.cBody.find("Content-Type: text/xml\r\n\r\n<order/>"), std::string::npos);
    EXPECT_EQ(bkMime::getContentType("a.jpg"), "image/jpeg");
    EXPECT_EQ(bkMime::getContentType("a.html"), "text/html");
    EXPECT_EQ(bkMime::getContentType("a.png"), "");
}

TEST(MimeBody, BoundariesDiffer)
{
    bkMime mime;
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(mime.newBoundary());
    EXPECT_EQ(seen.size(), 200u);
    // With the old boundary gone, the size check below shows that newMultipartHeader() makes a new
    // one itself: 9 characters, without the ".rel" suffix of the related kind.
    mime.cBoundary.clear();
    mime.newMultipartHeader("  Mixed ");
    EXPECT_EQ(mime.cHeader, "Content-Type: multipart/mixed; boundary=" + mime.cBoundary);
    EXPECT_EQ(mime.cBoundary.size(), 9u);
}

} // namespace

/*
 * Sends XML requests through a small service subclass to a local Python server and checks both the
 * answer and the copies left on disk. A test starts the server, moves to a temporary folder, sets
 * the service's properties and makes one exchange. The copies use relative paths, so the folder
 * change has to come before the request. The failure test needs no server and aims at a local port
 * where nothing should answer.
 */
#include "DataTestSupport.h"
#include "bkMime.h"
#include "magBase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// A service subclass; the members it supplies are dynamic properties here.
class XmlService : public magBase {
public:
    // An empty QString still leaves a property in place, unlike the invalid QVariant that a later
    // test uses to remove one.
    XmlService()
    {
        setProperty("cXMLName", QStringLiteral("catalog/items"));
        setProperty("cXMLRequest", QString());
        setProperty("lMultipart", false);
        setProperty("cImageTransferMode", QString());
        setProperty("lHTTPError", false);
    }
    bool httpError() const { return property("lHTTPError").toBool(); }

protected:
    // Supplies one image part; its id comes back as a Content-ID in the multipart test.
    void appendImageStreams(bkMime& mime) override { mime.append("\x89PNG", "image/png", "img1"); }
};

class HttpFake {
public:
    HttpFake()
    {
        // The script's error output goes to the test's own, so it is seen there and cannot mix
        // with the port line read below.
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(WEXMORA_FIXTURES_DIR "/../fakes/http_fake.py")});
        QDeadlineTimer deadline(20000);
        // Waits for a complete first line, for 20 seconds at most, and stops early if the process
        // ends.
        while (m_p.waitForStarted(5000) && !m_p.canReadLine() && !deadline.hasExpired() &&
               m_p.state() == QProcess::Running)
            m_p.waitForReadyRead(200);
        // The port is the first word of that line. Without a line toInt() gives 0, which is why
        // tests assert that the port is above 0.
        port = QString::fromUtf8(m_p.readLine()).split(QLatin1Char(' ')).value(0).trimmed().toInt();
    }
    ~HttpFake()
    {
        m_p.kill();
        // kill() does not wait, so this lets the process end before QProcess is destroyed.
        m_p.waitForFinished(3000);
    }
    QString url(const char* route) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(route); }
    int port = 0;

private:
    QProcess m_p;
};

// Runs the test in a folder of its own: the copies go to the current folder.
class InTempFolder {
public:
    InTempFolder() : m_previous(QDir::currentPath()) { QDir::setCurrent(QString::fromStdString(m_dir.file(""))); }
    // A destructor's body runs before its members are destroyed, so the process has left the
    // temporary folder by the time m_dir goes.
    ~InTempFolder() { QDir::setCurrent(m_previous); }

private:
    datatest::TempDir m_dir;
    QString m_previous;
};

QString readAll(const QString& name)
{
    QFile f(name);
    // The marker tells a missing file from an empty one, which a plain empty string could not.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

const char* kRequest = "<Envelope><Request><Action>AddItem</Action></Request></Envelope>";

TEST(magBase, PlainRequestAndCopies)
{
    HttpFake fake;
    ASSERT_GT(fake.port, 0);
    InTempFolder folder;
    // Leaves an empty error file behind, as if from an earlier failure; a good exchange must
    // remove it.
    QFile(QStringLiteral("HTTPError.txt")).open(QIODevice::WriteOnly);
    XmlService s;
    ASSERT_TRUE(s.init());
    const QString answer = s.getResponseXML(fake.url("raw"), QString::fromLatin1(kRequest));
    EXPECT_EQ(answer, QString::fromLatin1(kRequest)); // the fake sends the body back
    EXPECT_FALSE(s.httpError());
    EXPECT_EQ(s.property("cXMLRequest").toString(), QString::fromLatin1(kRequest));
    EXPECT_EQ(readAll(QStringLiteral("xml/requestURL.txt")), fake.url("raw"));
    // The name joins the part of cXMLName before the slash, "catalog", with the action found in
    // the request, "AddItem".
    EXPECT_EQ(readAll(QStringLiteral("xml/catalog_AddItem_request.xml")), QString::fromLatin1(kRequest));
    // The saved copy is indented, while the returned answer stays as it was sent.
    EXPECT_TRUE(readAll(QStringLiteral("xml/catalog_AddItem_response.xml")).contains(QStringLiteral("\n  <Request>")));
    EXPECT_EQ(readAll(QStringLiteral("xml/response.xml")), readAll(QStringLiteral("xml/catalog_AddItem_response.xml")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("HTTPError.txt")));
}

TEST(magBase, MultipartCarriesTheRequestAndImages)
{
    HttpFake fake;
    ASSERT_GT(fake.port, 0);
    InTempFolder folder;
    XmlService s;
    ASSERT_TRUE(s.init());
    s.setProperty("lMultipart", true);
    s.setProperty("cImageTransferMode", QStringLiteral("XTE"));
    const QString echo = s.getResponseXML(fake.url("echo"), QString::fromLatin1(kRequest));
    EXPECT_TRUE(echo.contains(QStringLiteral("multipart/related"))) << echo.toStdString();
    // In multipart mode the transfer mode serves as the id of the part that holds the request.
    EXPECT_TRUE(echo.contains(QStringLiteral("Content-ID: XTE")));
    EXPECT_TRUE(echo.contains(QStringLiteral("Content-ID: img1")));
    // Not XML: the copy is the answer as it came.
    EXPECT_EQ(readAll(QStringLiteral("xml/response.xml")), echo);
}

TEST(magBase, FailedExchange)
{
    InTempFolder folder;
    XmlService s;
    ASSERT_TRUE(s.init());
    // An invalid QVariant removes a dynamic property.
    s.setProperty("cXMLName", QVariant()); // no such property: no prefix
    const QString answer = s.getResponseXML(QStringLiteral("http://127.0.0.1:9/none"), QString::fromLatin1(kRequest));
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_TRUE(s.httpError());
    EXPECT_FALSE(s.cErrorText().isEmpty());
    EXPECT_EQ(readAll(QStringLiteral("HTTPError.txt")), s.cErrorText());
    EXPECT_FALSE(QFile::exists(QStringLiteral("xml/response.xml")));
}

} // namespace


#include "FakeServer.h"
#include "bkFileDownload.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DownloadFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tls.isValid() && m_target.isValid());
        ASSERT_TRUE(m_fake.start("http_fake.py", {"--tls-dir", m_tls.path()})) << m_fake.why().toStdString();
        m_download.cDownloadPath = m_target.filePath("in").toStdString(); // made by Download
        QObject::connect(&m_download, &bkFileDownload::progressStatus, [this](const QString& s) { m_status << s; });
        QObject::connect(&m_download, &bkFileDownload::progressUpdate, [this](int n) { m_updates.push_back(n); });
        QObject::connect(&m_download, &bkFileDownload::progressCaption, [this](const QString& s) { m_caption = s; });
        QObject::connect(&m_download, &bkFileDownload::progressHide, [this] { ++m_hides; });
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_fake.port(0)) + path; }
    QString target(const QString& name) const { return m_target.filePath("in/" + name); }
    QStringList leftovers() const { return QDir(m_target.filePath("in")).entryList(QDir::Files); }

    QTemporaryDir m_tls, m_target;
    FakeServer m_fake;
    bkFileDownload m_download;
    QStringList m_status;
    std::vector<int> m_updates;
    QString m_caption;
    int m_hides = 0;
};

TEST_F(DownloadFake, WorkBufferFollowsContentLength)
{
    struct Case { int size; int buffer; };
    const Case cases[] = {{40000, 8192}, {50000, 8182}, {100000, 16484}, {3000, 8192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        m_updates.clear();
        m_status.clear();
        const std::string name = std::to_string(c.size);
        m_download.cOnlineFileURL = url("/download/" + name);
        ASSERT_TRUE(m_download.Download()) << m_download.cErrorMsg;
        EXPECT_FALSE(m_download.lError);
        EXPECT_EQ(m_download.getHTTPClient()->nWorkBufferSize, c.buffer);
        EXPECT_EQ(m_download.getHTTPClient()->nContentSize, c.size);
        EXPECT_EQ(QFileInfo(target(QString::fromStdString(name))).size(), c.size);
        const std::size_t reads = static_cast<std::size_t>((c.size + c.buffer - 1) / c.buffer);
        EXPECT_EQ(m_updates.size(), reads);
        EXPECT_EQ(m_updates.back(), 100);
        EXPECT_EQ(m_caption, QString::fromStdString("Downloading file: " + name));
    }
    const QString host = QStringLiteral("127.0.0.1:%1").arg(m_fake.port(0));
    EXPECT_EQ(m_status.back(), "Received from " + host + ":\r3,000 of 3,000 bytes");
}

TEST_F(DownloadFake, WithoutLengthCountsBytesOnly)
{
    m_download.cOnlineFileURL = url("/download/20000?nolength=1");
    ASSERT_TRUE(m_download.Download()) << m_download.cErrorMsg;
    EXPECT_EQ(QFileInfo(target("20000")).size(), 20000);
    ASSERT_FALSE(m_updates.empty());
    for (int n : m_updates) EXPECT_EQ(n, 0);
    EXPECT_TRUE(m_status.back().endsWith("20,000 of 0 bytes"));
}

TEST_F(DownloadFake, CancelStopsAndStoresNothing)
{
    QObject::connect(&m_download, &bkFileDownload::progressUpdate, &m_download, &bkFileDownload::Cancel);
    m_download.cOnlineFileURL = url("/download/300000");
    EXPECT_FALSE(m_download.Download());
    EXPECT_TRUE(m_download.lError);
    EXPECT_EQ(m_download.cErrorMsg, "The transfer was cancelled");
    EXPECT_EQ(m_updates.size(), 1u);
    EXPECT_EQ(m_hides, 1);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(DownloadFake, FailuresStoreNothing)
{
    struct Case { const char* path; const char* error; };
    const Case cases[] = {
        {"/status/404", "HTTP 404 Not Found"},
        {"/cut/60000", nullptr}, // any text: the body broke off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        m_download.cOnlineFileURL = url(c.path);
        EXPECT_FALSE(m_download.Download());
        EXPECT_TRUE(m_download.lError);
        if (c.error) {
            EXPECT_EQ(m_download.cErrorMsg, c.error);
        }
        EXPECT_NE(m_download.cErrorMsg, "");
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(",").toStdString();
    }
}

TEST_F(DownloadFake, SecureDownload)
{
    m_download.cCAFile = m_tls.filePath("ca.pem").toStdString();
    m_download.cOnlineFileURL = "https://127.0.0.1:" + std::to_string(m_fake.port(1)) + "/download/1234";
    ASSERT_TRUE(m_download.Download()) << m_download.cErrorMsg;
    EXPECT_EQ(QFileInfo(target("1234")).size(), 1234);
}

TEST_F(DownloadFake, UnusableNamesRefused)
{
    for (const char* path : {"/download/..", "/download/", "/download/%2E%2E", "/download/.%2E?x=1"}) {
        SCOPED_TRACE(path);
        m_download.cOnlineFileURL = url(path);
        EXPECT_FALSE(m_download.Download());
        EXPECT_TRUE(m_download.lError);
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(m_target.filePath("download")));
    }
    // No scheme: false, the error fields untouched.
    m_download.lError = false;
    m_download.cErrorMsg = "";
    m_download.cOnlineFileURL = "127.0.0.1/download/10";
    EXPECT_FALSE(m_download.Download());
    EXPECT_FALSE(m_download.lError);
    EXPECT_EQ(m_download.cErrorMsg, "");
}

TEST(DownloadName, Cleaned)
{
    struct Case { const char* url; const char* name; };
    const Case cases[] = {
        {"https://h/a/WexmoraUpdate.exe?v=2", "WexmoraUpdate.exe"},
        {"https://h/a/my%20file.zip", "my file.zip"},
        {"https://h/a/..%2F..%2Fetc%2Fpasswd", "....etcpasswd"},
        {"https://h/a/b%5C..%5Cc.txt", "b..c.txt"},
        {"https://h/a/..", ""},
        {"https://h/a/.", ""},
        {"https://h/a/", ""},
        {"https://h/a/ . ", ""},
        {"https://h/a/x:y*z?.txt", "xyz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(bkFileDownload::cleanFileName(c.url), c.name);
    }
}

} // namespace

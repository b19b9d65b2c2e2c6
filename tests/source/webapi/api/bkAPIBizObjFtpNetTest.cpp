/*
 * Takes an API object through one whole FTP session against a local fake server whose root is a
 * temporary folder. The order matters: file checks fail before the login, succeed after it, and
 * the download comes before the delete. Results are checked on disk as well as in the object's
 * answers.
 */
#include "WebApiTestSupport.h"
#include "bkAPIBizObj.h"

using namespace webapitest;

namespace {

TEST(ApiObjectFtp, LogsInListsDownloadsAndDeletes)
{
    QTemporaryDir root;
    {
        // The inner block closes the file, so its bytes are on disk before the server starts.
        QFile f(root.filePath("feed.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("sku,qty\r\n");
    }
    FakeServer fake;
    ASSERT_TRUE(fake.start("ftp_fake.py", {"--root", root.path(), "--user", "feeds", "--password", "Pw-9x"}))
        << fake.why().toStdString();
    TestHost host;
    Owned<bkAPIBizObj> api(makeObject<bkAPIBizObj>());
    api->m_cServer = QStringLiteral("127.0.0.1:%1").arg(fake.port());
    api->m_cUsername = "feeds";
    api->m_cPassword = "Pw-9x";

    EXPECT_FALSE(api->ftpIsFile("feed.csv")); // no connection yet
    ASSERT_TRUE(api->ftpLogin()) << api->cErrorText().toStdString();
    EXPECT_TRUE(api->lFTPLoggedIn());
    EXPECT_TRUE(api->ftpIsFile("feed.csv"));
    EXPECT_FALSE(api->ftpIsFile("missing.csv"));
    const QString local = host.xmlFile("feed.csv");
    ASSERT_TRUE(api->ftpDownload("feed.csv", local));
    EXPECT_EQ(readFile(local), "sku,qty\r\n");
    EXPECT_TRUE(api->ftpDelete("feed.csv"));
    EXPECT_FALSE(QFile::exists(root.filePath("feed.csv")));
    api->ftpLogout();
    EXPECT_FALSE(api->lFTPLoggedIn());
    EXPECT_FALSE(api->ftpDownload("feed.csv", local));
}

} // namespace

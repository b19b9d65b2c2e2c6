/*
 * Runs bkSFTP against a fake server started as a separate script and checks the files left on
 * disk, the return values and the order of the progress signals. SetUp starts the fake on
 * temporary folders, lists its host key as known and only then points the client at the port. The
 * signals are gathered as text in m_events, so the last update in that list tells how far a
 * transfer got before it failed. Joining a folder and a name is tested apart, with no server.
 */
#include "FakeServer.h"
#include "bkSFTP.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SftpFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid() && m_keys.isValid() && m_local.isValid());
        QDir(m_root.path()).mkdir("upload");
        ASSERT_TRUE(m_fake.start("sftp_fake.py", {"--root", m_root.path(), "--user", "parks", "--password", "Sftp-Pw1",
                                                  "--host-key", m_keys.filePath("host"), "--other-key",
                                                  m_keys.filePath("other.pub")}))
            << m_fake.why().toStdString();
        // Has to come after start: it needs the port, and it reads host.pub, which nothing here
        // puts into the new m_keys folder, so the fake must have written it by then.
        writeKnownHosts("host.pub");
        m_sftp.cServerAddress = "127.0.0.1";
        m_sftp.nServerPort = m_fake.port();
        m_sftp.cUsername = "parks";
        m_sftp.cPassword = "Sftp-Pw1";
        m_sftp.cKnownHostsFile = m_keys.filePath("known_hosts").toStdString();
        // Generous: no case here waits for them, and the fake answers slowly
        // while every test runs at once.
        m_sftp.nConnectTimeout = 30;
        m_sftp.nResponseTimeout = 30;
        // The four signals end up in one list, so a test can compare their order with each other
        // and not just their values.
        QObject::connect(&m_sftp, &bkSFTP::progressReset, [this] { m_events << "reset"; });
        QObject::connect(&m_sftp, &bkSFTP::progressTotal, [this](int n) { m_events << QString("total %1").arg(n); });
        QObject::connect(&m_sftp, &bkSFTP::progressStatus, [this](const QString& s) { m_events << s; });
        QObject::connect(&m_sftp, &bkSFTP::progressUpdate, [this](int n) { m_events << QString("update %1").arg(n); });
    }
    void writeKnownHosts(const QString& publicKeyFile)
    {
        QFile pub(m_keys.filePath(publicKeyFile));
        ASSERT_TRUE(pub.open(QIODevice::ReadOnly));
        QFile known(m_keys.filePath("known_hosts"));
        ASSERT_TRUE(known.open(QIODevice::WriteOnly | QIODevice::Truncate));
        known.write(QStringLiteral("[127.0.0.1]:%1 ").arg(m_fake.port()).toUtf8() + pub.readAll().trimmed() + "\n");
    }
    // Without content the array is null and just the path comes back, with no file created. The
    // download tests rely on that, since the file must come from the client.
    std::string localFile(const QString& name, const QByteArray& content = {})
    {
        const QString path = m_local.filePath(name);
        if (!content.isNull()) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        return path.toStdString();
    }

    QTemporaryDir m_root, m_keys, m_local;
    FakeServer m_fake;
    bkSFTP m_sftp;
    QStringList m_events;
};

// A transfer that succeeds reports all five. Failures stop earlier: none for a refused host key, 1
// for a wrong password, 1 to 3 for a missing remote file.
const QStringList kFiveSteps = {"update 1", "update 2", "update 3", "update 4", "update 5"};

TEST_F(SftpFake, UploadJoinsFolderAndNameOnce)
{
    for (const char* folder : {"upload", "upload/", "/upload"}) {
        SCOPED_TRACE(folder);
        m_events.clear();
        // Without this, a round that wrote elsewhere could still pass on the file left by the
        // round before.
        QFile::remove(m_root.filePath("upload/orders.csv"));
        ASSERT_TRUE(m_sftp.uploadFile(localFile("orders.csv", "po,sku\n1,A\n"), folder, "orders.csv")) << m_sftp.cErrorText;
        EXPECT_EQ(m_events, QStringList({"reset", "total 5", "Uploading file..."}) + kFiveSteps);
        QFile f(m_root.filePath("upload/orders.csv"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "po,sku\n1,A\n");
    }
}

TEST_F(SftpFake, DownloadListAndDelete)
{
    QFile remote(m_root.filePath("upload/feed.xml"));
    ASSERT_TRUE(remote.open(QIODevice::WriteOnly));
    // 70,000 bytes is more than 64 KiB (65,536), so the size check also covers content that does
    // not fit one buffer of that size.
    remote.write(QByteArray(70000, 'f'));
    remote.close();

    const std::string local = localFile("feed.xml");
    ASSERT_TRUE(m_sftp.downloadFile("upload", "feed.xml", local)) << m_sftp.cErrorText;
    EXPECT_EQ(m_events, QStringList({"reset", "total 5", "Downloading file..."}) + kFiveSteps);
    EXPECT_EQ(QFileInfo(QString::fromStdString(local)).size(), 70000);

    // A listing that fails tests as false, so it can be told from a folder that was read.
    auto names = m_sftp.getFilesByFolder("upload");
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, std::vector<std::string>{"feed.xml"});
    EXPECT_TRUE(m_sftp.deleteFile("upload/", "feed.xml")) << m_sftp.cErrorText;
    EXPECT_FALSE(QFile::exists(m_root.filePath("upload/feed.xml")));
    // The file is already gone, so the second delete must report failure and fill cErrorText.
    EXPECT_FALSE(m_sftp.deleteFile("upload", "feed.xml"));
    EXPECT_NE(m_sftp.cErrorText, "");

    m_events.clear();
    EXPECT_FALSE(m_sftp.downloadFile("upload", "feed.xml", local));
    // Connection and login succeed here; the missing remote file ends the download after the third
    // step.
    EXPECT_EQ(m_events, QStringList({"reset", "total 5", "Downloading file...", "update 1", "update 2", "update 3"}));
}

TEST_F(SftpFake, WrongPasswordStopsAfterConnect)
{
    m_sftp.cPassword = "Not-The-Pw";
    const std::string local = localFile("x.txt");
    EXPECT_FALSE(m_sftp.downloadFile("upload", "x.txt", local));
    EXPECT_EQ(m_events, QStringList({"reset", "total 5", "Downloading file...", "update 1"}));
    EXPECT_NE(m_sftp.cErrorText, "");
    // The error text has to be there but must not repeat the password.
    EXPECT_EQ(m_sftp.cErrorText.find("Not-The-Pw"), std::string::npos);
    // Nothing created this file beforehand, so a failed login must not leave even an empty one.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(local)));
}

TEST_F(SftpFake, UnknownOrChangedHostKeyRefused)
{
    struct Case { const char* label; bool changed; };
    // First the host is listed with a different key, then the list is empty. Both must end before
    // "update 1", with nothing stored on the server.
    for (const Case c : {Case{"changed key", true}, Case{"host not listed", false}}) {
        SCOPED_TRACE(c.label);
        if (c.changed) {
            writeKnownHosts("other.pub");
        } else {
            // Opening with Truncate is enough to empty the list, which still holds the other key
            // from the first round.
            QFile known(m_keys.filePath("known_hosts"));
            ASSERT_TRUE(known.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        m_events.clear();
        EXPECT_FALSE(m_sftp.uploadFile(localFile("secret.csv", "card data"), "upload", "secret.csv"));
        EXPECT_FALSE(QFile::exists(m_root.filePath("upload/secret.csv")));
        EXPECT_EQ(m_events, QStringList({"reset", "total 5", "Uploading file..."}));
        EXPECT_NE(m_sftp.cErrorText, "");
        EXPECT_FALSE(m_sftp.getFilesByFolder("upload"));
    }
}

TEST(SftpPath, Joining)
{
    EXPECT_EQ(bkSFTP::remotePath("in", "a.csv"), "in/a.csv");
    EXPECT_EQ(bkSFTP::remotePath("in/", "a.csv"), "in/a.csv");
    // An empty folder still gets the slash, so the name is taken from the root.
    EXPECT_EQ(bkSFTP::remotePath("", "a.csv"), "/a.csv");
}

} // namespace

#include "FakeServer.h"
#include "bkFTP.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Read { qint64 bytes; int reads; qint64 size; };

class FtpFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        write("hello.txt", "Hello, FTP\r\n");
        write("empty.txt", "");
        write("big.txt", std::string(10000, 'x'));
        write("cut.bin", std::string(5000, 'c'));
        QDir(m_root.path()).mkdir("feed");
        write("feed/a.csv", "sku,qty\n");
        ASSERT_TRUE(m_fake.start("ftp_fake.py", {"--root", m_root.path(), "--user", "feeds", "--password", "Pw-9x"}))
            << m_fake.why().toStdString();
        m_ftp.cServer = "127.0.0.1:" + std::to_string(m_fake.port());
        m_ftp.cUsername = "feeds";
        m_ftp.cPassword = "Pw-9x";
        // Generous: no case here waits for them, and the fake answers slowly
        // while every test runs at once.
        m_ftp.nConnectTimeout = 30;
        m_ftp.nResponseTimeout = 30;
        QObject::connect(&m_ftp, &bkFTP::bufferUpdate, [this](qint64 b, int r, const QByteArray&, qint64 s) {
            m_reads.push_back({b, r, s});
        });
    }
    void write(const QString& name, const std::string& text)
    {
        QFile f(m_root.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }

    QTemporaryDir m_root;
    FakeServer m_fake;
    bkFTP m_ftp;
    std::vector<Read> m_reads;
};

TEST_F(FtpFake, ReadsWholeFileInBuffers)
{
    ASSERT_EQ(m_ftp.ftpConnect(), 0) << m_ftp.cErrorMsg;
    m_ftp.nWorkBufferSize = 4096;
    const FtpFileText got = m_ftp.FtpGetFileText("big.txt  ");
    EXPECT_FALSE(got.failed) << m_ftp.cErrorMsg;
    EXPECT_EQ(got.text, std::string(10000, 'x'));
    ASSERT_EQ(m_reads.size(), 4u); // 4096 + 4096 + 1808, then the end
    EXPECT_EQ(m_reads[0].bytes, 4096);
    EXPECT_EQ(m_reads[2].bytes, 10000);
    EXPECT_EQ(m_reads[2].reads, 3);
    EXPECT_EQ(m_reads[3].reads, -1);
    EXPECT_EQ(m_reads[3].bytes, 0);
    EXPECT_EQ(m_ftp.nCurrentFileSize, 0);
}

TEST_F(FtpFake, EmptyAndMissingFiles)
{
    ASSERT_EQ(m_ftp.ftpConnect(), 0) << m_ftp.cErrorMsg;
    const FtpFileText empty = m_ftp.FtpGetFileText("empty.txt");
    EXPECT_FALSE(empty.failed);
    EXPECT_EQ(empty.text, "");
    ASSERT_EQ(m_reads.size(), 1u); // only the closing callback
    EXPECT_EQ(m_reads[0].reads, -1);

    const FtpFileText missing = m_ftp.FtpGetFileText("nothere.txt");
    EXPECT_TRUE(missing.failed);
    EXPECT_NE(missing.error, 0);
    EXPECT_EQ(missing.text, "");
    EXPECT_EQ(m_ftp.cErrorMsg, "The system cannot find the file specified");

    // The session survives a refused file.
    EXPECT_EQ(m_ftp.FtpGetFileText("hello.txt").text, "Hello, FTP\r\n");
}

TEST_F(FtpFake, BrokenOffOrCancelledReadIsAFailure)
{
    ASSERT_EQ(m_ftp.ftpConnect(), 0) << m_ftp.cErrorMsg;
    const FtpFileText cut = m_ftp.FtpGetFileText("cut.bin");
    EXPECT_TRUE(cut.failed);
    EXPECT_EQ(cut.text, "");
    EXPECT_EQ(m_ftp.cErrorMsg, "The FTP session was terminated");

    m_reads.clear();
    m_ftp.nWorkBufferSize = 1000;
    QObject::connect(&m_ftp, &bkFTP::bufferUpdate, &m_ftp, [this](qint64, int reads) {
        if (reads == 1) m_ftp.cancelTransfer();
    });
    const FtpFileText cancelled = m_ftp.FtpGetFileText("big.txt");
    EXPECT_TRUE(cancelled.failed);
    EXPECT_EQ(cancelled.text, "");
    EXPECT_EQ(m_reads.back().reads, -1);
}

TEST_F(FtpFake, FoldersCommandsAndFiles)
{
    ASSERT_EQ(m_ftp.ftpConnect(), 0) << m_ftp.cErrorMsg;
    EXPECT_EQ(m_ftp.ftpCommand("NOOP"), 0);
    EXPECT_EQ(m_ftp.ftpSetDirectory("feed"), 0) << m_ftp.cErrorMsg;
    std::vector<std::string> files;
    EXPECT_EQ(m_ftp.ftpGetDirectory(files, "*.csv"), 0);
    EXPECT_EQ(files, std::vector<std::string>{"a.csv"});
    EXPECT_EQ(m_ftp.ftpGetDirectory(files, "*.xml"), 0);
    EXPECT_EQ(files, std::vector<std::string>{""});

    QTemporaryDir local;
    const std::string copy = local.filePath("a.csv").toStdString();
    EXPECT_EQ(m_ftp.ftpGetFileEx("a.csv", copy), 0);
    QFile f(QString::fromStdString(copy));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "sku,qty\n");

    EXPECT_EQ(m_ftp.ftpDeleteFile("a.csv"), 0) << m_ftp.cErrorMsg;
    EXPECT_FALSE(QFile::exists(m_root.filePath("feed/a.csv")));
    EXPECT_NE(m_ftp.ftpDeleteFile("a.csv"), 0);
    EXPECT_NE(m_ftp.ftpSetDirectory("nofolder"), 0);
    EXPECT_EQ(m_ftp.FtpGetFileText("/hello.txt").text, "Hello, FTP\r\n");
    m_ftp.ftpClose();
    EXPECT_TRUE(m_ftp.FtpGetFileText("hello.txt").failed);
}

TEST_F(FtpFake, PutStoresTheWholeFileInTheFolderSetLast)
{
    QTemporaryDir local;
    const std::string bytes(70000, 'p'); // more than one read of the upload
    const QString source = local.filePath("photo.jpg");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    ASSERT_EQ(m_ftp.ftpConnect(), 0) << m_ftp.cErrorMsg;
    ASSERT_EQ(m_ftp.ftpSetDirectory("feed"), 0) << m_ftp.cErrorMsg;
    ASSERT_EQ(m_ftp.ftpPutFile(source.toStdString(), "up.jpg"), 0) << m_ftp.cErrorMsg;
    QFile landed(m_root.filePath("feed/up.jpg"));
    ASSERT_TRUE(landed.open(QIODevice::ReadOnly));
    EXPECT_EQ(landed.readAll().toStdString(), bytes);

    EXPECT_NE(m_ftp.ftpPutFile(local.filePath("missing.jpg").toStdString(), "x.jpg"), 0);
    EXPECT_NE(m_ftp.ftpPutFile(source.toStdString(), "a.jpg\r\nDELE hello.txt"), 0);
    EXPECT_TRUE(QFile::exists(m_root.filePath("hello.txt")));
    m_ftp.ftpClose();
    EXPECT_NE(m_ftp.ftpPutFile(source.toStdString(), "late.jpg"), 0);
}

TEST_F(FtpFake, WrongPasswordRefused)
{
    m_ftp.cPassword = "Wrong-Pw-77";
    EXPECT_NE(m_ftp.ftpConnect(), 0);
    EXPECT_FALSE(m_ftp.isConnected());
    EXPECT_NE(m_ftp.cErrorMsg, "");
    EXPECT_EQ(m_ftp.cErrorMsg.find("Wrong-Pw-77"), std::string::npos);
}

} // namespace

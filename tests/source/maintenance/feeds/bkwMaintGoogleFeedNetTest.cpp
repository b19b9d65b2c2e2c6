/*
 * Runs the Google and Microsoft feed jobs against a local SFTP peer started from sftp_fake.py,
 * then compares the file that arrives in the peer's folder with the one built in the scripts
 * folder. SetUp starts the peer and writes a known-hosts file for it. Each test then calls
 * peerSettings() for the address and login and passes known() to run(). The peer's port is needed
 * in both the settings and the known-hosts line, so the peer has to be started before either is
 * written.
 */
#include "FakeServer.h"
#include "FeedWorld.h"
#include "NativeCatalog.h"

#include <pugixml.hpp>

#include <QFile>

namespace {

// A file that cannot be opened reads as empty, just like an empty one. Two missing files would
// therefore compare equal, so a test must also prove that the content is there.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The feeds uploaded to the SFTP peer, whose host key the known-hosts file
// lists (or, for the refusal, a key of another host).
class FeedUpload : public feedtest::FeedWorld<catalogtest::CatalogBase> {
protected:
    void SetUp() override
    {
        FeedWorld::SetUp();
        ASSERT_TRUE(m_remote.isValid() && m_keys.isValid());
        ASSERT_TRUE(m_fake.start("sftp_fake.py", {"--root", m_remote.path(), "--user", "merchant-7", "--password",
                                                  "Feed-Pw-9", "--host-key", m_keys.filePath("host"), "--other-key",
                                                  m_keys.filePath("other.pub")}))
            << m_fake.why().toStdString();
        // Must follow start(), because the line it writes holds the peer's port.
        knownHosts("host.pub");
    }
    void knownHosts(const QString& publicKeyFile)
    {
        QFile pub(m_keys.filePath(publicKeyFile));
        ASSERT_TRUE(pub.open(QIODevice::ReadOnly));
        QFile known(m_keys.filePath("known_hosts"));
        ASSERT_TRUE(known.open(QIODevice::WriteOnly | QIODevice::Truncate));
        known.write(QStringLiteral("[127.0.0.1]:%1 ").arg(m_fake.port()).toUtf8() + pub.readAll().trimmed() + "\n");
    }
    // Both feeds get the same peer and account, so one call serves whichever job the test runs.
    // Only the password varies.
    void peerSettings(const char* password = "Feed-Pw-9")
    {
        settings({{"cGoogleServerAddress", "127.0.0.1"},
                  {"nGooglePort", m_fake.port()},
                  {"cGoogleUserName", "merchant-7"},
                  {"cGooglePassword", password},
                  {"cMicrosoftServerAddress", "127.0.0.1"},
                  {"nMicrosoftPort", m_fake.port()},
                  {"cMicrosoftUserName", "merchant-7"},
                  {"cMicrosoftPassword", password}});
    }
    QString known() const { return m_keys.filePath("known_hosts"); }
    QString remote(const QString& name) const { return m_remote.filePath(name); }

    // Members are destroyed in reverse order, so the peer object goes before the folders it was
    // given.
    QTemporaryDir m_remote, m_keys;
    FakeServer m_fake;
};

// What is built is what the merchant centre gets, byte for byte; a
// catalogue with nothing eligible still sends a document with its header.
TEST_F(FeedUpload, PeerGetsTheLocalDocument)
{
    struct Case {
        const char* label;
        bool catalogue;
        const char* message;
    };
    const Case cases[] = {
        {"no eligible row", false, "Google Feed: Successfully uploaded 0 products."},
        {"edge-case catalogue", true, "Google Feed: Successfully uploaded 5 products."},
    };
    peerSettings();
    // The order of the cases matters: the empty one has to run before edgeCaseCatalogue() inserts
    // rows, since both share one catalogue.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.catalogue) edgeCaseCatalogue();
        // The log is shared by the cases. Without clearing it, entry 2 in the second pass would
        // still be the first pass's message.
        services.sysLog.clear();
        EXPECT_TRUE(run(known()).isValid());
        EXPECT_EQ(completion, c.message);
        EXPECT_EQ(services.sysLog.value(2), c.message);
        const QByteArray local = readAll(scripts(QStringLiteral("GoogleFeed.xml")));
        ASSERT_FALSE(local.isEmpty());
        EXPECT_EQ(readAll(remote(QStringLiteral("GoogleFeed.xml"))), local);
        // The one checked transfer counts as the upload's six steps.
        const QStringList upload = progress.mid(progress.indexOf("Uploading file...") - 2);
        // The slice starts two entries before the upload message, to take in the reset and the
        // total, and runs to the end of the list, so an extra step or a missing "hide" fails too.
        EXPECT_EQ(upload, QStringList({"reset", "total 6", "Uploading file...", "update", "update", "update", "update",
                                       "update", "update", "hide"}));
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(local.constData(), std::size_t(local.size())));
        const pugi::xml_node channel = doc.child("rss").child("channel");
        // Three header elements come first, so five products make 8 children and none makes 3.
        EXPECT_EQ(std::distance(channel.begin(), channel.end()), c.catalogue ? 8 : 3);
        EXPECT_STREQ(channel.child_value("description"), "Parks Outdoors Products");
    }
}

// A wrong password and a host whose key the known-hosts file does not list
// fail alike: nothing on the peer, the reason shown, an empty result.
TEST_F(FeedUpload, RefusedLoginsFailTheUpload)
{
    struct Case {
        const char* label;
        const char* password;
        const char* hostKey;
        bool quiet;
    };
    const Case cases[] = {
        {"wrong password", "Not-The-Pw", "host.pub", false},
        {"unknown host key", "Feed-Pw-9", "other.pub", false},
        {"unattended: only the logs tell", "Not-The-Pw", "host.pub", true},
    };
    // The peer's folder is new for each test and no case here may upload, so a file found on the
    // peer can only come from a login that should have failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        services.messages.clear();
        services.setQuietMode(c.quiet);
        peerSettings(c.password);
        knownHosts(QString::fromLatin1(c.hostKey));
        EXPECT_FALSE(run(known()).isValid());
        EXPECT_EQ(completion, "Google Feed: Upload failed.");
        EXPECT_FALSE(QFile::exists(remote(QStringLiteral("GoogleFeed.xml"))));
        // Nothing but "hide" may follow the upload message: a failed transfer reports no "update"
        // step.
        EXPECT_EQ(progress.mid(progress.indexOf("Uploading file...") + 1), QStringList{"hide"});
        EXPECT_TRUE(jobLog().contains("Google Feed: Upload failed."));
        if (c.quiet) {
            EXPECT_TRUE(services.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(services.messages.size(), 1);
        // The prefix is four characters long, so a size above 4 proves that some reason follows
        // it.
        EXPECT_TRUE(services.messages[0].startsWith("16: ")) << services.messages[0].toStdString();
        EXPECT_GT(services.messages[0].size(), 4);
        EXPECT_FALSE(services.messages[0].contains(QLatin1String(c.password)));
        // The local file stays for the next try.
        EXPECT_TRUE(QFile::exists(scripts(QStringLiteral("GoogleFeed.xml"))));
    }
}

// Checks the Microsoft file by column position, counted from 0 in the header: 3 is price, 11
// product_category, 13 sale_price, 17 size, 18 color and 19 shipping.
TEST_F(FeedUpload, MicrosoftFeedArrivesAsTabSeparatedText)
{
    peerSettings();
    edgeCaseCatalogue();
    EXPECT_TRUE(run<bkwMaintMicrosoftFeed>(known()).isValid());
    EXPECT_EQ(completion, "Microsoft Feed: Successfully uploaded 5 products.");
    const QByteArray onPeer = readAll(remote(QStringLiteral("MicrosoftFeed.txt")));
    EXPECT_EQ(onPeer, readAll(scripts(QStringLiteral("MicrosoftFeed.txt"))));
    const QStringList lines = QString::fromUtf8(onPeer).split('\n', Qt::SkipEmptyParts);
    // One header and five products; the empty piece after a final line break is skipped.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "id\ttitle\tlink\tprice\tdescription\timage_link\tbrand\tgtin\tmpn\tavailability\tcondition\t"
                        "product_category\tproduct_type\tsale_price\titem_group_id\tgender\tage_group\tsize\tcolor\tshipping");
    // Twenty columns need 19 tabs, so a tab or line break left inside a text would show here.
    for (const QString& line : lines) EXPECT_EQ(line.count('\t'), 19) << line.toStdString();
    // The tent: its merged description as plain text, its Bing category
    // from its own row's Google one, shipping in the service's form.
    const QStringList tent = lines.filter(QRegularExpression("^TENT-1\t")).value(0).split('\t');
    // If no line matches, value(0) gives an empty string, which splits into one piece. This check
    // then ends the test before the indexing below runs past the end.
    ASSERT_EQ(tent.size(), 20);
    EXPECT_EQ(tent[1], "Tent Deluxe");
    EXPECT_EQ(tent[3], "1234.5000 USD");
    EXPECT_EQ(tent[4], "Sleeps four. Air dry & fold.");
    EXPECT_EQ(tent[13], "1234.500 USD");
    EXPECT_EQ(tent[19], "US:::4.9500 USD");
    // A member: the Bing category completed from its family's tree.
    const QStringList shirt = lines.filter(QRegularExpression("^SHIRT-L-RED\t")).value(0).split('\t');
    ASSERT_EQ(shirt.size(), 20);
    EXPECT_EQ(shirt[1], "Shirt - L - Red");
    EXPECT_EQ(shirt[17], "L");
    EXPECT_EQ(shirt[18], "Red");
    const QStringList free = lines.filter(QRegularExpression("^FREE-1\t")).value(0).split('\t');
    ASSERT_EQ(free.size(), 20);
    EXPECT_EQ(free[11], "Bing Apparel & Accessories"); // climbed from Shirts to Apparel
    EXPECT_EQ(free[3], "");
}

} // namespace

// The AcuSport feed reader against the FTP fake: a file set by date fetched
// and deleted, files re-cut into blocks, hostile listed names, and a text
// that is no XML ending the query.

#include "../services/SupplierFakes.h"

#include "AppServices.h"
#include "TextCompare.h"
#include "acuFTPBizObj.h"

#include <QTemporaryDir>

namespace {

using suppliertest::Owned;

// The fake's command line and the settings record both take these two values, so the reader's
// login matches what the fake was started with.
const QString kUser = QStringLiteral("acufeed");
const QString kPassword = QStringLiteral("Feed&Pw-1");

// Records of the order-line resource, which names its items "OrderDetail".
QByteArray feedFile(int first, int count)
{
    // The items run from first to first + count - 1, so feedFile(4, 1) holds ITEM-4 alone. Giving
    // each file of a test its own range lets the item numbers show which file a record came from.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><OrderDetails>";
    for (int i = first; i < first + count; ++i)
        xml += "<OrderDetail><itemNo>ITEM-" + QByteArray::number(i) + "</itemNo><orderQty>" + QByteArray::number(i % 7) +
               "</orderQty></OrderDetail>";
    return xml + "</OrderDetails>";
}

// The reader over the order-line map rows: the test's records need a
// resource, and the feed reader reads any.
class FeedReader : public acuFTPBizObj {
public:
    // Set in the constructor so that the resource is already named when start() calls init().
    FeedReader() { m_cResource = QStringLiteral("OrderDetail"); }
};

// A test puts its remote files into Output, calls start() to bring up the fake, the settings and
// the reader, and then works through feed(). As feed() dereferences an optional that start()
// fills, it must not be called earlier.
class AcuFeed : public ::testing::Test {
protected:
    void SetUp() override
    {
        suppliertest::ensureClasses();
        ASSERT_TRUE(root.isValid() && home.isValid());
        // Made up front because QFile::open in put() does not create a missing folder.
        QDir().mkpath(root.filePath(QStringLiteral("Output")));
        // Kept for TearDown to put back. With the home in a temporary folder, downloads() sees
        // only the files of the running test.
        previousHome = bk::AppServices::current().getAppHome();
        bk::AppServices::current().setAppHome(home.path());
    }
    void TearDown() override
    {
        // The reader goes first, while the home and the settings it was made under still stand.
        reader.reset();
        bk::AppServices::current().setAppHome(previousHome);
        settingsScope.reset();
    }
    void put(const QString& name, const QByteArray& bytes)
    {
        QFile f(root.filePath(QStringLiteral("Output/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Looks at the folder on disk and not through the reader, so a delete counts only once the
    // file is really gone.
    bool remoteExists(const QString& name) const { return QFile::exists(root.filePath(QStringLiteral("Output/") + name)); }
    void start(const QStringList& listed = {})
    {
        QStringList args{QStringLiteral("--root"), root.path(), QStringLiteral("--user"), kUser,
                         QStringLiteral("--password"), kPassword};
        for (const QString& name : listed) args << QStringLiteral("--listed") << name;
        ASSERT_TRUE(ftp.start(QStringLiteral("ftp_fake.py"), args)) << ftp.why().toStdString();
        auto settings = bk::Record::make();
        // The port is asked of the running fake, so the settings can only be filled after it has
        // started.
        settings->set("cAcuFTPServer", bk::Value(QStringLiteral("127.0.0.1:%1").arg(ftp.port()).toStdString()));
        settings->set("cAcuFTPUsername", bk::Value(kUser.toStdString()));
        settings->set("cAcuFTPPassword", bk::Value(kPassword.toStdString()));
        settingsScope.emplace("oConfigDropShip", bk::Value(std::shared_ptr<bk::Object>(settings)));
        auto* o = new FeedReader();
        ASSERT_TRUE(o->init({}));
        reader.emplace(o);
    }
    acuFTPBizObj& feed() { return *reader->get(); }
    QStringList downloads() const
    {
        // A folder that does not exist lists as empty, and the order by name lets a test index the
        // result.
        return QDir(feedFolder()).entryList(QDir::Files, QDir::Name);
    }
    QString feedFolder() const { return QDir(home.path()).filePath(QStringLiteral("download")); }

    // Members are destroyed in reverse order, so the fake, the settings and the reader are gone
    // before these two folders are removed.
    QTemporaryDir root;
    QTemporaryDir home;
    QString previousHome;
    FakeServer ftp;
    suppliertest::TestHost host;
    std::optional<bk::GlobalScope> settingsScope;
    std::optional<Owned<acuFTPBizObj>> reader;
};

TEST_F(AcuFeed, OneDateSetIsFetchedAndDeletedAndTheNextDateKept)
{
    put(QStringLiteral("inv2026-12-27_a.xml"), feedFile(1, 3));
    put(QStringLiteral("inv2026-12-27_b.xml"), feedFile(4, 1));
    put(QStringLiteral("inv2026-12-28_a.xml"), feedFile(10, 4));
    put(QStringLiteral("other.xml"), feedFile(20, 1));
    start();
    feed().m_cFilenamePrefix = QStringLiteral("inv");
    feed().m_lAssembleSetByDate = true;
    feed().m_lDeleteFileSet = true;
    // Three records of file a and one of file b make 4; taking in the four of the 28th as well
    // would give 8.
    ASSERT_EQ(feed().query(false), 4) << feed().cErrorText().toStdString();
    EXPECT_EQ(feed().m_cFileDateString, QStringLiteral("2026-12-27"));
    EXPECT_FALSE(remoteExists(QStringLiteral("inv2026-12-27_a.xml")));
    EXPECT_FALSE(remoteExists(QStringLiteral("inv2026-12-27_b.xml")));
    EXPECT_TRUE(remoteExists(QStringLiteral("inv2026-12-28_a.xml")));
    EXPECT_TRUE(remoteExists(QStringLiteral("other.xml")));
    // The downloads keep the remote name and extension around the token.
    const QStringList got = downloads();
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^inv2026-12-27_a\\.wxpc[A-Z0-9]{9}\\.xml$")).match(got[0]).hasMatch())
        << got[0].toStdString();
    // The records in file order, each mapped in under its local name.
    std::vector<std::string> skus;
    for (feed().goTop(); !feed().eof(); feed().skip()) skus.push_back(bk::rtrim(feed().getValue(QStringLiteral("sku")).text()));
    EXPECT_EQ(skus, (std::vector<std::string>{"ITEM-1", "ITEM-2", "ITEM-3", "ITEM-4"}));
}

TEST_F(AcuFeed, FilesAreCutIntoBlocksThatNeverMixTwoFiles)
{
    // No files are put: this case needs only a reader, as chunkCollection() is handed its texts
    // directly.
    start();
    feed().m_cChunkTag = QStringLiteral("OrderDetails");
    const QStringList blocks = feed().chunkCollection({QString::fromUtf8(feedFile(1, 600)), QString::fromUtf8(feedFile(601, 100))});
    std::vector<int> sizes;
    std::vector<QString> firsts;
    for (const QString& b : blocks) {
        pugi::xml_document d;
        ASSERT_TRUE(d.load_string(b.toUtf8().constData()));
        int n = 0;
        for (pugi::xml_node r = d.document_element().first_child(); r; r = r.next_sibling()) ++n;
        sizes.push_back(n);
        firsts.push_back(QString::fromUtf8(d.document_element().first_child().child("itemNo").text().get()));
    }
    // 600 records are cut at 250 into 250, 250 and 100. The third block has room for 150 more, yet
    // the second file's 100 open a block of their own, starting at ITEM-601.
    EXPECT_EQ(sizes, (std::vector<int>{250, 250, 100, 100}));
    EXPECT_EQ(firsts, (std::vector<QString>{"ITEM-1", "ITEM-251", "ITEM-501", "ITEM-601"}));

    // With a child tag the records go into it.
    feed().m_cChunkChildTag = QStringLiteral("rows");
    const QStringList nested = feed().chunkCollection({QString::fromUtf8(feedFile(1, 3))});
    ASSERT_EQ(nested.size(), 1);
    EXPECT_TRUE(nested[0].contains(QStringLiteral("<OrderDetails><rows><OrderDetail>"))) << nested[0].toStdString();
}

TEST_F(AcuFeed, AListedNameThatLeavesTheFolderIsSkipped)
{
    put(QStringLiteral("good.xml"), feedFile(1, 2));
    // One name climbs with a slash, one with a backslash, and one goes into a subfolder without
    // climbing at all.
    start({QStringLiteral("../x.xml"), QStringLiteral("..\\y.xml"), QStringLiteral("sub\\z.xml")});
    ASSERT_EQ(feed().query(false), 2) << feed().cErrorText().toStdString();
    ASSERT_EQ(downloads().size(), 1);
    EXPECT_TRUE(downloads()[0].startsWith(QStringLiteral("good.wxpc")));
    // Nothing beside or above the download folder.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    // This is where "../x.xml" would land when taken relative to the download folder.
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath(QStringLiteral("x.xml"))));
    bool traced = false;
    for (const QString& line : host.traces) traced = traced || line.contains(QStringLiteral("..\\y.xml"));
    EXPECT_TRUE(traced);
    // Nor does a skipped name open a file set of its own.
    feed().m_lAssembleSetByDate = true;
    // The same 2 records again: the first query left good.xml on the server, as deleting was not
    // asked for.
    EXPECT_EQ(feed().query(false), 2);
    // The name holds no date, so the whole of it stands as the set's date string.
    EXPECT_EQ(feed().m_cFileDateString, QStringLiteral("good.xml"));
}

TEST_F(AcuFeed, ATextThatIsNoXMLEndsTheQueryKeepingTheEarlierRecords)
{
    put(QStringLiteral("a1.xml"), feedFile(1, 3));
    put(QStringLiteral("a2.xml"), "not xml at all");
    put(QStringLiteral("a3.xml"), feedFile(10, 2));
    start();
    // Only the three records of a1.xml count. A result of 5 would mean the reader had passed over
    // a2.xml and gone on to a3.xml.
    EXPECT_EQ(feed().query(false), 3);
    // The count alone looks like a normal result; the error text is what tells the caller that the
    // query ended early.
    EXPECT_FALSE(feed().cErrorText().isEmpty());
}

} // namespace

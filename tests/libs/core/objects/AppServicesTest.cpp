#include "ObjectKitTestSupport.h"

#include "bkDataMgr.h"
#include "bkFileDownload.h"
#include "bkSFTP.h"
#include "bkXMLSerializer.h"
#include "bkwImage.h"

#include <QDir>
#include <QImage>

#include <pugixml.hpp>

using namespace kit;

namespace {

// Records the system log and the progress the core hands to the application.
class RecordingServices : public FakeServices {
public:
    void sysLogMessage(const QString& text) override { sysLog << text; }
    void progressReset() override { progress << QStringLiteral("reset"); }
    void progressCaption(const QString& t) override { progress << QStringLiteral("caption ") + t; }
    void progressTotal(int n) override { progress << QStringLiteral("total %1").arg(n); }
    void progressStatus(const QString& t) override { progress << QStringLiteral("status ") + t; }
    void progressUpdate(int n) override { progress << QStringLiteral("update %1").arg(n); }
    void progressHide() override { progress << QStringLiteral("hide"); }
    // Collects the entries that pass the level limit, so a test can tell written entries from
    // merely returned ones.
    void writeBenchmark(const bk::BenchmarkEntry& e) override { benchmarks.push_back(e); }
    QStringList sysLog, progress;
    std::vector<bk::BenchmarkEntry> benchmarks;
};

class ServicesKit : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        recording.setVersion(QStringLiteral("3.2.0017"));
        recording.setGlobalPath(tmp.qpath() + QStringLiteral("/global/"));
        recording.setSourceImagesFolder(tmp.qpath() + QStringLiteral("/sourceImages"));
        recording.setImageBackgroundColor(QStringLiteral("102030"));
        recording.setCompanyName(QStringLiteral("Harbour Goods"));
        // Comes after KitTest::SetUp so that this recorder is the one in force. The trace test
        // relies on it: the base's own services must stay empty.
        bk::AppServices::install(&recording);
        bk::ReferenceTables::setFolder(WEXMORA_TABLES_DIR);
        shipped = std::make_unique<bkObjectFactory>();
        shipped->init();
    }
    void TearDown() override
    {
        // The factory goes first, while the recorder and what the base set up are still there.
        shipped.reset();
        KitTest::TearDown();
    }
    RecordingServices recording;
    std::unique_ptr<bkObjectFactory> shipped;
};

TEST_F(ServicesKit, StandInServesTheNewMembers)
{
    // Not installed, just used directly: it shows the defaults of the base class, a white
    // background and no company name.
    bk::AppServices plain;
    EXPECT_EQ(plain.cImageBackgroundColor(), "FFFFFF");
    EXPECT_EQ(plain.cCompanyName(), "");
    plain.setCompanyName(QStringLiteral("Harbour Goods"));
    EXPECT_EQ(plain.cCompanyName(), "Harbour Goods");
    EXPECT_FALSE(plain.yesNo(QStringLiteral("Reindex now?"))); // nobody can answer
}

TEST_F(ServicesKit, DataManagerByKeyTakesItsSettingsFromTheServices)
{
    bk::DataSession main;
    // The session must be current before the data manager is made, because the manager works in
    // the session it was created in. The last check compares the two ids.
    bk::SessionScope scope(main);
    std::unique_ptr<QObject> o(shipped->make("DataMgr"));
    auto* dm = qobject_cast<bkDataMgr*>(o.get());
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->settings().cProgramVersion, "3.2.0017");
    EXPECT_EQ(dm->settings().cGlobalPath, recording.cGlobalPath().toStdString());
    // Both are called below, so they must be set first.
    ASSERT_TRUE(dm->settings().yesNo && dm->settings().sysLogMessage);
    recording.answerYes = true;
    EXPECT_TRUE(dm->settings().yesNo("Reindex now?"));
    // value(0) gives an empty string if no question arrived, so the test fails on the comparison
    // and does not read past the list.
    EXPECT_EQ(recording.questions.value(0), "Reindex now?");
    dm->settings().sysLogMessage("Reindex completed successfully.");
    EXPECT_EQ(recording.sysLog, QStringList{"Reindex completed successfully."});
    // No session of its own: it works in the one it was made in.
    EXPECT_EQ(bk::QObjectAdapter::readProperty(dm, "DataSessionID").toInt(), main.id());
}

TEST_F(ServicesKit, ImageByKeyTakesFoldersAndColourAndLogsAFailedResize)
{
    std::unique_ptr<QObject> o(shipped->make("image"));
    auto* image = qobject_cast<bkwImage*>(o.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->settings().cSourceImagesFolder, recording.cSourceImagesFolder());
    EXPECT_EQ(image->settings().cImageBackgroundColor, "102030");

    const QString picture = tmp.qpath() + QStringLiteral("/red.png");
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    // The picture itself is valid; the missing output folder is what makes the resize fail. The
    // result is then an empty name, and the log gets one line for all three attempts.
    image->cOutPath = tmp.qpath() + QStringLiteral("/no/such/folder/");
    EXPECT_EQ(image->resize(picture), "");
    EXPECT_EQ(recording.sysLog, QStringList{"Unable to resize image after 3 attempts: " + picture});
}

TEST_F(ServicesKit, LongXmlDocumentsReachTheTrace)
{
    std::string xml = "<root>";
    // A trace line is due at every 1000th node, so 2001 items give two lines, for 1000 and 2000,
    // and the last item adds none.
    for (int i = 0; i < 2001; ++i) xml += "<item>x</item>";
    xml += "</root>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    bkXMLSerializer serializer;
    ASSERT_TRUE(serializer.deserializeNode(doc.document_element()));
    // The first list belongs to the base's services, which were replaced in SetUp; the traces must
    // go to the recorder alone.
    EXPECT_TRUE(services.traces.isEmpty());
    EXPECT_EQ(recording.traces, (QStringList{"Processing node 1000 of root", "Processing node 2000 of root"}));
}

TEST_F(ServicesKit, ProgressOfDownloadAndSftpReachesTheServices)
{
    // The test connects nothing. The objects have to link their signals to the installed services
    // themselves, so emitting a signal is enough to see it arrive.
    bkFileDownload download;
    emit download.progressReset();
    emit download.progressCaption(QStringLiteral("Downloading file: a.zip"));
    emit download.progressTotal(100);
    emit download.progressUpdate(40);
    emit download.progressHide();
    bkSFTP sftp;
    emit sftp.progressStatus(QStringLiteral("Uploading file..."));
    EXPECT_EQ(recording.progress, (QStringList{"reset", "caption Downloading file: a.zip", "total 100", "update 40",
                                               "hide", "status Uploading file..."}));
}

} // namespace

TEST_F(ServicesKit, BenchmarksAreWrittenOnTheWorkstationsClockUpToTheirLevel)
{
    // Level 1 is the highest that is written: the entry stopped with level 1 is kept, the one with
    // level 2 is not.
    recording.setBenchmarkLog(true, 1);
    const QDateTime before = QDateTime::currentDateTime();
    const QString kept = recording.benchmarkStart();
    const QString skipped = recording.benchmarkStart();
    // Two starts can fall into the same millisecond, so the time alone could not tell the keys
    // apart.
    ASSERT_NE(kept, skipped);
    const auto written = recording.benchmarkStop(kept, QStringLiteral("Daily run"), QStringLiteral("test"), 1);
    const auto quiet = recording.benchmarkStop(skipped, QStringLiteral("One query"), QStringLiteral("query"), 2);
    const QDateTime after = QDateTime::currentDateTime();

    ASSERT_EQ(recording.benchmarks.size(), 1u);
    const bk::BenchmarkEntry& e = recording.benchmarks.front();
    EXPECT_EQ(e.label, QStringLiteral("Daily run"));
    EXPECT_EQ(e.version, QStringLiteral("3.2.0017"));
    EXPECT_EQ(e.start.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(e.stop.timeSpec(), Qt::LocalTime);
    EXPECT_LE(before, e.start);
    EXPECT_LE(e.start, e.stop);
    EXPECT_LE(e.stop, after);
    // Elapsed is in seconds and comes from the entry's own two times: 250 ms apart gives 0.25.
    EXPECT_DOUBLE_EQ(e.elapsed, double(e.start.msecsTo(e.stop)) / 1000.0);
    // The entry over the limit is still filled and returned to the caller; it just never reaches
    // writeBenchmark.
    ASSERT_TRUE(written && quiet);
    EXPECT_EQ(written->start, e.start);
    EXPECT_EQ(quiet->label, QStringLiteral("One query"));
    EXPECT_LE(before, quiet->start);
    EXPECT_LE(quiet->stop, after);
    // A key is stopped once.
    EXPECT_FALSE(recording.benchmarkStop(kept, QStringLiteral("Daily run"), QStringLiteral("test"), 1));
}

TEST_F(ServicesKit, ABenchmarkKeyIsItsStartInBase36AndANumberOneAboveTheLast)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QString first = recording.benchmarkStart();
    const QString second = recording.benchmarkStart();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    for (const QString& key : {first, second}) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(key.startsWith(QStringLiteral("_B")));
        // For a key like "_Bm1abc_7", mid(2) leaves "m1abc_7", which splits into the start time
        // "m1abc" and the number "7".
        const QStringList parts = key.mid(2).split(QLatin1Char('_'));
        ASSERT_EQ(parts.size(), 2);
        bool ok = false;
        const qint64 start = parts[0].toLongLong(&ok, 36);
        ASSERT_TRUE(ok);
        // Parsing base 36 also takes capitals and leading zeros, so the value is turned back into
        // text to prove the exact form.
        EXPECT_EQ(parts[0], QString::number(start, 36)) << "small letters, no leading zeros";
        EXPECT_LE(before, start);
        EXPECT_LE(start, after);
        EXPECT_EQ(parts[1], QString::number(parts[1].toLongLong()));
    }
    // The key begins with the separator, so section 0 is empty, section 1 is "B" with the time,
    // and section 2 is the number.
    EXPECT_EQ(second.section(QLatin1Char('_'), 2).toLongLong(), first.section(QLatin1Char('_'), 2).toLongLong() + 1);
    // The first key is stopped after the second was started: open benchmarks do not have to be
    // closed in reverse order.
    EXPECT_TRUE(recording.benchmarkStop(first, QStringLiteral("one"), QStringLiteral("test"), 1));
    EXPECT_TRUE(recording.benchmarkStop(second, QStringLiteral("two"), QStringLiteral("test"), 1));
}

#include "ShellTestSupport.h"
#include "StandInTables.h"
#include "bkErrorMgr.h"
#include "bkwImage.h"
#include "FreeTable.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>

using shelltest::RecordingApp;
using shelltest::ShellTest;

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// A clock the test moves.
struct Clock {
    QDateTime t{QDate(2026, 5, 4), QTime(10, 0)};
    std::function<QDateTime()> fn() { return [this] { return t; }; }
};

class Services : public ShellTest {
protected:
    RecordingApp& start(const QString& line = {})
    {
        RecordingApp& a = makeApp(line);
        a.setClock(clock.fn());
        return a;
    }
    QString log() const { return readText(app->property("cAppLogFile").toString()); }
    Clock clock;
};

} // namespace

TEST_F(Services, TraceWritesOnlyWhileTracingIsOn)
{
    RecordingApp& a = start();
    a.trace(QStringLiteral("not written"));
    a.logMessage(QStringLiteral("always written"));
    EXPECT_FALSE(log().contains("not written"));
    EXPECT_TRUE(log().contains("always written"));

    a.setProperty("lTraceEnabled", true);
    EXPECT_EQ(a.property("tTraceStarted").toDateTime(), clock.t);
    a.trace(QStringLiteral("verbose line"), {}, true, true);
    a.trace(QStringLiteral("two\r\nlines"), QStringLiteral("PROCEDURE bkwMaintForm.save bkwMaintForm.cpp"));
    a.trace(QStringLiteral("from main"), QStringLiteral("main.prg"));
    const QString text = log();
    EXPECT_FALSE(text.contains("verbose line"));
    EXPECT_TRUE(text.contains("\ttwo\r\n\t\t\tlines\tbkwMaintForm.save\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\tfrom main\tmain.prg\r\n"));
    EXPECT_TRUE(text.startsWith(clock.t.toString("MM/dd/yyyy hh:mm:ss AP") + "\t"));
}

TEST_F(Services, TracingStopsItselfAfterADay)
{
    RecordingApp& a = start();
    a.setProperty("lTraceEnabled", true);
    a.setProperty("lTraceVerbose", true);
    const QDateTime began = clock.t;
    clock.t = began.addSecs(86400);
    a.trace(QStringLiteral("still within the day"));
    clock.t = began.addSecs(86401);
    a.trace(QStringLiteral("one second too late"));
    EXPECT_FALSE(a.property("lTraceEnabled").toBool());
    EXPECT_FALSE(a.property("lTraceVerbose").toBool());
    EXPECT_FALSE(a.property("tTraceStarted").toDateTime().isValid());

    // The log was archived beside itself, ending with the stop line.
    const QString logFile = a.property("cAppLogFile").toString();
    EXPECT_FALSE(QFileInfo::exists(logFile));
    const QStringList archived = QDir(QFileInfo(logFile).path()).entryList({"Wexmora.*.log.txt"});
    ASSERT_EQ(archived.size(), 1);
    EXPECT_EQ(archived[0].size(), QStringLiteral("Wexmora.0123456789.log.txt").size());
    const QString text = readText(QFileInfo(logFile).path() + "/" + archived[0]);
    EXPECT_TRUE(text.contains("still within the day"));
    EXPECT_FALSE(text.contains("one second too late"));
    EXPECT_TRUE(text.trimmed().endsWith("Trace logging auto-stopped after 24 hours.\tbkApplication.trace"));
    // Off in the saved user options as well.
    EXPECT_TRUE(readText(a.getAppHome() + "Wexmora.xml").contains("<traceenabled>N</traceenabled>"))
        << readText(a.getAppHome() + "Wexmora.xml").toStdString();
}

TEST(ArchivedLogName, EveryLogGetsTheStamp)
{
    EXPECT_EQ(bkApplication::archivedLogName("/x/Logs/Wexmora.log.txt", "ABCDEFGHIJ"), "/x/Logs/Wexmora.ABCDEFGHIJ.log.txt");
    EXPECT_EQ(bkApplication::routineName("PROCEDURE a.b c.prg"), "a.b");
    EXPECT_EQ(bkApplication::routineName("main.prg"), "main.prg");
    EXPECT_EQ(bkApplication::routineName("PROCEDURE x"), "PROCEDURE x");
}

TEST_F(Services, HandleMessageShowsAndLogsByPriority)
{
    RecordingApp& a = start();
    a.handleMessage("urgent", "sync", 1);
    a.handleMessage("note", "sync", 3);
    a.handleMessage("chatter", "sync", 4);
    ASSERT_EQ(a.boxes.size(), 1);
    EXPECT_TRUE(a.boxes[0].text.contains("sync: urgent"));
    EXPECT_TRUE(log().contains("\turgent\tsync"));
    EXPECT_TRUE(log().contains("\tnote\tsync"));
    EXPECT_FALSE(log().contains("chatter"));
}

TEST_F(Services, BenchmarksAcrossMidnightAndTheirRows)
{
    shelltest::StandInTables tables;
    RecordingApp& a = start();
    a.setProperty("lBenchmarkLog", true);
    struct Case {
        QTime start;
        int seconds;
        QVariant verbose;
        const char* elapsed;
        bool written;
    };
    const Case cases[] = {
        {QTime(23, 59, 50), 20, {}, "00:00:20.00", true}, // past midnight
        {QTime(10, 0), 3725, false, "01:02:05.00", true},
        {QTime(10, 0), 1, true, "00:00:01.00", false},   // detail timing, verbosity 0
        {QTime(10, 0), 1, 0, "00:00:01.00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        clock.t = QDateTime(QDate(2026, 5, 4), c.start);
        const QString key = a.benchmark("start").toString();
        EXPECT_EQ(key.size(), 10);
        const QDateTime began = clock.t;
        clock.t = clock.t.addSecs(c.seconds);
        const size_t before = size_t(tables.rows["benchmark"].size());
        const QVariantMap entry = a.benchmark(" stop ", key, "product query", "PROCEDURE x.y z", c.verbose).toMap();
        EXPECT_EQ(entry.value("elapsed"), c.elapsed);
        EXPECT_EQ(entry.value("startTime").toDateTime(), began);
        EXPECT_FALSE(entry.contains("message"));
        EXPECT_EQ(size_t(tables.rows["benchmark"].size()), before + (c.written ? 1 : 0));
        EXPECT_EQ(a.benchmark("STOP", key), QVariant(false)); // a second STOP
    }
    const QVariantMap row = tables.rows["benchmark"].first();
    EXPECT_EQ(row.value("name"), "product query");
    EXPECT_EQ(row.value("sessionid"), a.cSessionID());
    EXPECT_EQ(row.value("startTime").toDateTime(), QDateTime(QDate(2026, 5, 4), QTime(23, 59, 50)));
    EXPECT_FALSE(row.contains("message"));
    EXPECT_TRUE(a.benchmark("PAUSE").isNull());

    // A message travels inside the call stack; with logging off nothing is written.
    const QString key = a.benchmark({}).toString();
    a.benchmark("STOP", key, "run", {}, {}, "Nightly");
    EXPECT_TRUE(tables.rows["benchmark"].last().value("callstack").toString().startsWith("Nightly\r\n\r\n"));
    a.setProperty("lBenchmarkLog", false);
    const auto count = tables.rows["benchmark"].size();
    a.benchmark("STOP", a.benchmark({}).toString(), "off");
    EXPECT_EQ(tables.rows["benchmark"].size(), count);
}

TEST_F(Services, PluginRunsWithCallerAndValuesFromItsFolder)
{
    shelltest::StandInTables tables;
    RecordingApp& a = start();
    const QString folder = a.cGlobalPath() + "plugin/";
    writeText(folder + "BKWMAINTFORM.Save.WXPLUGIN",
              "return oCaller.objectName + ':' + (tvParm1 + tvParm2) + ':' + arguments.length;");
    QObject caller;
    caller.setObjectName("maintForm");
    const QString identity = QStringLiteral("PROCEDURE bkwMaintForm.save bkwMaintForm.cpp");
    EXPECT_EQ(a.runPlugin(identity, &caller, {2, 3}), QVariant("maintForm:5:3"));
    // Read once: the text is kept for the run.
    QFile::remove(folder + "BKWMAINTFORM.Save.WXPLUGIN");
    EXPECT_EQ(a.runPlugin(identity, &caller, {4, 5}), QVariant("maintForm:9:3"));

    // cPluginName counts for one run only.
    writeText(folder + "afterSyncAll.wxPlugin", "return 'after';");
    a.setProperty("cPluginName", "AFTERSYNCALL.wxPlugin");
    EXPECT_EQ(a.runPlugin(identity, &caller), QVariant("after"));
    EXPECT_EQ(a.property("cPluginName").toString(), "");
    EXPECT_EQ(a.runPlugin("PROCEDURE other.save x", &caller), QVariant());

    // Scripts run only from their folder.
    writeText(a.cGlobalPath() + "evil.wxPlugin", "return 'escaped';");
    for (const char* name : {"../evil.wxPlugin", "sub/x.wxPlugin", "..\\evil.wxPlugin"}) {
        SCOPED_TRACE(name);
        a.setProperty("cPluginName", name);
        EXPECT_EQ(a.runPlugin(identity, &caller), QVariant());
    }
    EXPECT_TRUE(a.runPlugin("PROCEDURE none.save x", nullptr).isNull());
}

TEST_F(Services, ACallerMayAskWhetherAPluginWouldRunBeforeMakingItsValues)
{
    shelltest::StandInTables tables;
    RecordingApp& a = start();
    const QString folder = a.cGlobalPath() + "plugin/";
    const QString identity = QStringLiteral("PROCEDURE bkwSyncPOS.prodPostSaveHook bkwSyncPOS.cpp");
    EXPECT_FALSE(a.hasPlugin(identity)) << "no folder yet";
    writeText(folder + "BKWSYNCPOS.ProdPostSaveHook.wxPlugin", "return true;");
    EXPECT_TRUE(a.hasPlugin(identity)) << "the name compares without regard to case";
    EXPECT_FALSE(a.hasPlugin(QStringLiteral("PROCEDURE bkwSyncPOS.prodPreSaveHook bkwSyncPOS.cpp")));
    EXPECT_EQ(a.runPlugin(identity, nullptr), QVariant(true));
    // Read once and kept for the run, as runPlugin keeps it.
    QFile::remove(folder + "BKWSYNCPOS.ProdPostSaveHook.wxPlugin");
    EXPECT_TRUE(a.hasPlugin(identity));
    // A plug-in named for the next run is for runPlugin to find.
    a.setProperty("cPluginName", "afterSyncAll.wxPlugin");
    EXPECT_TRUE(a.hasPlugin(QStringLiteral("PROCEDURE other.save x")));
    EXPECT_EQ(a.property("cPluginName").toString(), "afterSyncAll.wxPlugin") << "asking does not use it up";
}

TEST_F(Services, FaultyPluginLeavesAnErrorRowWithItsLine)
{
    RecordingApp& a = start();
    QDir().mkpath(QFileInfo(a.cDatabase()).path());
    class Continuing : public bkErrorMgr {
    public:
        QString getAction(bkException*) override { return {}; }
    } em;
    em.init();
    bk::GlobalScope global("oErrorMgr", bk::QObjectAdapter::wrap(&em));
    writeText(a.cGlobalPath() + "plugin/bkwMaintForm.save.wxPlugin", "var a = 1;\nnoSuchFunction();\nreturn a;");
    EXPECT_TRUE(a.runPlugin("PROCEDURE bkwMaintForm.save x", nullptr).isNull());
    auto rows = bk::FreeTable::open(em.logPath().toStdString())->read();
    ASSERT_EQ(rows->reccount(), 1);
    rows->goTo(1);
    EXPECT_EQ(rows->get("lineno").toString(), "2");
    EXPECT_NE(rows->get("message").toString().find("noSuchFunction"), std::string::npos);
}

TEST_F(Services, AutoRunLogIsBoundedNewestFirst)
{
    RecordingApp& a = start();
    const QString file = a.cXMLPath() + "AutoRun.log.txt";
    a.logAutoRun("before any task");
    EXPECT_FALSE(QFileInfo::exists(file));
    a.setProperty("lLogAutoRun", true);
    a.logAutoRun("first");
    EXPECT_EQ(readText(file), QLocale().toString(clock.t, QLocale::ShortFormat) + " [" + a.cSessionID() + "] first\r\n");
    a.setProperty("nAutoRunLogLines", 3);
    for (int i = 2; i <= 6; ++i) a.logAutoRun(QStringLiteral("line %1").arg(i));
    const QStringList lines = readText(file).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith("line 6"));
    EXPECT_TRUE(lines[3].endsWith("line 3"));
}

TEST_F(Services, ExchangeCopiesGoToTheLogFolder)
{
    RecordingApp& a = start();
    const QString logs = a.cXMLPath();
    struct Case {
        const char* name;
        const char* file;
        bool request, response;
    };
    const Case cases[] = {
        {"C:\\Temp\\QBItemQueryRqRequest.xml", "QBItemQueryRqRequest.xml", true, false},
        {"/tmp/QBItemQueryRsResponse.xml", "QBItemQueryRsResponse.xml", false, true},
        {"requestAndResponse.txt", "requestAndResponse.txt", true, true},
        {"sheet.json", "sheet.json", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(logs + "request.xml");
        QFile::remove(logs + "response.xml");
        a.saveXML(QStringLiteral("<x/>"), QString::fromLatin1(c.name));
        EXPECT_EQ(readText(logs + c.file), "<x/>");
        EXPECT_EQ(QFileInfo::exists(logs + "request.xml"), c.request);
        EXPECT_EQ(QFileInfo::exists(logs + "response.xml"), c.response);
    }
    QFile::remove(logs + "request.xml");
    a.saveAPICall("{}", "C:\\x\\apiRequest.json");
    EXPECT_EQ(readText(logs + "apiRequest.json"), "{}");
    EXPECT_FALSE(QFileInfo::exists(logs + "request.xml"));
}

TEST_F(Services, CoreServicesReachTheApplicationObject)
{
    shelltest::StandInTables tables;
    RecordingApp& a = start();
    a.setProperty("cCompanyName", "Harbour Goods");
    bk::AppServices& services = bk::AppServices::current();
    EXPECT_EQ(&services, static_cast<bk::AppServices*>(&a));
    EXPECT_EQ(services.cCompanyName(), "Harbour Goods");
    EXPECT_EQ(services.cSourceImagesFolder(), a.property("cSourceImagesFolder").toString());
    EXPECT_EQ(services.cResizedImagesFolder(), a.property("cResizedImagesFolder").toString());
    EXPECT_EQ(services.cImageBackgroundColor(), "FFFFFF");
    EXPECT_EQ(services.cGlobalPath(), a.cGlobalPath());

    // A system-log line of an image class.
    std::unique_ptr<QObject> o(factory->make("image"));
    auto* image = qobject_cast<bkwImage*>(o.get());
    ASSERT_NE(image, nullptr);
    const QString picture = root.path() + "/red.png";
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    image->cOutPath = root.path() + "/no/such/folder/";
    EXPECT_EQ(image->resize(picture), "");
    ASSERT_EQ(tables.rows["systemLog"].size(), 1);
    EXPECT_EQ(tables.rows["systemLog"][0].value("message"), ("Unable to resize image after 3 attempts: " + picture).left(100));

    // A progress step of the data manager.
    std::unique_ptr<QObject> dm(factory->make("DataMgr"));
    ASSERT_NE(dm, nullptr);
    QMetaObject::invokeMethod(dm.get(), "progressTotal", Q_ARG(int, 4));
    QMetaObject::invokeMethod(dm.get(), "progressStatus", Q_ARG(QString, QStringLiteral("Reindexing product")));
    QMetaObject::invokeMethod(dm.get(), "progressAdvance");
    QMetaObject::invokeMethod(dm.get(), "progressAdvance");
    EXPECT_EQ(a.property("nProgressTotal").toInt(), 4);
    EXPECT_EQ(a.property("nProgressPosition").toInt(), 2);
    EXPECT_EQ(a.property("cProgressStatus").toString(), "Reindexing product");
}

TEST_F(Services, SystemLogKeepsTheFirstHundredCharacters)
{
    shelltest::StandInTables tables;
    RecordingApp& a = start();
    a.sysLogMessage(QString(150, QLatin1Char('x')));
    ASSERT_EQ(tables.rows["systemLog"].size(), 1);
    EXPECT_EQ(tables.rows["systemLog"][0].value("message").toString().size(), 100);
}

// A run that used a password, a Bearer token, URL user info and an
// X-Auth-Token leaves none of them in clear in any file it wrote: the
// application log, the trace, the auto-run log and the request copies all go
// through the one redaction (they go into the support snapshot).
TEST_F(Services, NoLogFileHoldsTheRunsSecrets)
{
    RecordingApp& a = start();
    a.setProperty("lTraceEnabled", true);
    a.setProperty("lLogAutoRun", true);
    const char* const secrets[] = {"hunter2-pw", "eyJtb2tlbi.Bearer.Tok", "clerk-pass", "0a1b2c3d-xauth"};
    const QString request = QStringLiteral(
        "POST https://clerk:clerk-pass@store.example.com/api/v2/orders\r\n"
        "Authorization: Bearer eyJtb2tlbi.Bearer.Tok\r\n"
        "X-Auth-Token: 0a1b2c3d-xauth\r\n\r\n"
        "{\"username\": \"clerk\", \"password\": \"hunter2-pw\"}");
    a.logMessage(QStringLiteral("Connecting: ") + request, QStringLiteral("PROCEDURE bkwSync.run bkwSync.cpp"));
    a.trace(QStringLiteral("login=clerk&password=hunter2-pw&next=1"));
    a.handleMessage(QStringLiteral("Login failed: Password:hunter2-pw"), QStringLiteral("sync"), 0);
    a.logAutoRun(QStringLiteral("/SyncAll https://clerk:clerk-pass@store.example.com with X-Auth-Token: 0a1b2c3d-xauth"));
    a.saveAPICall(request, QStringLiteral("apiRequest.json"));
    a.saveXML(QStringLiteral("<Login><Password>hunter2-pw</Password><Token>eyJtb2tlbi.Bearer.Tok</Token></Login>"),
              QStringLiteral("QBLoginRqRequest.xml"));

    QStringList written;
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) written << it.next();
    ASSERT_TRUE(written.contains(a.property("cAppLogFile").toString())) << "the run logged";
    ASSERT_TRUE(written.contains(a.cXMLPath() + "AutoRun.log.txt"));
    ASSERT_TRUE(written.contains(a.cXMLPath() + "request.xml"));
    for (const QString& path : written) {
        const QString text = readText(path);
        for (const char* secret : secrets) EXPECT_FALSE(text.contains(QLatin1String(secret))) << path.toStdString() << ": " << secret;
    }
    EXPECT_TRUE(readText(a.cXMLPath() + "apiRequest.json").contains("store.example.com/api/v2/orders"))
        << "the copy keeps what is not secret";
}

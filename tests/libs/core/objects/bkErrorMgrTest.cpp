#include "ObjectKitTestSupport.h"

#include "TextCompare.h"
#include "TransactionLevels.h"
#include "bkErrorMgr.h"

#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <stdexcept>

using namespace kit;

namespace {

class ErrorKit : public KitTest {
protected:
    std::string field(const char* name, bk::RecNo row = 1)
    {
        auto rows = logRows();
        rows->goTo(row);
        const bk::Value v = rows->get(name);
        if (!v.isText()) return v.toString();
        // Memo text as written; character fields lose their padding.
        const int i = rows->fieldIndex(name);
        return rows->schema().field(std::size_t(i)).type == bk::FieldType::Memo ? v.text() : bk::rtrim(v.text());
    }
    int64_t rowCount() { return logRows()->reccount(); }
};

// Transaction levels of one session, rolled back one at a time.
class FakeTransactions : public bk::TransactionLevels {
public:
    FakeTransactions(bk::DataSession* s, int levels) : m_session(s), level(levels) {}
    bk::DataSession* session() const override { return m_session; }
    int transactionLevel() const override { return level; }
    void rollbackLevel() override
    {
        seenIn.push_back(bk::DataSession::current().id());
        --level;
    }
    bk::DataSession* m_session;
    int level;
    std::vector<int> seenIn;
};

class ContinuingErrorMgr : public bkErrorMgr {
public:
    QString getAction(bkException*) override { return {}; }
};

const QString kDashes = QString(50, QLatin1Char('-'));

} // namespace

TEST_F(ErrorKit, FaultInAMethodWritesOneRowWithProcedureDumpAndReport)
{
    KitSession owner;
    owner.init();
    EXPECT_THROW(owner.faultyCount(1705), bk::ReturnToMaster);

    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(field("errorno"), "1705");
    EXPECT_EQ(field("procedure"), "kitSession:faultyCount");
    EXPECT_EQ(field("message"), "Count failed.");
    EXPECT_NE(field("lineno"), "0");
    EXPECT_NE(field("stack").find("Method: kitSession.faultyCount"), std::string::npos);

    const QString objects = QString::fromStdString(field("objects"));
    EXPECT_TRUE(objects.contains(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d [AP]M - Object dump for kitSession:\r\n\r\n")))
        << objects.left(80).toStdString();
    EXPECT_TRUE(objects.contains("\r\n\r\n\r\n" + kDashes + "\r\n\r\n")); // the dump's last line ends in CR LF
    EXPECT_TRUE(objects.contains("CTITLE\t\tSpring catalogue\r\n"));
    EXPECT_TRUE(objects.contains("NCOUNT\t\t3\r\n"));
    EXPECT_TRUE(objects.contains("CPASSWORD\t\t********\r\n"));
    EXPECT_LT(objects.indexOf("CAPITOKEN"), objects.indexOf("CCONNECTIONSTRING")); // name order
    for (const char* secret : {"hunter2", "tok-123456", "s3cr3t"}) EXPECT_FALSE(objects.contains(secret)) << secret;

    // The box shows the logged report.
    ASSERT_EQ(services.boxes.size(), 1);
    EXPECT_EQ(services.boxes[0], QString::fromStdString(field("longdesc")) + "\r\rThe error has been logged.");
    EXPECT_EQ(services.captions[0], "Wexmora Error");
    EXPECT_TRUE(services.traces.value(0).startsWith("Global error:\r\n\t"));
    EXPECT_FALSE(errorMgr->lProcessingError());
}

TEST_F(ErrorKit, ReportTextLinesAndProcedureCut)
{
    KitSession owner;
    owner.init();
    owner.setName("aRatherLongObjectNameForLogs");
    EXPECT_THROW(owner.faultyCount(12), bk::ReturnToMaster);
    EXPECT_EQ(field("procedure"), "aRatherLongObjectNameForLogs:f"); // 30 characters

    const QStringList lines = QString::fromStdString(field("longdesc")).split("\r\n");
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "Wexmora version 3.2.0017; Session S-1");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(lines[2].startsWith("*** Error occured at ") && lines[2].endsWith("M:"));
    EXPECT_EQ(lines[4], "Message: Count failed.");
    EXPECT_EQ(lines[6], "  Error:\t\t12");
    EXPECT_TRUE(lines[7].startsWith("  LineNo:\t\t"));
    EXPECT_EQ(lines[8], "  Procedure:\taRatherLongObjectNameForLogs:faultyCount");
    EXPECT_EQ(lines[9], "  Details:\t    ");
    EXPECT_EQ(lines[10], "  Line:        ");
    EXPECT_TRUE(lines[11].startsWith("  PC:          "));
    EXPECT_TRUE(lines[12].startsWith("  User:        "));
}

TEST_F(ErrorKit, ShortBoxWhenNotVerbose)
{
    errorMgr->setVerbose(false);
    KitSession owner;
    owner.init();
    EXPECT_THROW(owner.faultyCount(12), bk::ReturnToMaster);
    ASSERT_EQ(services.boxes.size(), 1);
    EXPECT_EQ(services.boxes[0],
              "An unhandled error has occurred.  The error has been logged.\r\rThe system will now shutdown.");
}

TEST_F(ErrorKit, ReturnToMasterRollsBackEveryLevelOfEverySession)
{
    bk::DataSession a, b;
    FakeTransactions inA(&a, 2), inB(&b, 1);
    const int before = bk::DataSession::current().id();
    KitSession owner;
    owner.init();
    EXPECT_THROW(owner.faultyCount(1705), bk::ReturnToMaster);
    EXPECT_EQ(inA.level, 0);
    EXPECT_EQ(inB.level, 0);
    EXPECT_EQ(inA.seenIn, (std::vector<int>{a.id(), a.id()}));
    EXPECT_EQ(inB.seenIn, std::vector<int>{b.id()});
    EXPECT_EQ(bk::DataSession::current().id(), before);
}

TEST_F(ErrorKit, QuietRunLogsWithoutABoxAndEndsWithExitCodeOne)
{
    services.setQuietMode(true);
    EXPECT_TRUE(errorMgr->lQuiet());
    KitSession owner;
    owner.init();
    EXPECT_THROW(owner.faultyCount(1705), bk::ReturnToMaster); // the fake's exit returns
    EXPECT_EQ(rowCount(), 1);
    EXPECT_TRUE(services.boxes.isEmpty());
    EXPECT_EQ(services.exitCodes, QList<int>{1});
    ASSERT_EQ(services.autoRunLog.size(), 1);
    EXPECT_TRUE(services.autoRunLog[0].contains("1705"));
}

TEST_F(ErrorKit, UnattendedFaultEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    struct RealExit : FakeServices {
        void exitProcess(int code) override { bk::AppServices::exitProcess(code); }
        void writeAutoRunLog(const QString& line) override { bk::AppServices::writeAutoRunLog(line); }
    };
    const auto run = [&] {
        RealExit real;
        real.setDatabase(services.cDatabase());
        real.setAppHome(tmp.qpath() + "/home");
        bk::AppServices::install(&real);
        real.setQuietMode(true);
        KitSession owner;
        owner.init();
        owner.faultyCount(1705);
        std::fprintf(stderr, "still running\n");
        std::_Exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "Run-time error 1705");
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(field("errorno"), "1705");
    QFile log(tmp.qpath() + "/home/log/AutoRun.log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Run-time error 1705"));
}

TEST_F(ErrorKit, ContinueAnswersTheNeutralResultAndGoesOn)
{
    makeErrorMgr(std::make_unique<ContinuingErrorMgr>());
    KitSession owner, inner;
    owner.init();
    inner.init();
    EXPECT_EQ(owner.faultyCount(0), 42);
    EXPECT_EQ(owner.faultyCount(1705), -1);
    owner.callsMember(inner, 1705);
    EXPECT_EQ(owner.afterCall, 1);
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(ErrorKit, MembersCanBeMadeAgainOnceTheErrorIsHandled)
{
    KitSession owner;
    owner.init();
    EXPECT_THROW(owner.faultyCount(1705), bk::ReturnToMaster);
    EXPECT_FALSE(errorMgr->lProcessingError());
    EXPECT_NE(owner.getObjectRef("member"), nullptr);
}

TEST_F(ErrorKit, FaultInATimerSlotUnwindsToTheEventLoopWhichRunsOn)
{
    KitSession owner, inner;
    owner.init();
    inner.init();
    int ticks = 0, afterFault = 0;
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, &owner, bk::boundarySlot([&] {
                         ++ticks;
                         if (ticks == 1) owner.callsMember(inner, 1705); // an object's fault
                         if (ticks == 2) throw bkRuntimeError(1098, "loose fault"); // no object took it
                         if (ticks == 3) loop.quit();
                         ++afterFault;
                     }));
    timer.start();
    loop.exec();

    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(afterFault, 1); // ticks 1 and 2 were abandoned
    EXPECT_EQ(inner.reached, 1);
    EXPECT_EQ(owner.afterCall, 0);
    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(field("procedure", 1), "kitSession:faultyCount");
    EXPECT_EQ(field("errorno", 2), "1098");
    EXPECT_FALSE(errorMgr->lProcessingError());
}

TEST_F(ErrorKit, CaughtFaultIsLoggedWithoutBoxOrRollback)
{
    bk::DataSession s;
    FakeTransactions open(&s, 1);
    EXPECT_EQ(factory->make("exception"), nullptr); // no pending error
    try {
        throw bkRuntimeError(1705, "File access is denied.");
    } catch (const bkRuntimeError&) {
        std::unique_ptr<QObject> ex(factory->make("exception"));
        ASSERT_NE(qobject_cast<bkException*>(ex.get()), nullptr);
        errorMgr->addLogRecord(qobject_cast<bkException*>(ex.get()));
    }
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(field("errorno"), "1705");
    EXPECT_EQ(field("message"), "File access is denied.");
    EXPECT_TRUE(services.boxes.isEmpty());
    EXPECT_EQ(open.level, 1);
    EXPECT_FALSE(errorMgr->lProcessingError());
}

TEST_F(ErrorKit, PlainExceptionGetsMemoryStackAndStatusButNoObjects)
{
    bk::GlobalScope g("gcKitNote", bk::Value("kept"));
    KitSession owner;
    owner.init();
    owner.guard("logsItself", [&] {
        try {
            throw std::runtime_error("disk full");
        } catch (const std::exception& e) {
            errorMgr->addLogRecord(e);
        }
    });
    ASSERT_EQ(rowCount(), 1);
    EXPECT_NE(field("memory").find("GCKITNOTE"), std::string::npos);
    EXPECT_NE(field("stack").find("kitSession.logsItself"), std::string::npos);
    EXPECT_NE(field("status").find("Data session"), std::string::npos);
    EXPECT_EQ(field("objects"), "");
}

TEST_F(ErrorKit, MissingLogIsCreatedWithItsTenFields)
{
    TempDir other;
    errorMgr->closeTables();
    services.setDatabase(other.qpath() + "/db/catalogue.db");
    auto em = std::make_unique<bkErrorMgr>();
    em->init();
    EXPECT_EQ(em->logPath(), other.qpath() + "/db/bkErrorLog.db");
    auto t = bk::FreeTable::open(em->logPath().toStdString());
    EXPECT_EQ(t->schema().size(), 10u);
    EXPECT_EQ(t->reccount(), 0);
}

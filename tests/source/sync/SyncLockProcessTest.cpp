#include "SyncTestSupport.h"

#include "FreeTable.h"
#include "bkwSyncEngine.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace synctest;

namespace {

struct Result {
    int code = -1;
    QString err;
};

// Engines in programs of their own over this test's folder.
class SyncLockAcrossPrograms : public SyncTest {
protected:
    void start(QProcess& p, const char* mode)
    {
        p.start(QStringLiteral(WEXMORA_SYNC_ENGINE_PROGRAM), {folder(), QString::fromLatin1(mode)});
        ASSERT_TRUE(p.waitForStarted(30000));
    }
    Result finish(QProcess& p)
    {
        Result r;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    Result run()
    {
        QProcess p;
        start(p, "run");
        return finish(p);
    }
    // A program holding a started engine until it is killed or told to end.
    void hold(QProcess& p)
    {
        start(p, "hold");
        while (!p.canReadLine())
            if (!p.waitForReadyRead(30000)) break;
        ASSERT_EQ(p.readLine().trimmed(), QByteArray("started")) << p.readAllStandardError().toStdString();
    }
    void killNow(QProcess& p)
    {
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(30000);
    }
};

} // namespace

// While another program's engine lives this one gets none: it says so and
// rotates nothing. Once that program is killed, its lock is free.
TEST_F(SyncLockAcrossPrograms, NoEngineWhileAnotherProgramsLivesThenRunsAfterItsKill)
{
    QProcess holder;
    hold(holder);
    const QStringList held = messages(1);
    ASSERT_EQ(held.size(), 1);

    const Result refused = run();
    EXPECT_EQ(refused.code, 3);
    EXPECT_TRUE(refused.err.contains(QLatin1String("Sync running on another workstation."))) << refused.err.toStdString();
    EXPECT_EQ(generations(), std::vector<int>{1});
    EXPECT_EQ(messages(1), held);

    // Asked from here: running elsewhere, said so.
    EnginePtr probe(makeIdle());
    EXPECT_TRUE(probe->isRunning());
    EXPECT_EQ(probe->cErrorText(), QStringLiteral("Sync already running on another workstation."));
    // A single-record sync here runs all the same.
    EnginePtr lone(makeIdle());
    lone->setProperty("lNoLog", true);
    EXPECT_TRUE(lone->start());

    killNow(holder);
    EXPECT_FALSE(probe->isRunning());
    const Result after = run();
    EXPECT_EQ(after.code, 0) << after.err.toStdString();
    EXPECT_EQ(generations(), (std::vector<int>{1, 2}));
    EXPECT_EQ(messages(2), held);
}

// Started together, two programs never both hold an engine, and no
// generation ever holds rows of two runs.
TEST_F(SyncLockAcrossPrograms, PairsStartedTogetherNeverRunTwice)
{
    int ran = 0;
    for (int pair = 0; pair < 20; ++pair) {
        SCOPED_TRACE(pair);
        QProcess a, b;
        start(a, "run");
        start(b, "run");
        const Result ra = finish(a), rb = finish(b);
        for (const Result& r : {ra, rb}) {
            EXPECT_TRUE(r.code == 0 || r.code == 3) << r.code << " " << r.err.toStdString();
            if (r.code == 0) ++ran;
        }
        EXPECT_NE(ra.code == 3 && rb.code == 3, true) << "neither ran";
    }
    const std::vector<int> found = generations();
    EXPECT_EQ(int(found.size()), std::min(ran, 20));
    for (int n : found) {
        SCOPED_TRACE(n);
        const QStringList rows = messages(n);
        ASSERT_GE(rows.size(), 2);
        int begins = 0, ends = 0;
        for (const QString& r : rows) {
            begins += r.contains(QLatin1String(" sync begins. ("));
            ends += r.startsWith(QLatin1String("sync complete."));
        }
        EXPECT_EQ(begins, 1);
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(rows.first().contains(QLatin1String(" sync begins. (")));
        EXPECT_TRUE(rows.last().startsWith(QLatin1String("sync complete.")));
    }
}

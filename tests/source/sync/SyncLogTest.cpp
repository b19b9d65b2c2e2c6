#include "SyncTestSupport.h"

#include "FreeTable.h"
#include "bkwSync.h"
#include "bkwSyncEngine.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace synctest;

namespace {

class SyncLogGenerations : public SyncTest {
protected:
    // One run by an engine of its own, its rows marked by the company name.
    void runAs(const QString& company)
    {
        services.company = company;
        EnginePtr e(makeStarted());
        ASSERT_TRUE(e) << company.toStdString();
        e->sync();
    }
    bool anyRowOf(const QString& company) const
    {
        for (int n : generations())
            for (const QString& m : messages(n))
                if (m.startsWith(company + QLatin1Char(' '))) return true;
        return false;
    }
};

std::vector<int> oneTo(int last)
{
    std::vector<int> v;
    for (int n = 1; n <= last; ++n) v.push_back(n);
    return v;
}

} // namespace

TEST_F(SyncLogGenerations, TwentyOneRunsLeaveTwentyGenerationsWithoutTheOldest)
{
    for (int run = 1; run <= 21; ++run) runAs(QStringLiteral("R%1").arg(run));
    EXPECT_EQ(generations(), oneTo(20));
    EXPECT_FALSE(anyRowOf(QStringLiteral("R1")));
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        const QStringList rows = messages(n);
        ASSERT_FALSE(rows.isEmpty());
        // Generation n holds run 22 - n, from its first row to its summary.
        EXPECT_TRUE(rows.first().startsWith(QStringLiteral("R%1  sync begins.").arg(22 - n))) << rows.first().toStdString();
        EXPECT_TRUE(rows.last().startsWith(QStringLiteral("sync complete."))) << rows.last().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(generation(21) + QStringLiteral(".lck")));
}

// A generation whose lock file is gone still moves up, without one.
TEST_F(SyncLogGenerations, GenerationWithoutItsLockFileStillMovesUp)
{
    runAs(QStringLiteral("A"));
    runAs(QStringLiteral("B"));
    ASSERT_TRUE(QFile::remove(generation(2) + QStringLiteral(".lck")));
    runAs(QStringLiteral("C"));
    EXPECT_FALSE(QFileInfo::exists(generation(3) + QStringLiteral(".lck")));
    EXPECT_TRUE(QFileInfo::exists(generation(2) + QStringLiteral(".lck")));
    EXPECT_EQ(generations(), oneTo(3));
    EXPECT_TRUE(messages(3).first().startsWith(QStringLiteral("A ")));
}

TEST_F(SyncLogGenerations, NewestGenerationThatIsNoTableIsDeletedAndTheRunGoesOn)
{
    QFile f(generation(1));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a table");
    f.close();
    EnginePtr probe(makeIdle());
    EXPECT_FALSE(probe->isRunning());
    EXPECT_FALSE(QFileInfo::exists(generation(1)));

    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("still not a table");
    f.close();
    runAs(QStringLiteral("Fresh"));
    // The damaged one was dropped, not kept as generation 2.
    EXPECT_EQ(generations(), oneTo(1));
    EXPECT_TRUE(messages(1).first().startsWith(QStringLiteral("Fresh ")));
}

// Missing: not running; held by an engine of this program: running, and
// nothing said of another workstation.
TEST_F(SyncLogGenerations, RunningTestWithinOneProgram)
{
    EnginePtr probe(makeIdle());
    EXPECT_FALSE(probe->isRunning());
    EnginePtr running(makeStarted());
    ASSERT_TRUE(running);
    EXPECT_TRUE(probe->isRunning());
    EXPECT_TRUE(probe->cErrorText().isEmpty());
    // A second start here is refused and rotates nothing.
    const QStringList before = messages(1);
    EXPECT_FALSE(makeStarted());
    EXPECT_EQ(services.posts, QStringList{QStringLiteral("Sync running on another workstation.")});
    EXPECT_EQ(messages(1), before);
    EXPECT_EQ(generations(), oneTo(1));
    running.reset();
    EXPECT_FALSE(probe->isRunning());
}

// A single-record sync writes nothing and takes no lock: it runs while
// another engine holds the log, and leaves no generation behind.
TEST_F(SyncLogGenerations, NoLogEngineWritesNoRowAndRunsBesideAHeldLog)
{
    EnginePtr lone(makeIdle());
    lone->setProperty("lNoLog", true);
    ASSERT_TRUE(lone->start());
    EXPECT_TRUE(lone->sync().isValid());
    qobject_cast<bkwSync*>(lone.get())->logError(QStringLiteral("counted"), QStringLiteral("PROCEDURE a.b c"));
    EXPECT_EQ(lone->nErrors(), 1);
    EXPECT_TRUE(generations().empty());
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("SyncLog.lck")));

    EnginePtr running(makeStarted());
    ASSERT_TRUE(running);
    const QStringList held = messages(1);
    EnginePtr beside(makeIdle());
    beside->setProperty("lNoLog", true);
    ASSERT_TRUE(beside->start());
    EXPECT_TRUE(beside->sync().isValid());
    EXPECT_EQ(messages(1), held);
}

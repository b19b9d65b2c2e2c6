#include "ProgramRun.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The program as it ships, run by a scheduler with no display: the chain
// runs its product step on the new catalogue and the run ends done.
TEST(MaintDailyProgram, RunsTheChainWithoutADisplay)
{
    QTemporaryDir root;
    const shelltest::Outcome r = shelltest::runProgram(QStringLiteral(WEXMORA_PROGRAM), root, {QStringLiteral("/maintDaily")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString logs = root.filePath(QStringLiteral("user/Wexmora/Logs/"));
    QFile job(logs + QStringLiteral("bkwMaintProduct.log.txt"));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    EXPECT_TRUE(job.readAll().startsWith("Running bkwMaintProduct\r\n"));
    QFile autoRun(logs + QStringLiteral("AutoRun.log.txt"));
    ASSERT_TRUE(autoRun.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(autoRun.readAll());
    EXPECT_TRUE(lines.contains(QLatin1String("] Completed daily maintenance.\r\n"))) << lines.toStdString();
    // Newest first: the step's line came before the shell's.
    EXPECT_LT(lines.indexOf(QLatin1String("Completed daily maintenance.")),
              lines.indexOf(QLatin1String("Daily Product Maintenance completed.")));
}

/*
 * Checks two start-up helpers against files in a temporary folder: one decides whether a shutdown
 * file is meant for this workstation and user, the other whether the benchmark log has outgrown
 * its limit.
 */
#include "StartUp.h"

#include "hostAddress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ClearShutdown, OnlyThisWorkstationAndUserMatch)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("WXShutdown.txt"));
    const QString ip = someHostAddress();
    const QString user = bk::loginName();
    struct Case {
        QString text;
        bool match;
    };
    // Both address and user must match, and an extra key such as interval does no harm. On a
    // machine without a host address the last case expects no match either.
    const QList<Case> cases = {
        {QStringLiteral("600000"), false},
        {QStringLiteral("{}"), false},
        {QStringLiteral("{\"ip\":\"%1\"}").arg(ip), false},
        {QStringLiteral("{\"user\":\"%1\"}").arg(user), false},
        {QStringLiteral("{\"ip\":\"127.0.0.1\",\"user\":\"%1\"}").arg(user), false},
        {QStringLiteral("{\"ip\":\"%1\",\"user\":\"%2x\"}").arg(ip, user), false},
        {QStringLiteral(" {\"ip\":\"%1\",\"user\":\"%2\"}").arg(ip, user), false}, // not a JSON signal
        {QStringLiteral("{\"ip\":\"%1\",\"user\":\"%2\",\"interval\":1000}").arg(ip, user), !ip.isEmpty()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text.toUtf8());
        // Closing flushes the buffered text, so the helper reads the whole case.
        f.close();
        EXPECT_EQ(bk::clearShutdown(file), c.match);
    }
    EXPECT_FALSE(bk::clearShutdown(dir.filePath(QStringLiteral("missing.txt"))));
}

TEST(BenchmarkLog, SwitchedOffOnlyPastItsLimit)
{
    QTemporaryDir dir;
    EXPECT_FALSE(bk::benchmarkLogOverLimit(dir.path()));
    QFile log(dir.filePath(QStringLiteral("benchMarkLog.db")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    // Sparse files: the sizes cost no disk.
    ASSERT_TRUE(log.resize(1750000000));
    EXPECT_FALSE(bk::benchmarkLogOverLimit(dir.path()));
    // The limit itself is still allowed: 1750000000 bytes pass, one byte more is over.
    ASSERT_TRUE(log.resize(1750000001));
    EXPECT_TRUE(bk::benchmarkLogOverLimit(dir.path()));
}

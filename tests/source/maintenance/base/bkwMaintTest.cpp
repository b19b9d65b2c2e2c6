#include "MaintKit.h"
#include "MaintTestSupport.h"

#include <QFile>

namespace {

using namespace mainttest;

class JobLog : public MaintTest {
protected:
    QString readLog(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace

// The first message of a job object rewrites the log; every line ends in
// CR LF and carries the time, the workstation and the user; the object's
// release writes the last line.
TEST_F(JobLog, EachJobObjectRewritesItsLogAndEndsIt)
{
    newApp(true);
    qputenv("COMPUTERNAME", "TILL2");
    qputenv("USERNAME", "ann");
    const QString prefix = QStringLiteral("2026-03-10 09:00:00 [TILL2|ann] ");
    QString path;
    {
        bk::maintenance::Owned job(bk::maintenance::makeIfBuilt(QStringLiteral("bkwMaint")));
        auto* m = qobject_cast<bkwMaint*>(job.get());
        ASSERT_NE(m, nullptr);
        path = m->cLogFile();
        EXPECT_EQ(path, app->cXMLPath() + QStringLiteral("bkwMaint.log.txt"));
        m->logMessage(QStringLiteral("first"));
        m->logMessage(QStringLiteral("second"));
        EXPECT_EQ(readLog(path), "Running bkwMaint\r\n" + prefix + "Process run begins\r\n" + prefix + "first\r\n" +
                                     prefix + "second\r\n");
    }
    EXPECT_TRUE(readLog(path).endsWith(prefix + "second\r\n" + prefix + "Process complete.\r\n"));

    // A job that logs nothing still leaves its three lines, and only its own run.
    { bk::maintenance::Owned silent(bk::maintenance::makeIfBuilt(QStringLiteral("bkwMaint"))); }
    EXPECT_EQ(readLog(path), "Running bkwMaint\r\n" + prefix + "Process run begins\r\n" + prefix + "Process complete.\r\n");
    qunsetenv("COMPUTERNAME");
    qunsetenv("USERNAME");
}

// A job's session hides deleted rows, as every session of the framework does.
TEST_F(JobLog, AJobsSessionHidesDeletedRows)
{
    newApp(true);
    bk::maintenance::Owned job(bk::maintenance::makeIfBuilt(QStringLiteral("bkwMaint")));
    auto* m = qobject_cast<bkwMaint*>(job.get());
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->dataSession().settings().deleted);
}

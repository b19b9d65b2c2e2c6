#include "ShellTestSupport.h"
#include "tmrAppTimer.h"

#include <QFile>

using shelltest::RecordingApp;
using shelltest::ShellTest;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The timer's tick, given rather than waited for.
void tick(tmrAppTimer& t) { ASSERT_TRUE(QMetaObject::invokeMethod(&t, "timeout")); }

class AppTimer : public ShellTest {
protected:
    tmrAppTimer& timer() { return *qobject_cast<tmrAppTimer*>(app->property("oAppTimer").value<QObject*>()); }
};

} // namespace

TEST_F(ShellTest, CustomIntervalOfTheSignalFile)
{
    const QString file = root.path() + QStringLiteral("/WXShutdown.txt");
    const std::pair<const char*, int> cases[] = {
        {"600000", 600000},
        {"  1500 ms please", 1500},
        {"", 0},
        {"soon", 0},
        {"{\"ip\":\"10.0.0.1\",\"user\":\"ann\",\"interval\":45000}", 45000},
        {"{\"interval\":\"45000\"}", 45000},
        {"{\"ip\":\"10.0.0.1\",\"user\":\"ann\"}", 0},
        {"{\"interval\":\"soon\"}", 0},
        {"{not json", 0},
    };
    for (const auto& [text, interval] : cases) {
        SCOPED_TRACE(text);
        write(file, text);
        EXPECT_EQ(tmrAppTimer::getCustomInterval(file), interval);
    }
    EXPECT_EQ(tmrAppTimer::getCustomInterval(root.path() + QStringLiteral("/missing.txt")), 0);
}

TEST_F(AppTimer, IdleWarnedThenExit)
{
    RecordingApp& a = makeApp();
    a.setQuietMode(true); // no boxes; the warning goes to the notice
    tmrAppTimer& t = timer();
    EXPECT_FALSE(t.enabled());
    EXPECT_EQ(t.interval(), 60000);
    t.setEnabled(true);

    // Idle: no signal, the timer goes on ticking at its interval.
    tick(t);
    EXPECT_FALSE(t.lShuttingDown());
    EXPECT_TRUE(t.enabled());
    EXPECT_EQ(t.interval(), 60000);

    // Warned: the signal's own interval replaces the application's.
    write(a.cShutdownFile(), "{\"interval\":10}");
    tick(t);
    EXPECT_TRUE(t.lShuttingDown());
    EXPECT_TRUE(t.enabled());
    EXPECT_EQ(t.interval(), 10);
    EXPECT_EQ(a.nShutdownWarnInterval(), 0);
    EXPECT_FALSE(a.lExiting());

    // Exit: the next tick that finds the signal ends the run.
    tick(t);
    EXPECT_TRUE(a.lExiting());
}

TEST_F(AppTimer, ExemptWorkstationStaysIdleAndAWithdrawnSignalStaysWarned)
{
    RecordingApp& a = makeApp();
    a.setQuietMode(true);
    tmrAppTimer& t = timer();
    write(a.cShutdownFile(), "10");
    write(a.cNoShutdownFile(), "");
    t.setEnabled(true);
    tick(t);
    EXPECT_FALSE(t.lShuttingDown());
    EXPECT_FALSE(a.lExiting());
    EXPECT_TRUE(t.enabled());

    QFile::remove(a.cNoShutdownFile());
    a.setShutdownWarnInterval(40);
    tick(t);
    EXPECT_TRUE(t.lShuttingDown());
    EXPECT_EQ(t.interval(), 10); // the file's ten milliseconds won over the application's
    QFile::remove(a.cShutdownFile());
    tick(t);
    EXPECT_TRUE(t.lShuttingDown());
    EXPECT_TRUE(t.enabled());
    EXPECT_FALSE(a.lExiting());
    // Placed again: exit at once, with no new warning.
    write(a.cShutdownFile(), "10");
    tick(t);
    EXPECT_TRUE(a.lExiting());
}

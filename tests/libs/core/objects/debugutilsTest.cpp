/*
 * Covers three helpers: the debug log writer, the lookup that makes a plugin member on demand, and
 * the text form of an elapsed time. The log tests redirect process-wide state, the working folder
 * and TEMP, in SetUp() and must put both back in TearDown(). The other tests need no such
 * redirection.
 */
#include "ObjectKitTestSupport.h"

#include "debugutils.h"

#include <QDir>
#include <QFile>

using namespace kit;

namespace {

// The debug log lives in TEMP and is switched on by debug.txt in the
// current folder; both point into a folder of the test's own.
class DebugLogKit : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        m_oldCwd = QDir::currentPath();
        m_oldTemp = qgetenv("TEMP");
        // qgetenv() gives an empty array for an unset variable as well as for an empty one, so
        // this flag tells TearDown() whether to restore or to unset.
        m_hadTemp = qEnvironmentVariableIsSet("TEMP");
        // The folder has to exist first, because QDir::setCurrent() fails on a missing one.
        QDir().mkpath(tmp.qpath() + "/cwd");
        QDir::setCurrent(tmp.qpath() + "/cwd");
        qputenv("TEMP", (tmp.qpath() + "/temp").toUtf8());
    }
    void TearDown() override
    {
        // Leave the folder before it is removed: Windows does not delete a folder that is some
        // process's current one.
        QDir::setCurrent(m_oldCwd);
        if (m_hadTemp)
            qputenv("TEMP", m_oldTemp);
        else
            qunsetenv("TEMP");
        KitTest::TearDown();
    }
    QString logPath() const { return tmp.qpath() + "/temp/wxDebugLog.txt"; }
    QString logText() const
    {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Opening for writing creates the file, and the temporary closes it at once. An empty marker
    // is enough.
    void mark() { QFile(tmp.qpath() + "/cwd/debug.txt").open(QIODevice::WriteOnly); }

private:
    QString m_oldCwd;
    QByteArray m_oldTemp;
    bool m_hadTemp = false;
};

} // namespace

TEST_F(DebugLogKit, NothingIsWrittenWithoutTheMarker)
{
    bk::debuglog("hello", "PROCEDURE main /src/main.prg");
    EXPECT_FALSE(QFile::exists(logPath()));
}

TEST_F(DebugLogKit, OriginIsCutToTheProgramNameOnlyWhenItHasTwoBlanks)
{
    mark();
    struct OriginCase { const char* origin; const char* tail; };
    // Two blanks mean three words, of which the middle one is kept. With one blank or none the
    // origin stays whole, and an empty origin drops its tab too.
    const OriginCase cases[] = {
        {"PROCEDURE main /src/main.prg", "\thello\tmain\r\n"},
        {"PROCEDURE main", "\thello\tPROCEDURE main\r\n"},
        {"main", "\thello\tmain\r\n"},
        {"", "\thello\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        // Removed for every case so that the count of line ends covers a single call.
        QFile::remove(logPath());
        bk::debuglog("hello", c.origin);
        const QString text = logText();
        EXPECT_TRUE(text.endsWith(QString::fromLatin1(c.tail))) << text.toStdString();
        EXPECT_EQ(text.count("\r\n"), 1);
    }
}

TEST_F(KitTest, PluginMemberIsMadeOnceAndANullIsAnsweredAsItIs)
{
    QObject caller;
    QObject* first = bk::getpluginobjectref(&caller, "oHelper", "member");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), &caller);
    EXPECT_EQ(bk::getpluginobjectref(&caller, "OHELPER", "member"), first);

    caller.setProperty("oEmpty", bk::QObjectAdapter::fromObject(nullptr));
    // An existing property is answered even when it holds null, whereas getObjectRef() would fill
    // it.
    EXPECT_EQ(bk::getpluginobjectref(&caller, "oEmpty", "member"), nullptr);

    // Made even while an error is being handled, unlike getObjectRef.
    errorMgr->setProcessingError(true);
    EXPECT_NE(bk::getpluginobjectref(&caller, "oOther", "member"), nullptr);
    errorMgr->setProcessingError(false);
}

TEST(BenchText, ElapsedTimeAsHoursMinutesAndSeconds)
{
    EXPECT_EQ(bk::benchElapsedText(0.5), "00:00:00.50");
    // 3723.456 seconds are 1 hour (3600), 2 minutes (120) and 3.456 seconds, rounded to 03.46.
    EXPECT_EQ(bk::benchElapsedText(3723.456), "01:02:03.46");
}

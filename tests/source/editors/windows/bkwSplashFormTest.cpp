// The splash: its version cut from the file version, the notice, the status
// line, both forms of the error report and the timer that releases it.

#include "EditorsTestSupport.h"

#include "bkImageControl.h"
#include "bkLabelControl.h"
#include "bkwSplashForm.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace editorstest;

namespace {

// One recorded message box: the arguments it was called with and whether the splash was on top at
// that moment.
struct BoxCall {
    QString text, caption;
    int type = 0, timeoutMs = 0;
    bool splashOnTop = true;
};

// Records each message box instead of showing it. The splash's flag has to be read during the
// call, since by the time postError returns the splash is on top again.
class BoxServices : public RecordingServices {
public:
    int messageBox(const QString& text, const QString& caption, int type, int timeoutMs) override
    {
        // Without a splash to look at, splashOnTop is recorded as false, so a test that checks it
        // must set the pointer first.
        boxes.push_back({text, caption, type, timeoutMs,
                         splash && splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint)});
        return -1; // the box timed out
    }
    std::vector<BoxCall> boxes;
    QPointer<QWidget> splash;
};

// The version, the pause and today's date are reached through references to settings of the class,
// which outlast a test. They are saved here, replaced, and put back in TearDown.
class SplashForm : public EditorsTest {
protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        // Installed after the base class has set up, so that its own installation cannot replace
        // this one.
        bk::AppServices::install(&boxServices);
        boxServices.setCompanyName(QStringLiteral("Wexmora Software Ltd"));
        savedVersion = bkwSplashForm::fileVersion();
        savedPause = bkwSplashForm::pause();
        savedToday = bkwSplashForm::today();
        // The seconds are noted and nothing really waits. The function holds a pointer to this
        // fixture, so it must be replaced again before the fixture is destroyed.
        bkwSplashForm::pause() = [this](int seconds) { waits.push_back(seconds); };
        bkwSplashForm::today() = [] { return QDate(2031, 3, 4); };
    }
    void TearDown() override
    {
        bkwSplashForm::fileVersion() = savedVersion;
        bkwSplashForm::pause() = savedPause;
        bkwSplashForm::today() = savedToday;
        EditorsTest::TearDown();
    }
    BoxServices boxServices;
    QString savedVersion;
    std::function<void(int)> savedPause;
    std::function<QDate()> savedToday;
    std::vector<int> waits;
};

} // namespace

TEST(SplashVersion, CutsTheFileVersionToThreePartsPaddingTheLast)
{
    // The fourth part is dropped and the third padded to four digits: 276 becomes 0276 and 5
    // becomes 0005. Anything that is not four numeric parts, such as "3.5.276", which has only
    // three, or an "x" among them, gives four zeros.
    const struct {
        const char* file;
        const char* shown;
    } cases[] = {
        {"3.5.276.0", "3.5.0276"},   {"4.10.1234.7", "4.10.1234"}, {"1.0.5.2", "1.0.0005"},
        {"2.1.12345.0", "2.1.12345"}, // longer than four stays whole
        {"", "0.0.0.0"},              {"3.5.276", "0.0.0.0"},       {"3.5.x.0", "0.0.0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bkwSplashForm::shortVersion(QString::fromLatin1(c.file)), QString::fromLatin1(c.shown)) << c.file;
}

TEST_F(SplashForm, ShowsLogoOwnVersionAndNoticeAndIsAWindowOfNoFrame)
{
    std::unique_ptr<bkwSplashForm> splash(dialog<bkwSplashForm>(QStringLiteral("bkwSplashForm")));
    ASSERT_TRUE(splash);
    const QString own = bkwSplashForm::shortVersion(QStringLiteral(WEXMORA_PROJECT_VERSION));
    // The expected text comes from the same function the splash uses, so if the version could not
    // be read both sides would agree on zeros. This check rules that out.
    EXPECT_NE(own, QStringLiteral("0.0.0.0")) << "the program's own version is readable";
    EXPECT_EQ(splash->lblVersion->text(), QStringLiteral("Version ") + own);
    EXPECT_EQ(splash->lblNotice->text(), QStringLiteral("\u00A9 2014-2031 Wexmora Software Ltd"));
    EXPECT_FALSE(splash->imgLogo->pixmap().isNull());
    EXPECT_TRUE(splash->imgLogo->picture().endsWith(QStringLiteral("wexmora wallpaper 72dpi.png")));
    const Qt::WindowFlags f = splash->windowFlags();
    EXPECT_TRUE(f.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(f.testFlag(Qt::WindowStaysOnTopHint));
    // The window type is compared as a whole under the mask, because Qt builds Tool from the bits
    // of other types and a test of single flags could not tell them apart.
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool) << "not in the task bar";
    EXPECT_TRUE(splash->windowTitle().isEmpty());
    EXPECT_EQ(splash->property("cAppName").toString(), QStringLiteral("Wexmora"));
    // The timer is prepared but not running: the splash must stay until something starts it.
    EXPECT_FALSE(splash->oTimer->isActive());
    EXPECT_EQ(splash->oTimer->interval(), 1000);
    splash->setProperty("cStatus", QStringLiteral("Opening database..."));
    EXPECT_EQ(splash->lblStatus->text(), QStringLiteral("Opening database..."));
    screenshot(splash.get(), QStringLiteral("splash"));
}

TEST_F(SplashForm, UnreadableVersionShowsFourZeros)
{
    // The version is emptied before the dialog is made, as the label is read straight after that.
    bkwSplashForm::fileVersion() = QString();
    std::unique_ptr<bkwSplashForm> splash(dialog<bkwSplashForm>(QStringLiteral("bkwSplashForm")));
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->lblVersion->text(), QStringLiteral("Version 0.0.0.0"));
}

TEST_F(SplashForm, ErrorOnTheStatusLineIsRedAndWaits)
{
    std::unique_ptr<bkwSplashForm> splash(dialog<bkwSplashForm>(QStringLiteral("bkwSplashForm")));
    ASSERT_TRUE(splash);
    splash->postError(QStringLiteral("Database not found"), false, 3);
    EXPECT_EQ(splash->lblStatus->text(), QStringLiteral("Database not found"));
    EXPECT_EQ(splash->lblStatus->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The wait is handed on in seconds, unlike the box's time-out, which is in milliseconds.
    EXPECT_EQ(waits, std::vector<int>{3});
    EXPECT_TRUE(boxServices.boxes.empty());
}

TEST_F(SplashForm, ErrorInABoxClosesAfterItsTimeoutWithTheSplashOffTheTopMeanwhile)
{
    std::unique_ptr<bkwSplashForm> splash(dialog<bkwSplashForm>(QStringLiteral("bkwSplashForm")));
    ASSERT_TRUE(splash);
    // Gives the recorder the window whose flag it reads while the box is up; otherwise the check
    // of splashOnTop would prove nothing.
    boxServices.splash = splash.get();
    // Qt hides a window when its flags are changed. The splash is shown first so that the
    // visibility check at the end proves it was shown again after its flag was put back.
    splash->QWidget::show();
    splash->postError(QStringLiteral("Cannot reach the server"), true, 10);
    ASSERT_EQ(boxServices.boxes.size(), 1u);
    const BoxCall& box = boxServices.boxes.front();
    EXPECT_EQ(box.text, QStringLiteral("Cannot reach the server"));
    EXPECT_EQ(box.caption, QStringLiteral("Wexmora"));
    EXPECT_EQ(box.type, 16) << "stop icon";
    EXPECT_EQ(box.timeoutMs, 10000);
    EXPECT_FALSE(box.splashOnTop);
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "back on top afterwards";
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(waits.empty()) << "the box's own time-out is the wait";
}

TEST_F(SplashForm, TimerReleasesTheWindowAndClicksDoNothing)
{
    // The timer makes the splash delete itself, so the test only watches it and does not own it.
    QPointer<bkwSplashForm> splash = dialog<bkwSplashForm>(QStringLiteral("bkwSplashForm"));
    ASSERT_TRUE(splash);
    splash->setProperty("nTimeout", 2);
    // init is run again because the new time-out takes effect there: 2 seconds become an interval
    // of 2000 milliseconds.
    ASSERT_TRUE(splash->init());
    EXPECT_EQ(splash->oTimer->interval(), 2000);
    splash->QWidget::show();
    // The logo and the status line are separate child widgets, so each is clicked in turn, and
    // then the window itself.
    QTest::mouseClick(splash->imgLogo, Qt::LeftButton);
    QTest::mouseClick(splash->lblStatus, Qt::LeftButton);
    QTest::mouseClick(splash.data(), Qt::LeftButton);
    // A click that closed the splash would only have posted its deletion, so the events are
    // delivered before it is said to stand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash) << "a click leaves it standing";
    splash->oTimer->start();
    // The signal is invoked by name, so its handler runs at once and the test need not wait the
    // two seconds.
    QMetaObject::invokeMethod(splash->oTimer, "timeout");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(splash);
}

/*
 * Tests the application object from its making to its release: the home folder from the command
 * line, names and version, message boxes, exit, and the session settings it borrows. RecordingApp
 * notes boxes and traces instead of showing them, unless realBoxes is set. The object installs
 * itself as the services of the program and takes itself out when it goes, so a test that makes
 * several must delete one before the next.
 */
#include "ShellTestSupport.h"
#include "bkCommandLineLoader.h"

#include <QApplication>
#include <QDialog>
#include <QStandardPaths>
#include <QTimer>

using shelltest::RecordingApp;
using shelltest::ShellTest;

namespace {
// The first of the standard folders for settings; the per-user home is expected below it.
QString appData() { return QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation).first(); }
} // namespace

TEST_F(ShellTest, HomeSwitchNamesASubFolderOfThePerUserFolder)
{
    struct Case {
        const char* line;
        const char* home; // below APPDATA/Wexmora/
        bool traced;
    };
    // A refused value leaves the default home and one trace. A name holding ".." is refused even
    // in the middle, as in "up..", and so is a backslash. "/Home=../../etc" leaves no trace
    // because the parser never hands over a Home switch.
    const Case cases[] = {
        {"", "", false},
        {"/Home=Store2", "Store2/", false},
        {"/Home", "", false}, // without a value the home stays
        {"/Home=..", "", true},
        {"/Home=a\\b", "", true},
        {"/Home=../../etc", "", false}, // the "/" splits it: no Home switch is left
        {"/Home=up..", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingApp& a = makeApp(QString::fromLatin1(c.line));
        EXPECT_EQ(a.getAppHome(), appData() + QStringLiteral("/Wexmora/") + QString::fromLatin1(c.home));
        EXPECT_TRUE(a.getAppHome().startsWith(userRoot()));
        // Exactly one matching trace counts, so a warning given twice fails as well.
        const bool traced = a.traces.filter(QStringLiteral("Home switch ignored")).size() == 1;
        EXPECT_EQ(traced, c.traced);
        // Ends this application before the next pass makes another with a different line.
        delete app.data();
    }
}

TEST(ApplicationVersion, FileVersionToShownVersion)
{
    const std::pair<const char*, const char*> cases[] = {
        {"3.5.12.0", "3.5.0012"}, {"3.10.7.1", "3.10.0007"}, {"0.90.1.0", "0.90.0001"},
        {"3.5.12", ""},           {"3.x.1.0", ""},
    };
    for (const auto& [file, shown] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(bkApplication::versionFromFileVersion(QString::fromLatin1(file)), QString::fromLatin1(shown));
    }
}

TEST_F(ShellTest, ApplicationObjectStartsWithItsNamesAndFolders)
{
    RecordingApp& a = makeApp(QStringLiteral("/Home=Shop2"));
    EXPECT_EQ(a.cAppName(), QStringLiteral("Wexmora"));
    EXPECT_EQ(a.cAppCaption(), QStringLiteral("Wexmora"));
    EXPECT_EQ(a.property("cAppMainForm").toString(), QStringLiteral("bkWexmoraForm"));
    EXPECT_EQ(a.cDatabase(), sharedRoot() + QStringLiteral("/Documents/Wexmora/data/riRadUdira"));
    EXPECT_EQ(a.cGlobalPath(), sharedRoot() + QStringLiteral("/Documents/Wexmora/"));
    EXPECT_EQ(a.cShutdownFile(), a.cGlobalPath() + QStringLiteral("WXShutdown.txt"));
    EXPECT_EQ(a.cNoShutdownFile(), a.getAppHome() + QStringLiteral("NoWXShutdown.txt"));
    EXPECT_TRUE(a.cNoShutdownFile().contains(QLatin1String("/Wexmora/Shop2/")));
    EXPECT_EQ(a.cVersion(), bkApplication::versionFromFileVersion(bkApplication::programFileVersion()));
    EXPECT_EQ(a.cSessionID().size(), 10);
    EXPECT_EQ(bk::AppServices::installed(), &a);
    // The loader is the first member and holds the switches.
    ASSERT_NE(a.loader(), nullptr);
    // Asked in capitals although the line says "Home", since switch names ignore case.
    EXPECT_EQ(a.getSwitchValue(QStringLiteral("HOME")), QVariant(QStringLiteral("Shop2")));
}

TEST_F(ShellTest, QuietMessagesShowNothingAndAnswerAtOnce)
{
    RecordingApp& a = makeApp();
    a.setQuietMode(true);
    // In quiet mode a message answers -1 and a question answers no, without waiting.
    EXPECT_EQ(a.postMessage(QStringLiteral("Hello")), -1);
    EXPECT_FALSE(a.yesNo(QStringLiteral("Continue?")));
    // The default comes back as the answer, shaped by the type letter: "I" cuts 5.7 down to 5,
    // while text keeps its blanks.
    EXPECT_EQ(a.getUserValue(QStringLiteral("How many?"), QStringLiteral("N"), 5).toDouble(), 5.0);
    EXPECT_EQ(a.getUserValue(QStringLiteral("How many?"), QStringLiteral("I"), 5.7).toLongLong(), 5);
    EXPECT_EQ(a.getUserValue(QStringLiteral("Sure?"), QStringLiteral("L"), true), QVariant(true));
    EXPECT_EQ(a.getUserValue(QStringLiteral("Name?"), QString(), QStringLiteral(" x ")), QVariant(QStringLiteral(" x ")));
    EXPECT_TRUE(a.boxes.isEmpty());
    EXPECT_FALSE(a.lShowMainForm());
}

TEST_F(ShellTest, BoxStyleAndTimeOut)
{
    RecordingApp& a = makeApp();
    a.answer = 6;
    // Counted in seconds, while the boxes take milliseconds: 30 becomes 30000 where a message
    // passes 0 with the last argument true.
    a.setProperty("nMessageTimeout", 30);
    a.postMessage(QStringLiteral("Soon"), false, 48, 0, true);
    a.postMessage(QStringLiteral("Modal"), false, 4096 + 64, 500, true);
    a.postMessage(QStringLiteral("Plain"), false, 64, 0, false);
    EXPECT_TRUE(a.yesNo(QStringLiteral("Go?"), 0, true));
    ASSERT_EQ(a.boxes.size(), 4);
    EXPECT_EQ(a.boxes[0].style, 48 + 4096);
    EXPECT_EQ(a.boxes[0].timeoutMs, 30000);
    EXPECT_EQ(a.boxes[1].style, 4096 + 64); // already system-modal: unchanged
    // A time-out given by the caller wins over the application's setting.
    EXPECT_EQ(a.boxes[1].timeoutMs, 500);
    EXPECT_EQ(a.boxes[2].style, 64);
    // The 256 and 4096 are added to the question's own 36 by the two arguments given to yesNo
    // after its text.
    EXPECT_EQ(a.boxes[3].style, 36 + 256 + 4096);
    // The text is preceded by a line of 80 blanks, ended by a carriage return.
    EXPECT_TRUE(a.boxes[0].text.startsWith(QString(80, QLatin1Char(' ')) + QStringLiteral("\rSoon")));
}

TEST_F(ShellTest, UnansweredBoxClosesWhenItsTimeOutRunsOut)
{
    RecordingApp& a = makeApp();
    a.realBoxes = true;
    // The test is the clock: once a box stands, its time-out timer is
    // checked and made to run out, as ten seconds of nobody would.
    std::vector<int> intervals;
    bool rescued = false;
    QTimer driver;
    // The calls below block in the event loop of their box. A timer with interval 0 still fires
    // inside that loop and so can act on the box.
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Between two boxes there is nothing to act on.
        if (!box) return;
        auto* timeout = box->findChild<QTimer*>(QStringLiteral("boxTimeout"));
        if (!timeout) {
            rescued = true; // a box without its time-out: fail, do not hang
            box->done(0);
            return;
        }
        intervals.push_back(timeout->interval());
        EXPECT_TRUE(box->isVisible()) << "still standing until the time runs out";
        // Emits the signal by name, so the box closes through its own time-out path without the
        // ten seconds passing.
        QMetaObject::invokeMethod(timeout, "timeout");
    });
    driver.start();
    // An unanswered box gives -1, and yesNo turns that into no.
    EXPECT_EQ(a.messageBox(QStringLiteral("Cannot reach the server"), QStringLiteral("Wexmora"), 16, 10000), -1);
    EXPECT_EQ(a.postMessage(QStringLiteral("Nobody is there"), false, 4 + 32, 50, true), -1);
    EXPECT_FALSE(a.yesNo(QStringLiteral("Still nobody?"), 50));
    driver.stop();
    EXPECT_FALSE(rescued);
    // One entry for each box, so each closed at the first run of its timer and had the time-out it
    // was given.
    EXPECT_EQ(intervals, (std::vector<int>{10000, 50, 50}));
}

TEST_F(ShellTest, ExitRunsOnceAndReleasesTheApplication)
{
    RecordingApp& a = makeApp();
    a.setQuietMode(true);
    a.exit();
    EXPECT_TRUE(a.lExiting());
    EXPECT_TRUE(a.lExitComplete());
    const int traced = int(a.traces.filter(QStringLiteral("app shutting down")).size());
    // The object is still alive here because its deletion is only posted, so a second call is
    // allowed and must do nothing.
    a.exit();
    EXPECT_EQ(a.traces.filter(QStringLiteral("app shutting down")).size(), traced);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.isNull());
    EXPECT_EQ(bk::AppServices::installed(), nullptr);
}

TEST_F(ShellTest, RuntimeSettingsComeBackWhenTheApplicationGoes)
{
    bk::SessionSettings& s = bk::DataSession::current().settings();
    // Values unlike those the application sets, so that both the change and the return can be
    // seen.
    s.deleted = false;
    s.dateFormat = "AMERICAN";
    makeApp();
    EXPECT_TRUE(s.deleted);
    EXPECT_EQ(s.dateFormat, "SHORT"); // the system's short date format
    delete app.data();
    EXPECT_FALSE(s.deleted);
    EXPECT_EQ(s.dateFormat, "AMERICAN");
}

TEST_F(ShellTest, HelpSwitchListsTheSwitchesAndEndsTheRun)
{
    RecordingApp& a = makeApp(QStringLiteral("/SyncAll /?"));
    // Help ends the run even with /SyncAll on the same line.
    EXPECT_TRUE(a.lExiting());
    ASSERT_EQ(a.boxes.size(), 1);
    EXPECT_EQ(a.boxes[0].style, 64 + 4096);
    EXPECT_TRUE(a.boxes[0].text.contains(
        QLatin1String("Wexmora supports the following command line switches: \r\n\r\n/? or /Help\tThis message\r\n"
                      "/Home\t\tPoint to alternate home folder\r\n/NoSplash\t\tSuppress splash screen\r\n")));
}

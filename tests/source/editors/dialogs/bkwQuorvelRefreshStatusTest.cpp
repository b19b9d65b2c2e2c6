// The refresh status window: one request on opening and one on every tick
// of its own timer, the interval the list sets, the corner it returns to,
// and OK closing it. The user job is a stand-in that counts the requests.

#include "EditorsTestSupport.h"

#include "QObjectAdapter.h"
#include "bkCombobox.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"
#include "bkwQuorvelRefreshStatus.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

using namespace editorstest;

namespace {

// Runs the status window against a scripted job, a recorded pause and a main window at a fixed
// place, so neither the clock nor the screen decides the result. The window has its job made by
// the factory, and that job reads its answers from this log through a shared pointer, which the
// fixture sets before a window is made and clears afterwards. Opening the window makes the first
// request, and ticks sent by hand make the later ones.
struct JobLog {
    QStringList answers; // one per request, the last one repeated
    int requests = 0;
    // Holds what the latest pause saw, taken while the window was between showing the answer and
    // hiding the label.
    bool refreshingShown = false;
};

// The factory makes the job without a hint of the running test, so the job finds its log here. A
// reference to the pointer is returned so that the fixture can assign it.
JobLog*& activeLog()
{
    static JobLog* log = nullptr;
    return log;
}

class StandInJob : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString getStatus()
    {
        JobLog* log = activeLog();
        const int n = log->requests++;
        // The index stops at the last answer: with four answers, a fifth request gets the fourth
        // again. With no answers the index is -1, for which QStringList::value() gives an empty
        // string.
        return log->answers.value(std::min<qsizetype>(n, log->answers.size() - 1));
    }
};

class QuorvelRefreshStatus : public EditorsTest {
protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        activeLog() = &log;
        bkObjectFactory::registerClass(QStringLiteral("quorvelUserJob"),
                                       [](const QVariantList&) -> QObject* { return new StandInJob; });
        // The geometry is fixed because corner() computes from the same numbers.
        mainWindow.setGeometry(100, 50, 1000, 700);
        oApp->set("oAppMainForm", bk::QObjectAdapter::wrap(&mainWindow));
        // The pause is a replaceable function shared by all windows of the class, so the earlier
        // one is kept for TearDown().
        previousPause = bkwQuorvelRefreshStatus::pause();
        // Notes the length and returns at once, so no test really waits. It captures the fixture
        // and must not stay installed after it.
        bkwQuorvelRefreshStatus::pause() = [this](int ms) {
            pauses.push_back(ms);
            // Also while the window is being made, before the test holds it.
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String("lblRefreshing")) log.refreshingShown = !w->isHidden();
        };
    }
    void TearDown() override
    {
        bkwQuorvelRefreshStatus::pause() = previousPause;
        // The pointer leads into this fixture, so it is cleared before the log goes away.
        activeLog() = nullptr;
        EditorsTest::TearDown();
    }
    // Raises the timer's signal by name, which runs whatever is connected to it without waiting
    // for the interval.
    void tick() { QMetaObject::invokeMethod(window->tmrRefresh, "timeout"); }
    // The window's right edge belongs 5 pixels inside the main window's, level with its top. A
    // window 300 wide would stand at x = 100 + 1000 - 305 = 795, y = 50.
    QPoint corner() const { return {100 + 1000 - (window->width() + 5), 50}; }

    JobLog log;
    QWidget mainWindow;
    // Turns null when the window is destroyed, which is how the tests see that it has closed.
    QPointer<bkwQuorvelRefreshStatus> window;
    std::vector<int> pauses;
    std::function<void(int)> previousPause;
};

} // namespace

TEST_F(QuorvelRefreshStatus, AsksOnOpeningThenOnEveryTickOfTheChosenInterval)
{
    // One answer for each of the four requests below: the opening and three ticks.
    log.answers = {"Job running.", "Job running.", "Job done.", "No jobs pending."};
    window = dialog<bkwQuorvelRefreshStatus>(QStringLiteral("bkwQuorvelRefreshStatus"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorvel Refresh Status"));
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_EQ(log.requests, 1) << "one request on opening";
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("Job running."));
    EXPECT_TRUE(log.refreshingShown) << "\"Refreshing...\" stands while the answer is shown";
    EXPECT_TRUE(window->lblRefreshing->isHidden());
    // One pause of 500 ms for the one request so far.
    EXPECT_EQ(pauses, std::vector<int>{500});
    EXPECT_TRUE(window->tmrRefresh->isActive());
    // The list shows seconds and the timer takes milliseconds, so "30" becomes 30000.
    EXPECT_EQ(window->tmrRefresh->interval(), 30000);
    EXPECT_EQ(window->cobInterval->currentText(), QStringLiteral("30"));
    QStringList captions;
    for (int i = 0; i < window->cobInterval->count(); ++i) captions << window->cobInterval->itemText(i);
    EXPECT_EQ(captions, (QStringList{"10", "20", "30", "60"}));
    EXPECT_EQ(window->pos(), corner());
    screenshot(window, QStringLiteral("quorvelRefreshStatus"));

    tick();
    EXPECT_EQ(log.requests, 2);

    // Choosing "10" sets the timer at once; the next ticks come 10 s apart.
    QMetaObject::invokeMethod(window->cobInterval, "activated", Q_ARG(int, 0));
    EXPECT_EQ(window->tmrRefresh->interval(), 10000);
    EXPECT_TRUE(window->tmrRefresh->isActive());
    EXPECT_EQ(log.requests, 2) << "choosing asks nothing";
    tick();
    EXPECT_EQ(log.requests, 3);
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("Job done."));

    // Moved away, it goes back to the corner with the next request.
    window->move(10, 400);
    tick();
    EXPECT_EQ(log.requests, 4);
    EXPECT_EQ(window->pos(), corner());
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("No jobs pending."));

    bk::test::press(window->ctrOKCancel->cmdOK);
    // Closing leaves the deletion to a posted event. No event loop runs here, so it is delivered
    // by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "OK closes the window";
}

TEST_F(QuorvelRefreshStatus, AJobThatCannotBeMadeShowsStatusUnknown)
{
    log.answers = {"Job done."};
    // Registering the same key again replaces the maker from SetUp() with one that gives no
    // object. The log still offers "Job done.", so the text checked below cannot have come from a
    // job.
    bkObjectFactory::registerClass(QStringLiteral("quorvelUserJob"), [](const QVariantList&) -> QObject* { return nullptr; });
    window = dialog<bkwQuorvelRefreshStatus>(QStringLiteral("bkwQuorvelRefreshStatus"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("Status unknown."));
    bk::test::press(window->ctrOKCancel->cmdCancel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "Cancel closes it too";
}

#include "bkwQuorvelRefreshStatusTest.moc"

/*
 * Checks that a running job, whether a shown progress window or a live JobGuard, keeps the user's
 * clicks from the main window and holds back the application's exit. The fixture sets the pause
 * scale to 0 before each test and back to 1 after it. A job ends with hide() on the window or with
 * the guard's scope, and an exit asked for meanwhile takes effect once events are processed. The
 * tests therefore run the event loop before they look for it.
 */
#include "ShellTestSupport.h"

#include "ControlKit.h"
#include "JobGuard.h"
#include "bkwProgress.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

class JobUnderProgress : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        bk::ui::setPauseScale(0);
    }
    void TearDown() override
    {
        bk::ui::setPauseScale(1);
        ShellTest::TearDown();
    }
    // A click as the user makes it, through the window system, so that
    // modality applies.
    static void userClick(QWidget* button)
    {
        // The click goes to the native window, so the button's centre is translated into that
        // window's coordinates. The window must have been shown first, or windowHandle() is null.
        QWidget* top = button->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
    }
};

TEST_F(JobUnderProgress, ActionsWaitAndExitRunsOnceAfterTheJob)
{
    shelltest::RecordingApp& application = makeApp();
    // The main window with a menu action and, until the menu has File > Exit,
    // an exit action bound to the application's exit.
    QWidget main;
    auto* layout = new QVBoxLayout(&main);
    auto* action = new QPushButton(QStringLiteral("Sync"), &main);
    auto* exitAction = new QPushButton(QStringLiteral("Exit"), &main);
    layout->addWidget(action);
    layout->addWidget(exitAction);
    int started = 0;
    QObject::connect(action, &QPushButton::clicked, [&] { ++started; });
    QObject::connect(exitAction, &QPushButton::clicked, &application, &bkApplication::exit);
    main.resize(300, 200);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    userClick(action);
    ASSERT_EQ(started, 1) << "the click reaches the action while no job runs";

    QObject* made = factory->make(QStringLiteral("progress"));
    std::unique_ptr<bkwProgress> progress(qobject_cast<bkwProgress*>(made));
    ASSERT_NE(progress, nullptr);
    // Becomes null when the application object is destroyed, so the test can see its end without
    // touching a dead object.
    QPointer<shelltest::RecordingApp> app = &application;
    progress->show(2);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
    progress->setTotal(3);
    for (int record = 0; record < 3; ++record) {
        // The modal window swallows this click, so the count stays at the 1 from before the job.
        // The third update reaches the total of 3 and exit is still held: only hide() ends the
        // job.
        userClick(action);
        // The shutdown signal or the automation client reach exit directly.
        exitAction->click();
        progress->update();
        ASSERT_FALSE(app.isNull());
        EXPECT_FALSE(app->lExiting()) << record;
    }
    EXPECT_EQ(started, 1);
    progress->hide();
    EXPECT_FALSE(bk::ui::JobGuard::running());
    // The held exit runs from the event loop, once.
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions alone at this level, so they are sent explicitly
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.isNull());
    EXPECT_FALSE(bk::ui::JobGuard::held());
}

TEST_F(JobUnderProgress, ExitWithoutAJobRunsAtOnce)
{
    shelltest::RecordingApp& application = makeApp();
    application.exit();
    EXPECT_TRUE(application.lExiting());
}

TEST_F(JobUnderProgress, GuardOfATaskHoldsExitToo)
{
    shelltest::RecordingApp& application = makeApp(QString(), true);
    QPointer<shelltest::RecordingApp> app = &application;
    {
        bk::ui::JobGuard task;
        application.exit();
        // The second request while the guard lives must not add a second shutdown: the trace is
        // expected once.
        application.exit();
        EXPECT_FALSE(application.lExiting());
    }
    QCoreApplication::processEvents();
    ASSERT_FALSE(app.isNull());
    EXPECT_TRUE(app->lExiting());
    const int lines = static_cast<int>(std::count_if(app->traces.begin(), app->traces.end(), [](const QString& t) {
        return t.contains(QLatin1String("shutting down"));
    }));
    EXPECT_EQ(lines, 1);
}

} // namespace

/*
 * Drives the main window through creation, showing, closing and a new start, with the form
 * settings table as the memory between two runs. A run ends with close or exit followed by the
 * posted deletions; makeApp then begins the next run, which reads what the last one wrote. The
 * window only gets a stored place when the form manager has made the table first. Icon, menu and
 * close box are tested without that table.
 */
#include "FreeTable.h"
#include "ShellTestSupport.h"
#include "bkApplicationForm.h"
#include "bkFormMgr.h"
#include "bkWexmoraForm.h"

#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>

using shelltest::RecordingApp;
using shelltest::ShellTest;

namespace {

class MainForm : public ShellTest {
protected:
    // Makes the window by class name, as a run would, and passes the application to its init. The
    // cast gives null if the factory returns another type.
    bkApplicationForm* makeForm(bool closeBoxSaves = true)
    {
        auto* f = qobject_cast<bkApplicationForm*>(
            factory->make(QStringLiteral("bkWexmoraForm"), {}, {}, {bk::QObjectAdapter::fromObject(app.data())}));
        return f;
    }
    // The table as the form manager of a run makes it, kept by the manager
    // as the run keeps it.
    void makeFormSettings()
    {
        // Making the manager creates the table file. An assertion that fails in here leaves only
        // this helper, not the calling test.
        forms.reset(qobject_cast<bkFormMgr*>(factory->make(QStringLiteral("FormMgr"))));
        ASSERT_NE(forms, nullptr);
        ASSERT_TRUE(QFileInfo::exists(settingsPath()));
    }
    // Asks the application for its home, so it needs a living one; tests call makeApp again before
    // they read the rows.
    QString settingsPath() const { return bkFormMgr::settingsPathIn(app->getAppHome()); }
    // Opens the table anew on each call, so the rows are those stored by then and not an earlier
    // reading.
    std::shared_ptr<bk::Cursor> rows() { return bk::FreeTable::open(settingsPath().toStdString())->read(); }
    void TearDown() override
    {
        // The manager goes before the base fixture takes down what it was made with.
        forms.reset();
        ShellTest::TearDown();
    }

    std::unique_ptr<bkFormMgr> forms;
};

} // namespace

TEST_F(MainForm, WindowTakesCaptionFromTheApplicationAndBuildsItsMenu)
{
    makeApp();
    QPointer<bkApplicationForm> f = makeForm();
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Wexmora"));
    EXPECT_EQ(f->oApp(), app.data());
    // The menu program builds the bar once; without one nothing more is made.
    QWidget* bar = f->menuWidget();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("_Wexmora"));
    // With the menu program's name emptied, doMenu must leave the existing bar in place.
    f->setProperty("cMenu", QString());
    f->doMenu();
    EXPECT_EQ(f->menuWidget(), bar);
    EXPECT_TRUE(f->windowFlags() & Qt::WindowCloseButtonHint);

    f->show(2);
    QCoreApplication::processEvents();
    const QImage shot = f->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral(WEXMORA_TEST_BINARY_DIR "/wexmora-main-window.png")));
    f->release();
}

TEST_F(MainForm, FirstCloseWithoutTableWritesNothing)
{
    makeApp();
    bkApplicationForm* f = makeForm();
    f->show(2);
    EXPECT_FALSE(f->close()); // the window goes through release, later
    EXPECT_TRUE(app.isNull() || app->lExiting());
    // Deletions put off with deleteLater wait for an event loop, and none runs here, so they are
    // carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFileInfo::exists(userRoot() + QStringLiteral("/Wexmora/formSettings")));
}

TEST_F(MainForm, CloseBoxSavesThePlaceAndTheNextStartRestoresIt)
{
    makeApp();
    makeFormSettings();
    bkApplicationForm* f = makeForm();
    f->show(2);
    f->setGeometry(40, 50, 700, 420);
    // Read back and not assumed, because the window system may adjust the size asked for.
    const QRect placed = f->geometry();
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(app.isNull());
    makeApp();
    auto r = rows();
    ASSERT_EQ(r->reccount(), 1);
    // The class column comes back padded with blanks, so they are cut before comparing.
    EXPECT_EQ(bk::rtrim(r->value(1, "class").text()), "bkWexmoraForm");
    EXPECT_EQ(r->value(1, "width").toInt(), placed.width());

    bkApplicationForm* again = makeForm();
    // The stored place is already applied when the window is made, before any show.
    EXPECT_EQ(again->geometry().size(), placed.size());
    EXPECT_EQ(again->geometry().topLeft(), placed.topLeft());
    // Leaving through exit keeps the place saved last.
    again->setGeometry(0, 0, 300, 200);
    // Tells the application which window is its main form before exit. The 300 by 200 set above
    // must not be saved on this way out.
    app->setProperty("oAppMainForm", bk::QObjectAdapter::fromObject(again));
    app->exit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    makeApp();
    r = rows();
    ASSERT_EQ(r->reccount(), 1);
    EXPECT_EQ(r->value(1, "width").toInt(), placed.width());
}

// One table for every window: the form manager's Clear Form Settings
// forgets the main window's place too.
TEST_F(MainForm, ClearFormSettingsForgetsTheMainWindowsPlace)
{
    makeApp();
    makeFormSettings();
    bkApplicationForm* f = makeForm();
    const QRect designed = f->geometry();
    f->show(2);
    // Moved and resized from the designed place, so a restored geometry could not pass for the
    // designed one below.
    f->setGeometry(designed.left() + 30, designed.top() + 20, designed.width() + 40, designed.height() + 10);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    makeApp();
    ASSERT_EQ(rows()->reccount(), 1);
    // Lets go of the manager made in the first run before another is made for the new one.
    forms.reset();
    makeFormSettings();
    forms->clearSettings();
    EXPECT_EQ(rows()->reccount(), 0);
    bkApplicationForm* again = makeForm();
    EXPECT_EQ(again->geometry(), designed);
    again->release();
}

TEST_F(MainForm, WindowWithAnIconOfItsOwnKeepsIt)
{
    makeApp();
    const QString iconFile = root.path() + QStringLiteral("/app.png");
    QPixmap red(8, 8);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(iconFile));
    app->property("oIcon").value<QObject*>()->setProperty("picture", iconFile);

    bkWexmoraForm own;
    QPixmap blue(8, 8);
    blue.fill(Qt::blue);
    // The icon is set before init, so init finds one there and must not put the application's red
    // one over it.
    own.setWindowIcon(QIcon(blue));
    own.init({bk::QObjectAdapter::fromObject(app.data())});
    EXPECT_EQ(own.windowIcon().pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::blue));

    // This window has no icon of its own and takes the application's.
    bkApplicationForm* taken = makeForm();
    ASSERT_FALSE(taken->windowIcon().isNull());
    EXPECT_EQ(taken->windowIcon().pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::red));
    taken->release();
}

TEST_F(MainForm, ShownWindowStaysShownWhenItsCloseBoxChanges)
{
    makeApp();
    QPointer<bkApplicationForm> f = makeForm();
    ASSERT_FALSE(f.isNull());
    // Calls Qt's own show, not the form's show that takes a number.
    f->QMainWindow::show();
    ASSERT_TRUE(f->isVisible());
    // Changing window flags hides a window in Qt, so setCloseBox has to show it again. The
    // repeated true covers a call that changes nothing.
    for (bool on : {false, true, true}) {
        f->setCloseBox(on);
        EXPECT_TRUE(f->isVisible()) << on;
        EXPECT_EQ(bool(f->windowFlags() & Qt::WindowCloseButtonHint), on);
    }
    f->release();
}

// A shop's day with the program as it ships, its windows driven as a person
// drives them: a first start on empty folders, the store and the back office
// set up in the options dialog, the back office's items pulled, a category
// tree, a product and a family made in their forms, the sync that fills the
// fake store, an order from the store written into the QuickBooks simulator,
// a scheduled Sync All that finds nothing left to do, and the products
// exported and imported again. Each window the day passes through is
// grabbed into screenshots/ as shopday-<step>.png.

#include "BigCommerceFake.h"
#include "EntryWalk.h"
#include "ProgramRun.h"
#include "ShellTestSupport.h"
#include "WebDavFake.h"

#include "MenuEntry.h"
#include "QbDesktopSim.h"
#include "QbSimCompany.h"
#include "SqliteBackend.h"
#include "FreeTable.h"
#include "TextCompare.h"
#include "StartUp.h"
#include "bkContainers.h"
#include "bkForm.h"
#include "bkTextBox.h"
#include "bkWexmoraForm.h"
#include "GridColumns.h"
#include "bkHostCallButton.h"
#include "bkTreeview.h"
#include "bkwCategory2TVForm.h"
#include "bkwProductForm.h"
#include "bkwFamilyForm.h"
#include "bkwFamilyMemberForm.h"
#include "bkCombobox.h"
#include "bkTextControls.h"
#include "bkwCategoryLinkTree.h"
#include "bkPage.h"
#include "wxMultiImage.h"
#include "bkwExportOptions.h"
#include "bkwImportProducts.h"
#include "PythonCsv.h"
#include "CatalogSettings.h"
#include "bkwObjectFactory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QRegularExpression>
#include <QImage>
#include <QTextEdit>
#include <QTreeWidgetItem>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using nlohmann::json;

// The program's application object with boxes recorded, and with no look
// for a newer version on a machine of the test's.
class DayApp : public shelltest::RecordingApp {
public:
    // Port 1 of the loopback address keeps a request built on this property on the test's own
    // machine. It is set in the constructor, so it holds before other code is handed the object.
    DayApp() { setProperty("cUpdateSite", QStringLiteral("http://127.0.0.1:1/")); }
};

// Turns a widget caption into the text a person reads. "&OK" becomes "OK" and "Price && Quantity"
// becomes "Price & Quantity"; runs of blanks shrink to one and the ends are trimmed.
QString plain(QString caption)
{
    // Doubled ampersands are parked on a control character first. Removing single ampersands
    // straight away would delete both halves of "&&" and lose the sign that is really shown.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption.simplified();
}

// A file that cannot be opened reads as empty, with no failure raised here; the caller notices
// when the text it looks for is not found.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs act on the first window of the class (or one deriving from it) that
// shows while trigger runs, from the event loop its show spins: a modal
// window is answered as the person in front of it would.
class WhenShown : public QObject {
public:
    // The filter sits on the application object, so it sees the show events of windows that do not
    // exist yet. The class name is kept as a bare pointer and must outlive this object; the
    // callers pass string literals.
    WhenShown(const char* className, std::function<void(QWidget*)> act) : m_class(className), m_act(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    ~WhenShown() override { qApp->removeEventFilter(this); }
    bool done = false;

protected:
    // Claims the first matching window and leaves the work to a queued call. The event itself is
    // passed on in every case, so the window shows as it would without the filter.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once a window is taken, later ones of the same class are left alone, including one that
        // act opens itself.
        if (event->type() != QEvent::Show || m_taken) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // Child widgets show too, so only real windows count. The name is compared along the
        // meta-object's chain of base classes, which is why a derived form matches its base's
        // name.
        if (!w || !w->isWindow() || !w->inherits(m_class)) return false;
        m_taken = true;
        QPointer<QWidget> shown(w);
        // A zero timer puts act off until the show event is over and an event loop turns. For a
        // modal window that is its own loop, while the trigger is still waiting inside it. With
        // this object as context, the call is dropped if the object is gone by then.
        QTimer::singleShot(0, this, [this, shown] {
            if (shown) m_act(shown.data());
            done = true;
            // A step that failed part way leaves no window waiting.
            if (shown && shown->isVisible()) {
                ADD_FAILURE() << shown->metaObject()->className() << " was left open";
                // A window still open here would keep a modal trigger from returning and hang the
                // test, so it is put away by the means its kind offers: release for a bkForm,
                // reject for another dialog, close for the rest.
                if (auto* f = qobject_cast<bkForm*>(shown.data())) f->release();
                else if (auto* d = qobject_cast<QDialog*>(shown.data())) d->reject();
                else shown->close();
            }
        });
        return false;
    }

private:
    const char* m_class;
    std::function<void(QWidget*)> m_act;
    // Set when a window is claimed, before act has run; done follows only after act has returned.
    bool m_taken = false;
};

// Fixture for one long day. The steps are methods that build on each other through shared members:
// editTheProduct sets edited, makeTheFamily sets family, exportTheProducts sets exported, and
// later steps read them. They must therefore run in the order the test gives. Steps drive the
// windows, then check the result in the catalogue file, the fake store or the simulated company.
class ShopDay : public shelltest::ShellTest {
protected:
    // Puts up everything the program will meet before it is started: factory, command line, fake
    // store and share, environment, simulated QuickBooks and the recording application class. A
    // failed assertion here ends the set-up at that point.
    void SetUp() override
    {
        ShellTest::SetUp();
        // The program's own factory, as its start makes it.
        programFactory = std::make_unique<bkwObjectFactory>();
        ASSERT_TRUE(programFactory->init());
        // The scope object holds the global name oFactory for as long as it lives; TearDown resets
        // it by hand to choose the moment.
        factoryScope.emplace("oFactory", bk::QObjectAdapter::wrap(programFactory.get()));
        commandLine.emplace("gcCommandLine", bk::Value(std::string()));
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        ASSERT_TRUE(share.start()) << share.why().toStdString();
        // The values are saved before the next lines overwrite them. A variable that was not set
        // comes back as a null array, which TearDown tells apart from an empty one.
        for (const char* name : {"WEXMORA_BIGCOMMERCE_API_HOST", "WEXMORA_BIGCOMMERCE_WEBDAV_CA_FILE"})
            deployment[name] = qgetenv(name);
        qputenv("WEXMORA_BIGCOMMERCE_API_HOST", store.base().toUtf8());
        qputenv("WEXMORA_BIGCOMMERCE_WEBDAV_CA_FILE", share.ca().toUtf8());
        // QuickBooks desktop is the simulator, over a company with items.
        company = std::make_shared<QbSimCompany>(std::string(WEXMORA_FAKES_DIR) + "/tables");
        ASSERT_TRUE(company->loadFixture(WEXMORA_FIXTURES_DIR "/qbdesktop/cycle.xml"));
        // Each QBXML object is new, but all share the one company, so what one session writes is
        // there for the next one and for the checks. The lambda holds this fixture and may be
        // called only while it lives.
        bkObjectFactory::registerClass(QStringLiteral("QBXML"), [this](const QVariantList&) -> QObject* {
            return new QbDesktopSim(company);
        });
        // The application object made under this class name is a DayApp, which is what lets
        // runProgram cast oApp to RecordingApp and the steps read its boxes.
        bk::ui::registerKit<DayApp>(QStringLiteral("bkWexmora"));
        // The pictures go to the build folder and not to the temporary root, so they are still
        // there after the test. A folder left by an earlier run is no error.
        folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
        QDir().mkpath(folder);
    }

    void TearDown() override
    {
        // The program's own classes again for whatever runs next.
        bk::shell::registerClasses();
        shelltest::registerAll();
        // A null value stands for a variable that was not set before, so it is removed again
        // rather than left behind as an empty one.
        for (const auto& [name, value] : deployment)
            if (value.isNull()) qunsetenv(name.c_str());
            else qputenv(name.c_str(), value);
        commandLine.reset();
        // The global name goes before the factory it wraps; the other way round, oFactory would
        // for a moment refer to a destroyed object.
        factoryScope.reset();
        programFactory.reset();
        ShellTest::TearDown();
    }

    // The program's start-up and run, with the day played once its main
    // window stands and its event loop runs.
    void runProgram(const std::function<void()>& day)
    {
        bool played = false;
        QTimer poll;
        // An interval of zero fires whenever an event loop has nothing else to do, so the day
        // begins soon after the window stands without a guessed delay.
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* main = mainForm();
            // The timer also fires in nested loops, such as that of a dialog shown during
            // start-up. Level 1 means that only the program's outermost loop is running, so the
            // day does not start from inside something else.
            if (!main || !main->isVisible() || QThread::currentThread()->loopLevel() != 1) return;
            // Stopped before the day begins: the day's own dialogs spin event loops, and a running
            // timer would fire in them.
            poll.stop();
            played = true;
            // Looked up in each run, because the start-up makes the application object and the
            // second installation has its own. If oApp is not a RecordingApp the cast gives null.
            app = dynamic_cast<shelltest::RecordingApp*>(bk::QObjectAdapter::globalObject("oApp"));
            {
                // Leaving the block asks the program to exit, also when a step has failed and the
                // day returns early. Without it the event loop would run on and runStartUp would
                // not come back. The object is looked up again since the day may have ended it
                // already.
                const auto end = qScopeGuard([this] {
                    if (QObject* a = bk::QObjectAdapter::globalObject("oApp")) QMetaObject::invokeMethod(a, "exit");
                });
                day();
            }
        });
        poll.start();
        // This call runs the program, event loop included, and returns after the exit asked for
        // above. The timer and the flag it captures by reference are locals here, so they outlive
        // every call of the lambda.
        ASSERT_EQ(bk::runStartUp(QString(), false), 0);
        EXPECT_TRUE(played) << "the main window never stood";
    }

    // Gives null while there is no application object or it has no main form yet, so the poll can
    // ask from the first moment of the start-up.
    static bkWexmoraForm* mainForm()
    {
        QObject* a = bk::QObjectAdapter::globalObject("oApp");
        return a ? qobject_cast<bkWexmoraForm*>(a->property("oAppMainForm").value<QObject*>()) : nullptr;
    }

    // The entry of the main window's bar at the path ("Tools > Options").
    static QAction* entry(const QString& path)
    {
        // For "Tools > Options" the steps are "Tools" and "Options". The first is sought in the
        // bar, the second in the menu below it, and only the last step's action is returned. A
        // step that is not found, or a middle step without a menu, gives null.
        const QStringList steps = path.split(QStringLiteral(" > "));
        auto* bar = qobject_cast<QMenuBar*>(mainForm()->menuWidget());
        if (!bar) return nullptr;
        QList<QAction*> actions = bar->actions();
        for (int i = 0; i < steps.size(); ++i) {
            QAction* found = nullptr;
            // An entry may carry three dots after its name, so "Options" also finds "Options...".
            // The loop does not stop at a hit: of two entries with the same prompt the last is
            // taken.
            for (QAction* a : actions)
                if (bk::shell::plainPrompt(a) == steps[i] || bk::shell::plainPrompt(a) == steps[i] + QStringLiteral("..."))
                    found = a;
            if (!found) return nullptr;
            if (i == steps.size() - 1) return found;
            if (!found->menu()) return nullptr;
            // The menu is never opened on the screen, so the signal that goes with opening is sent
            // by hand. It comes before the entries are read, so that a menu which fills itself or
            // enables entries on opening has done so.
            emit found->menu()->aboutToShow();
            actions = found->menu()->actions();
        }
        return nullptr;
    }

    // The entries of a pad as they read, for a path that names none.
    static QStringList prompts(const QString& pad)
    {
        QStringList out;
        // For a failure message only: a path that leads nowhere, or to an entry without a menu,
        // gives an empty list rather than a failure of its own.
        if (QAction* a = entry(pad); a && a->menu())
            for (QAction* e : a->menu()->actions()) out << bk::shell::plainPrompt(e);
        return out;
    }
    // Triggers a menu entry as the program would on a click. If the entry opens a modal window,
    // this returns only after that window has closed, so such calls are made through modal. For
    // "File > Export > Products" a failure lists what stands under "File > Export".
    static void choose(const QString& path)
    {
        QAction* a = entry(path);
        ASSERT_NE(a, nullptr) << path.toStdString() << " is not there: "
                              << prompts(path.section(QStringLiteral(" > "), 0, -2)).join(u'|').toStdString();
        ASSERT_TRUE(a->isEnabled()) << path.toStdString();
        a->trigger();
    }

    // The person's part: the choosing, the typing, the clicking.
    static QPushButton* button(QWidget* in, const QString& caption)
    {
        // Hidden buttons are passed over because another page may hold one with the same caption.
        // When none is visible the result is null, which click reports.
        for (QPushButton* b : in->findChildren<QPushButton*>())
            if (plain(b->text()) == caption && b->isVisible()) return b;
        return nullptr;
    }
    // The mouse event is sent straight to the button, so the checks come first: a disabled button
    // would swallow the click and the step would fail much later. The call returns after the
    // button's handlers have, modal windows included.
    static void click(QAbstractButton* b)
    {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    template <typename T>
    static T* control(QWidget* in, const char* name)
    {
        // Several pages may hold a control of the same name, so a visible one is preferred.
        // Failing that, a hidden one is returned, and the caller's check can then name it instead
        // of reporting a null pointer.
        for (T* c : in->findChildren<T*>(QString::fromLatin1(name)))
            if (c->isVisible()) return c;
        return in->findChild<T*>(QString::fromLatin1(name));
    }
    // The text over the box's, typed, and the box left as the person leaves it.
    static void type(QLineEdit* box, const QString& text)
    {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible() && box->isEnabled()) << box->objectName().toStdString();
        // Keyboard focus belongs to the active window, so the box's window is made active before
        // the box takes the focus.
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        // Selecting everything and pressing Delete empties the box whatever it held, so the result
        // is the typed text alone and not an addition to it.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        // Tab moves the focus on, so code that runs when the box is left gets its turn; the events
        // processed afterwards cover what that code has queued.
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // A name that is not found ends as a null box, which type reports.
    static void typeInto(QWidget* in, const char* name, const QString& text) { type(control<QLineEdit>(in, name), text); }
    // The item of the list as the person picks it: its first letters typed.
    static void choose(QComboBox* list, const QString& item)
    {
        ASSERT_NE(list, nullptr);
        // The search is for the whole text, upper and lower case included, so a missing item is
        // told apart from keys that picked the wrong one.
        ASSERT_NE(list->findText(item), -1) << list->objectName().toStdString() << " has no " << item.toStdString();
        QApplication::setActiveWindow(list->window());
        list->setFocus();
        // The whole text is typed, not only its first letter, so that items with a common
        // beginning are told apart. The comparison below confirms where the selection ended up.
        QTest::keyClicks(list, item);
        QCoreApplication::processEvents();
        ASSERT_EQ(list->currentText(), item) << list->objectName().toStdString();
    }
    // Sets a state rather than toggling it: a box that already stands as wanted is not clicked.
    // The click lands half the box's height in from the left and down, at (10, 10) for a box 20
    // high.
    static void tick(QWidget* in, const char* name, bool on)
    {
        auto* box = control<QCheckBox>(in, name);
        ASSERT_NE(box, nullptr) << name;
        ASSERT_TRUE(box->isVisible() && box->isEnabled()) << name;
        // On its mark: a wide box takes a click only on its mark and caption.
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
        ASSERT_EQ(box->isChecked(), on) << name;
    }
    // The tab of that caption, wherever in the window, clicked.
    static void page(QWidget* in, const QString& caption)
    {
        // Tab frames can be nested, so all of them are searched. A frame on a page that is not in
        // front is not visible and is skipped, so the outer page has to be chosen first. Captions
        // are compared whole, which keeps "Data" apart from "Data/Sync".
        for (QTabWidget* frame : in->findChildren<QTabWidget*>()) {
            if (!frame->isVisible()) continue;
            for (int i = 0; i < frame->count(); ++i)
                if (plain(frame->tabText(i)) == caption) {
                    QTabBar* bar = frame->tabBar();
                    // The click goes to the tab bar at the tab's own rectangle, so the frame's
                    // normal page change takes place. The check after it catches a page that
                    // refused to come to the front.
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                    QCoreApplication::processEvents();
                    ASSERT_EQ(frame->currentIndex(), i) << caption.toStdString();
                    return;
                }
        }
        FAIL() << "no page " << caption.toStdString() << " in " << in->metaObject()->className();
    }

    // Pending events run first so that the window is grabbed as it stands after the last step. A
    // picture that cannot be saved is reported but does not stop the day.
    void picture(QWidget* window, const QString& step)
    {
        QCoreApplication::processEvents();
        const QString file = folder + QStringLiteral("shopday-") + entrywalk::fileName(step) + QStringLiteral(".png");
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }

    // The modal window of the class that the trigger opens, handled by act.
    void modal(const char* className, const std::function<void()>& trigger, const std::function<void(QWidget*)>& act)
    {
        // The watcher has to exist before the trigger, because a modal window shows and closes
        // while the trigger is still running. A window that is not modal is dealt with by the
        // event processing after it.
        WhenShown when(className, act);
        trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(when.done) << className << " did not show";
    }

    QString globalPath() const
    {
        // The first installation lies under the fixture's shared root. Once secondRoot is set, say
        // to /tmp/b, the path becomes /tmp/b/shared/Documents/Wexmora/. It ends in a slash, so
        // file names are simply appended.
        return (secondRoot.isEmpty() ? sharedRoot() : secondRoot + QStringLiteral("/shared")) + QStringLiteral("/Documents/Wexmora/");
    }
    QString secondRoot; // the installation the day goes on in, when not the first
    // A step notes the number of boxes before it begins and passes it here, so it sees only what
    // was said since. Without an application object the list is empty.
    QStringList boxesSince(qsizetype from) const
    {
        QStringList out;
        for (qsizetype i = from; app && i < app->boxes.size(); ++i) out << app->boxes[i].text.simplified();
        return out;
    }

    // What a sync said since then: that it completed, without an error.
    void expectCompleted(qsizetype boxed) const
    {
        const QStringList said = boxesSince(boxed);
        EXPECT_FALSE(said.isEmpty()) << "the sync said nothing";
        for (const QString& box : said) {
            EXPECT_TRUE(box.contains(QLatin1String("complete"))) << box.toStdString();
            // Catches any count but zero: "1 error occurred" and "12 errors occurred" match, "0
            // errors occurred" does not, since the number has to start with 1 to 9.
            EXPECT_FALSE(box.contains(QRegularExpression(QStringLiteral("\\b[1-9]\\d* errors? occurred")))) << box.toStdString();
        }
    }

    // ---- the day's steps ----

    void setUpStoreAndBackOffice()
    {
        const qsizetype boxed = app->boxes.size();
        picture(mainForm(), QStringLiteral("1 first start"));
        // The second argument opens the dialog and waits in it, the third does the filling in.
        // Each page is brought to the front before its controls are used, because the typing and
        // ticking helpers accept visible controls only.
        modal("bkwOptions", [] { choose(QStringLiteral("Tools > Options")); }, [this](QWidget* d) {
            picture(d, QStringLiteral("1 options"));
            typeInto(d, "txtCompanyName", QStringLiteral("Trail & Rain Outfitters"));
            page(d, QStringLiteral("Ecommerce App"));
            choose(control<QComboBox>(d, "cboWebApp"), QStringLiteral("BigCommerce"));
            page(d, QStringLiteral("API Credentials"));
            typeInto(d, "txtClientID", QStringLiteral("fake-client"));
            typeInto(d, "txtAccessToken", QStringLiteral("fake-token"));
            typeInto(d, "txtStoreHash", QStringLiteral("fakestore"));
            typeInto(d, "txtStoreFrontURL", store.base());
            picture(d, QStringLiteral("1 options store"));
            page(d, QStringLiteral("WebDAV Credentials"));
            typeInto(d, "txtUserWebDAV", QStringLiteral("dav-user"));
            typeInto(d, "txtPassword", share.password());
            typeInto(d, "txtWebDAVURL", share.base() + QStringLiteral("dav"));
            picture(d, QStringLiteral("1 options webdav"));
            page(d, QStringLiteral("Back Office"));
            choose(control<QComboBox>(d, "cboBackOfficeSystem"), QStringLiteral("QuickBooks"));
            page(d, QStringLiteral("Data"));
            type(control<bkGetFile>(d, "getQBFileName")->txtGetFile, QStringLiteral("C:\\QuickBooks\\Wexmora Sample.qbw"));
            // The item's own name becomes the SKU: "Hats:Caps:Green Cap" in QuickBooks is expected
            // later as "Green Cap" in the store and in the exported file.
            choose(control<QComboBox>(d, "cboPOSsku"), QStringLiteral("Name"));
            // The shipping item the orders name is a non-inventory item.
            tick(d, "chkIncludeNonInventory", true);
            picture(d, QStringLiteral("1 options back office"));
            page(d, QStringLiteral("Sales Order"));
            tick(d, "chkSyncCustomersToPOS", true);
            picture(d, QStringLiteral("1 options sales order"));
            // Prices and quantities are typed in the catalogue here, not
            // only taken from the back office.
            page(d, QStringLiteral("Data/Sync"));
            tick(d, "chkPriceQtyEnabled", true);
            picture(d, QStringLiteral("1 options data sync"));
            // OK is what closes the dialog. If an earlier assertion in this lambda fails the
            // button is never reached, and WhenShown reports the open window and puts it away.
            click(button(d, QStringLiteral("OK")));
        });
        // The boxes are joined and compared with an empty text, so a failure prints what the
        // program said and not only that it said something.
        EXPECT_EQ(boxesSince(boxed).join(u'|').toStdString(), "");
        // What was typed is in the option files.
        const QString global = QString::fromUtf8(readAll(globalPath() + QStringLiteral("WexmoraGlobal.xml")));
        EXPECT_TRUE(global.contains(QStringLiteral("<possystem>QuickBooks</possystem>"))) << global.toStdString();
        // The ampersand typed as part of the name must be escaped in the file, where it would
        // otherwise break the XML.
        EXPECT_TRUE(global.contains(QStringLiteral("<companyname>Trail &amp; Rain Outfitters</companyname>")));
        const QString web = QString::fromUtf8(readAll(globalPath() + QStringLiteral("bigcommerce.xml")));
        EXPECT_TRUE(web.contains(QStringLiteral("<storehash>fakestore</storehash>"))) << web.toStdString();
        // The ticked box must also have reached the back office object of the running program, not
        // only the file, because the pull follows in the same run.
        QObject* profile = bk::QObjectAdapter::globalObject("oBackOfficeApp");
        ASSERT_NE(profile, nullptr);
        EXPECT_TRUE(profile->property("lIncludeNonInventory").toBool());
    }

    // A button of the main window by the mouse, and the work it starts
    // through to its end.
    // A dialog the work asks through is grabbed and answered with OK.
    void press(const char* name, const char* asks = nullptr, const QString& step = {})
    {
        // The button is found by object name, so a changed caption does not matter here. With asks
        // given, the click must open that dialog; without it the click is all.
        auto* b = mainForm()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        if (asks)
            modal(asks, [&] { click(b); }, [&](QWidget* d) {
                picture(d, step);
                click(button(d, QStringLiteral("OK")));
            });
        else
            click(b);
        QCoreApplication::processEvents();
        // Keeps the event loop turning until the program reports no sync running, for at most
        // 120000 ms, two minutes. Events are processed just before, so that work queued by the
        // click gets its turn before the flag is first read.
        QTRY_VERIFY_WITH_TIMEOUT(!app->isSyncRunning(), 120000);
    }
    // A form the main window's button opens, once it shows.
    template <typename T>
    T* openedBy(const char* name)
    {
        auto* b = mainForm()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        // A gtest ASSERT can only stand in a function returning void, so a button that is missing
        // or disabled is recorded by hand and null returned, which the callers check.
        if (!b || !b->isEnabled()) {
            ADD_FAILURE() << name << " cannot be pressed";
            return nullptr;
        }
        QTest::mouseClick(b, Qt::LeftButton);
        T* form = nullptr;
        // The form may come up in the click itself or later from the event loop, so up to 200
        // rounds of events are allowed. It is recognised by its type among the top-level windows,
        // and only once it is visible.
        for (int i = 0; i < 200 && !form; ++i) {
            QCoreApplication::processEvents();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<T*>(w); f && f->isVisible()) form = f;
        }
        EXPECT_NE(form, nullptr) << name << " opened no " << T::staticMetaObject.className();
        return form;
    }
    // A form of records closed by its Close button.
    static void closeForm(bkMaintForm* f)
    {
        // Closing may delete the form, so it is watched through a pointer that turns null when
        // that happens; either a deleted or a hidden form counts as closed.
        QPointer<bkMaintForm> form(f);
        click(f->cmdClose);
        QCoreApplication::processEvents();
        // Processing events does not by itself carry out a deleteLater asked for at this loop
        // level, so the deferred deletions are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!form || !form->isVisible()) << "the form stays open";
    }
    // The path goes through globalPath, so every query made after secondRoot is set reads the
    // second installation's catalogue.
    std::string catalogue() const { return (globalPath() + QStringLiteral("data/riRadUdira.wxdb")).toStdString(); }
    // Opens the catalogue file anew for each query and so sees what the program has written to it,
    // not what a form holds in memory. It returns the first column of the first row, or an empty
    // value when there is no row. Rows count from 1, columns from 0.
    bk::Value stored(const std::string& sql, const std::vector<bk::Value>& args = {}) const
    {
        bk::SqliteBackend db(catalogue());
        bk::CursorPtr c = db.select(sql, args);
        return c && c->reccount() ? c->value(1, 0) : bk::Value();
    }
    // Serves for any single whole number, not only counts: the steps also fetch primary keys with
    // it and then require them to be above 0.
    int64_t count(const std::string& sql) const { return stored(sql).toInt(); }

    void pullTheItems()
    {
        const qsizetype boxed = app->boxes.size();
        press("cmdSyncPOS");
        picture(mainForm(), QStringLiteral("2 after the pull"));
        expectCompleted(boxed);
        for (const char* item : {"Hats:Caps:Red Cap", "Hats:Caps:Green Cap", "Hats:Caps:White Cap"}) {
            const QbSimCompany::Record* r = company->find("ItemInventory", item);
            ASSERT_NE(r, nullptr) << item;
            // The item's ListID in the simulated company is the key the product row keeps in
            // posPK. Exactly one row must carry it: 0 means the item was not pulled, 2 that it
            // came twice. The column is trimmed because it may be padded with blanks.
            EXPECT_EQ(count("select count(*) from product where rtrim(posPK) = '" + r->fields.at("ListID") + "'"), 1)
                << item;
        }
    }

    // A category tree made in its form: a top category with a child.
    void makeCategories()
    {
        bkwCategory2TVForm* f = openedBy<bkwCategory2TVForm>("cmdEditCategories");
        ASSERT_NE(f, nullptr);
        picture(f, QStringLiteral("2 categories"));
        // Adds one category beneath the node with the given key. An assertion that fails in this
        // lambda leaves only the lambda, so the queries after each call are what stop
        // makeCategories.
        const auto addUnder = [&](const QString& parentKey, const QString& name) {
            QTreeWidgetItem* parent = f->tvSelect->node(parentKey);
            ASSERT_NE(parent, nullptr) << parentKey.toStdString();
            // The click below needs the item's rectangle inside the visible part of the tree.
            f->tvSelect->scrollToItem(parent);
            QTest::mouseClick(f->tvSelect->viewport(), Qt::LeftButton, {}, f->tvSelect->visualItemRect(parent).center());
            QCoreApplication::processEvents();
            // The new category goes under the current node, so the selection is checked before Add
            // is pressed.
            ASSERT_EQ(f->tvSelect->currentItem(), parent);
            click(f->cmdAdd);
            type(f->txtName, name);
            click(f->cmdSave);
            QCoreApplication::processEvents();
        };
        addUnder(QStringLiteral("Store"), QStringLiteral("Outdoor Wear"));
        const int64_t top = count("select pk from category2 where rtrim(name) = 'Outdoor Wear'");
        ASSERT_GT(top, 0);
        // The first category's primary key is turned into its tree key, which finds the node just
        // made. This is why the key is read from the catalogue between the two additions.
        addUnder(bk::getTVKey(top), QStringLiteral("Rain Hats"));
        picture(f, QStringLiteral("2 categories made"));
        const int64_t child = count("select pk from category2 where rtrim(name) = 'Rain Hats'");
        ASSERT_GT(child, 0);
        // The name alone would not show where the child hangs, so its parent link is compared with
        // the key of the top category.
        EXPECT_EQ(count("select fkParent from category2 where pk = " + std::to_string(child)), top);
        closeForm(f);
    }

    // The item of the tree ticked as the person ticks it: chosen, then Space.
    static void tickItem(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        // The state is noted before the key is sent, to tell whether the key had an effect. The
        // item must be unticked at the start, because Space on a ticked one would clear it and
        // fail the last check.
        const Qt::CheckState before = item->checkState(0);
        QTest::keyClick(tree->viewport(), Qt::Key_Space);
        QCoreApplication::processEvents();
        // The key went to the viewport first. Only if that changed nothing is it sent to the tree
        // itself; a second Space after a successful one would take the tick off again.
        if (item->checkState(0) == before) QTest::keyClick(tree, Qt::Key_Space);
        ASSERT_EQ(item->checkState(0), Qt::Checked) << item->text(0).toStdString();
    }
    // The file chooser answered with the file's full path typed, then Open.
    static void answerFile(QWidget* dialog, const QString& file)
    {
        // Qt's own file dialog calls its name box fileNameEdit. If there is no box of that name
        // the first line edit of the dialog is used.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) name = dialog->findChild<QLineEdit*>();
        ASSERT_NE(name, nullptr) << dialog->metaObject()->className();
        type(name, file);
        QTest::keyClick(name, Qt::Key_Return);
    }

    void editTheProduct()
    {
        // This local name hides the method picture, which is why the method is called through
        // this-> in the rest of the step.
        const QString picture = globalPath() + QStringLiteral("Source Images/rain-cap.jpg");
        QDir().mkpath(QFileInfo(picture).absolutePath());
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(picture, "JPG"));
        const qsizetype boxed = app->boxes.size();
        bkwProductForm* f = openedBy<bkwProductForm>("cmdEditProducts");
        ASSERT_NE(f, nullptr);
        this->picture(f, QStringLiteral("2 products"));
        // The product edited is the one the form opens on; none is looked up. The push, the order
        // and the export all expect it to be the Green Cap.
        edited = f->oCursor()->getPK();
        ASSERT_GT(edited, 0);
        // The record is put into editing first, because type accepts enabled boxes only.
        click(f->cmdEdit);
        type(f->txtName, kName);
        page(f, QStringLiteral("Description"));
        QTextEdit* editor = nullptr;
        // The page may hold more than one text editor, so the one that is visible and can be
        // written in is taken, whatever its name.
        for (QTextEdit* e : f->pageDescription->findChildren<QTextEdit*>())
            if (e->isVisible() && !e->isReadOnly()) editor = e;
        ASSERT_NE(editor, nullptr) << "no editor on the description page";
        editor->setFocus();
        // The keys add to whatever the description already holds, so the checks look for this text
        // within the stored one and do not ask for equality.
        QTest::keyClicks(editor, kDescription);
        this->picture(f, QStringLiteral("2 product description"));
        page(f, QStringLiteral("Category"));
        for (const char* name : {"Outdoor Wear", "Rain Hats"})
            tickItem(f->tvCategories, f->tvCategories->node(bk::getTVKey(count(std::string("select pk from category2 where rtrim(name) = '") + name + "'"))));
        this->picture(f, QStringLiteral("2 product categories"));
        page(f, QStringLiteral("Images"));
        auto* images = qobject_cast<wxMultiImage*>(f->ctrImages);
        ASSERT_NE(images, nullptr) << (f->ctrImages ? f->ctrImages->metaObject()->className() : "no images panel");
        modal("QFileDialog", [&] { click(images->cmdAdd); }, [&](QWidget* d) {
            this->picture(d, QStringLiteral("2 product picture chooser"));
            answerFile(d, picture);
        });
        this->picture(f, QStringLiteral("2 product images"));
        // The chosen file must be in the list before the record is saved; the photo table is
        // checked only after the save.
        EXPECT_EQ(images->lstImage->count(), 1);
        page(f, QStringLiteral("Price & Quantity"));
        type(f->txtBasePrice, kPrice);
        type(f->txtQuantity, kQuantity);
        this->picture(f, QStringLiteral("2 product price"));
        click(f->cmdSave);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxesSince(boxed).join(u'|').toStdString(), "");
        const std::string pk = std::to_string(edited);
        EXPECT_EQ(bk::catalog::alltrim(stored("select name from product where pk = " + pk).toString()), kName.toStdString());
        EXPECT_NE(stored("select description from product where pk = " + pk).toString().find(kDescription.toStdString()),
                  std::string::npos);
        EXPECT_DOUBLE_EQ(stored("select basePrice from product where pk = " + pk).toDouble(), kPrice.toDouble());
        EXPECT_EQ(count("select quantity from product where pk = " + pk), kQuantity.toInt());
        // Counts links to just the two ticked categories, so 2 means both were stored, and a link
        // to some other category does not disturb the check.
        EXPECT_EQ(count("select count(*) from catlink where fkParent = " + pk +
                        " and fkCategory in (select pk from category2 where rtrim(name) in ('Outdoor Wear', 'Rain Hats'))"),
                  2);
        EXPECT_EQ(count("select count(*) from photo where fk = " + pk), 1);
        closeForm(f);
    }

    // A family of two of the pulled caps, made in its form.
    void makeTheFamily()
    {
        const qsizetype boxed = app->boxes.size();
        bkwFamilyForm* f = openedBy<bkwFamilyForm>("cmdEditFamilies");
        ASSERT_NE(f, nullptr);
        picture(f, QStringLiteral("2 families"));
        // The family form has a cmdAdd of its own that adds a member and hides the one inherited
        // from the record form. Going through the base type reaches the button that adds a record,
        // so records->cmdAdd makes a family and f->cmdAdd opens the member form.
        bkMaintForm* records = f;
        click(records->cmdAdd);
        type(f->txtName, QStringLiteral("Trail Caps"));
        page(f, QStringLiteral("Category"));
        tickItem(f->tvCategories, f->tvCategories->node(bk::getTVKey(count("select pk from category2 where rtrim(name) = 'Outdoor Wear'"))));
        // A new family is stored before it takes members.
        click(records->cmdSave);
        QCoreApplication::processEvents();
        family = count("select pk from family where rtrim(name) = 'Trail Caps'");
        ASSERT_GT(family, 0) << boxesSince(boxed).join(u'|').toStdString();
        click(records->cmdEdit);
        page(f, QStringLiteral("Options"));
        type(f->txtLabel[0], QStringLiteral("Colour"));
        f->edtValues[0]->setFocus();
        // The option's values are given as one text parted by a comma. They must be in place
        // before the members are added, since each member then chooses one of them. Tab leaves the
        // box as a person would.
        QTest::keyClicks(f->edtValues[0], QStringLiteral("Red,White"));
        QTest::keyClick(f->edtValues[0], Qt::Key_Tab);
        picture(f, QStringLiteral("2 family options"));
        page(f, QStringLiteral("Members"));
        // Each pulled cap is paired with the option value it stands for: the SKU narrows the list
        // to that cap, the colour is then chosen in the member form.
        for (const auto& [sku, colour] : {std::pair{"Red Cap", "Red"}, std::pair{"White Cap", "White"}}) {
            type(f->txtSKUFilter, QString::fromLatin1(sku));
            modal("bkwFamilyMemberForm", [&] { click(f->cmdAdd); }, [&](QWidget* d) {
                auto* member = qobject_cast<bkwFamilyMemberForm*>(d);
                picture(d, QStringLiteral("2 family member ") + QString::fromLatin1(colour));
                // A failure here leaves the lambda with the form still open; WhenShown then closes
                // it, so the click that opened it can return.
                ASSERT_TRUE(member->cboOption[0] && member->cboOption[0]->isVisible()) << "no option to choose";
                choose(member->cboOption[0], QString::fromLatin1(colour));
                click(button(d, QStringLiteral("OK")));
            });
        }
        picture(f, QStringLiteral("2 family members"));
        click(records->cmdSave);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxesSince(boxed).join(u'|').toStdString(), "");
        // Membership is kept in the product's own row, in fkFamily, so the two caps are counted
        // among the products.
        EXPECT_EQ(count("select count(*) from product where fkFamily = " + std::to_string(family)), 2);
        closeForm(f);
    }

    // Asks the fake store directly what it holds, past the program, so "v2/products" becomes the
    // control path "records/v2/products".
    json records(const char* kind) { return store.control(std::string("records/") + kind); }
    // Takes one field from every record and puts the values in order, so the comparison does not
    // depend on the order the store returns. Values that are not text are used in their JSON form:
    // the number 5 becomes "5".
    static std::vector<std::string> sorted(const json& rows, const char* field)
    {
        std::vector<std::string> out;
        for (const json& r : rows) out.push_back(r[field].is_string() ? r[field].get<std::string>() : r[field].dump());
        std::sort(out.begin(), out.end());
        return out;
    }

    void pushToTheStore()
    {
        const qsizetype boxed = app->boxes.size();
        press("cmdSyncWeb", "bkwWebSyncOptions", QStringLiteral("3 web sync options"));
        picture(mainForm(), QStringLiteral("3 after the push"));
        expectCompleted(boxed);
        // Every product of the catalogue that goes to the web is in the store,
        // keyed in the catalogue by the store's number.
        const json products = records("v2/products");
        // The edited product and the family (which has no SKU of its own):
        // the pulled caps that are its members go as its variants, the
        // non-inventory items not at all.
        EXPECT_EQ(sorted(products, "sku"), (std::vector<std::string>{"", "Green Cap"}));
        // Each store product must belong to exactly one row, either a product or a family. The two
        // counts are added: 0 means the store's number was not written back, 2 that two rows claim
        // it.
        for (const json& p : products) {
            const int64_t id = p["id"];
            EXPECT_EQ(count("select count(*) from product where productNumber = " + std::to_string(id)) +
                          count("select count(*) from family where productNumber = " + std::to_string(id)),
                      1)
                << p.dump();
        }
        // The edited product as it was typed, in both its categories, with its picture.
        const int64_t number = count("select productNumber from product where pk = " + std::to_string(edited));
        ASSERT_GT(number, 0) << "no web key stored for the edited product";
        // Stays null when no record has the number, so the check for an object after the loop
        // reports a missing product before its fields are read.
        json mine;
        for (const json& p : products)
            if (p["id"] == number) mine = p;
        ASSERT_TRUE(mine.is_object());
        EXPECT_EQ(mine["name"], kName.toStdString());
        // The price may arrive as text or as a number; both are compared as numbers, so "24.5000"
        // equals the typed "24.5".
        EXPECT_DOUBLE_EQ(std::stod(mine["price"].is_string() ? mine["price"].get<std::string>() : mine["price"].dump()),
                         kPrice.toDouble());
        EXPECT_EQ(mine["inventory_level"], kQuantity.toInt());
        EXPECT_NE(mine["description"].get<std::string>().find(kDescription.toStdString()), std::string::npos);
        const json categories = records("v2/categories");
        std::vector<std::string> names = sorted(categories, "name");
        for (const char* name : {"Outdoor Wear", "Rain Hats"})
            EXPECT_TRUE(std::count(names.begin(), names.end(), name) == 1) << name;
        // The other direction of the check above it: every category the store holds must be known
        // to exactly one catalogue row by its web key.
        for (const json& c : categories)
            EXPECT_EQ(count("select count(*) from category2 where webPK = " + std::to_string(c["id"].get<int64_t>())), 1)
                << c.dump();
        std::vector<int64_t> in;
        for (const json& c : mine["categories"]) in.push_back(c);
        // Three and not two: the product is in one category more than those ticked in the form.
        EXPECT_EQ(in.size(), 3u) << mine.dump();
        int images = 0;
        for (const json& i : records("v2/products/images"))
            if (i["product_id"] == number) ++images;
        EXPECT_EQ(images, 1);
        // The family as one product with its option set of two values.
        EXPECT_GT(count("select productNumber from family where pk = " + std::to_string(family)), 0);
        const json sets = records("v2/option_sets");
        ASSERT_EQ(sets.size(), 1u) << sets.dump();
        EXPECT_EQ(count("select webFKOptionSet from family where pk = " + std::to_string(family)), sets[0]["id"].get<int64_t>());
        std::vector<std::string> values = sorted(records("v2/options/values"), "label");
        EXPECT_EQ(values, (std::vector<std::string>{"Red", "White"}));
        // The two caps appear as variants here, which fits their absence from the list of products
        // checked earlier.
        EXPECT_EQ(records("v2/products/skus").size(), 2u) << "one variant a member";
    }

    // An order as a shopper leaves it in the store: one of the edited
    // product, completed and paid.
    json placeOrder(int id)
    {
        const json address = {{"first_name", "Ann"},   {"last_name", "Lee"},   {"street_1", "1 Main St"},
                              {"street_2", ""},        {"city", "Sacramento"}, {"state", "California"},
                              {"zip", "95814"},        {"country", "United States"},
                              {"phone", "9165550100"}, {"email", "ann@example.test"}, {"company", ""}};
        // The delivery address is the billing address with an id added. The order line names that
        // same id in order_address_id, which ties the line to its address.
        json shipTo = address;
        shipTo["id"] = id;
        // The line must name the store's own product number, so the push has to come before the
        // order.
        const int64_t number = count("select productNumber from product where pk = " + std::to_string(edited));
        // One piece at 24.5000 makes a line total of 24.5000. With no discount, tax or shipping
        // cost, the order's subtotal and total are the same amount.
        const json line = {{"id", 1},           {"product_id", number},       {"sku", "Green Cap"},
                           {"name", kName.toStdString()}, {"base_price", "24.5000"}, {"quantity", 1},
                           {"base_total", "24.5000"},     {"upc", ""},               {"order_address_id", id},
                           {"applied_discounts", json::array()}, {"product_options", json::array()}};
        const json order = {{"id", id},
                            {"status_id", 10},
                            {"status", "Completed"},
                            {"customer_id", 0},
                            {"external_source", nullptr},
                            {"subtotal_ex_tax", "24.5000"},
                            {"coupon_discount", "0.0000"},
                            {"total_tax", "0.0000"},
                            {"total_inc_tax", "24.5000"},
                            {"shipping_cost_ex_tax", "0.0000"},
                            {"payment_method", "Credit Card"},
                            {"billing_address", address},
                            {"products", json::array({line})},
                            {"shipping_addresses", json::array({shipTo})}};
        // The order is put straight into the fake store through its control path, so the program
        // first meets it when it fetches orders.
        return store.control("seed/v2/orders", json::array({order}));
    }
    int salesOrders(const std::string& ref) const { return salesOrders(*company, ref); }
    // Takes the company as an argument so that one reloaded from a file can be checked too. The
    // three kinds of sale are counted together, so an order written once as a sales order and
    // again as an invoice gives 2. Records without a RefNumber are passed over before at() would
    // throw.
    static int salesOrders(const QbSimCompany& in, const std::string& ref)
    {
        int n = 0;
        for (const auto& r : in.records())
            if ((r.type == "SalesOrder" || r.type == "SalesReceipt" || r.type == "Invoice") &&
                r.fields.count("RefNumber") && r.fields.at("RefNumber") == ref)
                ++n;
        return n;
    }

    void takeTheOrder()
    {
        // Order number 501 is found again as W501, the reference it has in QuickBooks.
        placeOrder(501);
        const qsizetype boxed = app->boxes.size();
        // The watchdog is armed separately for each half of the step, under a name that says which
        // one is under way.
        watchdog.arm(QStringLiteral("the orders from the store"));
        press("cmdSyncWebInvoices");
        picture(mainForm(), QStringLiteral("4 orders from the store"));
        watchdog.arm(QStringLiteral("the orders to QuickBooks"));
        press("cmdSyncPOSInvoices");
        watchdog.disarm();
        picture(mainForm(), QStringLiteral("4 orders to quickbooks"));
        EXPECT_EQ(watchdog.stuck.join(u'|').toStdString(), "");
        expectCompleted(boxed);
        // The order must be in the catalogue once, and the next check asks that it is marked as
        // passed on.
        EXPECT_EQ(count("select count(*) from invoice where invoiceNumber = 501"), 1);
        EXPECT_EQ(count("select synced from invoice where invoiceNumber = 501"), 1);
        // The profile's kind of sale, once, of the edited product's item.
        EXPECT_EQ(salesOrders("W501"), 1);
        const QString request =
            QString::fromUtf8(readAll(userRoot() + QStringLiteral("/Wexmora/Logs/QBSalesOrderAddRequest.xml")));
        EXPECT_EQ(request.count(QStringLiteral("<SalesOrderAddRq")), 1) << request.toStdString();
        EXPECT_TRUE(request.contains(QStringLiteral("<RefNumber>W501</RefNumber>")));
        // The item is looked up by its full name to get its ListID, which must stand in the
        // request: the order line has to point at the existing item.
        const QbSimCompany::Record* item = company->find("ItemInventory", "Hats:Caps:Green Cap");
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(request.contains(QString::fromStdString("<ListID>" + item->fields.at("ListID") + "</ListID>")))
            << request.toStdString();
    }

    // The catalogue's records as text, table by table.
    std::string catalogueRows() const
    {
        // Writes every column of every row as name=value, in primary key order, so that two dumps
        // are equal exactly when the listed tables hold the same data. The schema is asked for the
        // columns, so a new column is covered without a change here.
        std::string out;
        bk::SqliteBackend db(catalogue());
        for (const char* table : {"product", "family", "category2", "CatLink", "photo", "OEM", "invoice", "invoiceDetail",
                                  "customer"}) {
            const bk::CursorPtr rows = db.select(std::string("select * from ") + table + " order by pk", {});
            out += std::string("[") + table + "]\n";
            for (bk::RecNo r = 1; r <= rows->reccount(); ++r) {
                for (std::size_t f = 0; f < rows->schema().size(); ++f)
                    out += rows->schema()[f].name + "=" + rows->value(r, int(f)).toString() + ";";
                out += "\n";
            }
        }
        return out;
    }
    // Counts every request so far that is not a GET, so a caller compares two readings; the total
    // itself includes the earlier push.
    std::size_t storeWrites()
    {
        std::size_t n = 0;
        for (const json& r : store.requests())
            if (r["method"] != "GET") ++n;
        return n;
    }

    // The program run as the scheduler runs it, over the same folders and
    // the company the day left.
    shelltest::Outcome syncAll()
    {
        // Runs a program of its own with the /SyncAll argument. It cannot see the company in this
        // test's memory, so it is given a file, along with the addresses of the same fake store
        // and share.
        return shelltest::runProgram(QStringLiteral(WEXMORA_CYCLE_PROGRAM), root, {QStringLiteral("/SyncAll")}, {},
                                     {{QStringLiteral("WEXMORA_QBSIM_COMPANY"), companyFile()},
                                      {QStringLiteral("WEXMORA_BIGCOMMERCE_API_HOST"), store.base()},
                                      {QStringLiteral("WEXMORA_BIGCOMMERCE_WEBDAV_CA_FILE"), share.ca()}});
    }
    QString companyFile() const { return root.filePath(QStringLiteral("company.xml")); }
    void scheduledSyncAll()
    {
        // The file must be written before the first run, since it is the only way the day's
        // QuickBooks data reaches the other program.
        ASSERT_TRUE(company->saveFixture(companyFile().toStdString()));
        // The first run of the day does the daily maintenance, which saves
        // the products again; the one after it finds nothing to do.
        const shelltest::Outcome first = syncAll();
        ASSERT_EQ(first.code, 0) << first.err.toStdString();
        {
            // The scheduled run changed the file and not the company in memory, so the file is
            // loaded into a separate one to be looked at.
            QbSimCompany after(std::string(WEXMORA_FAKES_DIR) + "/tables");
            ASSERT_TRUE(after.loadFixture(companyFile().toStdString()));
            EXPECT_EQ(salesOrders(after, "W501"), 1) << "the order is in QuickBooks once";
        }
        const QString file = companyFile();
        // The state is taken after the first run and before the second, in three places: the
        // company file, the store's requests and the catalogue. The second run must leave all
        // three as they are.
        const QByteArray companyBefore = readAll(file);
        const std::size_t writesBefore = storeWrites();
        const std::string rowsBefore = catalogueRows();
        const shelltest::Outcome r = syncAll();
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(storeWrites(), writesBefore) << "nothing sent to the store";
        EXPECT_EQ(readAll(file), companyBefore) << "nothing added to QuickBooks";
        EXPECT_EQ(catalogueRows(), rowsBefore) << "nothing changed in the catalogue";
        // The sync log (its newest generation is the last run's) says the
        // run found nothing to send, and nothing went wrong.
        const auto log = bk::FreeTable::open((globalPath() + QStringLiteral("SyncLog1.db")).toStdString())->read();
        // Stays empty if the log has no such line, so the comparison after the loop fails then
        // too. If there are several, the last one counts.
        QString complete;
        for (bk::RecNo n = 1; n <= log->reccount(); ++n) {
            const QString type = QString::fromStdString(bk::rtrim(log->value(n, "type").toString())).trimmed();
            const QString message = QString::fromStdString(log->value(n, "message").toString()).simplified();
            EXPECT_EQ(type, QStringLiteral("info")) << message.toStdString();
            if (message.startsWith(QLatin1String("Web sync complete."))) complete = message;
        }
        EXPECT_EQ(complete.toStdString(), "Web sync complete. 0 quantities updated. 0 products added. 0 products updated. "
                                          "0 warnings occurred during sync. 0 errors occurred during sync.");
    }

    // The edited product as a catalogue holds it: what the person typed.
    std::map<std::string, std::string> typedFields(const std::string& where) const
    {
        bk::SqliteBackend db(catalogue());
        const bk::CursorPtr c = db.select("select name, sku, description, basePrice, quantity from product where " + where, {});
        // An empty result means no row or more than one. Callers can therefore rely on a filled
        // map describing a single product.
        if (!c || c->reccount() != 1) return {};
        return {{"name", bk::catalog::alltrim(c->value(1, 0).toString())},
                {"sku", bk::catalog::alltrim(c->value(1, 1).toString())},
                {"description", c->value(1, 2).toString()},
                {"basePrice", c->value(1, 3).toString()},
                {"quantity", c->value(1, 4).toString()}};
    }

    void exportTheProducts()
    {
        // The file lies under the first installation's root but is read by full path, so the
        // second installation can import it.
        exported = root.filePath(QStringLiteral("products.csv"));
        const qsizetype boxed = app->boxes.size();
        modal("bkwExportOptions", [] { choose(QStringLiteral("File > Export > Products")); }, [&](QWidget* d) {
            picture(d, QStringLiteral("5 export options"));
            auto* options = qobject_cast<bkwExportOptions*>(d);
            choose(options->cboDestination, QStringLiteral("Local file"));
            type(options->oGetFile->txtGetFile, exported);
            picture(d, QStringLiteral("5 export to a file"));
            click(button(d, QStringLiteral("OK")));
        });
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxesSince(boxed).contains(QStringLiteral("Products export complete."))) << boxesSince(boxed).join(u'|').toStdString();
        // The file is read with Python's csv reader rather than the program's own code, so the
        // quoting is judged by an independent reader.
        const testcsv::Read csv = testcsv::readWithPython(exported);
        ASSERT_TRUE(csv.ok) << exported.toStdString();
        ASSERT_GT(csv.rows.size(), 1u);
        const std::vector<std::string>& head = csv.rows[0];
        // Finds a column by its heading, without regard to case, and returns -1 if there is none.
        // All five names are checked right after, before a result is used as an index.
        const auto column = [&](const char* name) {
            for (std::size_t i = 0; i < head.size(); ++i)
                if (QString::fromStdString(head[i]).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return int(i);
            return -1;
        };
        for (const char* name : {"sku", "name", "description", "basePrice", "quantity"})
            ASSERT_GE(column(name), 0) << "no column " << name;
        const std::vector<std::string>* mine = nullptr;
        // The heading row is searched as well, which does no harm because its sku cell does not
        // read "Green Cap".
        for (const auto& row : csv.rows)
            if (bk::catalog::alltrim(row[column("sku")]) == "Green Cap") mine = &row;
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(bk::catalog::alltrim((*mine)[column("name")]), kName.toStdString());
        EXPECT_NE((*mine)[column("description")].find(kDescription.toStdString()), std::string::npos);
        // The price and quantity are QuickBooks' again since the scheduled
        // pull: the file holds them as the catalogue does.
        const auto held = typedFields("pk = " + std::to_string(edited));
        ASSERT_FALSE(held.empty());
        // Both sides are turned into numbers first, so a different way of writing the same price
        // is not taken for a difference.
        EXPECT_DOUBLE_EQ(QString::fromStdString((*mine)[column("basePrice")]).toDouble(),
                         QString::fromStdString(held.at("basePrice")).toDouble());
        EXPECT_EQ(QString::fromStdString((*mine)[column("quantity")]).toInt(), QString::fromStdString(held.at("quantity")).toInt());
    }

    // A second installation, a first start of its own, takes the file in.
    void importIntoASecondCatalogue(const std::map<std::string, std::string>& first)
    {
        const qsizetype boxed = app->boxes.size();
        // The import asks before it starts: Yes.
        app->answer = 6;
        modal("bkwImportProducts", [] { choose(QStringLiteral("File > Import > Products")); }, [&](QWidget* d) {
            picture(d, QStringLiteral("5 import products"));
            auto* import = qobject_cast<bkwImportProducts*>(d);
            type(import->oImportFile->txtGetFile, exported);
            picture(d, QStringLiteral("5 import from the file"));
            click(button(d, QStringLiteral("OK")));
        });
        QCoreApplication::processEvents();
        // The answer is put back after the import, so Yes is given only to the boxes of this step.
        app->answer = 1;
        const QStringList said = boxesSince(boxed);
        ASSERT_FALSE(said.isEmpty());
        // The space before the zero matters: without it "10 errors occurred." would pass as well.
        EXPECT_TRUE(said.last().contains(QLatin1String(" 0 errors occurred."))) << said.join(u'|').toStdString();
        // The product may have another primary key in the second catalogue, so it is looked up by
        // SKU. The whole map is compared, so name, SKU, description, price and quantity must all
        // have come through the file unchanged.
        EXPECT_EQ(typedFields("rtrim(sku) = 'Green Cap'"), first);
    }

    std::unique_ptr<bkwObjectFactory> programFactory;
    // Optional, so that each global name can be put up and taken down at a chosen point of SetUp
    // and TearDown instead of with the fixture.
    std::optional<bk::GlobalScope> factoryScope, commandLine;
    bigcommercetest::FakeStore store;
    webdavtest::Share share;
    std::map<std::string, QByteArray> deployment;
    // Shared between the fixture and every simulator object made for QBXML, so it lasts as long as
    // any of them.
    std::shared_ptr<QbSimCompany> company;
    QString folder, exported;
    QTemporaryDir second;
    entrywalk::Watchdog watchdog{60000};
    // The product edited, and what was typed into it.
    int64_t edited = 0, family = 0;
    // The comma and the quotation marks are there for the export: a CSV field holding them has to
    // be quoted and its quotes doubled to be read back whole.
    const QString kName = QStringLiteral("Rain Cap, \"Waxed\" Cotton");
    const QString kDescription = QStringLiteral("Keeps the rain off; 100% waxed cotton.");
    // Price and quantity are kept as the text to be typed; the checks convert them to numbers.
    const QString kPrice = QStringLiteral("24.5");
    const QString kQuantity = QStringLiteral("7");
};

} // namespace

// Plays the day in one run of the program, then starts the program again over other folders for
// the import. An ASSERT only leaves the method it stands in, so HasFatalFailure is asked after the
// steps: a later one would otherwise run on data that was never made.
TEST_F(ShopDay, FromTheFirstStartToThePostedOrderThroughTheWindows)
{
    runProgram([this] {
        {
            SCOPED_TRACE("1: the first start and the options");
            setUpStoreAndBackOffice();
            if (HasFatalFailure()) return;
        }
        {
            SCOPED_TRACE("2: the pull, the categories, the product and the family");
            pullTheItems();
            if (HasFatalFailure()) return;
            makeCategories();
            if (HasFatalFailure()) return;
            editTheProduct();
            if (HasFatalFailure()) return;
            makeTheFamily();
            if (HasFatalFailure()) return;
        }
        {
            SCOPED_TRACE("3: the push to the store");
            pushToTheStore();
            if (HasFatalFailure()) return;
        }
        {
            SCOPED_TRACE("4: an order from the store into QuickBooks");
            takeTheOrder();
            if (HasFatalFailure()) return;
            scheduledSyncAll();
            if (HasFatalFailure()) return;
        }
        {
            SCOPED_TRACE("5: the products exported");
            exportTheProducts();
        }
    });
    if (HasFatalFailure()) return;
    // Read while secondRoot is still empty, because typedFields follows it to the other catalogue.
    // Price and quantity are those the catalogue holds after the scheduled run, the same the
    // export wrote.
    const std::map<std::string, std::string> typed = typedFields("pk = " + std::to_string(edited));
    ASSERT_FALSE(typed.empty());
    ASSERT_EQ(typed.at("name"), kName.toStdString());
    // The second catalogue: another installation's folders.
    qputenv("XDG_CONFIG_HOME", (second.path() + QStringLiteral("/user")).toLocal8Bit());
    bk::setCommonFoldersRoot(second.path() + QStringLiteral("/shared"));
    // Must name the same folder as the root set just above: the program finds its files through
    // that one, the test's own queries through this one.
    secondRoot = second.path();
    runProgram([&] {
        {
            SCOPED_TRACE("5: the products imported into a second catalogue");
            importIntoASecondCatalogue(typed);
        }
    });
}

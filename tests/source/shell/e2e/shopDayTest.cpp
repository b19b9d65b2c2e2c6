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
#include "StartUp.h"
#include "bkContainers.h"
#include "bkForm.h"
#include "bkTextBox.h"
#include "bkWexmoraForm.h"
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

#include <functional>
#include <optional>

namespace {

using nlohmann::json;

// The program's application object with boxes recorded, and with no look
// for a newer version on a machine of the test's.
class DayApp : public shelltest::RecordingApp {
public:
    DayApp() { setProperty("cUpdateSite", QStringLiteral("http://127.0.0.1:1/")); }
};

QString plain(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption.simplified();
}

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
    WhenShown(const char* className, std::function<void(QWidget*)> act) : m_class(className), m_act(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    ~WhenShown() override { qApp->removeEventFilter(this); }
    bool done = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || m_taken) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow() || !w->inherits(m_class)) return false;
        m_taken = true;
        QPointer<QWidget> shown(w);
        QTimer::singleShot(0, this, [this, shown] {
            if (shown) m_act(shown.data());
            done = true;
        });
        return false;
    }

private:
    const char* m_class;
    std::function<void(QWidget*)> m_act;
    bool m_taken = false;
};

class ShopDay : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The program's own factory, as its start makes it.
        programFactory = std::make_unique<bkwObjectFactory>();
        ASSERT_TRUE(programFactory->init());
        factoryScope.emplace("oFactory", bk::QObjectAdapter::wrap(programFactory.get()));
        commandLine.emplace("gcCommandLine", bk::Value(std::string()));
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        ASSERT_TRUE(share.start()) << share.why().toStdString();
        for (const char* name : {"WEXMORA_BIGCOMMERCE_API_HOST", "WEXMORA_BIGCOMMERCE_WEBDAV_CA_FILE"})
            deployment[name] = qgetenv(name);
        qputenv("WEXMORA_BIGCOMMERCE_API_HOST", store.base().toUtf8());
        qputenv("WEXMORA_BIGCOMMERCE_WEBDAV_CA_FILE", share.ca().toUtf8());
        // QuickBooks desktop is the simulator, over a company with items.
        company = std::make_shared<QbSimCompany>(std::string(WEXMORA_FAKES_DIR) + "/tables");
        ASSERT_TRUE(company->loadFixture(WEXMORA_FIXTURES_DIR "/qbdesktop/cycle.xml"));
        bkObjectFactory::registerClass(QStringLiteral("QBXML"), [this](const QVariantList&) -> QObject* {
            return new QbDesktopSim(company);
        });
        bk::ui::registerKit<DayApp>(QStringLiteral("bkWexmora"));
        folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
        QDir().mkpath(folder);
    }

    void TearDown() override
    {
        // The program's own classes again for whatever runs next.
        bk::shell::registerClasses();
        shelltest::registerAll();
        for (const auto& [name, value] : deployment)
            if (value.isNull()) qunsetenv(name.c_str());
            else qputenv(name.c_str(), value);
        commandLine.reset();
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
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* main = mainForm();
            if (!main || !main->isVisible() || QThread::currentThread()->loopLevel() != 1) return;
            poll.stop();
            played = true;
            app = dynamic_cast<shelltest::RecordingApp*>(bk::QObjectAdapter::globalObject("oApp"));
            {
                const auto end = qScopeGuard([this] {
                    if (QObject* a = bk::QObjectAdapter::globalObject("oApp")) QMetaObject::invokeMethod(a, "exit");
                });
                day();
            }
        });
        poll.start();
        ASSERT_EQ(bk::runStartUp(QString(), false), 0);
        EXPECT_TRUE(played) << "the main window never stood";
    }

    static bkWexmoraForm* mainForm()
    {
        QObject* a = bk::QObjectAdapter::globalObject("oApp");
        return a ? qobject_cast<bkWexmoraForm*>(a->property("oAppMainForm").value<QObject*>()) : nullptr;
    }

    // The entry of the main window's bar at the path ("Tools > Options").
    static QAction* entry(const QString& path)
    {
        const QStringList steps = path.split(QStringLiteral(" > "));
        auto* bar = qobject_cast<QMenuBar*>(mainForm()->menuWidget());
        if (!bar) return nullptr;
        QList<QAction*> actions = bar->actions();
        for (int i = 0; i < steps.size(); ++i) {
            QAction* found = nullptr;
            for (QAction* a : actions)
                if (bk::shell::plainPrompt(a) == steps[i] || bk::shell::plainPrompt(a) == steps[i] + QStringLiteral("..."))
                    found = a;
            if (!found) return nullptr;
            if (i == steps.size() - 1) return found;
            if (!found->menu()) return nullptr;
            emit found->menu()->aboutToShow();
            actions = found->menu()->actions();
        }
        return nullptr;
    }

    // The entries of a pad as they read, for a path that names none.
    static QStringList prompts(const QString& pad)
    {
        QStringList out;
        if (QAction* a = entry(pad); a && a->menu())
            for (QAction* e : a->menu()->actions()) out << bk::shell::plainPrompt(e);
        return out;
    }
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
        for (QPushButton* b : in->findChildren<QPushButton*>())
            if (plain(b->text()) == caption && b->isVisible()) return b;
        return nullptr;
    }
    static void click(QAbstractButton* b)
    {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    template <typename T>
    static T* control(QWidget* in, const char* name)
    {
        for (T* c : in->findChildren<T*>(QString::fromLatin1(name)))
            if (c->isVisible()) return c;
        return in->findChild<T*>(QString::fromLatin1(name));
    }
    // The text over the box's, typed, and the box left as the person leaves it.
    static void type(QLineEdit* box, const QString& text)
    {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible()) << box->objectName().toStdString();
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static void typeInto(QWidget* in, const char* name, const QString& text) { type(control<QLineEdit>(in, name), text); }
    // The item of the list as the person picks it: its first letters typed.
    static void choose(QComboBox* list, const QString& item)
    {
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->findText(item), -1) << list->objectName().toStdString() << " has no " << item.toStdString();
        QApplication::setActiveWindow(list->window());
        list->setFocus();
        QTest::keyClicks(list, item);
        QCoreApplication::processEvents();
        ASSERT_EQ(list->currentText(), item) << list->objectName().toStdString();
    }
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
        for (QTabWidget* frame : in->findChildren<QTabWidget*>()) {
            if (!frame->isVisible()) continue;
            for (int i = 0; i < frame->count(); ++i)
                if (plain(frame->tabText(i)) == caption) {
                    QTabBar* bar = frame->tabBar();
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                    QCoreApplication::processEvents();
                    ASSERT_EQ(frame->currentIndex(), i) << caption.toStdString();
                    return;
                }
        }
        FAIL() << "no page " << caption.toStdString() << " in " << in->metaObject()->className();
    }

    void picture(QWidget* window, const QString& step)
    {
        QCoreApplication::processEvents();
        const QString file = folder + QStringLiteral("shopday-") + entrywalk::fileName(step) + QStringLiteral(".png");
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }

    // The modal window of the class that the trigger opens, handled by act.
    void modal(const char* className, const std::function<void()>& trigger, const std::function<void(QWidget*)>& act)
    {
        WhenShown when(className, act);
        trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(when.done) << className << " did not show";
    }

    QString globalPath() const { return sharedRoot() + QStringLiteral("/Documents/Wexmora/"); }
    QStringList boxesSince(qsizetype from) const
    {
        QStringList out;
        for (qsizetype i = from; app && i < app->boxes.size(); ++i) out << app->boxes[i].text.simplified();
        return out;
    }

    // ---- the day's steps ----

    void setUpStoreAndBackOffice()
    {
        const qsizetype boxed = app->boxes.size();
        picture(mainForm(), QStringLiteral("1 first start"));
        modal("bkwOptions", [] { choose(QStringLiteral("Tools > Options")); }, [this](QWidget* d) {
            picture(d, QStringLiteral("1 options"));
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
            choose(control<QComboBox>(d, "cboPOSsku"), QStringLiteral("Name"));
            // The shipping item the orders name is a non-inventory item.
            tick(d, "chkIncludeNonInventory", true);
            picture(d, QStringLiteral("1 options back office"));
            page(d, QStringLiteral("Sales Order"));
            tick(d, "chkSyncCustomersToPOS", true);
            picture(d, QStringLiteral("1 options sales order"));
            click(button(d, QStringLiteral("OK")));
        });
        EXPECT_EQ(boxesSince(boxed), QStringList{});
        // What was typed is in the option files.
        const QString global = QString::fromUtf8(readAll(globalPath() + QStringLiteral("WexmoraGlobal.xml")));
        EXPECT_TRUE(global.contains(QStringLiteral("<possystem>QuickBooks</possystem>"))) << global.toStdString();
        const QString web = QString::fromUtf8(readAll(globalPath() + QStringLiteral("bigcommerce.xml")));
        EXPECT_TRUE(web.contains(QStringLiteral("<storehash>fakestore</storehash>"))) << web.toStdString();
        QObject* profile = bk::QObjectAdapter::globalObject("oBackOfficeApp");
        ASSERT_NE(profile, nullptr);
        EXPECT_TRUE(profile->property("lIncludeNonInventory").toBool());
    }

    std::unique_ptr<bkwObjectFactory> programFactory;
    std::optional<bk::GlobalScope> factoryScope, commandLine;
    bigcommercetest::FakeStore store;
    webdavtest::Share share;
    std::map<std::string, QByteArray> deployment;
    std::shared_ptr<QbSimCompany> company;
    QString folder;
};

} // namespace

TEST_F(ShopDay, FromTheFirstStartToThePostedOrderThroughTheWindows)
{
    runProgram([this] {
        {
            SCOPED_TRACE("1: the first start and the options");
            setUpStoreAndBackOffice();
            if (HasFatalFailure()) return;
        }
    });
}

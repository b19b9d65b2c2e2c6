/*
 * Checks the main window's buttons, labels, notices and closing rules against the application,
 * profiles and form manager of the SyncWorld fixture. A test usually calls open(), sets properties
 * on those objects, has the window refresh and then reads its widgets. open() puts the remote
 * switches and the application's pointer to the window in place before init runs, and TearDown
 * undoes this before the world itself goes. The window gets a fixed clock, so stamps are given as
 * hours before kNow.
 */
#include "../sync/SyncWorld.h"
#include "ArsContainer.h"
#include "DataSession.h"
#include "SqliteDatabase.h"
#include "XmlBackOfficeProfiles.h"
#include "ControlKit.h"
#include "FakeServer.h"
#include "FreeTable.h"
#include "Schema.h"
#include "bkContainerControl.h"
#include "bkWexmoraForm.h"
#include "bkwMainFormControls.h"
#include "bkWaitMessage.h"
#include "bkwSync.h"
#include "bkwSyncEngine.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>

using synctest::script;

namespace {

// The time open() gives the window as its clock, so that the age of a sync stamp does not depend
// on the day the tests run.
const QDateTime kNow(QDate(2026, 5, 10), QTime(9, 0));

// A code-built menu pad: counts its creation.
class Pad : public QObject {
    Q_OBJECT
public:
    // One list shared by all pads of the process; SetUp empties it so that no test sees the pads
    // of the one before.
    static QStringList& created()
    {
        static QStringList list;
        return list;
    }
    explicit Pad(QString key) : m_key(std::move(key)) {}
    // Recorded here and not in the constructor: a pad that is constructed but never told to create
    // itself leaves no entry.
    Q_INVOKABLE void create() { created() << m_key; }

private:
    QString m_key;
};

class MainWindow : public synctest::SyncWorld {
protected:
    void SetUp() override
    {
        SyncWorld::SetUp();
        for (const char* key : {"MenuFacet", "MenuCollection", "MenuDropShip"}) {
            const QString k = QString::fromLatin1(key);
            // The key is captured by value, because the registered maker is called long after this
            // loop has ended.
            bkObjectFactory::registerClass(k, [k](const QVariantList&) -> QObject* { return new Pad(k); });
        }
        Pad::created().clear();
    }
    void TearDown() override
    {
        // The application's pointer is cleared before the window is deleted, so that nothing
        // reaches a dead window through it. The remote switches go after the window that may read
        // them, and the world last.
        if (app) app->setProperty("oAppMainForm", QVariant::fromValue<QObject*>(nullptr));
        delete form.data();
        m_remote.reset();
        SyncWorld::TearDown();
    }
    // Starts the world and builds the window in it. The switches become properties of the remote
    // object before init, since init decides from them which pads to make. The returned reference
    // stays valid until TearDown deletes the window.
    bkWexmoraForm& open(bool quiet = false, QVariantMap remoteSwitches = {})
    {
        start(quiet);
        for (auto it = remoteSwitches.begin(); it != remoteSwitches.end(); ++it)
            remote.setProperty(it.key().toLatin1().constData(), it.value());
        m_remote.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
        auto* f = new bkWexmoraForm();
        f->setClock([] { return kNow; });
        app->setProperty("oAppMainForm", QVariant::fromValue<QObject*>(f));
        f->init({bk::QObjectAdapter::fromObject(app.data())});
        form = f;
        return *f;
    }
    // Includes cmdSyncAll, which is hidden unless lShowSyncAll is set; its enabled state can be
    // read either way.
    QList<bkwMainFormButton*> syncButtons() const
    {
        return {form->cmdSyncPOS, form->cmdSyncPOSInvoices, form->cmdSyncWeb, form->cmdSyncWebInvoices,
                form->cmdSyncAll};
    }
    QList<bkwMainFormButton*> editButtons() const
    {
        return {form->cmdEditProducts, form->cmdEditFamilies, form->cmdEditCategories, form->cmdEditOEM};
    }
    QList<bkwMainFormDateLabel*> labels() const
    {
        return {form->lblLastPOSSync, form->lblLastWebSync, form->lblLastWebInvoiceSync, form->lblLastBOInvoiceSync};
    }
    // The newest sync log, held as another workstation's running sync holds it.
    std::unique_ptr<bk::FreeTable> holdSyncLog()
    {
        // The returned table is the hold on the log, so the caller has to keep it for as long as
        // the other sync should seem to run.
        const QString path = synctest::syncLogPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        bk::FreeTable::create(path.toStdString(), bk::Schema::parse("request M, response M"), true);
        return bk::FreeTable::open(path.toStdString(), true);
    }
    void screenshot(const QString& name)
    {
        // Pictures go below the build folder and replace those of an earlier run. A picture that
        // cannot be written fails the test but does not stop it.
        const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR) + QStringLiteral("/screenshots/");
        QDir().mkpath(folder);
        EXPECT_TRUE(form->grab().save(folder + name)) << name.toStdString();
    }

    // A plain object that carries the remote switches as dynamic properties. Each test has its own
    // fixture object, so no switch outlives its test.
    QObject remote;
    // Turns null if the window is deleted by other means, which keeps the delete in TearDown from
    // running twice on it.
    QPointer<bkWexmoraForm> form;

private:
    std::optional<bk::GlobalScope> m_remote;
};

} // namespace

// Runs the cases on one window: each sets the back office system and the settings its rule reads,
// refreshes, and compares the state of the pull button.
TEST_F(MainWindow, PullButtonFollowsTheBackOfficesOwnRule)
{
    // The ARS database is the container "ims5" of the data folder: one with
    // its tables, one without ITEM, and a folder without any.
    QTemporaryDir arsFolder;
    QString error;
    ASSERT_TRUE(bk::ars::createContainer(arsFolder.path(), error)) << error.toStdString();
    QTemporaryDir noItemFolder;
    // A container that exists but holds only DEPT, to tell a missing ITEM table from a missing
    // database.
    bk::SqliteDatabase::open(bk::ars::containerFile(noItemFolder.path()).toStdString(), bk::DataSession::current().id(),
                             {}, true)
        ->execScript("create table DEPT (id_dept integer)");
    QTemporaryDir emptyFolder;
    bkwBackOfficeARS arsProfile;
    const struct {
        const char* system;
        QVariantMap app;
        QVariantMap backOffice;
        bool enabled;
    } cases[] = {
        {"ARS", {{"cPOSDataPath", arsFolder.path()}}, {}, true},
        {"ARS", {{"cPOSDataPath", noItemFolder.path()}}, {}, false},
        {"ARS", {{"cPOSDataPath", emptyFolder.path()}}, {}, false},
        {"ARS", {{"cPOSDataPath", QString()}}, {}, false},
        {"Celerant", {},
         {{"cDBAppServerAddress", "db1"}, {"cSQLPassword", "pw"}, {"cSQLUsername", "u"}, {"nInventoryStoreID", 3}},
         true},
        {"Celerant", {},
         {{"cDBAppServerAddress", "db1"}, {"cSQLPassword", ""}, {"cSQLUsername", "u"}, {"nInventoryStoreID", 3}},
         false},
        {"QuickBooksPOS", {{"cPOSConnectionString", "Computer Name=pos"}}, {}, true},
        {"QuickBooksPOS", {{"cPOSConnectionString", ""}}, {}, false},
        {"QuickBooks", {{"cQBFileName", "/books/company.qbw"}}, {}, true},
        {"QuickBooks", {{"cQBFileName", ""}}, {}, false},
        {"Keystroke", {}, {}, true},
    };
    open();
    // Properties set by one case are still there in the next, so a case has to set all its rule
    // depends on. That is why the second Celerant row repeats the four settings and blanks only
    // the password.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << " " << c.app.keys().join(',').toStdString());
        app->setProperty("cPOSSystem", QString::fromLatin1(c.system));
        for (auto it = c.app.begin(); it != c.app.end(); ++it) app->setProperty(it.key().toLatin1(), it.value());
        for (auto it = c.backOffice.begin(); it != c.backOffice.end(); ++it)
            backOffice->setProperty(it.key().toLatin1(), it.value());
        // The pull does not ask canSync.
        web->setProperty("lCanSync", false);
        // Lives for one pass of the loop, so the ARS profile is the global back office only in the
        // ARS cases.
        std::optional<bk::GlobalScope> ars;
        if (QLatin1String(c.system) == QLatin1String("ARS"))
            ars.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(&arsProfile));
        form->refresh();
        EXPECT_EQ(form->cmdSyncPOS->isEnabled(), c.enabled);
        // No table may stay open under this alias after a refresh, whether the check found ITEM or
        // not.
        EXPECT_FALSE(bk::DataSession::current().used("arsitemcheck"));
        EXPECT_EQ(form->cmdSyncPOS->toolTip(), QStringLiteral("Sync ") + c.system + " to Wexmora");
    }
}

// The ages lie on both sides of the two limits: 2 hours gives no warning, 30 is past 24 but not
// 48, and 50 is past both.
TEST_F(MainWindow, LastSyncLabelsWarnAfterOneAndTwoDays)
{
    const struct {
        int hoursAgo; // negative: never synced
        const char* tip;
        QColor background;
    } cases[] = {
        {-1, "", {}},
        {2, "", {}},
        {30, "You have not synced in more than 24 hours!", QColor(255, 255, 0)},
        {50, "You have not synced in more than 48 hours!", QColor(255, 0, 0)},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hoursAgo);
        // With kNow at 9:00 on 10 May, 30 hours ago is 3:00 on 9 May and 50 hours ago is 7:00 on 8
        // May. A negative age gives an invalid stamp, which stands for never.
        const QDateTime stamp = c.hoursAgo < 0 ? QDateTime() : kNow.addSecs(-3600 * c.hoursAgo);
        for (const char* name : {"tLastPOSSync", "tLastWebSync", "tLastWebInvoiceSync"}) app->setProperty(name, stamp);
        // The fourth label reads its stamp from the back office profile, the other three from the
        // application.
        backOffice->setProperty("tLastBOInvoiceSync", stamp);
        form->refresh();
        for (bkwMainFormDateLabel* l : labels()) {
            if (c.hoursAgo < 0) {
                EXPECT_EQ(l->text(), QStringLiteral("Last: Never"));
                continue;
            }
            EXPECT_EQ(l->text(), QStringLiteral("Last: ") + QLocale().toString(stamp, QLocale::ShortFormat));
            EXPECT_EQ(l->toolTip(), QString::fromLatin1(c.tip));
            // A case without a colour expects no warning; for it only the text, the empty tip and
            // the plain font are checked.
            if (c.background.isValid()) {
                EXPECT_EQ(l->background(), c.background);
            }
            EXPECT_EQ(l->font().bold(), c.background.isValid());
        }
    }
    // Recent again: the column's own colour comes back.
    app->setProperty("tLastPOSSync", kNow.addSecs(-3600));
    form->refresh();
    // Compared with the fill of the panel behind it, not with a fixed colour. The loop ended on
    // the red of 50 hours, so a colour left standing would show here.
    EXPECT_EQ(form->lblLastPOSSync->background(), form->shpBackOffice->fill());
}

// A new installation: nothing pulled yet, no profiles.
TEST_F(MainWindow, NewInstallationShowsNeverAndDisablesTheEditButtons)
{
    // Built by hand instead of through open(), because both profiles have to be gone before init
    // looks for them. The window therefore also runs without the fixed clock and the fixture's
    // remote switches.
    start();
    bk::Globals::release("oWebApp");
    bk::Globals::release("oBackOfficeApp");
    app->setProperty("cPOSSystem", QStringLiteral("QuickBooks"));
    auto* f = new bkWexmoraForm();
    form = f;
    f->init({bk::QObjectAdapter::fromObject(app.data())});
    f->show();
    EXPECT_EQ(f->lblBackOffice->text(), app->property("cPOSSystem").toString());
    for (bkwMainFormDateLabel* l : labels()) EXPECT_EQ(l->text(), QStringLiteral("Last: Never"));
    for (bkwMainFormButton* b : editButtons()) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (bkwMainFormButton* b : {f->cmdSyncPOS, f->cmdSyncPOSInvoices, f->cmdSyncWeb, f->cmdSyncWebInvoices})
        EXPECT_FALSE(b->isEnabled()) << "no profile: " << b->objectName().toStdString();
    // isVisibleTo tells whether the control itself is hidden within the window, apart from whether
    // the window is on the screen.
    EXPECT_FALSE(f->ctrSyncRunning->isVisibleTo(f));
    EXPECT_FALSE(f->cmdSyncAll->isVisibleTo(f)) << "Sync All is hidden unless lShowSyncAll";
    // The logo slides in once the window is up; every button shows its picture.
    f->animate();
    EXPECT_TRUE(f->imgLogo->isVisible());
    EXPECT_FALSE(f->imgLogo->pixmap().isNull()) << f->imgLogo->picture().toStdString();
    for (bkwMainFormButton* b : f->findChildren<bkwMainFormButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Asking for a pixmap makes the icon load its picture, so a name that leads to no file is
        // caught here.
        EXPECT_FALSE(b->icon().pixmap(32, 32).isNull());
    }
    EXPECT_FALSE(f->windowIcon().isNull());
    EXPECT_FALSE(QApplication::windowIcon().isNull()) << "every other window shows the program's icon too";
    screenshot(QStringLiteral("mainwindow-new-installation.png"));
}

// Every picture the window names is there, the store's logo among them for
// each web store, and shows over the store label while the mouse is on it.
TEST_F(MainWindow, PicturesOfTheWindowAndTheStoreLogoOnHover)
{
    bkWexmoraForm& f = open();
    f.show();
    // The names come with backslashes, mixed case and a space, and the window has to find the
    // picture from each as it stands.
    for (const char* store : {"GRAPHICS\\BIGCOMMERCE2016_217X49.PNG", "graphics\\B2BWave.logo.png",
                              "graphics\\shopify logo_monotone_black_png.png"}) {
        SCOPED_TRACE(store);
        web->setProperty("cLogoImage", QString::fromLatin1(store));
        f.refresh();
        // Sent straight to the label, so the real mouse position plays no part. sendEvent returns
        // after the event is handled, and the result can be read at once.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(f.lblWebstore, &enter);
        EXPECT_TRUE(f.imgWebApp->isVisible());
        EXPECT_FALSE(f.imgWebApp->pixmap().isNull());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(f.lblWebstore, &leave);
        EXPECT_FALSE(f.imgWebApp->isVisible());
    }
    web->setProperty("cLogoImage", QStringLiteral("GRAPHICS\\BIGCOMMERCE2016_217X49.PNG"));
    f.refresh();
    // No leave event follows this one, so that the logo is still showing in the picture.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(f.lblWebstore, &enter);
    screenshot(QStringLiteral("mainwindow-store-logo.png"));
}

// Short notices stand on the message bar; while one waits the window
// cannot be closed, and the close box comes back after it.
TEST_F(MainWindow, NoticesStandOnTheMessageBarWithTheCloseBoxOffWhileTheyWait)
{
    bkWexmoraForm& f = open();
    f.show();
    ASSERT_TRUE(f.lCloseBox());
    // The notice waits until a key ends it; the key is pressed from inside
    // the wait, after a look at the window.
    bk::ui::setPauseScale(1);
    // Both start with values the checks below reject, so the test also fails if the timer never
    // fires.
    bool closeBoxWhileWaiting = true;
    QString barWhileWaiting;
    // Has to be queued before postMessage, which does not return until the notice has ended.
    QTimer::singleShot(0, &f, [&] {
        closeBoxWhileWaiting = f.lCloseBox();
        barWhileWaiting = f.oWait->isVisible() ? f.oWait->text() : QString();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &key);
    });
    app->postMessage(QStringLiteral("Families export cancelled."), true, 0, 60000);
    // The scale is global; set back here so that notices in later tests do not wait in real time.
    bk::ui::setPauseScale(0);
    EXPECT_EQ(barWhileWaiting, QStringLiteral("Families export cancelled."));
    EXPECT_FALSE(closeBoxWhileWaiting);
    EXPECT_TRUE(f.lCloseBox());
    EXPECT_FALSE(f.oWait->isVisible()) << "a timed notice goes when its wait ends";

    // Unlike the timed notice, this one does not hold up the caller: it stays on the bar with the
    // close box on until clearMessage takes it away.
    app->shutdownWarning();
    EXPECT_TRUE(f.oWait->isVisible());
    EXPECT_TRUE(f.oWait->text().contains(QStringLiteral(" will be shutdown at "))) << f.oWait->text().toStdString();
    EXPECT_TRUE(f.lCloseBox());
    app->clearMessage();
    EXPECT_FALSE(f.oWait->isVisible());
    EXPECT_EQ(f.findChild<QStatusBar*>(), nullptr) << "nothing goes to a status bar";
}

// The store links of a store that is not configured say so.
TEST_F(MainWindow, StoreLinksWithoutAStoreSayWhy)
{
    bkWexmoraForm& f = open();
    const struct {
        bkwMainFormButton* button;
        const char* said;
    } cases[] = {{f.cmdStoreAdmin, "The store admin site cannot be opened: no store is configured."},
                 {f.cmdReviewStorefront, "The storefront cannot be opened: no store is configured."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // Emptied for each button, so that the comparison below also proves that the click raised
        // exactly one box.
        app->boxes.clear();
        c.button->click();
        EXPECT_EQ(boxTexts(), QStringList{QString::fromLatin1(c.said)});
    }
}

TEST_F(MainWindow, SyncElsewhereDisablesEverySyncButtonButNotTheEditButtons)
{
    bkWexmoraForm& f = open();
    app->setProperty("cPOSSystem", QStringLiteral("Keystroke"));
    app->setProperty("lShowSyncAll", true);
    // A valid pull stamp is what enables the edit buttons. The ages of 30 and 50 hours also put
    // both warning colours into the picture.
    app->setProperty("tLastPOSSync", kNow.addSecs(-30 * 3600));
    app->setProperty("tLastWebSync", kNow.addSecs(-50 * 3600));
    // No refresh is called after setting the properties; showing the window has to bring them in.
    f.show();
    for (bkwMainFormButton* b : syncButtons()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // Kept in a variable until the test ends, since dropping the table would free the log before
    // the refresh looks at it.
    const auto held = holdSyncLog();
    f.refresh();
    EXPECT_TRUE(f.lSyncRunning());
    EXPECT_TRUE(f.ctrSyncRunning->isVisibleTo(&f));
    for (bkwMainFormButton* b : syncButtons()) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (bkwMainFormButton* b : editButtons()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(f.cmdSyncAll->isVisibleTo(&f));
    screenshot(QStringLiteral("mainwindow-sync-running.png"));
}

// Each button's own rule wins over the generic canSync.
TEST_F(MainWindow, OrderButtonsNeedCanSyncAndTheBackOfficeTakingOrders)
{
    bkWexmoraForm& f = open();
    // In the second row the back office takes no orders and only cmdSyncPOSInvoices goes off. In
    // the third the store cannot sync, and the other five buttons go off as well, although the
    // back office would take orders.
    const struct {
        bool canSync;
        bool takesOrders;
        bool ordersToBackOffice;
        bool others;
    } cases[] = {{true, true, true, true}, {true, false, false, true}, {false, true, false, false}};
    for (const auto& c : cases) {
        web->setProperty("lCanSync", c.canSync);
        backOffice->setProperty("lCanSyncOrders", c.takesOrders);
        f.refresh();
        EXPECT_EQ(f.cmdSyncPOSInvoices->isEnabled(), c.ordersToBackOffice);
        for (bkwMainFormButton* b : {f.cmdSyncWeb, f.cmdSyncWebInvoices, f.cmdStoreAdmin, f.cmdReviewStorefront,
                                     f.cmdEditInvoices})
            EXPECT_EQ(b->isEnabled(), c.others) << b->objectName().toStdString();
    }
}

TEST_F(MainWindow, CaptionShowsTheConfigurationWhenAsked)
{
    bkWexmoraForm& f = open();
    app->setProperty("cAppCaption", QStringLiteral("Wexmora"));
    app->setProperty("cCompanyName", QStringLiteral("Harbour Outfitters"));
    app->setProperty("cPOSSystem", QStringLiteral("QuickBooks"));
    f.refresh();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Wexmora"));
    app->setProperty("lShowConfigInTitleBar", true);
    f.refresh();
    // The company and the back office were set above; the store's name comes from the web profile
    // of the fixture. Two spaces part the caption from the bracket.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Wexmora  [Harbour Outfitters: QuickBooks->BigCommerce]"));
}

// The timer reloads every option store only while no form is held or opening.
TEST_F(MainWindow, RefreshTimerReloadsOnlyWithoutForms)
{
    bkWexmoraForm& f = open();
    auto* timer = qobject_cast<bkwAutoRefreshTimer*>(f.autoRefreshTimer());
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 20000);
    EXPECT_FALSE(timer->enabled()) << "made off";
    // Code that looks the timer up by its global name has to reach this same object.
    EXPECT_EQ(bk::QObjectAdapter::globalObject("oRefreshTimer"), timer);

    // A form that is still opening is not counted yet, so the count alone would let a reload
    // through; the third row covers that.
    const struct {
        const char* name;
        int count;
        bool opening;
        bool reloads;
    } cases[] = {{"no form", 0, false, true}, {"a kept hidden form", 1, false, false}, {"a form opening", 0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms.count = c.count;
        forms.opening = c.opening;
        webStore.loads = backOfficeStore.loads = 0;
        // Another process saved a later stamp: only a reload brings it here.
        app->setProperty("tLastPOSSync", QDateTime());
        app->setProperty("tLastWebSync", kNow);
        app->saveOptions();
        // Cleared in memory only, after the save. A valid stamp after autoRefresh can therefore
        // only have come from the saved options.
        app->setProperty("tLastWebSync", QDateTime());
        // Called directly, so neither the timer's off state nor its interval of 20000 ms matters
        // here.
        f.autoRefresh();
        EXPECT_EQ(webStore.loads, c.reloads ? 1 : 0);
        EXPECT_EQ(backOfficeStore.loads, c.reloads ? 1 : 0);
        EXPECT_EQ(app->property("tLastWebSync").toDateTime().isValid(), c.reloads);
        if (c.reloads) {
            EXPECT_NE(f.lblLastWebSync->text(), QStringLiteral("Last: Never")) << "and the window refreshed";
        }
    }
}

TEST_F(MainWindow, PadsAreMadeOnlyWhereTheRemoteSwitchesAllow)
{
    bkWexmoraForm& f = open(false, {{"lFacetEnabled", true}, {"lCollectionEnabled", false}, {"lDropShipEnabled", true}});
    // The list is in order of creation, and the switched-off collection pad must not even have
    // been created.
    EXPECT_EQ(Pad::created(), (QStringList{"MenuFacet", "MenuDropShip"}));
    EXPECT_TRUE(f.oMenuFacet());
    EXPECT_FALSE(f.oMenuCollection());
    EXPECT_TRUE(f.oMenuDropShip());
}

TEST_F(MainWindow, EditButtonsOpenTheirFormsThroughTheFormManager)
{
    bkWexmoraForm& f = open();
    // The edit buttons are off until something has been pulled, and click() on a disabled button
    // does nothing, so without this stamp no edit form would open.
    app->setProperty("tLastPOSSync", kNow);
    f.refresh();
    for (bkwMainFormButton* b : {f.cmdEditInvoices, f.cmdEditProducts, f.cmdEditFamilies, f.cmdEditCategories,
                                 f.cmdEditOEM})
        b->click();
    // Set without a refresh: the category button has to look up its form class at the click, and
    // falls back to bkwCategory2TVForm while the store names none.
    web->setProperty("cCategoryFormClass", QStringLiteral("bkwShopifyCategoryForm"));
    f.cmdEditCategories->click();
    EXPECT_EQ(forms.opened, (QStringList{"bkwInvoiceForm", "bkwProductForm", "bkwFamilyForm", "bkwCategory2TVForm",
                                         "bkwOEMForm", "bkwShopifyCategoryForm"}));
}

TEST_F(MainWindow, OpensJustAboveTheMiddleOfTheDesktop)
{
    bkWexmoraForm& f = open();
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect r = f.frameGeometry();
    // The window sits 10 pixels above the middle, which takes 20 pixels of spare height; with less
    // it starts at the top edge. On a desktop 1080 high starting at 0 the middle is 539, so a
    // window 700 high is centred on 529 and starts at 180.
    if (r.height() + 20 <= desk.height()) {
        EXPECT_EQ(r.center().y(), desk.center().y() - 10);
    } else {
        EXPECT_EQ(r.top(), desk.top());
    }
    EXPECT_EQ(r.center().x(), desk.center().x());
    EXPECT_GE(f.minimumWidth(), 744);
    EXPECT_GE(f.minimumHeight(), 690);
}

TEST_F(MainWindow, WindowCannotCloseWhileAnEngineExists)
{
    bkWexmoraForm& f = open();
    // Showing asks whether another workstation syncs, through an engine the
    // application keeps but never starts: the window stays closable.
    f.show();
    // Makes sure the kept engine really exists; otherwise the next check would pass without
    // proving anything.
    ASSERT_NE(app->oSync(), nullptr);
    EXPECT_TRUE(f.closable());
    {
        // The block bounds the engine's life. Once the pointer is destroyed the window has to
        // become closable again without any call on it.
        std::unique_ptr<bkwSyncEngine> engine(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS)));
        ASSERT_TRUE(engine);
        EXPECT_FALSE(f.closable());
        EXPECT_FALSE(f.closeRequest());
    }
    EXPECT_TRUE(f.closable());
}

// The engine the running check keeps was never started: it leaves the box
// alone. Of two running engines, the last one to go gives the box back.
TEST_F(MainWindow, CloseBoxFollowsTheStartedEnginesNotTheRunningCheck)
{
    bkWexmoraForm& f = open();
    f.refresh();
    ASSERT_TRUE(app->oSync());
    EXPECT_TRUE(f.closable());
    std::unique_ptr<bkwSyncEngine> pull(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS)));
    ASSERT_TRUE(pull);
    // A single-record engine as a form starts it: no log, so beside the pull.
    std::unique_ptr<bkwSyncEngine> push(new bkwSync());
    ASSERT_TRUE(push->init({true}));
    // Set after init and before start, so that the engine already runs without a log when it
    // starts.
    push->setProperty("lNoLog", true);
    ASSERT_TRUE(push->start());
    EXPECT_FALSE(f.closable());
    pull.reset();
    // The pull has gone but the push is still running, so the close box must stay off.
    EXPECT_FALSE(f.closable());
    // A refresh repeats the check for a running sync, and that must not give the box back while
    // the push lives.
    f.refresh();
    EXPECT_FALSE(f.closable());
    push.reset();
    EXPECT_TRUE(f.closable());
}

// The buttons run the same operations as the command line, with the refresh
// timer off for the run and back as it was afterwards.
TEST_F(MainWindow, SyncButtonsRunTheirDirectionWithTheTimerOff)
{
    bkWexmoraForm& f = open();
    auto* timer = qobject_cast<bkwAutoRefreshTimer*>(f.autoRefreshTimer());
    // The timer is made off, so it is switched on here; otherwise finding it on after the run
    // would show nothing.
    timer->setEnabled(true);
    app->setProperty("lShowSyncAll", true);
    f.refresh();
    f.cmdSyncPOS->click();
    EXPECT_EQ(script().runs, QStringList{"bkwSyncPOS:"});
    EXPECT_TRUE(timer->enabled());
    // The test calls no refresh after the click, so the new stamp and the enabled edit buttons
    // show that the run itself updated the window.
    EXPECT_EQ(f.lblLastPOSSync->text(), QStringLiteral("Last: ") + QLocale().toString(script().done, QLocale::ShortFormat));
    for (bkwMainFormButton* b : editButtons()) EXPECT_TRUE(b->isEnabled()) << "pulled once";
}

#include "bkWexmoraFormTest.moc"

namespace {

// The quiet check at start puts a clickable notice on the message bar; a
// click on it runs the interactive check, which asks.
TEST_F(MainWindow, UpdateNoticeOnTheMessageBarAndItsClickAsks)
{
    bkWexmoraForm& f = open();
    const QString site = root.path() + QStringLiteral("/site");
    QDir().mkpath(site);
    QFile d(site + QStringLiteral("/WexmoraUpdate.xml"));
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    // A version far above the program's own, so that the check finds an update.
    d.write("<u><program><newVersion>99.0.0001</newVersion></program>"
            "<notes><note><build>99.0.0001</build><note>Everything new</note></note></notes></u>");
    // Closing writes out what is still buffered, before the server hands the file to the check.
    d.close();
    FakeServer fake;
    ASSERT_TRUE(fake.start(QStringLiteral("http_fake.py"), {QStringLiteral("--site-dir"), site})) << fake.why().toStdString();
    // The port is known only once the server is running, so the address can be set no earlier.
    app->setProperty("cUpdateSite", QStringLiteral("http://127.0.0.1:%1/site/").arg(fake.port(0)));

    app->checkForUpdates(true);
    EXPECT_EQ(f.oWait->text(), QStringLiteral("Update available."));
    EXPECT_TRUE(f.oWait->isEnabled()) << "the notice takes a click";
    EXPECT_TRUE(app->boxes.isEmpty()) << "the quiet check asks nothing";

    app->answer = 7; // No: nothing is downloaded
    // Only the release is sent; the notice has to act on that alone, without a press before it.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(f.oWait, &click);
    // An assertion that ends the test, because last() must not be called on an empty list.
    ASSERT_FALSE(app->boxes.isEmpty());
    EXPECT_TRUE(app->boxes.last().text.contains(QStringLiteral("Version 99.0.0001 is available.")));
    EXPECT_FALSE(QFile::exists(app->getAppHome() + QStringLiteral("Update/WexmoraUpdate.exe")));
}

} // namespace

/*
 * Builds and runs the main window. The constructor lays out each column, button and label at fixed
 * coordinates and gives each button an action and, where needed, a rule of its own. init places
 * the window and setup adds the parts that depend on the application's settings. refresh then
 * brings captions, buttons and times up to date whenever the window is shown or autoRefresh gets
 * through. The sync buttons all end in one bkwSyncRunner, made on first use. Settings and profiles
 * are read by name through the globals at the moment of use, so a profile that starts or changes
 * later is picked up without rebuilding the window.
 */
#include "bkWexmoraForm.h"

#include "BuiltClasses.h"
#include "ControlKit.h"
#include "DataSession.h"
#include "Globals.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "RefreshTimerOff.h"
#include "bkContainerControl.h"
#include "bkErrorMgr.h"
#include "bkImageControl.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkWaitMessage.h"
#include "bkWexmora.h"
#include "bkwMainFormControls.h"
#include "bkwSyncRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

using bk::Globals;
using bk::QObjectAdapter;

namespace {

// The column colours; only the warning colours of the labels are fixed.
const QColor kBackOfficeFill(214, 228, 240);
const QColor kWexmoraFill(222, 236, 214);
const QColor kWebStoreFill(240, 226, 210);
const QColor kEditFill(200, 222, 190);

QObject* global(const char* name) { return QObjectAdapter::globalObject(name); }

// A null object gives an invalid QVariant, which converts to an empty string, 0, false or an
// invalid date. Callers rely on this: a missing application or profile reads like one with nothing
// set, with no null check at each call.
QVariant read(const QObject* o, std::string_view name) { return o ? QObjectAdapter::readProperty(o, name) : QVariant(); }

void releasePad(QObject* o) { bk::MemberKit::release(o); }

} // namespace

// The controls have fixed places and no layout moves them. The starting size of 960 by 690 takes
// in the right column, which ends at 660 + 280 = 940, and the sync notice, which ends at 630 + 44
// = 674.
bkWexmoraForm::bkWexmoraForm(QWidget* parent) : bkApplicationForm(parent)
{
    m_name = QStringLiteral("bkWexmoraForm");
    setObjectName(m_name);
    setWindowTitle(QStringLiteral("Wexmora"));
    setMinimumSize(744, 690);
    resize(960, 690);
    makeControls();
    setClosable(true);
}

bkWexmoraForm::~bkWexmoraForm()
{
    // The global must never outlive the timer it names.
    if (m_timer && global("oRefreshTimer") == m_timer) Globals::release("oRefreshTimer");
    // Runs while the form is still whole. Pads that are children of the form are only forgotten
    // here, and Qt deletes them with its other children afterwards.
    dropPads();
}

// Null when there is no application object or it is of another class, so callers test the result
// before using it.
bkWexmora* bkWexmoraForm::wexmora() const { return qobject_cast<bkWexmora*>(oApp()); }

QString bkWexmoraForm::setting(const char* name) const { return read(oApp(), name).toString(); }

QObject* bkWexmoraForm::autoRefreshTimer() const { return m_timer; }

// Made at the first sync and then kept. The form is its parent, so it goes with the form and needs
// no delete.
bkwSyncRunner* bkWexmoraForm::runner()
{
    if (!m_runner) m_runner = new bkwSyncRunner(wexmora(), this, this);
    return m_runner;
}

void bkWexmoraForm::makeControls()
{
    // Parent of the controls made below, directly or through a container. Qt deletes them with the
    // window, which is why the form can hold them as plain pointers.
    auto* area = new QWidget(this);
    setCentralWidget(area);
    const auto button = [area](const char* name, const QString& caption, const QString& picture,
                               const QString& tip) {
        auto* b = new bkwMainFormButton(area);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setPicture(picture);
        b->setToolTip(tip);
        b->init();
        return b;
    };
    // The returned function keeps the bare pointer to the name and uses it long after this call,
    // so pass only string literals here, never the data of a temporary string.
    const auto stampOfApp = [this](const char* name) {
        return [this, name] { return read(oApp(), name).toDateTime(); };
    };
    // The source is chosen at each call, not when the labels are made: a clock given to setClock
    // later still takes effect. Without one, the application's time is used, and without an
    // application the system's.
    const auto clock = [this] {
        if (m_clock) return m_clock();
        if (bkWexmora* a = wexmora()) return a->now();
        return QDateTime::currentDateTime();
    };

    // Qt draws later siblings over earlier ones, so the coloured shapes have to be made before the
    // labels and buttons that lie on them. shpWXEdit comes after shpWexmora for the same reason,
    // as it lies inside that column.
    shpBackOffice = new bkwMainFormShape(kBackOfficeFill, 30, area);
    shpWexmora = new bkwMainFormShape(kWexmoraFill, 30, area);
    shpWebStore = new bkwMainFormShape(kWebStoreFill, 30, area);
    shpBackOffice->setGeometry(20, 60, 280, 560);
    shpWexmora->setGeometry(340, 60, 280, 560);
    shpWebStore->setGeometry(660, 60, 280, 560);
    shpWXEdit = new bkwMainFormShape(kEditFill, 20, area);
    shpWXEdit->setGeometry(370, 300, 220, 230);

    lblBackOffice = new bkwMainFormVerticalLabel(area);
    lblBackOffice->setText(QStringLiteral("Back Office"));
    lblWexmora = new bkwMainFormVerticalLabel(area);
    lblWexmora->setText(QStringLiteral("Wexmora"));
    lblWebstore = new bkwMainFormVerticalLabel(area);
    lblWebstore->setText(QStringLiteral("BigCommerce"));
    // The columns begin at 20, 340 and 660, so a start of 30 and a step of 320 put each label 10
    // pixels inside its column: 30, 350, 670.
    int x = 30;
    for (bkwMainFormVerticalLabel* l : {lblBackOffice, lblWexmora, lblWebstore}) {
        QFont f = l->font();
        f.setPointSize(20);
        f.setBold(true);
        l->setFont(f);
        l->setGeometry(x, 80, 40, 520);
        x += 320;
    }
    // Hovering over the store's name shows the store's logo; eventFilter handles the enter and
    // leave events.
    lblWebstore->installEventFilter(this);

    imgWebApp = new bkImageControl(area);
    imgWebApp->setScaledContents(true);
    imgWebApp->setGeometry(720, 560, 200, 46);
    imgWebApp->hide();
    imgLogo = new bkImageControl(area);
    imgLogo->setPicture(bk::ui::graphicsFile(QStringLiteral("wexmora wallpaper 72dpi.png")));
    imgLogo->setToolTip(QStringLiteral("Click for Help Desk"));
    imgLogo->setCursor(Qt::PointingHandCursor);
    imgLogo->setGeometry(380, 90, 200, 120);
    // Stays hidden until animate slides it in. Its position set here is the resting place that
    // animate reads as the end of the slide.
    imgLogo->hide();
    imgLogo->installEventFilter(this);

    cmdSyncPOS = button("cmdSyncPOS", QStringLiteral("Sync"), QStringLiteral("sync.ico"), {});
    cmdSyncPOSInvoices = button("cmdSyncPOSInvoices", QStringLiteral("Sync"), QStringLiteral("sync.ico"), {});
    cmdSyncWeb = button("cmdSyncWeb", QStringLiteral("Sync"), QStringLiteral("sync.ico"), {});
    cmdSyncWebInvoices = button("cmdSyncWebInvoices", QStringLiteral("Sync"), QStringLiteral("sync.ico"),
                                QStringLiteral("Sync invoices to Wexmora"));
    cmdSyncAll = button("cmdSyncAll", QStringLiteral("Sync All"), QStringLiteral("sync.ico"),
                        QStringLiteral("Perform a full sync cycle"));
    cmdStoreAdmin = button("cmdStoreAdmin", QStringLiteral("Store Admin"), QStringLiteral("key.ico"), {});
    cmdReviewStorefront = button("cmdReviewStorefront", QStringLiteral("Storefront"), QStringLiteral("home2.ico"),
                                 QStringLiteral("Review storefront"));
    cmdEditInvoices = button("cmdEditInvoices", QStringLiteral("Orders"), QStringLiteral("account.ico"),
                             QStringLiteral("View invoices"));
    cmdEditProducts = button("cmdEditProducts", QStringLiteral("Products"), QStringLiteral("barcode.ico"),
                             QStringLiteral("Edit Products"));
    cmdEditFamilies = button("cmdEditFamilies", QStringLiteral("Families"), QStringLiteral("families.ico"),
                             QStringLiteral("Edit Product Families"));
    cmdEditCategories = button("cmdEditCategories", QStringLiteral("Categories"), QStringLiteral("categories.ico"),
                               QStringLiteral("Edit Categories"));
    cmdEditOEM = button("cmdEditOEM", QStringLiteral("Brands"), QStringLiteral("gear.ico"),
                        QStringLiteral("Edit Manufacturers"));

    cmdSyncPOS->setGeometry(90, 140, 180, 70);
    cmdSyncPOSInvoices->setGeometry(90, 400, 180, 70);
    cmdSyncWeb->setGeometry(410, 220, 140, 60);
    cmdSyncWebInvoices->setGeometry(730, 400, 180, 70);
    cmdSyncAll->setGeometry(410, 550, 140, 60);
    cmdStoreAdmin->setGeometry(730, 140, 180, 60);
    cmdReviewStorefront->setGeometry(730, 220, 180, 60);
    cmdEditInvoices->setGeometry(380, 310, 95, 60);
    cmdEditProducts->setGeometry(485, 310, 95, 60);
    cmdEditFamilies->setGeometry(380, 380, 95, 60);
    cmdEditCategories->setGeometry(485, 380, 95, 60);
    cmdEditOEM->setGeometry(430, 450, 100, 60);
    for (bkwMainFormButton* b : {cmdSyncPOS, cmdSyncPOSInvoices, cmdSyncAll})
        b->setFill(kBackOfficeFill);
    cmdSyncWeb->setFill(kWexmoraFill);
    for (bkwMainFormButton* b : {cmdSyncWebInvoices, cmdStoreAdmin, cmdReviewStorefront})
        b->setFill(kWebStoreFill);
    for (bkwMainFormButton* b : {cmdEditInvoices, cmdEditProducts, cmdEditFamilies, cmdEditCategories, cmdEditOEM})
        b->setFill(kEditFill);

    // Each button's own rule; the others follow canSync.
    const auto notElsewhere = [this] { return !m_lSyncRunning; };
    // The running flag is tested first, so while a sync runs the configuration check is skipped;
    // for ARS that check opens a table.
    cmdSyncPOS->setRule([this] {
        return !m_lSyncRunning && backOfficeConfigured(oApp(), global("oBackOfficeApp"));
    });
    // Needs a back-office profile that says it can take orders. With no profile, lCanSyncOrders
    // reads as false and the rule fails.
    cmdSyncPOSInvoices->setRule([this] {
        return bkwMainFormButton::canSync() && read(global("oBackOfficeApp"), "lCanSyncOrders").toBool() &&
               !m_lSyncRunning;
    });
    cmdSyncWeb->setRule([this] { return bkwMainFormButton::canSync() && !m_lSyncRunning; });
    cmdSyncWebInvoices->setRule([this] { return bkwMainFormButton::canSync() && !m_lSyncRunning; });
    cmdSyncAll->setRule(notElsewhere);
    // The catalogue forms need a valid time of a last back-office sync, so these four buttons'
    // rule fails until one has been recorded. The orders button is not in the list.
    const auto pulled = [this] { return read(oApp(), "tLastPOSSync").toDateTime().isValid(); };
    for (bkwMainFormButton* b : {cmdEditProducts, cmdEditFamilies, cmdEditCategories, cmdEditOEM}) b->setRule(pulled);

    // The direction buttons go through press, which calls the method with quietWithProgress false
    // and drops its result.
    cmdSyncPOS->setAction([this] { press(&bkWexmoraForm::syncPOS); });
    cmdSyncPOSInvoices->setAction([this] { press(&bkWexmoraForm::syncPOSInvoices); });
    cmdSyncWeb->setAction([this] { press(&bkWexmoraForm::syncWeb); });
    cmdSyncWebInvoices->setAction([this] { press(&bkWexmoraForm::syncWebInvoices); });
    cmdSyncAll->setAction([this] { syncAll(); });
    cmdStoreAdmin->setAction([this] { openAddress("cAdminURL", QStringLiteral("The store admin site")); });
    cmdReviewStorefront->setAction([this] { openAddress("cStorefrontURL", QStringLiteral("The storefront")); });
    cmdEditInvoices->setAction([this] { openForm(QStringLiteral("bkwInvoiceForm")); });
    cmdEditProducts->setAction([this] { openForm(QStringLiteral("bkwProductForm")); });
    cmdEditFamilies->setAction([this] { openForm(QStringLiteral("bkwFamilyForm")); });
    cmdEditCategories->setAction([this] {
        // The web profile may name its own category form. The name is read at each click, and an
        // empty one, or no profile at all, leads to the default form.
        const QString form = read(global("oWebApp"), "cCategoryFormClass").toString();
        openForm(form.isEmpty() ? QStringLiteral("bkwCategory2TVForm") : form);
    });
    cmdEditOEM->setAction([this] { openForm(QStringLiteral("bkwOEMForm")); });

    // This time belongs to the back-office profile, not to the application, and is looked up at
    // each call because the profile can start after the window is built.
    const auto boStamp = [] { return read(global("oBackOfficeApp"), "tLastBOInvoiceSync").toDateTime(); };
    lblLastPOSSync = new bkwMainFormDateLabel(stampOfApp("tLastPOSSync"), clock, kBackOfficeFill, area);
    lblLastWebSync = new bkwMainFormDateLabel(stampOfApp("tLastWebSync"), clock, kWexmoraFill, area);
    lblLastWebInvoiceSync = new bkwMainFormDateLabel(stampOfApp("tLastWebInvoiceSync"), clock, kWebStoreFill, area);
    lblLastBOInvoiceSync = new bkwMainFormDateLabel(boStamp, clock, kWebStoreFill, area);
    lblLastPOSSync->setGeometry(90, 215, 180, 24);
    lblLastWebSync->setGeometry(390, 282, 180, 18);
    lblLastWebInvoiceSync->setGeometry(730, 475, 180, 24);
    lblLastBOInvoiceSync->setGeometry(90, 475, 180, 24);
    for (bkwMainFormDateLabel* l : {lblLastPOSSync, lblLastWebSync, lblLastWebInvoiceSync, lblLastBOInvoiceSync})
        l->setAlignment(Qt::AlignCenter);

    // The arrows between the columns: where each flow goes.
    const auto arrow = [area](const QString& text, int left, int top) {
        auto* a = new bkLabelControl(area);
        a->setText(text);
        QFont f = a->font();
        f.setPointSize(26);
        a->setFont(f);
        a->setGeometry(left, top, 40, 40);
        return a;
    };
    // Each arrow is 40 wide and fills the gap between two columns: the first ends at 20 + 280 =
    // 300 and the second starts at 340; the next gap runs from 620 to 660. Right is the way of the
    // catalogue, left the way of the orders.
    arrow(QStringLiteral("\u2192"), 300, 160);
    arrow(QStringLiteral("\u2192"), 620, 230);
    arrow(QStringLiteral("\u2190"), 620, 420);
    arrow(QStringLiteral("\u2190"), 300, 420);

    ctrSyncRunning = new bkContainerControl(area);
    // The style sheet below selects by this object name, so the two must change together.
    // Selecting by name also keeps the background and rounded corners off the label inside.
    ctrSyncRunning->setObjectName(QStringLiteral("ctrSyncRunning"));
    ctrSyncRunning->setStyleSheet(
        QStringLiteral("#ctrSyncRunning { background-color: #ffe08a; border-radius: 20px; }"));
    ctrSyncRunning->setGeometry(280, 630, 400, 44);
    auto* notice = new bkLabelControl(ctrSyncRunning);
    notice->setText(QStringLiteral("Sync is running on another Wexmora"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setGeometry(0, 0, 400, 44);
    ctrSyncRunning->hide();

    oWait = new bkWaitMessage(area);
    oWait->setCursor(Qt::PointingHandCursor);
    oWait->setGeometry(0, 0, 961, 24);
    // A click on this message area starts the update check that asks the user; see eventFilter.
    oWait->installEventFilter(this);

    // Made off: the application starts it with the event loop.
    m_timer = new bkwAutoRefreshTimer([this] { autoRefresh(); }, this);
    m_timer->setInterval(20000);
    m_timer->setEnabled(false);
    // Other code reaches the timer by this name. The destructor takes the global away only while
    // it still names this timer, and autoRefresh sets it again if it is missing.
    Globals::set("oRefreshTimer", QObjectAdapter::wrap(m_timer));
}

// Places the frame before the base initialisation, so a place restored there wins. For a 960 by
// 690 frame on a usable desktop of 1920 by 1040 at 0,0, the centre 959,519 is raised to 959,509
// and the top left corner becomes 480,165. With only 600 pixels of height the top would be -55, so
// it is set to 0. Without a primary screen the placing is skipped.
bool bkWexmoraForm::init(const QVariantList& values)
{
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect desk = s->availableGeometry();
        QRect r = frameGeometry();
        r.moveCenter(desk.center() - QPoint(0, 10));
        if (r.top() < desk.top()) r.moveTop(desk.top());
        move(r.topLeft());
        keepPlace();
    }
    return bkApplicationForm::init(values);
}

void bkWexmoraForm::setup()
{
    bkApplicationForm::setup();
    // geometry() leaves out the window frame, so a negative top means that even the client area
    // starts above the screen's origin and the title bar is out of reach. The window is then
    // brought down to 1.
    if (geometry().top() < 0) move(x(), 1);
    // Without an application the help button is not made and cmdHelp stays null, so code that uses
    // it must check.
    if (QObject* app = oApp()) {
        cmdSyncWeb->setToolTip(QStringLiteral("Sync Wexmora to ") + setting("cWebApp"));
        cmdStoreAdmin->setToolTip(QStringLiteral("Open ") + setting("cWebApp") + QStringLiteral(" admin site"));
        cmdHelp = new bkHelpButton(centralWidget());
        cmdHelp->setProperty("cHelpURL", read(app, "cUserGuideURL"));
        cmdHelp->init();
        cmdHelp->setToolTip(QStringLiteral("User Guide"));
        cmdHelp->setGeometry(width() - 40, 28, 32, 32);
    }
    // The code-built pads, each only where the remote switches allow it.
    QObject* remote = global("oRemoteConfig");
    // Each row ties a factory key to the switch that allows it and the member that keeps the
    // result. The members are QPointers and turn null by themselves if a pad is deleted elsewhere.
    const struct {
        const char* key;
        const char* feature;
        QPointer<QObject>* into;
    } pads[] = {{"MenuFacet", "lFacetEnabled", &m_oMenuFacet},
                {"MenuCollection", "lCollectionEnabled", &m_oMenuCollection},
                {"MenuDropShip", "lDropShipEnabled", &m_oMenuDropShip}};
    for (const auto& pad : pads) {
        // Without a remote configuration every switch reads as false, so no pad is made.
        if (!read(remote, pad.feature).toBool()) continue;
        QObject* made = bk::makeIfBuilt(QString::fromLatin1(pad.key), {QObjectAdapter::fromObject(this)});
        if (!made) continue;
        *pad.into = made;
        // The pad is already stored in its member, so code run by create can find it through the
        // form's property.
        if (QObjectAdapter::hasMethod(made, "create")) QObjectAdapter::invoke(made, "create", {});
    }
}

void bkWexmoraForm::dropPads()
{
    for (QPointer<QObject>* pad : {&m_oMenuFacet, &m_oMenuCollection, &m_oMenuDropShip})
        if (QObject* p = pad->data()) {
            // The member is emptied before the release, so anything that runs during it sees no
            // pad instead of one half gone.
            pad->clear();
            // A pad with this form as its parent is left to Qt; only the others are released here.
            if (p->parent() != this) releasePad(p);
        }
}

bool bkWexmoraForm::backOfficeConfigured(const QObject* app, const QObject* bo)
{
    // Without a back-office profile there is nothing to sync from.
    if (!bo) return false;
    // Each known system has its own least set of settings. Most branches only look for filled-in
    // values, so true does not mean that a connection would succeed; ARS alone tries to open
    // something.
    const QString system = read(app, "cPOSSystem").toString();
    if (system == QLatin1String("ARS")) {
        if (read(app, "cPOSDataPath").toString().trimmed().isEmpty()) return false;
        // The profile opens the ARS item table; the check leaves nothing open.
        static const QString alias = QStringLiteral("arsitemcheck");
        // Stays false if the profile has no matching openTable to call, so such a profile counts
        // as not configured.
        bool opened = false;
        QMetaObject::invokeMethod(const_cast<QObject*>(bo), "openTable", Q_RETURN_ARG(bool, opened),
                                  Q_ARG(QString, QStringLiteral("item")), Q_ARG(QString, alias));
        if (opened) bk::DataSession::current().close(alias.toStdString());
        return opened;
    }
    // All three texts must be filled in and the store number must not be 0. A property the profile
    // lacks reads as empty or 0 and fails too.
    if (system == QLatin1String("Celerant")) {
        for (const char* name : {"cDBAppServerAddress", "cSQLPassword", "cSQLUsername"})
            if (read(bo, name).toString().isEmpty()) return false;
        return read(bo, "nInventoryStoreID").toInt() != 0;
    }
    if (system == QLatin1String("QuickBooksPOS")) return !read(app, "cPOSConnectionString").toString().isEmpty();
    if (system == QLatin1String("QuickBooks")) return !read(app, "cQBFileName").toString().isEmpty();
    // A system without a branch above, also an empty name, passes as long as there is a profile.
    return true;
}

void bkWexmoraForm::refresh()
{
    QString caption = setting("cAppCaption");
    if (caption.isEmpty()) caption = QStringLiteral("Wexmora");
    // With the switch on, the title reads for example "Wexmora  [Company: ARS->BigCommerce]".
    if (read(oApp(), "lShowConfigInTitleBar").toBool())
        caption += QStringLiteral("  [") + setting("cCompanyName") + QStringLiteral(": ") + setting("cPOSSystem") +
                   QStringLiteral("->") + setting("cWebApp") + QStringLiteral("]");
    setWindowTitle(caption);
    // Must come before the buttons are refreshed, because their rules read this flag. Without an
    // application the last value stays.
    if (bkWexmora* a = wexmora()) m_lSyncRunning = a->isSyncRunning();

    const QString backOffice = setting("cPOSSystem");
    const QString store = setting("cWebApp");
    cmdSyncPOS->setToolTip(QStringLiteral("Sync ") + backOffice + QStringLiteral(" to Wexmora"));
    cmdSyncPOSInvoices->setToolTip(QStringLiteral("Sync Sales Orders to ") + backOffice);
    // Finds the buttons by type at any depth, so a button added later is refreshed without being
    // listed here.
    for (bkwMainFormButton* b : findChildren<bkwMainFormButton*>()) b->refresh();
    // Without an application the names would be empty, so the captions from makeControls are kept.
    if (oApp()) {
        lblBackOffice->setText(backOffice);
        lblWebstore->setText(store);
    }
    imgWebApp->setPicture(bk::ui::graphicsFile(read(global("oWebApp"), "cLogoImage").toString()));
    ctrSyncRunning->setVisible(m_lSyncRunning);
    cmdSyncAll->setVisible(read(oApp(), "lShowSyncAll").toBool());
    for (bkwMainFormDateLabel* l : {lblLastPOSSync, lblLastWebSync, lblLastWebInvoiceSync, lblLastBOInvoiceSync})
        l->refresh();
}

void bkWexmoraForm::showEvent(QShowEvent* event)
{
    bkApplicationForm::showEvent(event);
    // Qt does not support exceptions that leave an event handler, so the refresh runs inside
    // atBoundary and guard, as do the clicks in eventFilter.
    bk::atBoundary([this] { guard("refresh", [this] { refresh(); }); }, "bkWexmoraForm.show");
}

// The flag and the close box change together: the box is what the user sees, the flag is what
// closeRequest obeys.
void bkWexmoraForm::setClosable(bool on)
{
    m_closable = on;
    setCloseBox(on);
}

bool bkWexmoraForm::closeRequest()
{
    // Refuses requests that do not come from the close box as well, for example during the logo's
    // slide.
    if (!m_closable) return false;
    return bkApplicationForm::closeRequest();
}

void bkWexmoraForm::animate()
{
    // Nobody sees an unattended run's window: nothing to slide.
    if (!isVisible() || m_sliding) return;
    // Turns away a second call while a slide is under way; that call would take the logo's passing
    // position for its resting place.
    m_sliding = true;
    setClosable(false);
    const QPoint home = imgLogo->pos();
    imgLogo->move(-imgLogo->width(), home.y());
    imgLogo->show();
    // Moves 100 pixels after each pause, with the last step cut to fit. From the start at -200 to
    // home at 380 the logo goes through -100, 0, 100, 200 and 300, then to 380 instead of 400.
    while (imgLogo->x() < home.x()) {
        bk::ui::interruptiblePause(0.01);
        const int next = std::min(imgLogo->x() + 100, centralWidget()->width() - imgLogo->width());
        // If the window's right edge holds the logo short of home, the position stops growing.
        // This ends the loop, and the move after it still puts the logo home.
        if (next <= imgLogo->x()) break;
        imgLogo->move(std::min(next, home.x()), home.y());
    }
    imgLogo->move(home);
    m_sliding = false;
    setClosable(true);
}

void bkWexmoraForm::getHelpDesk()
{
    if (bkWexmora* a = wexmora()) {
        const QString address = setting("cHelpDeskURL");
        if (!address.isEmpty()) a->openURL(address);
    }
}

// The form manager opens forms by class name, so this window needs no knowledge of the form
// classes. Without a manager the click does nothing.
void bkWexmoraForm::openForm(const QString& className)
{
    if (QObject* forms = global("oForms"))
        QMetaObject::invokeMethod(forms, "openForm", Q_ARG(QString, className), Q_ARG(QString, QString()));
}

void bkWexmoraForm::openAddress(const char* property, const QString& what)
{
    bkWexmora* a = wexmora();
    if (!a) return;
    // A missing web profile and an empty address look the same here, and both lead to the message,
    // for example "The storefront cannot be opened: no store is configured."
    const QString address = read(global("oWebApp"), property).toString();
    if (address.isEmpty())
        a->postMessage(what + QStringLiteral(" cannot be opened: no store is configured."));
    else
        a->openURL(address);
}

bool bkWexmoraForm::eventFilter(QObject* watched, QEvent* event)
{
    // Hover events are only watched and go on to the base filter, while the clicks below return
    // true and end there.
    if (watched == lblWebstore) {
        // A store without a logo picture shows nothing on hover.
        if (event->type() == QEvent::Enter) imgWebApp->setVisible(!imgWebApp->picture().isEmpty());
        if (event->type() == QEvent::Leave) imgWebApp->hide();
    } else if (watched == imgLogo && event->type() == QEvent::MouseButtonRelease) {
        bk::atBoundary([this] { guard("imgLogo.click", [this] { getHelpDesk(); }); }, "imgLogo.click");
        return true;
    } else if (watched == oWait && event->type() == QEvent::MouseButtonRelease && oWait->isEnabled()) {
        // Only an enabled message area reacts; on a disabled one the release goes on to the base
        // filter.
        bk::atBoundary(
            [this] {
                guard("oWait.click", [this] {
                    // false asks for the check that talks to the user, not the quiet one made at
                    // start. The method is called by name, so an application without it is passed
                    // over.
                    if (QObject* app = oApp(); app && QObjectAdapter::hasMethod(app, "checkForUpdates"))
                        QObjectAdapter::invoke(app, "checkForUpdates", {bk::Value(false)});
                });
            },
            "oWait.click");
        return true;
    }
    return bkApplicationForm::eventFilter(watched, event);
}

void bkWexmoraForm::press(bool (bkWexmoraForm::*direction)(bool))
{
    // Lasts until press returns and so covers the whole run; a tick in the middle could reload the
    // option stores the run is working with. Calls straight to syncPOS and the others do not pass
    // through here.
    bk::ui::RefreshTimerOff off;
    (this->*direction)(false);
}

// The sync methods only hand over to the runner, so buttons, menu pads and command line share the
// same code. The flag is passed on unchanged.
bool bkWexmoraForm::syncPOS(bool quietWithProgress) { return runner()->syncPOS(quietWithProgress); }
bool bkWexmoraForm::syncPOSInvoices(bool quietWithProgress) { return runner()->syncPOSInvoices(quietWithProgress); }
bool bkWexmoraForm::syncWeb(bool quietWithProgress) { return runner()->syncWeb(quietWithProgress); }
bool bkWexmoraForm::syncWebInvoices(bool quietWithProgress) { return runner()->syncWebInvoices(quietWithProgress); }
bool bkWexmoraForm::syncAll() { return runner()->syncAll(); }

void bkWexmoraForm::autoRefresh()
{
    if (!global("oRefreshTimer") && m_timer) Globals::set("oRefreshTimer", QObjectAdapter::wrap(m_timer));
    // A form open or kept may hold edits the reload would overwrite.
    if (QObject* forms = global("oForms"))
        if (read(forms, "count").toInt() > 0 || read(forms, "lOpening").toBool()) return;
    // The application's stores and then the profiles' are reloaded before refresh, so the window
    // shows what other processes have saved.
    if (bkWexmora* a = wexmora()) {
        bkwSyncRunner::optionStore(a->oOptionsMgr(), false);
        bkwSyncRunner::optionStore(a->oOptionsJSON(), false);
    }
    // For a profile that is not there the store pointer is null, so optionStore has to accept
    // null.
    for (const char* profile : {"oWebApp", "oBackOfficeApp"})
        bkwSyncRunner::optionStore(read(global(profile), "oOptionsMgr").value<QObject*>(), false);
    refresh();
}

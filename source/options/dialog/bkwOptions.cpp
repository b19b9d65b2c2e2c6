/*
 * Builds the tabbed options dialog, binds its controls to settings and carries the edits to the
 * stores. init(values) runs load(), which closes the catalogue and opens a data session for the
 * dialog, then the base initialisation, then buildPages(). A new web store or back office remakes
 * the matching global profile and swaps the group of controls on its page. save() writes the
 * pages, then saves and reloads the stores in order and only then reopens the catalogue.
 * cancelled() rereads the stores or remakes the changed profiles, so both ways out depend on what
 * load() and the change handlers recorded.
 */
#include "bkwOptions.h"

#include "AppServices.h"
#include "DataSession.h"
#include "Globals.h"
#include "OptionsKit.h"
#include "QObjectAdapter.h"
#include "ReferenceTable.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkDataMgr.h"
#include "bkLabelControl.h"
#include "bkObjectFactory.h"
#include "bkOptionsMgr.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkSettingBinding.h"
#include "bkSpinner.h"
#include "bkTextBox.h"
#include "bkTextControls.h"
#include "bkwSmallOptions.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QVBoxLayout>

#include <filesystem>

using namespace bk::options;

namespace {

// Gives null when the setting holds no object or one of another class, and the constructor passes
// that null on to the base.
bkOptionsMgr* appOptionsMgr()
{
    return qobject_cast<bkOptionsMgr*>(bk::QObjectAdapter::objectOf(appSetting("oOptionsMgr")));
}

// A null owner gives null, so a lookup can be nested on publicObject() without a test between, as
// the store list in save() does.
QObject* memberOf(QObject* owner, const char* member)
{
    return owner ? bk::QObjectAdapter::objectOf(bk::QObjectAdapter::readProperty(owner, member)) : nullptr;
}

// A missing oRemoteConfig counts as switched off, so the pages that depend on a switch stay out.
bool remoteSwitch(const char* name)
{
    QObject* remote = publicObject("oRemoteConfig");
    return remote && bk::QObjectAdapter::readProperty(remote, name).toBool();
}

// When the global object is absent the value is dropped and nothing is reported.
void setOn(const char* global, const char* property, const QVariant& value)
{
    if (QObject* o = publicObject(global)) bk::QObjectAdapter::writeProperty(o, property, value);
}

// Takes the caption by value because remove() edits in place. "Drop &Ship" becomes "Drop Ship".
QString stripped(QString caption) { return caption.remove(QLatin1Char('&')); }

} // namespace

// appOptionsMgr() is a free function, so it can run before any part of this object exists and
// supply the base's argument.
bkwOptions::bkwOptions(QWidget* parent)
    : bkOptionsDialogXML(appOptionsMgr(), parent), MemberKit(this, QStringLiteral("bkwOptions"))
{
    setObjectName(QStringLiteral("bkwOptions"));
    // Left only through OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// The body runs before the members are destroyed, so m_session still exists while the children are
// released.
bkwOptions::~bkwOptions() { releaseChildren(); }

// 0 means that there is no session, which is the state until load() has run.
int bkwOptions::nDataSession() const { return m_session ? m_session->id() : 0; }

bool bkwOptions::init(const QVariantList&)
{
    // The result of the inner init() is deliberately not tested. adjustSize() comes last so that
    // the dialog is measured with its pages in it.
    return guardOr("init", false, [this] {
        load();
        // A store that could not be read still opens the dialog: OK then
        // stays open and says why rather than write over the file.
        init();
        buildPages();
        adjustSize();
        return true;
    });
}

void bkwOptions::load()
{
    // The benchmark log is a table of the catalogue that is about to close;
    // the application makes the object again when it next needs it.
    if (QObject* app = publicObject("oApp")) bk::QObjectAdapter::writeProperty(app, "oBenchmark", bk::QObjectAdapter::fromObject(nullptr));
    // Noted before the close, because afterwards nothing tells the two cases apart.
    // reopenDatabase() and cancelled() both decide by it whether to open the catalogue again.
    m_databaseWasOpen = catalogueOpen();
    if (m_databaseWasOpen) closeCatalogue();
    m_session = std::make_unique<bk::DataSession>();
    bk::CursorPtr states = bk::loadReferenceTable("states");
    states->setAlias("states");
    m_session->openReplacing(states);
}

// When the base fails, the feeds object is not made and m_oMerchantFeeds stays null, yet
// init(values) goes on to build the pages.
bool bkwOptions::init()
{
    if (!bkOptionsDialogXML::init()) return false;
    m_oMerchantFeeds = makeIfBuilt(QStringLiteral("wxOptionsMerchantCenterFeeds"));
    // An object without a parent is adopted and so deleted with the dialog; one that has an owner
    // stays with it. The QPointer turns null if that owner deletes it first.
    if (m_oMerchantFeeds && !m_oMerchantFeeds->parent()) m_oMerchantFeeds->setParent(this);
    return true;
}

// The style is ignored. exec() runs its own event loop, so the lines after it run only once the
// dialog has closed.
void bkwOptions::show(int)
{
    guard("show", [this] {
        exec();
        // Closed: the form manager lets the dialog go, so the menu's
        // refresh that follows sees no window left.
        QObject* forms = publicObject("oForms");
        // With an empty cIndex or no forms object, no closeForm call is queued. The string is
        // copied into the queued call, so it outlives this function.
        const QString index = property("cIndex").toString();
        // Queued: the form manager releases the dialog once its opening is over.
        if (forms && !index.isEmpty())
            QMetaObject::invokeMethod(forms, "closeForm", Qt::QueuedConnection, Q_ARG(QString, index));
    });
}

void bkwOptions::closeEvent(QCloseEvent* e)
{
    // No close box: a close asked for otherwise counts as Cancel.
    e->ignore();
    // With the event ignored, Qt does not close the window itself, and reject() alone decides how
    // the dialog ends.
    reject();
}

bkPage* bkwOptions::pageOf(const QString& caption) const
{
    if (!m_frame) return nullptr;
    // Tabs count from 0 but page() counts from 1, so tab n - 1 belongs to page n. Only the tab
    // text is stripped; the caller passes the caption without its mark.
    for (int n = 1; n <= m_frame->count(); ++n)
        if (stripped(m_frame->tabText(n - 1)).compare(caption, Qt::CaseInsensitive) == 0) return m_frame->page(n);
    return nullptr;
}

// ---- the pages ----

void bkwOptions::buildPages()
{
    m_frame = new bkPageFrame();
    // The order fixes the page numbers used below: General is 1, File Locations 2, Ecommerce App 3
    // and Back Office 5. The pages with a remote switch stand last, so leaving one out does not
    // shift these numbers. Keep it so when adding a page.
    const struct {
        const char* caption;
        const char* panel;
        const char* remoteSwitch;
    } pages[] = {
        {"&General", nullptr, nullptr},
        {"&File Locations", nullptr, nullptr},
        {"&Ecommerce App", nullptr, nullptr},
        {"&Images", "bkwOptionsImagePage", nullptr},
        {"&Back Office", nullptr, nullptr},
        {"&Data/Sync", "bkwOptionsDataSyncPage", nullptr},
        {"Drop &Ship", "bkwOptionsDropShipPage", "lDropShipEnabled"},
        {"Merchant Center Feeds", "bkwMerchantFeedOptionsContainer", "lMerchantCenterFeedsEnabled"},
    };
    for (const auto& p : pages) {
        // A feature switched off at creation keeps its page out.
        if (p.remoteSwitch && !remoteSwitch(p.remoteSwitch)) continue;
        bkPage* page = m_frame->addPage(QString::fromLatin1(p.caption));
        // Stored without the access-key mark, because pageActivated() compares this property with
        // bare captions.
        page->setProperty("caption", stripped(QString::fromLatin1(p.caption)));
        // Only the class name is put on the page here; this loop makes no panel. The pages without
        // a class name are filled by the build functions below, which is why Images, page 4, has
        // no call there.
        if (p.panel) {
            page->setProperty("cMemberClass", QString::fromLatin1(p.panel));
            page->setProperty("lMatchWidth", true);
        }
    }
    m_frame->setMinimumSize(620, 470);
    // In the dialog first: the groups find the dialog's states through it.
    setPageFrame(m_frame);
    buildGeneral(m_frame->page(1));
    buildFileLocations(m_frame->page(2));
    buildEcommerce(m_frame->page(3));
    buildBackOffice(m_frame->page(5));
    // After the frame's own activation of the page.
    connect(m_frame, &QTabWidget::currentChanged, this, [this](int index) { pageActivated(index); });
    // Runs after the connection, so a page change made by init() reaches pageActivated() too.
    m_frame->init();
}

void bkwOptions::buildGeneral(bkPage* page)
{
    auto* g = new QGridLayout(page);
    g->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    addCheck(page, g, 0, 0, QStringLiteral("chkMaximizeAtStartup"), QStringLiteral("Maximize window at startup"),
             QStringLiteral("oApp.lMaximizeAtStartup"), 2);
    addCheck(page, g, 1, 0, QStringLiteral("chkUseSSL"), QStringLiteral("Use SSL transactions"), QStringLiteral("oApp.lUseSSL"), 2);
    auto* company = new bkwCompanyNameOption(page);
    company->init();
    g->addWidget(company, 2, 0, 1, 3);
    auto* home = new bkwHomeStateOption(page);
    home->init();
    g->addWidget(home, 3, 0, 1, 3);
    addLabel(page, g, 4, 0, QStringLiteral("lblMessageTimeout"), QStringLiteral("Default message timeout"));
    addSpinner(page, g, 4, 1, QStringLiteral("spnMessageTimeout"), QStringLiteral("oApp.nMessageTimeout"))
        ->setToolTip(QStringLiteral("Message timeout in seconds, 0=no timeout"));
    addCheck(page, g, 5, 0, QStringLiteral("chkShowConfigInTitleBar"), QStringLiteral("Show config info in title bar"),
             QStringLiteral("oApp.lShowConfigInTitleBar"), 2);
    auto* trace = addCheck(page, g, 6, 0, QStringLiteral("chkTraceEnabled"), QStringLiteral("Enable trace"),
                           QStringLiteral("oApp.lTraceEnabled"));
    auto* verbose = addCheck(page, g, 6, 1, QStringLiteral("chkTraceVerbose"), QStringLiteral("Verbose"), QStringLiteral("oApp.lTraceVerbose"));
    addCheck(page, g, 7, 0, QStringLiteral("chkShowSyncAll"), QStringLiteral("Show Sync All button"), QStringLiteral("oApp.lShowSyncAll"), 2);
    auto* bench = addCheck(page, g, 8, 0, QStringLiteral("chkBenchmarkLog"), QStringLiteral("Enable performance logging"),
                           QStringLiteral("oApp.lBenchmarkLog"));
    addLabel(page, g, 8, 1, QStringLiteral("lblBenchmarkVerbosity"), QStringLiteral("Benchmark verbosity"));
    auto* level = addSpinner(page, g, 8, 2, QStringLiteral("spnBenchmarkVerbosity"), QStringLiteral("oApp.nBenchmarkVerbosity"), 4);
    addLabel(page, g, 9, 0, QStringLiteral("lblTicketEmail"), QStringLiteral("Ticket Email"));
    auto* email = new bkTextBoxEmail(page);
    email->setObjectName(QStringLiteral("txtTicketEmail"));
    email->init();
    email->setMinimumWidth(220);
    // This box is made without an add helper, so its name, initialisation and binding are done by
    // hand.
    bk::ui::bindSetting(email, QStringLiteral("oApp.cTicketEmail"));
    g->addWidget(email, 9, 1, 1, 2);
    addCheck(page, g, 10, 0, QStringLiteral("chkAudit"), QStringLiteral("Audit data changes"), QStringLiteral("oApp.lAudit"), 2);

    // Verbose needs the trace and benchmark levels need the log: whenever
    // the switch is clear, the dependant is cleared with it.
    const auto rules = [trace, verbose, bench, level] {
        // Tested before it is written, so a setting that is already clear is not written again.
        // With trace unticked and lTraceVerbose true, the setting turns false here, and the lines
        // below then untick and disable the box.
        if (!trace->isChecked() && appSetting("lTraceVerbose").toBool()) setAppSetting("lTraceVerbose", false);
        if (!bench->isChecked() && appSetting("nBenchmarkVerbosity").toInt() != 0) setAppSetting("nBenchmarkVerbosity", 0);
        // The controls are shown again after the settings are corrected; in the other order they
        // would still display the old values.
        bk::ui::showSetting(verbose);
        bk::ui::showSetting(level);
        verbose->setEnabled(trace->isChecked());
        level->setEnabled(bench->isChecked());
    };
    onUserChange(trace, rules);
    onUserChange(bench, rules);
    // Run once without any user action, so a stored pair that conflicts, such as a verbosity of 3
    // with the log off, is already corrected when the page is built.
    rules();
}

void bkwOptions::buildFileLocations(bkPage* page)
{
    auto* g = new QGridLayout(page);
    g->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The binding goes to the chooser's inner text box, not to the chooser. The label takes the
    // control's full name, so "ctrSourceImagesFolder" gets "lblctrSourceImagesFolder".
    const auto folder = [&](int row, const char* name, const QString& caption, const QString& binding) {
        addLabel(page, g, row, 0, QStringLiteral("lbl") + QString::fromLatin1(name), caption);
        auto* chooser = new bkGetDir(page);
        chooser->setObjectName(QString::fromLatin1(name));
        chooser->setMinimumWidth(420);
        bk::ui::bindSetting(chooser->txtGetDir, binding);
        g->addWidget(chooser, row, 1);
    };
    folder(0, "ctrResizedImagesFolder", QStringLiteral("Resized images folder"), QStringLiteral("oApp.cResizedImagesFolder"));
    addLabel(page, g, 1, 0, QStringLiteral("lblDatabase"), QStringLiteral("Database"));
    auto* database = new bkGetFile(page);
    database->setObjectName(QStringLiteral("ctrDatabase"));
    database->setMinimumWidth(420);
    // reopenDatabase() reads this setting when the catalogue was not open as the dialog came up.
    bk::ui::bindSetting(database->txtGetFile, QStringLiteral("oApp.cDatabase"));
    g->addWidget(database, 1, 1);
    folder(2, "ctrSourceImagesFolder", QStringLiteral("Source images folder"), QStringLiteral("oApp.cSourceImagesFolder"));
}

// Makes the chooser only. The group of the chosen store is made by pageActivated() when the page
// is first shown, or by webAppChanged().
void bkwOptions::buildEcommerce(bkPage* page)
{
    auto* v = new QVBoxLayout(page);
    v->setAlignment(Qt::AlignTop);
    auto* chooser = new QWidget(page);
    auto* g = new QGridLayout(chooser);
    g->setContentsMargins(0, 0, 0, 0);
    g->setAlignment(Qt::AlignLeft);
    addLabel(chooser, g, 0, 0, QStringLiteral("lblWebApp"), QStringLiteral("Ecommerce App"));
    auto* list = addList(chooser, g, 0, 1, QStringLiteral("cboWebApp"),
                         {QStringLiteral("B2BWave"), QStringLiteral("BigCommerce"), QStringLiteral("Shopify")},
                         QStringLiteral("oApp.cWebApp"));
    onUserChange(list, [this, list] { webAppChanged(list->currentText()); });
    v->addWidget(chooser);
    // placeGroup() relies on this order: the chooser is item 0 and the stretch comes after it, so
    // a group inserted at 1 lands between them.
    v->addStretch();
}

// The layout has the same shape as on the Ecommerce App page, chooser first and stretch last,
// because placeGroup() serves both pages. The group itself is made when the page is activated.
void bkwOptions::buildBackOffice(bkPage* page)
{
    auto* v = new QVBoxLayout(page);
    v->setAlignment(Qt::AlignTop);
    auto* top = new QWidget(page);
    auto* g = new QGridLayout(top);
    g->setContentsMargins(0, 0, 0, 0);
    g->setAlignment(Qt::AlignLeft);
    addCheck(top, g, 0, 0, QStringLiteral("chkAddProductsInactive"), QStringLiteral("Add new products as inactive"),
             QStringLiteral("oApp.lAddProductsInactive"));
    auto* system = new bkwBackOfficeSystemOption(top);
    system->init();
    g->addWidget(system, 1, 0);
    v->addWidget(top);
    v->addStretch();
}

// Goes by caption rather than by number, so it does not depend on the position of a page. The
// signal's index counts from 0, hence the + 1.
void bkwOptions::pageActivated(int index)
{
    guard("pageActivated", [&] {
        bkPage* page = m_frame ? m_frame->page(index + 1) : nullptr;
        if (!page) return;
        const QString caption = page->property("caption").toString();
        if (caption == QStringLiteral("Ecommerce App")) {
            // getWebAppOptionsGroup() replaces whatever is there, so it is called only when the
            // page has no group. Without this test each visit to the page would throw the controls
            // away and make them again.
            if (!memberOf(page, "oWebAppOptions")) getWebAppOptionsGroup(appSetting("cWebApp").toString().trimmed(), page);
            page->refresh();
        } else if (caption == QStringLiteral("Back Office")) {
            // Needs no such test, since the method itself keeps a group that already fits the
            // system.
            getBackOfficeOptionsGroup(appSetting("cPOSSystem").toString().trimmed(), page);
        }
    });
}

// ---- the groups of the systems ----

void bkwOptions::placeGroup(QWidget* page, const char* member, QWidget* group)
{
    // This property is how the group is found again: memberOf() reads it and removeGroup() clears
    // it.
    page->setProperty(member, bk::QObjectAdapter::fromObject(group));
    group->setParent(page);
    group->setObjectName(QString::fromLatin1(member));
    // Below the page's chooser, above the stretch.
    if (auto* v = qobject_cast<QVBoxLayout*>(page->layout())) v->insertWidget(1, group);
    // setParent() hides a widget, so the group would stay invisible on a page already showing
    // without this call.
    group->show();
}

void bkwOptions::removeGroup(QWidget* page, const char* member)
{
    QObject* group = memberOf(page, member);
    // Cleared before the release, so the page does not point at an object that is going away.
    page->setProperty(member, bk::QObjectAdapter::fromObject(nullptr));
    bk::MemberKit::release(group);
}

// Replaces the current group even when the store is the same. "Shopify" asks for the class key
// "webOptShopify"; an empty name just removes the group.
void bkwOptions::getWebAppOptionsGroup(const QString& tcWebApp, QWidget* toPage)
{
    if (!toPage) return;
    guard("getWebAppOptionsGroup", [&] {
        // Painting is off while one group goes and the next comes, so the half-built page is not
        // drawn. It must be switched on again on the way out.
        setUpdatesEnabled(false);
        removeGroup(toPage, "oWebAppOptions");
        if (!tcWebApp.isEmpty()) {
            // A store whose group is not part of this build leaves the place empty.
            QObject* made = makeIfBuilt(QStringLiteral("webOpt") + tcWebApp);
            // An object that is not a widget cannot be placed, so it is released here, as nothing
            // else would take it over.
            if (auto* group = qobject_cast<QWidget*>(made))
                placeGroup(toPage, "oWebAppOptions", group);
            else
                bk::MemberKit::release(made);
        }
        setUpdatesEnabled(true);
    });
}

// "QuickBooks" gives the class name "bkwBackOfficeQuickBooksOptions". Unlike the web store's
// method, this one returns early when the present group already fits.
void bkwOptions::getBackOfficeOptionsGroup(const QString& tcBackOfficeSystem, QWidget* toPage)
{
    if (!toPage) return;
    guard("getBackOfficeOptionsGroup", [&] {
        const QString cls = QStringLiteral("bkwBackOffice") + tcBackOfficeSystem + QStringLiteral("Options");
        if (QObject* current = memberOf(toPage, "oBackOfficeOptions")) {
            // A group of the right class stays as it is.
            if (QString::fromLatin1(current->metaObject()->className()).compare(cls, Qt::CaseInsensitive) == 0 ||
                current->objectName().compare(cls, Qt::CaseInsensitive) == 0 ||
                current->property("cClass").toString().compare(cls, Qt::CaseInsensitive) == 0)
                return;
            // Reached only when the system really changed, so going back to the page does not
            // clear any options. It has to come before the removal, while the group still exists.
            if (bk::QObjectAdapter::hasMethod(current, "clearOptions")) bk::QObjectAdapter::invoke(current, "clearOptions", {});
            removeGroup(toPage, "oBackOfficeOptions");
        }
        // Tested after the removal, so an empty name or a class that is not built leaves the page
        // without a group instead of with the former system's.
        if (tcBackOfficeSystem.isEmpty() || !classBuilt(cls)) return;
        QObject* made = bkObjectFactory::instance().make(cls);
        if (auto* group = qobject_cast<QWidget*>(made)) {
            placeGroup(toPage, "oBackOfficeOptions", group);
            group->setObjectName(QStringLiteral("oBackOfficeOptions"));
            // placeGroup() names the object after the member, so this property is what records the
            // class asked for. The test above finds it on the next visit, even if the C++ class
            // has another name.
            group->setProperty("cClass", cls);
        } else {
            bk::MemberKit::release(made);
        }
    });
}

// When the key is not built, the profile already under the public name stays in use.
void bkwOptions::remakeProfile(const char* global, const QString& key)
{
    QObject* profile = makeIfBuilt(key);
    if (!profile) return;
    // Published before start(), so code that runs during the start finds the new profile under the
    // public name.
    bk::Globals::set(global, bk::QObjectAdapter::wrap(profile));
    if (bk::QObjectAdapter::hasMethod(profile, "start")) bk::QObjectAdapter::invoke(profile, "start", {});
}

void bkwOptions::webAppChanged(const QString& webApp)
{
    guard("webAppChanged", [&] {
        // Tells cancelled() that rereading the files is not enough, because the profile object
        // itself was replaced.
        m_webChanged = true;
        remakeProfile("oWebApp", QStringLiteral("web") + webApp);
        // The profile is replaced first, so a group made now meets the new one under oWebApp. A
        // missing page gives null, and the method then does nothing.
        getWebAppOptionsGroup(webApp, pageOf(QStringLiteral("Ecommerce App")));
        // These two settings are not put back here when another store is chosen afterwards.
        if (webApp == QStringLiteral("BigCommerce")) {
            setAppSetting("lAutoMaintainFamilyPrice", true);
            setAppSetting("cFamilyPriceType", QStringLiteral("LOWEST"));
        }
    });
}

void bkwOptions::backOfficeChanged(const QString& backOffice)
{
    guard("backOfficeChanged", [&] {
        m_backOfficeChanged = true;
        remakeProfile("oBackOfficeApp", QStringLiteral("backOffice") + backOffice);
        getBackOfficeOptionsGroup(backOffice, pageOf(QStringLiteral("Back Office")));
        // Has to follow the remake: for QuickBooks it writes a property on oBackOfficeApp, and
        // written earlier it would go to the profile being replaced.
        setBackOfficeDefaults(backOffice);
        if (appSetting("lAutoLinkFamilies").toBool() && backOffice == QStringLiteral("QuickBooks"))
            setAppSetting("lAutoLinkFamilies", false);
        if (appSetting("lSyncCategoriesFromPOS").toBool() && backOffice.compare(QStringLiteral("AXiS"), Qt::CaseInsensitive) == 0)
            setAppSetting("lSyncCategoriesFromPOS", false);
    });
}

// A system other than the three named here changes nothing. Some values are application settings,
// while those written through setOn() belong to the web store or back office profile.
void bkwOptions::setBackOfficeDefaults(const QString& tcPOSSystem)
{
    if (tcPOSSystem == QStringLiteral("QuickBooks")) {
        setOn("oWebApp", "lUseAutoTax", true);
        setAppSetting("lAutoLinkFamilies", false);
        setAppSetting("lSyncTaxAsLineItem", false);
        setAppSetting("lUseStateSpecificSalesTaxSKU", false);
        setOn("oBackOfficeApp", "lIncludeTxnSalesTaxItem", true);
    } else if (tcPOSSystem.compare(QStringLiteral("AXiS"), Qt::CaseInsensitive) == 0) {
        setAppSetting("lSyncCategoriesFromPOS", false);
    } else if (tcPOSSystem.compare(QStringLiteral("Keystroke"), Qt::CaseInsensitive) == 0) {
        setAppSetting("lAutoLinkFamilies", true);
        setOn("oWebApp", "lUseAutoTax", true);
        setAppSetting("lSyncTaxAsLineItem", true);
        setAppSetting("lUseStateSpecificSalesTaxSKU", true);
        setAppSetting("cSalesTaxSKU", QStringLiteral("WEBTAX-"));
        // The timeout setting is in seconds and is multiplied by 1000 for the message box: 5
        // becomes 5000, and 0 stays 0.
        bk::AppServices::current().messageBox(
            QStringLiteral("Keystroke requires BigCommerce AutoTax. Please\nbe sure to configure Avalara in BigCommerce."),
            QStringLiteral("Options"), 0, appSetting("nMessageTimeout").toInt() * 1000);
    }
}

// ---- OK and Cancel ----

bool bkwOptions::validate()
{
    // Corrects the setting rather than refusing OK: with QuickBooks and a blank cPOSsku, category
    // sync is turned off. A value of spaces only counts as blank.
    if (appSetting("cPOSSystem").toString().trimmed() == QStringLiteral("QuickBooks") &&
        appSetting("cPOSsku").toString().trimmed().isEmpty())
        setAppSetting("lSyncCategoriesFromPOS", false);
    return true;
}

bool bkwOptions::save()
{
    return guardOr("save", false, [this] {
        bk::AppServices& app = bk::AppServices::current();
        app.postMessage(QStringLiteral("Saving..."), true);
        // Every group, panel and grid that exists now, before any store.
        if (m_frame) {
            app.trace(QStringLiteral("Calling ") + m_frame->objectName() + QStringLiteral(".save()"), {}, true, true);
            m_frame->save();
        }
        // Looked up after the pages have saved, and handled in the order written here.
        QObject* stores[] = {
            memberOf(publicObject("oWebApp"), "oOptionsMgr"),
            memberOf(publicObject("oBackOfficeApp"), "oOptionsMgr"),
            m_oMerchantFeeds.data(),
            memberOf(publicObject("oConfigDropShip"), "oOptionsMgr"),
            optionsMgr(),
            memberOf(publicObject("oApp"), "oOptionsJSON"),
        };
        // The first failure ends the loop. If the third store refuses, the first two are already
        // saved and reloaded and the later ones are untouched; the next OK starts again from the
        // first.
        for (QObject* store : stores) {
            // A store that will not write over a file it could not read
            // keeps the dialog open and says why.
            if (!callStore(store, "save")) {
                const QString why = storeError(store);
                app.clearMessage();
                if (!why.isEmpty()) app.postMessage(why);
                return false;
            }
            callStore(store, "load");
        }
        // Comes after the stores, so when the catalogue cannot be opened the settings are saved
        // already and only the dialog stays open. reopenDatabase() has then posted the reason
        // itself.
        if (!reopenDatabase()) return false;
        if (QObject* main = memberOf(publicObject("oApp"), "oAppMainForm"))
            if (bk::QObjectAdapter::hasMethod(main, "refresh")) bk::QObjectAdapter::invoke(main, "refresh", {});
        // Set from outside through the lFirearmsResync property. The marking queries and saves
        // products, so it waits until the catalogue has been reopened.
        if (m_lFirearmsResync) {
            app.postMessage(QStringLiteral("Marking firearms..."), true);
            setFirearmsResync();
        }
        app.clearMessage();
        return true;
    });
}

bool bkwOptions::reopenDatabase()
{
    QObject* data = dataMgr();
    // Without a data manager there is nothing to open, and that counts as success.
    if (!data) return true;
    if (m_databaseWasOpen) {
        openCatalogue();
        return true;
    }
    // Opened because the catalogue did not open: the location of page 2
    // is tried at once rather than at the next start.
    const QString location = appSetting("cDatabase").toString().trimmed();
    // A blank location gives an empty file name, which skips the attempt below and ends in the
    // error message.
    const std::string file = location.isEmpty() ? std::string() : bkDataMgr::catalogueFile(location.toStdString());
    std::error_code ec;
    // With an error code passed in, a path that cannot be examined gives false instead of
    // throwing.
    if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
        data->setProperty("cDatabase", QString::fromStdString(file));
        openCatalogue();
    }
    // Asks the catalogue itself, so a missing file and a file that failed to open end in the same
    // message.
    if (catalogueOpen()) {
        m_databaseWasOpen = true;
        return true;
    }
    QString why = data->property("cErrorText").toString();
    // The data manager's own text is preferred; this sentence with the location in quotes is used
    // only when there is none.
    if (why.isEmpty()) why = QStringLiteral("'") + location + QStringLiteral("' could not be opened.");
    bk::AppServices::current().clearMessage();
    bk::AppServices::current().postMessage(why);
    return false;
}

void bkwOptions::cancelled()
{
    guard("cancelled", [this] {
        // The XML settings are back; a profile remade for a choice that was
        // cancelled is remade for the restored one, and every other store
        // reads its files again, so no cancelled edit waits in memory for
        // the next save.
        if (m_webChanged) remakeProfile("oWebApp", QStringLiteral("web") + appSetting("cWebApp").toString().trimmed());
        else callStore(memberOf(publicObject("oWebApp"), "oOptionsMgr"), "load");
        // The flag is not cleared when the user returns to the first choice, so the profile is
        // then remade as well. A restored cPOSSystem of "Keystroke" gives the key
        // "backOfficeKeystroke".
        if (m_backOfficeChanged)
            remakeProfile("oBackOfficeApp", QStringLiteral("backOffice") + appSetting("cPOSSystem").toString().trimmed());
        else
            callStore(memberOf(publicObject("oBackOfficeApp"), "oOptionsMgr"), "load");
        callStore(m_oMerchantFeeds.data(), "load");
        callStore(memberOf(publicObject("oConfigDropShip"), "oOptionsMgr"), "load");
        callStore(memberOf(publicObject("oApp"), "oOptionsJSON"), "load");
        // Opened only if load() closed it; a catalogue that was not open before stays closed after
        // Cancel.
        if (m_databaseWasOpen) openCatalogue();
    });
}

void bkwOptions::setFirearmsResync()
{
    guard("setFirearmsResync", [this] {
        // The deleter hands the object to MemberKit::release() on every way out, the early return
        // below included. A null pointer is not passed to it.
        std::unique_ptr<QObject, void (*)(QObject*)> progress(makeIfBuilt(QStringLiteral("progress")),
                                                              [](QObject* o) { bk::MemberKit::release(o); });
        // The progress window is optional: without it, or without the method, the call is skipped
        // and the marking goes on.
        const auto call = [&](const char* method, std::vector<bk::Value> args) {
            if (progress && bk::QObjectAdapter::hasMethod(progress.get(), method))
                bk::QObjectAdapter::invoke(progress.get(), method, args);
        };
        call("setCaption", {bk::Value(std::string("Mark firearms for resync"))});
        call("setStatus", {bk::Value(std::string("Querying firearms..."))});
        call("show", {bk::Value(2.0)});
        std::unique_ptr<QObject, void (*)(QObject*)> products(makeIfBuilt(QStringLiteral("product")),
                                                              [](QObject* o) { bk::MemberKit::release(o); });
        auto* table = qobject_cast<bkCursorAdapter*>(products.get());
        if (!table) return;
        // Set before query(), so that the loop below walks and saves the filtered products only.
        table->setFilter(QStringLiteral("isFFLShipOnly"));
        table->query();
        call("setStatus", {bk::Value(std::string())});
        // The count is read after the query. With 12 products the total is 12, and the loop then
        // calls "update" 12 times.
        call("setTotal", {bk::Value(double(table->nFilterCount())), bk::Value(false)});
        // Each save stamps lastSave, so the next web sync sends the product.
        for (table->goTop(); !table->eof(); table->skip()) {
            table->save();
            call("update", {});
        }
    });
}

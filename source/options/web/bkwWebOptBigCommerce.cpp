/*
 * Builds the options group of a BigCommerce store: four pages whose controls are tied to named
 * settings, found again later by object name. build() makes the pages in order, and init() then
 * seeds the start stamp of the get-orders-by controls, which exist only once the settings page is
 * built. applyRules() reads the stored settings again to select the option type and to show or
 * hide the rows that depend on a switch. The switches live in a grid of their own, filled from one
 * static table and written back together, while some other controls write their setting at once.
 */
#include "bkwWebOptBigCommerce.h"

#include "bkListControls.h"
#include "bkPage.h"
#include "bkSettingBinding.h"
#include "bkwSmallOptions.h"
#include "bkTextBox.h"

#include <QGridLayout>
#include <QVBoxLayout>

using namespace bk::options;

namespace {

constexpr int kLongText = 254;

void masked(bkTextBox* box) { box->setPasswordChar(QStringLiteral("*")); }

} // namespace

// ---- toggles ----

bkwBigCommerceToggles::bkwBigCommerceToggles(QWidget* parent) : bkwOptionsSelectGrid(parent)
{
    m_name = QStringLiteral("bkwBigCommerceToggles");
}

const std::vector<bkwOptionsSelectGrid::Toggle>& bkwBigCommerceToggles::toggles()
{
    // Built by the lambda on the first call and kept until the program ends, so the returned
    // reference stays valid and the grid can be filled from it repeatedly.
    static const std::vector<Toggle> rows = [] {
        // Each pair is caption first, setting second. The prefix belongs to the setting:
        // lAutoRelateProducts, lEnableFFLFeatures and lSalePriceMessage hang on oApp, the others
        // on oWebApp, and a row with the wrong prefix would address another object.
        const std::pair<const char*, const char*> list[] = {
            {"Auto-delete Brands with no Products", "oWebApp.lAutoDeleteBrandsWithNoProducts"},
            {"Auto-update Category URLs", "oWebApp.lCategoryURLAutoUpdate"},
            {"Auto-relate products", "oApp.lAutoRelateProducts"},
            {"Disable Category Desc Sync", "oWebApp.lDisableCategoryDescSync"},
            {"Disable Category Template Sync", "oWebApp.lDisableCategoryTemplateSync"},
            {"Do Not Track Inventory on Preorders", "oWebApp.lDoNotTrackPreorderInventory"},
            {"Enable Enhanced FFL Features", "oApp.lEnableFFLFeatures"},
            {"Enable Multi-Storefront", "oWebApp.lEnableMultiStorefront"},
            {"Enable V3 Product Modifiers", "oWebApp.lEnableV3ProductModifiers"},
            {"Include sale price message", "oApp.lSalePriceMessage"},
            {"Make Family Member SKU Unique", "oWebApp.lMakeFamilyMemberSKUUnique"},
            {"Prepend Brand to Product Name", "oWebApp.lPrependBrandToName"},
            {"Reduce priority of out of stock products", "oWebApp.lReducePriorityOutOfStock"},
            {"Set first Family option value as default", "oWebApp.lFirstOptionValueDefault"},
            {"Show Channel on Orders", "oWebApp.lShowChannelOnOrders"},
            {"Show Landing Pages", "oWebApp.lShowLandingPageForm"},
            {"Stencil template in use", "oWebApp.lStencilTemplate"},
            {"Sync Coupons", "oWebApp.lSyncCoupons"},
            {"Sync Families & Members in one pass", "oWebApp.lSyncFamiliesOnePass"},
            {"Sync new inactive products", "oWebApp.lSyncNewInactiveProducts"},
            {"Sync quanities disabled", "oWebApp.lSyncQuantityDisabled"},
            {"Sync redirects", "oWebApp.lSyncRedirects"},
            {"Use BigCommerce automatic tax calculation", "oWebApp.lUseAutoTax"},
        };
        std::vector<Toggle> out;
        // The order is turned round here, since a Toggle takes the setting first: the pair "Sync
        // Coupons", "oWebApp.lSyncCoupons" becomes {oWebApp.lSyncCoupons, Sync Coupons}.
        // fromLatin1() means the table's texts must stay within Latin-1.
        for (const auto& [caption, variable] : list) out.push_back({QString::fromLatin1(variable), QString::fromLatin1(caption)});
        return out;
    }();
    return rows;
}

void bkwBigCommerceToggles::getGridData() { fill(toggles()); }

bool bkwBigCommerceToggles::save()
{
    writeBack();
    return true;
}

// ---- group ----

bkwWebOptBigCommerce::bkwWebOptBigCommerce(QWidget* parent) : bkwWebOptions(parent, QStringLiteral("bkwWebOptBigCommerce")) {}

QString bkwWebOptBigCommerce::adminUrlFrom(const QString& storefront)
{
    QString text = storefront;
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    while (text.count(QLatin1Char('/')) > 2) text.truncate(text.lastIndexOf(QLatin1Char('/')));
    return text + QStringLiteral("/manage");
}

bool bkwWebOptBigCommerce::init(const QVariantList& values)
{
    const bool ok = bkwWebOptions::init(values);
    // Must follow the base call: without the get-orders-by controls this does nothing, and it
    // reads the mode from their combo box. Seeding has no influence on the result returned.
    setLastInvoiceSyncStart();
    return ok;
}

void bkwWebOptBigCommerce::build()
{
    pgfBigCommerce = addPageFrame(this, QStringLiteral("pgfBigCommerce"),
                                  {QStringLiteral("API Credentials"), QStringLiteral("WebDAV Credentials"),
                                   QStringLiteral("Settings"), QStringLiteral("Toggles")});
    const char* pages[] = {"pageAPICreds", "pageWebDAVCreds", "pageSettings", "pageToggles"};
    // Pages count from 1 and the array from 0, so i = 0 names page(1) "pageAPICreds". The captions
    // above, these names and the build calls below must keep the same order.
    for (int i = 0; i < 4; ++i) pgfBigCommerce->page(i + 1)->setObjectName(QString::fromLatin1(pages[i]));
    buildApi(pgfBigCommerce->page(1));
    buildWebDav(pgfBigCommerce->page(2));
    buildSettings(pgfBigCommerce->page(3));
    auto* toggles = pgfBigCommerce->page(4);
    auto* v = new QVBoxLayout(toggles);
    grdToggles = new bkwBigCommerceToggles(toggles);
    grdToggles->setObjectName(QStringLiteral("grdToggles"));
    v->addWidget(grdToggles);
    grdToggles->init();
    // The settings page is arranged each time it comes to the front, before
    // the page's own activation refreshes its controls.
    connect(pgfBigCommerce, &bkPageFrame::pageActivating, this, [this](int page) {
        // 3 is the position of the Settings page in the caption list. Inserting a page before it
        // means changing this number too.
        if (page == 3) setControls();
    });
    finishPageFrame(pgfBigCommerce);
}

// The object names given here are relied on elsewhere: storefrontLeft() looks up txtStoreFrontURL
// and txtAdminURL by them.
void bkwWebOptBigCommerce::buildApi(QWidget* page)
{
    GroupRows r{page, groupGrid(page)};
    r.text("lblClientID", QStringLiteral("Client ID"), "txtClientID", "oWebApp.cClientID", kLongText);
    masked(r.text("lblAccessToken", QStringLiteral("Access Token"), "txtAccessToken", "oWebApp.cAccessToken", kLongText));
    r.text("lblStoreHash", QStringLiteral("Store Hash"), "txtStoreHash", "oWebApp.cStoreHash", kLongText);
    bkTextBox* storefront =
        r.text("lblStoreFrontURL", QStringLiteral("StoreFront URL"), "txtStoreFrontURL", "oWebApp.cStoreFrontURL", kLongText);
    r.text("lblAdminURL", QStringLiteral("Admin URL"), "txtAdminURL", "oWebApp.cAdminURL", kLongText);
    // editingFinished comes on Return or when the box loses focus, not with each key, so the Admin
    // URL is derived from a finished address and not from its first letter.
    connect(storefront, &QLineEdit::editingFinished, this, [this] { storefrontLeft(); });
}

void bkwWebOptBigCommerce::storefrontLeft()
{
    auto* admin = findChild<QLineEdit*>(QStringLiteral("txtAdminURL"));
    auto* storefront = findChild<QLineEdit*>(QStringLiteral("txtStoreFrontURL"));
    // Only an empty Admin URL is filled in, so one that was typed or stored earlier is kept when
    // the storefront address changes. If either box can't be found, nothing happens.
    if (!admin || !storefront || !admin->text().isEmpty()) return;
    enterText(admin, adminUrlFrom(storefront->text()));
}

void bkwWebOptBigCommerce::buildWebDav(QWidget* page)
{
    GroupRows r{page, groupGrid(page)};
    r.text("lblUserWebDAV", QStringLiteral("WeDAV Username"), "txtUserWebDAV", "oWebApp.cUserWebDAV", kLongText);
    masked(r.text("lblPassword", QStringLiteral("WebDAV Password"), "txtPassword", "oWebApp.cPassword", kLongText));
    r.text("lblWebDAVURL", QStringLiteral("WebDAV Path (URL)"), "txtWebDAVURL", "oWebApp.cWebDAVURL", kLongText);
    r.label("lblWebDAVDriveLetter", QStringLiteral("WebDAV drive letter"));
    auto* drive = new bkComboBoxMapDriveLetter(page);
    drive->setObjectName(QStringLiteral("cboWebDAVDriveLetter"));
    drive->setProperty("name", QStringLiteral("cboWebDAVDriveLetter"));
    drive->init();
    // The drive letter is kept on oApp, unlike the three WebDAV text rows above, which are bound
    // to oWebApp.
    bk::ui::bindSetting(drive, QStringLiteral("oApp.cWebDAVDriveLetter"));
    // The drive box is not made by r.text(), so it is put beside its label by hand and the row
    // counter is moved on here. Without the increment the next row would land on top of it.
    r.grid->addWidget(drive, r.row++, 1);
}

void bkwWebOptBigCommerce::buildSettings(QWidget* page)
{
    GroupRows r{page, groupGrid(page)};
    r.label("lblOptionTypeDefault", QStringLiteral("Default option type"));
    // The list is made by class name and may be missing or not be a combo box. In both cases a
    // plain bkCombobox takes its place, so m_optionType is never null after this block.
    QObject* made = makeIfBuilt(QStringLiteral("bkwAttributeDisplayTypeComboBox"));
    m_optionType = qobject_cast<QComboBox*>(made);
    if (!m_optionType) {
        // Reached with null as well, which delete accepts. An object of the wrong type has no
        // parent to clean it up and would leak here.
        delete made;
        m_optionType = new bkCombobox(page);
    }
    // makeIfBuilt() was given no parent, so the page becomes the owner here. For the fallback box
    // this repeats what its constructor was told.
    m_optionType->setParent(page);
    m_optionType->setObjectName(QStringLiteral("cboOptionTypeDefault"));
    m_optionType->setProperty("name", QStringLiteral("cboOptionTypeDefault"));
    // The group's own rows, whatever store the list would name.
    m_optionType->clear();
    // The second text is what gets stored: choosing "Select (dropdown)" writes "S". applyRules()
    // finds the row by the same code, so a changed code would leave stored values without a
    // matching row.
    m_optionType->addItem(QStringLiteral("Radio"), QStringLiteral("RB"));
    m_optionType->addItem(QStringLiteral("Rectangle"), QStringLiteral("RT"));
    m_optionType->addItem(QStringLiteral("Select (dropdown)"), QStringLiteral("S"));
    // activated is emitted for a choice by the user and not for setCurrentIndex(), so showing the
    // stored value never writes it back. The choice is written at once, without waiting for
    // save().
    connect(m_optionType, &QComboBox::activated, this, [this](int) {
        bk::ui::writeSetting(this, QStringLiteral("oWebApp.cOptionTypeDefault"), m_optionType->currentData().toString());
    });
    r.grid->addWidget(m_optionType, r.row++, 1);
    r.text("lblGiftCertSKU", QStringLiteral("Gift Certificate SKU"), "txtGiftCertSKU", "oWebApp.cGiftCertSKU", kLongText);

    // The get-orders-by controls stand below, placed by hand.
    auto* holder = new QWidget(page);
    // The controls inside are placed by geometry and report no size to the grid, so the room is
    // fixed here. With top = 4 the value row starts at 36 and ends at 60, within 72; the "..."
    // button starts at 140 + 364 + 4 = 508 and ends at 532, within 540.
    holder->setMinimumSize(540, 72);
    r.grid->addWidget(holder, r.row++, 0, 1, 3);
    orders = new wxGetOrdersBy(holder, {"lblGetInvoicesBy", "cboGetInvoicesBy", "lblGetInvoicesDays", "txtGetInvoicesDays"}, 4);

    r.choice("lblURLStructureCategory", QStringLiteral("Category URL Structure"), "cboURLStructureCategory",
             choices({"Short", "Long", "/categories/%parent%/%categoryname%/", "/%parent%/%categoryname%/"}),
             "oWebApp.cURLStructureCategory");
    const struct {
        const char* label;
        const char* caption;
        const char* name;
        const char* binding;
    } fees[] = {
        {"lblFFLFee1", "FFL Transfer Fee", "txtFFLFee1", "oWebApp.nFFLTransferFee1"},
        {"lblFFLFee2", "FFL Fee 2", "txtFFLFee2", "oWebApp.nFFLTransferFee2"},
        {"lblFFLFee3", "FFL Fee 3", "txtFFLFee3", "oWebApp.nFFLTransferFee3"},
    };
    // Label and box share one grid row, and the box moves the counter on. applyRules() shows and
    // hides these six controls by the names in the table, so a renamed entry must be changed there
    // too.
    for (const auto& f : fees) {
        r.label(f.label, QString::fromLatin1(f.caption));
        auto* box = new bkwFFLFeeTextbox(page);
        box->setObjectName(QString::fromLatin1(f.name));
        box->setProperty("name", QString::fromLatin1(f.name));
        box->init();
        box->bindFee(QString::fromLatin1(f.binding));
        r.grid->addWidget(box, r.row++, 1);
    }
}

void bkwWebOptBigCommerce::setControls()
{
    if (orders) orders->setGetOrdersByMode();
}

void bkwWebOptBigCommerce::setLastInvoiceSyncStart()
{
    if (orders) orders->setLastInvoiceSyncStart();
}

bool bkwWebOptBigCommerce::save()
{
    // Must come before the base save. A setting that can't be read gives an invalid QVariant and
    // is left alone; a readable one without a valid date-time counts as empty. An existing stamp
    // is never replaced here, and without a picker pickedStamp() is invalid, so nothing is
    // written.
    const QVariant stamp = bk::ui::readSetting(this, QStringLiteral("oWebApp.tLastInvoiceSyncStart"));
    if (orders && stamp.isValid() && !stamp.toDateTime().isValid() && orders->pickedStamp().isValid())
        bk::ui::writeSetting(this, QStringLiteral("oWebApp.tLastInvoiceSyncStart"), orders->pickedStamp());
    return bkwWebOptions::save();
}

void bkwWebOptBigCommerce::applyRules()
{
    if (m_optionType) {
        // Trimmed because the value may carry padding: "S  " still finds "S". An empty or unknown
        // code makes findData() return -1, which leaves the box with no selection instead of a
        // wrong one.
        const QVariant v = bk::ui::readSetting(this, QStringLiteral("oWebApp.cOptionTypeDefault"));
        // Holds back the index signals while the box is only showing what is stored.
        const QSignalBlocker quiet(m_optionType);
        m_optionType->setCurrentIndex(m_optionType->findData(v.toString().trimmed()));
    }
    if (orders) orders->refreshGetOrders();
    // By the stored settings: a tick in the grid counts only once saved.
    showNamed(this, {QStringLiteral("lblURLStructureCategory"), QStringLiteral("cboURLStructureCategory")},
              bk::ui::readSetting(this, QStringLiteral("oWebApp.lCategoryURLAutoUpdate")).toBool());
    // The three fee rows appear or vanish together. The switch is read through appSetting(), in
    // line with the toggle that stores it on oApp and not on oWebApp.
    showNamed(this,
              {QStringLiteral("lblFFLFee1"), QStringLiteral("txtFFLFee1"), QStringLiteral("lblFFLFee2"),
               QStringLiteral("txtFFLFee2"), QStringLiteral("lblFFLFee3"), QStringLiteral("txtFFLFee3")},
              appSetting("lEnableFFLFeatures").toBool());
}

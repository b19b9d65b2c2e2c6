/*
 * Builds the option panels for QuickBooks desktop, QuickBooks Point of Sale and QuickBooks Online.
 * The first two share a base whose build() makes the frame and asks the derived class to fill each
 * page by number; their applyRules() run the base's customer rule first and then add their own.
 * The Online panel stands apart, with a connect button whose caption follows the state of the
 * stored tokens. Buttons that fetch a value create helper objects by class name, call them through
 * Qt's meta-object system, and put the result into a box and its setting with enterText().
 */
#include "bkwQuickBooksGroups.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkContainers.h"
#include "bkLabelControl.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkSettingBinding.h"
#include "bkTextBox.h"
#include "bkwModalDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScopeGuard>

using namespace bk::options;

namespace {

// Labels are listed with their boxes so that both grey out together. The names have to match those
// given in buildPage() of the desktop and the Point of Sale panel.
const QStringList kCustomerBoxes{QStringLiteral("lblCustTax"), QStringLiteral("txtCustTax"),
                                 QStringLiteral("lblCustNonTax"), QStringLiteral("txtCustNonTax")};

// A box that does not exist counts as not ticked, so a rule written as !ticked() leaves its
// controls enabled on a panel without that box.
bool ticked(QWidget* root, const char* name)
{
    auto* box = root->findChild<QCheckBox*>(QString::fromLatin1(name));
    return box && box->isChecked();
}

} // namespace

// ---- the desktop and Point of Sale family ----

void bkwQuickBooksFamilyOptions::build()
{
    // Cuts the captions to the pages this panel is to have: with a pageCount() of 2, "Data" and
    // "Sales Order" remain and "Item" is dropped. Pages can therefore be left out from the end,
    // not from the middle.
    const QStringList captions = pageCaptions().mid(0, pageCount());
    m_frame = addPageFrame(this, QStringLiteral("pgfQuickBooks"), captions);
    // Page numbers start at 1 and go by what the frame really holds, so buildPage() is not called
    // for a page that was cut off.
    for (int n = 1; n <= m_frame->count(); ++n) buildPage(n, m_frame->page(n));
    finishPageFrame(m_frame);
}

void bkwQuickBooksFamilyOptions::applyRules() { customerRules(); }

// Kept apart from applyRules() so that the check box can run this one rule by itself. Once web
// customers are synced as themselves, the two fixed customer numbers are not needed and are
// disabled.
void bkwQuickBooksFamilyOptions::customerRules()
{
    enableNamed(this, kCustomerBoxes, !ticked(this, "chkSyncCustomersToPOS"));
}

// Serves page 3 of both the desktop and the Point of Sale panel. The accounts are stored under
// oApp, so the two panels show and change the same values.
void bkwQuickBooksFamilyOptions::buildItemPage(QWidget* page)
{
    GroupRows r{page, groupGrid(page)};
    r.text("lblPOSIncomeAccount", QStringLiteral("Income Account"), "txtPOSIncomeAccount", "oApp.cPOSIncomeAccount");
    r.text("lblPOSCOGSAccount", QStringLiteral("COGS Account"), "txtPOSCOGSAccount", "oApp.cPOSCOGSAccount");
    r.text("lblPOSAssetAccount", QStringLiteral("Asset Account"), "txtPOSAssetAccount", "oApp.cPOSAssetAccount");
}

// ---- QuickBooks desktop ----

void bkwBackOfficeQuickBooksOptions::clearOptions() { setAppSetting("cQBFileName", QString()); }

// The position of a caption is its page number in buildPage(), so the two have to be changed
// together.
QStringList bkwBackOfficeQuickBooksOptions::pageCaptions() const
{
    return {QStringLiteral("Data"), QStringLiteral("Sales Order"), QStringLiteral("Item")};
}

void bkwBackOfficeQuickBooksOptions::buildPage(int page, QWidget* onto)
{
    // Leaves before a grid is made, because buildItemPage() makes its own and a Qt widget takes
    // one layout.
    if (page == 3) return buildItemPage(onto);
    GroupRows r{onto, groupGrid(onto)};
    if (page == 1) {
        r.label("lblQBFileName", QStringLiteral("QuickBooks File"));
        // The label above does not move the row on; r.row++ does so here, which puts the chooser
        // beside its label and the next label one row down.
        bkGetFile* file = addFile(onto, r.grid, r.row++, 1, QStringLiteral("getQBFileName"), QStringLiteral("oApp.cQBFileName"), 255);
        // Title and file type are handed to the chooser's button as properties, so its dialog is
        // about QuickBooks company files.
        file->cmdGetFile->setProperty("cCaption", QStringLiteral("Select QuickBooks File"));
        file->cmdGetFile->setProperty("cFileExtensions", QStringLiteral("qbw"));

        r.label("lblQBXMLVersion", QStringLiteral("QBXML Version"));
        // The version is two settings shown as one value: 13 and 0 read as "13.0". A small widget
        // with its own layout holds both boxes and the dot in a single cell of the grid.
        auto* version = new QWidget(onto);
        auto* h = new QHBoxLayout(version);
        // Without this the layout's default margins would push the boxes out of line with the
        // other controls in the column.
        h->setContentsMargins(0, 0, 0, 0);
        // No grid is passed, so the row and column of 0 play no part; the horizontal layout places
        // the controls below.
        bkTextBox* major = addText(version, nullptr, 0, 0, QStringLiteral("txtQBXMLMajorVersion"),
                                   QStringLiteral("oBackOfficeApp.nQBXMLMajorVersion"));
        bkLabelControl* dot = addLabel(version, nullptr, 0, 0, QStringLiteral("lblQBXMLVersionDot"), QStringLiteral("."));
        bkTextBox* minor = addText(version, nullptr, 0, 0, QStringLiteral("txtQBXMLMinorVersion"),
                                   QStringLiteral("oBackOfficeApp.nQBXMLMinorVersion"));
        for (bkTextBox* box : {major, minor}) {
            digitsOnly(box, 2);
            box->setFixedWidth(32);
        }
        h->addWidget(major);
        h->addWidget(dot);
        h->addWidget(minor);
        // The stretch takes up the spare width and keeps the boxes at the left, next to each
        // other.
        h->addStretch();
        r.grid->addWidget(version, r.row++, 1);

        // The empty item allows for no SKU field at all; the name below has no such item.
        r.choice("lblPOSsku", QStringLiteral("SKU"), "cboPOSsku", choices({"", "Name"}), "oApp.cPOSsku");
        r.choice("lblPOSName", QStringLiteral("Name"), "cboPOSName", choices({"Name", "salesDesc"}), "oApp.cPOSName");
        r.choice("lblPOSDescription", QStringLiteral("Description"), "cboPOSDescription", choices({"", "salesDesc"}),
                 "oApp.cPOSDescription");
        r.check("chkIncludeAssembly", QStringLiteral("Sync Inventory Assemblies"), "oBackOfficeApp.lIncludeAssembly");
        r.check("chkIncludeGroup", QStringLiteral("Sync Inventory Groups"), "oBackOfficeApp.lIncludeGroup");
        r.check("chkIncludeNonInventory", QStringLiteral("Sync Non-Inventory Parts"), "oBackOfficeApp.lIncludeNonInventory");
        r.check("chkActivateRelinkedProducts", QStringLiteral("Activate re-linked products"),
                "oBackOfficeApp.lActivateRelinkedProducts")
            ->setToolTip(QStringLiteral("An item deleted and added again in QuickBooks gets a new link id. When the new "
                                        "item matches a catalogue product it is linked to it again; this decides "
                                        "whether that product is made active."));
        // Ends page 1. What follows builds the sales order page.
        return;
    }
    r.text("lblCustTax", QStringLiteral("Taxable cust #"), "txtCustTax", "oApp.cCustTax");
    r.text("lblCustNonTax", QStringLiteral("Non-taxable cust #"), "txtCustNonTax", "oApp.cCustNonTax");
    r.text("lblShippingItem", QStringLiteral("Enter shipping as #"), "txtShippingItem", "oBackOfficeApp.cShippingItem");
    // The customer numbers follow the tick at once, without running the other rules.
    onUserChange(r.check("chkSyncCustomersToPOS", QStringLiteral("Sync web store customers to POS"), "oApp.lSyncCustomersToPOS"),
                 [this] { customerRules(); });
    // The whole set of rules runs here because the caption of the prefix label depends on this
    // choice.
    onUserChange(r.choice("lblSyncInvoiceAs", QStringLiteral("Sync sales as "), "cboSyncInvoiceAs",
                          choices({"SalesOrder", "SalesReceipt"}), "oBackOfficeApp.cSyncInvoiceAs"),
                 [this] { applyRules(); });
    r.text("lblSalesOrderPrefix", QStringLiteral("Prefix"), "txtSalesOrderPrefix", "oApp.cSalesOrderPrefix");
    r.text("lblDepositToAccount", QStringLiteral("Deposit To Account"), "txtDepositToAccount", "oApp.cDepositToAccount");
    r.text("lblSOClass", QStringLiteral("Sales Order Class"), "txtSOClass", "oBackOfficeApp.cSOClass");
    r.check("chkIncludeTxnSalesTaxItem", QStringLiteral("Sync txn-level Sales Tax Item with taxable sales"),
            "oBackOfficeApp.lIncludeTxnSalesTaxItem");
    r.check("chkCheckForExistingOrders", QStringLiteral("Check QB to see if orders exist before sync (slow)"),
            "oBackOfficeApp.lCheckForExistingOrders");
    r.text("lblInventorySite", QStringLiteral("Inventory Site"), "txtInventorySite", "oBackOfficeApp.cInventorySite");
}

void bkwBackOfficeQuickBooksOptions::applyRules()
{
    // The base comes first, as it holds the customer rule; leaving the call out would let the
    // customer numbers ignore the sync box on a refresh.
    bkwQuickBooksFamilyOptions::applyRules();
    auto* kind = findChild<QComboBox*>(QStringLiteral("cboSyncInvoiceAs"));
    auto* prefix = findChild<QLabel*>(QStringLiteral("lblSalesOrderPrefix"));
    // Names the kind of document the prefix is for: "SalesReceipt" gives "SalesReceipt prefix".
    // This replaces the plain "Prefix" given when the row was built.
    if (kind && prefix) prefix->setText(kind->currentText() + QStringLiteral(" prefix"));
}

// ---- QuickBooks Point of Sale ----

QStringList bkwBackOfficeQuickBooksPOSOptions::pageCaptions() const
{
    return {QStringLiteral("Data"), QStringLiteral("Sales Order"), QStringLiteral("Item")};
}

void bkwBackOfficeQuickBooksPOSOptions::buildPage(int page, QWidget* onto)
{
    // As on the desktop panel, the shared page makes its own grid, so none may be made before this
    // return.
    if (page == 3) return buildItemPage(onto);
    GroupRows r{onto, groupGrid(onto)};
    if (page == 1) {
        r.label("lblPOSConnectionString", QStringLiteral("Connection String"));
        // The box is kept in a member so that getConnectionString() can fill it. The user can also
        // type a connection string directly.
        m_connection = addBoxWithButton(onto, r.grid, r.row++, 1, QStringLiteral("txtPOSConnectionString"),
                                        QStringLiteral("oApp.cPOSConnectionString"), QStringLiteral("cmdGetConnectionString"),
                                        [this] { getConnectionString(); });
        // The helper returns the text box and not the button, so the button is looked up by the
        // name just given to it.
        if (auto* button = findChild<QWidget*>(QStringLiteral("cmdGetConnectionString")))
            button->setToolTip(QStringLiteral("Get connection string"));
        r.choice("lblPOSSelectProductsBy", QStringLiteral("Select products by"), "cboPOSSelectProductsBy",
                 choices({"Inclusion", "Exclusion", "All"}), "oApp.cPOSSelectProductsBy");
        r.choice("lblSKU", QStringLiteral("SKU"), "cboSKU", choices({"ALU", "ItemNumber"}), "oBackOfficeApp.cSKU");
        r.choice("lblPOSName", QStringLiteral("Name"), "cboPOSName", choices({"Name", "Description"}), "oApp.cPOSName");
        r.choice("lblBasePrice", QStringLiteral("Base price field"), "cboBasePrice", choices({"WebPrice", "Price1"}),
                 "oBackOfficeApp.cBasePrice");
        return;
    }
    r.text("lblCustTax", QStringLiteral("Taxable cust #"), "txtCustTax", "oApp.cCustTax");
    r.text("lblCustNonTax", QStringLiteral("Non-taxable cust #"), "txtCustNonTax", "oApp.cCustNonTax");
    onUserChange(r.check("chkSyncCustomersToPOS", QStringLiteral("Sync web store customers to POS"), "oApp.lSyncCustomersToPOS"),
                 [this] { customerRules(); });
    r.text("lblSalesOrderPrefix", QStringLiteral("Sales Order # Prefix"), "txtSalesOrderPrefix", "oApp.cSalesOrderPrefix");
    // Goes through applyRules() because the shipping rule sits there and not in a method of its
    // own.
    onUserChange(r.check("chkUseHeaderShipping", QStringLiteral("Enter shipping as Freight"), "oBackOfficeApp.lUseHeaderShipping"),
                 [this] { applyRules(); });
    r.text("lblShippingItem", QStringLiteral("Enter shipping as item #"), "txtShippingItem", "oBackOfficeApp.cShippingItem");
    r.text("lblSalesTaxInState", QStringLiteral("In-state tax location"), "txtSalesTaxInState", "oApp.cSalesTaxInState");
    r.text("lblSalesTaxOutOfState", QStringLiteral("Out-of-state tax location"), "txtSalesTaxOutOfState",
           "oApp.cSalesTaxOutOfState");
}

void bkwBackOfficeQuickBooksPOSOptions::applyRules()
{
    bkwQuickBooksFamilyOptions::applyRules();
    // Shipping sent as freight needs no item number, so a tick disables it and clearing the tick
    // opens it again.
    enableNamed(this, {QStringLiteral("lblShippingItem"), QStringLiteral("txtShippingItem")},
                !ticked(this, "chkUseHeaderShipping"));
}

// Asks the point of sale for its connection string through two helpers: the processor does the
// talking and is passed to the other, which keeps the answer in a property. The box is changed
// only at the very end, so a failure on the way leaves the old string in place.
void bkwBackOfficeQuickBooksPOSOptions::getConnectionString()
{
    guard("getConnectionString", [this] {
        bk::AppServices& app = bk::AppServices::current();
        app.postMessage(QStringLiteral("Retrieving connection string..."), true);
        QObject* processor = makeIfBuilt(QStringLiteral("QBPOSXML"));
        QObject* pos = makeIfBuilt(QStringLiteral("bkQuickBooksPOS"));
        // Set up before the first check, so that each way out below releases both helpers and
        // takes the waiting message down. The helper that was given the processor is released
        // before the processor itself.
        const auto done = qScopeGuard([&] {
            bk::MemberKit::release(pos);
            bk::MemberKit::release(processor);
            app.clearMessage();
        });
        // makeIfBuilt() can come back with nothing, and both objects are needed for the call.
        if (!processor || !pos) return;
        // The direct connection runs the method within this call, so its result can be read on the
        // next line. A false return means the method could not be called at all, not that the
        // point of sale refused.
        if (!QMetaObject::invokeMethod(pos, "getConnectionString", Qt::DirectConnection, Q_ARG(QObject*, processor))) return;
        // A point of sale that could not be asked (it reported why) leaves the box as it was.
        const QString connection = pos->property("cConnectionString").toString();
        // An empty answer is not entered, since it would wipe out a working connection string.
        if (m_connection && !connection.isEmpty()) enterText(m_connection, connection);
    });
}

// ---- QuickBooks Online ----

namespace {

// One clock shared by every Online panel. Being a static inside a function, it is made at first
// use and does not depend on the order in which files are initialised.
bkwBackOfficeQBOOptions::Clock& qboClock()
{
    static bkwBackOfficeQBOOptions::Clock clock;
    return clock;
}

// Takes the time from the clock that was set, or from the system when there is none.
QDateTime qboNow() { return qboClock() ? qboClock()() : QDateTime::currentDateTime(); }

} // namespace

// Lets a caller fix the time against which token expiry is judged. Passing an empty clock goes
// back to the system time.
void bkwBackOfficeQBOOptions::setClock(Clock clock) { qboClock() = std::move(clock); }

void bkwBackOfficeQBOOptions::build()
{
    m_frame = addPageFrame(this, QStringLiteral("pgfQBO"), {QStringLiteral("Connection"), QStringLiteral("Mapping")});
    QWidget* connection = m_frame->page(1);
    QGridLayout* g = groupGrid(connection);
    auto* company = new QGroupBox(QStringLiteral("Connected to:"), connection);
    company->setObjectName(QStringLiteral("fraConnectedTo"));
    // The company rows lie in a grid of their own inside the group box, so their row count does
    // not affect the page's grid, where the box takes row 0 and the button row 1.
    GroupRows c{company, new QGridLayout(company)};
    for (bkTextBox* box : {c.text("lblCompanyID", QStringLiteral("Company ID"), "txtCompanyID", "oBackOfficeApp.cCompanyID"),
                           c.text("lblCompanyName", QStringLiteral("Company Name"), "txtCompanyName",
                                  "oBackOfficeApp.cCompanyName")}) {
        // Company number and name are for display; they tell the user which company is connected
        // and are not to be typed.
        box->setReadOnly(true);
        box->setMinimumWidth(260);
    }
    g->addWidget(company, 0, 0, 1, 2);
    // Within this method the name hides QObject::connect, so a signal connection added below has
    // to be written with its class name.
    auto* connect = new bkwActionButton(connection);
    // applyRules() finds the button by this name and gives it its caption, which is why no text is
    // set here.
    connect->setObjectName(QStringLiteral("cmdConnect"));
    connect->setProperty("name", QStringLiteral("cmdConnect"));
    connect->init();
    connect->setAction([this] { connectToQBO(); });
    connect->setMinimumWidth(280);
    g->addWidget(connect, 1, 0, 1, 2, Qt::AlignLeft);

    QWidget* mapping = m_frame->page(2);
    GroupRows m{mapping, groupGrid(mapping)};
    m.choice("lblPOSsku", QStringLiteral("SKU"), "cboPOSsku", choices({"", "Name", "SKU"}), "oApp.cPOSsku");
    m.choice("lblPOSName", QStringLiteral("Name"), "cboPOSName", choices({"Name", "Description"}), "oApp.cPOSName");
    m.choice("lblPOSUPC", QStringLiteral("UPC"), "cboPOSUPC", choices({"", "Name", "SKU"}), "oBackOfficeApp.cPOSUPC");
    m.label("lblCustTax", QStringLiteral("QBO customer"));
    // The number of a customer can be typed or picked; pickCustomer() writes into the box kept
    // here.
    m_customer = addBoxWithButton(mapping, m.grid, m.row++, 1, QStringLiteral("txtCustTax"), QStringLiteral("oApp.cCustTax"),
                                  QStringLiteral("cmdPickCustomer"), [this] { pickCustomer(); });
    finishPageFrame(m_frame);
}

void bkwBackOfficeQBOOptions::applyRules()
{
    auto* connect = findChild<QAbstractButton*>(QStringLiteral("cmdConnect"));
    QObject* profile = publicObject("oBackOfficeApp");
    if (!connect) return;
    // Without a profile the token is empty and the expiry invalid, which leads to the same caption
    // as never having connected.
    const QString token = profile ? bk::QObjectAdapter::readProperty(profile, "cAccessToken").toString() : QString();
    const QDateTime refreshExpiry =
        profile ? bk::QObjectAdapter::readProperty(profile, "tRefreshTokenExpire").toDateTime() : QDateTime();
    // A refresh token without an expiry cannot be trusted to be alive.
    const bool expired = !refreshExpiry.isValid() || qboNow() > refreshExpiry;
    // A token with an expiry of tomorrow gives the update caption; no token, no expiry or one of
    // yesterday gives the connect caption. A time exactly equal to the expiry still counts as
    // valid.
    connect->setText(token.isEmpty() || expired ? connectCaption() : updateCaption());
}

void bkwBackOfficeQBOOptions::connectToQBO()
{
    guard("connectToQBO", [this] {
        QObject* profile = publicObject("oBackOfficeApp");
        // Stays false when there is no profile or the method cannot be called, so both cases are
        // reported as a failed connection.
        bool connected = false;
        if (profile)
            QMetaObject::invokeMethod(profile, "getAccessToken", Qt::DirectConnection, Q_RETURN_ARG(bool, connected));
        bk::AppServices::current().postMessage(connected ? QStringLiteral("Connection sucessful.")
                                                         : QStringLiteral("Connection failed."));
        // Runs after success and failure alike, so that the company boxes and the button's caption
        // show what the profile holds now.
        refresh();
    });
}

// Fetches the customer names, lets the user pick one in a dialog, and enters the pick. Cancelling,
// or a failure before the dialog, leaves the box as it was.
void bkwBackOfficeQBOOptions::pickCustomer()
{
    guard("pickCustomer", [this] {
        // The smart pointer owns the dialog, while the customer object has to be released by the
        // scope guard below; both hold for the early returns too.
        DialogPtr picker(makeIfBuilt(QStringLiteral("listPicker")));
        QObject* customers = makeIfBuilt(QStringLiteral("qboCustomer"));
        const auto done = qScopeGuard([customers] { bk::MemberKit::release(customers); });
        QString names;
        if (customers)
            QMetaObject::invokeMethod(customers, "getDisplayNamesCSV", Qt::DirectConnection, Q_RETURN_ARG(QString, names));
        // Covers three cases with one message: no customer object, a call that did not work, and a
        // list without names.
        if (names.isEmpty()) {
            bk::AppServices::current().postMessage(
                QStringLiteral("Unable to obtain customer list from QuickBooks Online."));
            return;
        }
        auto* dialog = qobject_cast<bkModalDialog*>(picker.get());
        // The cast gives null both when no picker was made and when it is not a modal dialog.
        if (!dialog) return;
        // The list has to be in place before the dialog is shown.
        dialog->setProperty("cList", names);
        dialog->show(1);
        // Read after show() returns, while the dialog still exists; the pick goes into the box and
        // its setting together.
        if (!dialog->lCancelled() && m_customer) enterText(m_customer, dialog->property("cPicked").toString());
    });
}

/*
 * Builds and runs a two-page maintenance form for orders: a grid page with synced filters and
 * per-order actions, and an edit page with order fields, notes, addresses, detail lines and drop
 * shipments. Three cursor adapters hold the data, and the order adapter's current record drives
 * the rest: its key is handed to the line and drop-ship adapters, which are queried again and
 * shown in their grids. The controls are built before the base init runs, because the refresh
 * methods use them. refreshGridPage keeps the grid buttons in step with the current order, and
 * refreshCursors does the same for the edit page.
 */
#include "bkwInvoiceForm.h"

#include "CatalogSettings.h"
#include "ControlKit.h"
#include "DataSession.h"
#include "EditorKit.h"
#include "FieldBinding.h"
#include "HostEditor.h"
#include "AppServices.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkErrorMgr.h"
#include "bkEditBox.h"
#include "bkGridCells.h"
#include "bkLabelControl.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkTextControls.h"
#include "bkContainers.h"
#include "bkwInvoiceCursorAdapter.h"
#include "bkwInvoiceDetailCursorAdapter.h"
#include "bkwInvoiceDropShipCursorAdapter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QVBoxLayout>

using bk::forms::FormButton;
using bk::catalog::settingFlag;
using bk::catalog::settingText;

namespace {

// These aliases serve twice: as the prefix of each control's field source and as the key for
// finding the line and drop-ship adapters. An alias that differs from its adapter's breaks both
// uses.
const QString kOrders = QStringLiteral("bkinvoice");
const QString kLines = QStringLiteral("bkinvdetail");
const QString kDropShips = QStringLiteral("bkinvdropship");

// Builds the source string a control is bound to, so field(kOrders, "tax") gives "bkinvoice.tax".
QString field(const QString& alias, const char* name) { return alias + QLatin1Char('.') + QLatin1String(name); }

// The binding made here is also what showBoundFields looks for later, so a box made this way is
// refreshed with the edit page without being listed anywhere. Boxes are read-only unless the
// caller asks otherwise.
bkTextBox* boundBox(QWidget* parent, const char* name, const QString& source, bool readOnly = true)
{
    auto* t = new bkTextBox(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setReadOnly(readOnly);
    bk::editors::bindField(t, source);
    return t;
}

// The multi-line counterpart of boundBox. Here readOnly has no default, so each caller has to
// decide whether the text may be edited.
bkEditBox* boundEdit(QWidget* parent, const char* name, const QString& source, bool readOnly)
{
    auto* e = new bkEditBox(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    bk::editors::bindField(e, source);
    return e;
}

QLabel* caption(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

FormButton* button(QWidget* parent, const char* name, const QString& text, std::function<void()> action)
{
    auto* b = new FormButton(parent, text, std::move(action));
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(84, 26);
    b->init();
    return b;
}

// Takes out the ampersands that mark a keyboard shortcut, since one can split a word: "Dro&p Ship"
// becomes "Drop Ship". Works on a copy, so the button's own caption is untouched.
QString plain(const QString& captionText) { return QString(captionText).remove(QLatin1Char('&')); }

// The order's address, shown as the order holds it; a click writes to it
// through the form, never with the address pasted into a link.
class EmailLabel : public bkLabelControl {
public:
    // The action must not be empty: onClick calls it without a test, and calling an empty
    // std::function throws.
    EmailLabel(QWidget* parent, std::function<void()> action) : bkLabelControl(parent), m_action(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    }

protected:
    void onClick() override { m_action(); }

private:
    std::function<void()> m_action;
};

} // namespace

// Only the name, title and permission flags are set here. Controls and data come with init, so the
// form is not ready for use until init has returned true.
bkwInvoiceForm::bkwInvoiceForm(QWidget* parent) : bkwMaintForm(parent)
{
    setName(QStringLiteral("bkwInvoiceForm"));
    setWindowTitle(QStringLiteral("Invoices"));
    // The store keeps its orders: a delete here is of the local copy only.
    m_lAutoDeleteWebObject = false;
    m_lCanDelete = true;
    m_lCanAdd = false;
}

bool bkwInvoiceForm::init(const QVariantList& values)
{
    // The comparison is exact and case-sensitive after trimming. Any other web application keeps
    // the title "Invoices" from the constructor.
    if (settingText("oApp", "cWebApp").trimmed() == QLatin1String("BigCommerce")) setWindowTitle(QStringLiteral("Orders"));
    // Both pages are built before the base init. refreshCursors uses the edit page's controls
    // without null tests, so they have to exist before anything can trigger a refresh.
    buildGridPage();
    buildEditPage();
    if (!bkwMaintForm::init(values)) return false;
    // Sized only after the base init has succeeded; the resize also leads through resizeEvent to
    // placeGridButtons.
    resize(900, 560);
    return true;
}

// The base's main cursor seen as the order adapter. The cast gives null when there is no cursor or
// it is of another type, and lines() and dropShips() behave the same way.
bkwInvoiceCursorAdapter* bkwInvoiceForm::orders() const { return qobject_cast<bkwInvoiceCursorAdapter*>(oCursor()); }

bkwInvoiceDetailCursorAdapter* bkwInvoiceForm::lines() const
{
    return qobject_cast<bkwInvoiceDetailCursorAdapter*>(cursorAdapter(kLines));
}

bkwInvoiceDropShipCursorAdapter* bkwInvoiceForm::dropShips() const
{
    return qobject_cast<bkwInvoiceDropShipCursorAdapter*>(cursorAdapter(kDropShips));
}

void bkwInvoiceForm::addCursorAdapters()
{
    addCursorAdapter(QStringLiteral("invoice"), {}, QStringLiteral("enterDate"), true);
    addCursorAdapter(QStringLiteral("invoiceDetail"));
    // Every supplier's purchase orders of the order, not one feed's.
    if (auto* ds = qobject_cast<bkwInvoiceDropShipCursorAdapter*>(addCursorAdapter(QStringLiteral("invoiceDropShip"))))
        ds->setLAllFeeds(true);
}

// The fields a typed search text is matched against. The key, the order number and the date go
// through transform(), which in Visual FoxPro syntax yields text, so they can be compared with
// what was typed.
void bkwInvoiceForm::addFilterFields()
{
    addFilterField(QStringLiteral("transform(pk)"));
    addFilterField(QStringLiteral("lastName"));
    addFilterField(QStringLiteral("firstName"));
    addFilterField(QStringLiteral("transform(invoiceNumber)"));
    addFilterField(QStringLiteral("transform(enterDate)"));
    addFilterField(QStringLiteral("receiptNumber"));
}

// Turns the two check boxes into a grid condition. Both ticked gives no condition and so shows
// both kinds, while neither ticked gives ".F.", which no row meets. nvl() counts a null synced
// value as false, so such an order appears with the unsynced ones instead of dropping out of both
// lists.
QString bkwInvoiceForm::filterGridHook()
{
    const bool synced = chkShowSynced && chkShowSynced->isChecked();
    const bool unsynced = chkShowUnsynced && chkShowUnsynced->isChecked();
    if (synced && unsynced) return {};
    if (synced) return QStringLiteral("nvl(synced, .F.)");
    if (unsynced) return QStringLiteral("NOT nvl(synced, .F.)");
    return QStringLiteral(".F.");
}

// ====================================================================== grid page

void bkwInvoiceForm::buildGridPage()
{
    lblShow = new bkLabelControl(bkPage1);
    lblShow->setObjectName(QStringLiteral("lblShow"));
    lblShow->setText(QStringLiteral("Show:"));
    const auto showBox = [this](const char* name, const QString& text, bool on) {
        auto* c = new bkCheckBox(bkPage1);
        c->setObjectName(QString::fromLatin1(name));
        c->setText(text);
        c->setChecked(on);
        // clicked fires for the user's click but not for setChecked, so setting a box from code
        // does not filter the grid. The text already typed in the find box is passed along, so
        // search and check boxes narrow the list together.
        connect(c, &QCheckBox::clicked, this, [this] {
            bk::atBoundary([this] { filterGrid(bk::ui::filterText(oFind->txtFind->text())); }, "bkwInvoiceForm.show");
        });
        return c;
    };
    // What the back office has not received yet, as the form opens.
    chkShowSynced = showBox("chkShowSynced", QStringLiteral("Synced Invoices"), false);
    chkShowUnsynced = showBox("chkShowUnsynced", QStringLiteral("Unsynced Invoices"), true);

    // The base's Activate place, as the synced toggle.
    cmdActivate = button(bkPage1, "cmdActivate", QStringLiteral("&Set Synced"), [this] { toggleSynced(); });
    cmdEmail = button(bkPage1, "cmdEmail", QStringLiteral("E&mail"), [this] { email(); });
    cmdDropShip = button(bkPage1, "cmdDropShip", QStringLiteral("Dro&p Ship"), [this] { onDemandDropShip(); });
    cmdDropShip->hide();
}

// Places the controls by hand, as the grid page's row has no layout here. It must run again
// whenever the page changes size.
void bkwInvoiceForm::placeGridButtons()
{
    lblShow->setGeometry(244, 9, 40, 20);
    chkShowSynced->setGeometry(288, 8, 130, 22);
    chkShowUnsynced->setGeometry(420, 8, 140, 22);
    placeWebButtons(bkPage1);
    // The buttons are 26 high, so starting 34 above the bottom leaves a margin of 8 pixels. On a
    // page 500 high they start at 466 and end at 492.
    const int top = bkPage1->height() - 34;
    // QRect::right() is the last pixel inside the rectangle, so adding 9 leaves a gap of 8. With
    // cmdActivate covering 16 to 99, cmdEmail starts at 108, and the step of 92 (84 wide plus 8)
    // puts cmdDropShip at 200.
    int x = cmdActivate->geometry().right() + 9;
    cmdEmail->setGeometry(x, top, 84, 26);
    x += 92;
    cmdDropShip->setGeometry(x, top, 84, 26);
}

void bkwInvoiceForm::resizeEvent(QResizeEvent* e)
{
    bkwMaintForm::resizeEvent(e);
    // Qt can deliver a resize before init has built the grid page, and then there is nothing to
    // place yet.
    if (cmdEmail) placeGridButtons();
}

// Asked at each use and not kept in the form, so the refresh methods follow the setting as it
// stands when they run.
bool bkwInvoiceForm::dropShipOn() const { return settingFlag("oRemoteConfig", "lDropShipEnabled"); }

// Stricter than the test the edit page uses: the filter must also leave at least one order. The
// grid's actions therefore go off when the check boxes or the search text hide everything.
bool bkwInvoiceForm::anyOrder() const
{
    bkCursorAdapter* main = oCursor();
    return main && main->isOpen() && main->nFilterCount() > 0 && !main->eof();
}

void bkwInvoiceForm::refreshGridPage()
{
    bkwMaintForm::refreshGridPage();
    // The base can refresh the grid page before buildGridPage has made these buttons.
    if (!cmdActivate || !cmdEmail || !cmdDropShip) return;
    bkwInvoiceCursorAdapter* main = orders();
    const bool any = anyOrder();
    const bool synced = any && main->getValue(QStringLiteral("synced")).toBool();
    // The caption names the action, not the state, and toggleSynced reads it back to choose the
    // direction. Changing the wording here means changing the test there.
    cmdActivate->setText(synced ? QStringLiteral("Set &Unsynced") : QStringLiteral("&Set Synced"));
    cmdActivate->setEnabled(any);
    cmdActivate->show();
    cmdEmail->setEnabled(!currentEmail().isEmpty());
    // The candidates are worked out for the order the pointer stands on.
    bool candidate = false;
    if (any && dropShipOn()) {
        // Reads the second element of the first candidate. With no candidates, value() yields an
        // invalid variant that converts to 0, so the button stays hidden.
        const QVariantList first = main->aOnDemandDropShippers().value(0).toList();
        const QVariant brand = first.value(1);
        // The type is tested before the number because a Boolean true would convert to 1 and pass
        // for a brand key. Only a positive number counts as a candidate.
        candidate = brand.typeId() != QMetaType::Bool && brand.toLongLong() > 0;
    }
    cmdDropShip->setVisible(candidate);
    placeGridButtons();
}

void bkwInvoiceForm::toggleSynced()
{
    bkCursorAdapter* main = oCursor();
    if (!anyOrder()) return;
    // "Set Unsynced" contains "unsync", so the click writes false; "Set Synced" does not, so it
    // writes true.
    const bool toSynced = !plain(cmdActivate->text()).contains(QLatin1String("unsync"), Qt::CaseInsensitive);
    main->replace(QStringLiteral("synced"), bk::Value(toSynced));
    if (!main->save()) bk::AppServices::current().postMessage(QStringLiteral("Save failed:\n\n") + main->cErrorText());
    // Runs after a failed save as well, so the caption and the enabled states are worked out again
    // from the record in either case.
    refreshGridPage();
    if (grdSelect) grdSelect->setFocus();
}

// Trimmed, so an address of blanks counts as none and leaves the Email button disabled. With no
// order to stand on the answer is empty too.
QString bkwInvoiceForm::currentEmail() const
{
    if (!anyOrder()) return {};
    return QString::fromStdString(oCursor()->getValue(QStringLiteral("email")).toString()).trimmed();
}

void bkwInvoiceForm::email()
{
    // Encoded whole: an address from the web cannot add a header, another
    // recipient or an attachment to the message.
    bk::ui::openLink(bk::ui::mailtoLink(currentEmail()));
}

// ====================================================================== edit page

void bkwInvoiceForm::buildEditPage()
{
    auto* top = new QGridLayout();
    top->setContentsMargins(8, 44, 8, 8);
    top->setHorizontalSpacing(6);
    top->setVerticalSpacing(4);

    auto* order = new QGridLayout();
    order->setHorizontalSpacing(6);
    txtInvoiceNumber = boundBox(bkPage2, "txtInvoiceNumber", field(kOrders, "invoiceNumber"));
    txtStatus = boundBox(bkPage2, "txtStatus", field(kOrders, "status"));
    txtFirstName = boundBox(bkPage2, "txtFirstName", field(kOrders, "firstName"));
    txtLastName = boundBox(bkPage2, "txtLastName", field(kOrders, "lastName"));
    lblEmail = new EmailLabel(bkPage2, [this] { email(); });
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    txtSubTotal = boundBox(bkPage2, "txtSubTotal", field(kOrders, "subTotal"));
    txtShipping = boundBox(bkPage2, "txtShipping", field(kOrders, "shipping"));
    txtTax = boundBox(bkPage2, "txtTax", field(kOrders, "tax"));
    txtTotal = boundBox(bkPage2, "txtTotal", field(kOrders, "Total"));
    order->addWidget(caption(bkPage2, QStringLiteral("Order #")), 0, 0);
    order->addWidget(txtInvoiceNumber, 0, 1);
    order->addWidget(caption(bkPage2, QStringLiteral("Status")), 0, 2);
    order->addWidget(txtStatus, 0, 3, 1, 2);
    order->addWidget(caption(bkPage2, QStringLiteral("Name")), 1, 0);
    order->addWidget(txtFirstName, 1, 1);
    order->addWidget(txtLastName, 1, 2, 1, 3);
    order->addWidget(caption(bkPage2, QStringLiteral("Email")), 2, 0);
    order->addWidget(lblEmail, 2, 1, 1, 4);
    order->addWidget(caption(bkPage2, QStringLiteral("Subtotal")), 3, 0);
    order->addWidget(txtSubTotal, 3, 1);
    order->addWidget(caption(bkPage2, QStringLiteral("Shipping")), 3, 2);
    order->addWidget(txtShipping, 3, 3);
    order->addWidget(caption(bkPage2, QStringLiteral("Tax")), 4, 0);
    order->addWidget(txtTax, 4, 1);
    order->addWidget(caption(bkPage2, QStringLiteral("Total")), 4, 2);
    order->addWidget(txtTotal, 4, 3);

    QString system = settingText("oApp", "cPOSSystem").trimmed();
    // Only the label's wording changes, giving "Synced to QuickBooks POS"; the setting itself is
    // not written.
    if (system == QLatin1String("QuickBooksPOS")) system = QStringLiteral("QuickBooks POS");
    chkSynced = new bkCheckBox(bkPage2);
    chkSynced->setObjectName(QStringLiteral("chkSynced"));
    chkSynced->setText(QStringLiteral("Synced to ") + system);
    bk::editors::bindField(chkSynced, field(kOrders, "synced"));
    order->addWidget(chkSynced, 5, 1, 1, 3);
    // The order number's suffix only Axis reads.
    if (system.compare(QLatin1String("Axis"), Qt::CaseInsensitive) == 0) {
        lblSuffix = new bkLabelControl(bkPage2);
        lblSuffix->setObjectName(QStringLiteral("lblSuffix"));
        lblSuffix->setText(QStringLiteral("Suffix"));
        lblSuffix->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtSuffix = boundBox(bkPage2, "txtSuffix", field(kOrders, "boNumberSuffix"), false);
        txtSuffix->setMaxLength(4);
        order->addWidget(lblSuffix, 6, 0);
        order->addWidget(txtSuffix, 6, 1);
    }
    order->setColumnStretch(1, 1);
    order->setColumnStretch(3, 1);
    order->setRowStretch(7, 1);
    top->addLayout(order, 0, 0);

    buildNotesPanel();
    top->addWidget(pgfNotes, 0, 1);
    top->setColumnStretch(0, 1);
    top->setColumnStretch(1, 1);

    pgfInvoice = new bkPageFrame(bkPage2);
    pgfInvoice->setObjectName(QStringLiteral("pgfInvoice"));
    buildAddressPage(pgfInvoice->addPage(QStringLiteral("Bill to")), "billTo", false);
    buildAddressPage(pgfInvoice->addPage(QStringLiteral("Ship to")), "shipTo", true);
    // The grid gets no columns here; showRows sets them up when the first order is shown.
    bkPage* details = pgfInvoice->addPage(QStringLiteral("Details"));
    grdDetails = new bkSelectionGrid(details);
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    auto* d = new QVBoxLayout(details);
    d->addWidget(grdDetails);

    // Kept in a member because refreshDropShipPage takes this page out of the frame and puts it
    // back as the setting changes.
    pgDropShipments = pgfInvoice->addPage(QStringLiteral("Drop Shipments"));
    auto* s = new QGridLayout(pgDropShipments);
    grdDropShips = new bkSelectionGrid(pgDropShipments);
    grdDropShips->setObjectName(QStringLiteral("grdDropShips"));
    edtAcknowledgment = boundEdit(pgDropShipments, "edtAcknowledgment", field(kDropShips, "acknowledgment"), false);
    s->addWidget(new QLabel(QStringLiteral("Shipments"), pgDropShipments), 0, 0);
    s->addWidget(grdDropShips, 1, 0);
    s->addWidget(new QLabel(QStringLiteral("Acknowledgment"), pgDropShipments), 2, 0);
    s->addWidget(edtAcknowledgment, 3, 0);
    s->setRowStretch(1, 1);
    s->setRowStretch(3, 1);

    top->addWidget(pgfInvoice, 1, 0, 1, 2);
    top->setRowStretch(1, 1);
    bkPage2->setLayout(top);
}

void bkwInvoiceForm::buildNotesPanel()
{
    pgfNotes = new bkPageFrame(bkPage2);
    pgfNotes->setObjectName(QStringLiteral("pgfNotes"));
    // Its own buttons switch the pages.
    pgfNotes->tabBar()->hide();
    pgfNotes->setDocumentMode(true);
    bkPage* notes = pgfNotes->addPage(QStringLiteral("Notes"));
    bkPage* status = pgfNotes->addPage(QStringLiteral("Status"));
    edtNotes = boundEdit(notes, "edtNotes", field(kOrders, "merchantNotes"), false);
    edtStatus = boundEdit(status, "edtStatus", field(kOrders, "lastSyncXML"), true);
    // A widget can sit on one page only, so each page gets its own pair of buttons. Page numbers
    // count from 1: Notes is 1 and Status is 2.
    const auto pageButtons = [this](bkPage* page, QHBoxLayout* row) {
        row->addWidget(button(page, "cmdNotes", QStringLiteral("Notes"), [this] { pgfNotes->setActivePage(1); }));
        row->addWidget(button(page, "cmdStatus", QStringLiteral("Status"), [this] { pgfNotes->setActivePage(2); }));
    };
    auto* n = new QVBoxLayout(notes);
    n->setContentsMargins(0, 0, 0, 0);
    auto* nRow = new QHBoxLayout();
    pageButtons(notes, nRow);
    cmdClearErrors = button(notes, "cmdClearErrors", QStringLiteral("Clear errors"), [this] { clearErrors(); });
    nRow->addWidget(cmdClearErrors);
    nRow->addStretch(1);
    n->addLayout(nRow);
    n->addWidget(edtNotes);
    auto* st = new QVBoxLayout(status);
    st->setContentsMargins(0, 0, 0, 0);
    auto* sRow = new QHBoxLayout();
    pageButtons(status, sRow);
    sRow->addStretch(1);
    st->addLayout(sRow);
    st->addWidget(edtStatus);
}

// Builds one address page from field names that share a prefix, so bill-to and ship-to need the
// same set of suffixes in the order table. Only the ship-to page asks for the tax zone.
void bkwInvoiceForm::buildAddressPage(bkPage* page, const char* prefix, bool withTaxZone)
{
    auto* g = new QGridLayout(page);
    const auto box = [&](const char* suffix) {
        // The prefix "billTo" and the suffix "Street" give the field billToStreet and, with the
        // first letter raised, the object name txtBillToStreet.
        const QByteArray name = QByteArray(prefix) + suffix;
        const QByteArray object = QByteArray("txt") + char(std::toupper(name[0])) + name.mid(1);
        return boundBox(page, object.constData(), field(kOrders, name.constData()));
    };
    g->addWidget(caption(page, QStringLiteral("Address")), 0, 0);
    g->addWidget(box("Street"), 0, 1, 1, 3);
    g->addWidget(box("Street2"), 1, 1, 1, 3);
    g->addWidget(box("City"), 2, 1);
    g->addWidget(box("State"), 2, 2);
    g->addWidget(box("PostalCode"), 2, 3);
    g->addWidget(caption(page, QStringLiteral("Phone")), 3, 0);
    g->addWidget(box("Phone"), 3, 1);
    if (withTaxZone) {
        g->addWidget(caption(page, QStringLiteral("Tax Zone")), 4, 0);
        g->addWidget(boundBox(page, "txtTaxZone", field(kOrders, "taxZone")), 4, 1);
    }
    g->setColumnStretch(1, 2);
    g->setRowStretch(5, 1);
}

// Shows the current values in every bound control below the given widget, at any depth. Labels,
// layout containers and other widgets without a source are passed over.
void bkwInvoiceForm::showBoundFields(QWidget* within)
{
    for (QWidget* w : within->findChildren<QWidget*>())
        if (!bk::editors::boundSource(w).isEmpty()) bk::editors::showField(w);
}

void bkwInvoiceForm::refreshCursors()
{
    // The child tables come first: the acknowledgment box is bound to the drop-ship table, so
    // showBoundFields has to find that table already on the right order.
    refreshDetailCursor();
    refreshDropShipCursor();
    showBoundFields(bkPage2);
    bkCursorAdapter* main = oCursor();
    const bool open = main && main->isOpen() && !main->eof();
    lblEmail->setText(currentEmail());
    cmdClearErrors->setEnabled(open && main->getValue(QStringLiteral("syncError")).toBool());
    // Each refresh returns to the Notes page, whichever page was open for the order before.
    pgfNotes->setActivePage(1);
    refreshDropShipPage();
}

void bkwInvoiceForm::refreshDropShipPage()
{
    const int index = pgfInvoice->indexOf(pgDropShipments);
    if (!dropShipOn()) {
        // removeTab takes the page out of the frame without deleting it, so the pointer stays
        // valid and the grid and its contents can return with addTab.
        if (index >= 0) pgfInvoice->removeTab(index);
        pgDropShipments->hide();
        return;
    }
    if (index < 0) pgfInvoice->addTab(pgDropShipments, QStringLiteral("Drop Shipments"));
    bkwInvoiceCursorAdapter* main = orders();
    // With drop shipping on, the tab stays visible but cannot be opened until the order has at
    // least one drop-ship order.
    pgfInvoice->setTabEnabled(pgfInvoice->indexOf(pgDropShipments), main && main->nDropShipOrders() > 0);
}

// Gives 0 when there is no current order. Both child tables are still queried with that key, so
// their grids do not keep the rows of the order shown before.
qint64 bkwInvoiceForm::currentOrderKey() const
{
    bkCursorAdapter* main = oCursor();
    return main && main->isOpen() && !main->eof() ? main->getPK() : 0;
}

// The parent key must be set on the table before this call, because the query runs at once. The
// session scope lasts to the end of the function, so the grid is set up and refreshed within the
// form's private session.
void bkwInvoiceForm::showRows(bkCursorAdapter* table, bkSelectionGrid* grid)
{
    table->query();
    table->goTop();
    bk::SessionScope scope(*privateSession());
    table->setupSelectGrid(*grid);
    grid->Refresh();
    grid->resizeColumnsToContents();
}

void bkwInvoiceForm::refreshDetailCursor()
{
    bkwInvoiceDetailCursorAdapter* detail = lines();
    if (!detail) return;
    detail->setNParentPK(currentOrderKey());
    showRows(detail, grdDetails);
    // The lines' columns were laid out when the table was made; the drop-ship
    // mark goes with the switch as it is now.
    const QAbstractItemModel* columns = grdDetails->model();
    // The column is found by its heading, so renaming "Drop Ship" in the line table would leave it
    // showing whatever the setting says. A grid without a model is skipped.
    for (int c = 0; columns && c < columns->columnCount(); ++c)
        if (columns->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QLatin1String("Drop Ship"))
            grdDetails->setColumnHidden(c, !dropShipOn());
}

void bkwInvoiceForm::refreshDropShipCursor()
{
    bkwInvoiceDropShipCursorAdapter* ds = dropShips();
    if (!ds) return;
    ds->setNFKInvoice(currentOrderKey());
    showRows(ds, grdDropShips);
    // The acknowledgment follows the purchase order chosen in the grid.
    if (QItemSelectionModel* rows = grdDropShips->selectionModel(); rows && rows != m_dropShipRows) {
        m_dropShipRows = rows;
        connect(rows, &QItemSelectionModel::currentRowChanged, edtAcknowledgment,
                [this] { bk::editors::showField(edtAcknowledgment); });
    }
    // Needed besides the connection, since a new query can change the current purchase order
    // without a row change being signalled.
    bk::editors::showField(edtAcknowledgment);
}

// Resets the error mark and empties the merchant notes of the current order; the sync text on the
// Status page stays. Nothing is saved here: the changes are made in the cursor only.
void bkwInvoiceForm::clearErrors()
{
    bkCursorAdapter* main = oCursor();
    if (!main || !main->isOpen() || main->eof()) return;
    main->replace(QStringLiteral("syncError"), bk::Value(false));
    main->replace(QStringLiteral("merchantNotes"), bk::Value(std::string()));
    edtNotes->clear();
    // Read back from the record instead of simply switched off, so the button stays enabled if the
    // mark is still set.
    cmdClearErrors->setEnabled(main->getValue(QStringLiteral("syncError")).toBool());
}

// ====================================================================== on-demand drop ship

void bkwInvoiceForm::onDemandDropShip()
{
    bkwInvoiceCursorAdapter* main = orders();
    if (!main || !anyOrder()) return;
    // Made in the form's session, so the dialog works on the form's cursors.
    QObject* dialog = bk::editors::makeInSession(nullptr, *privateSession(), QStringLiteral("onDemandDropShip"));
    if (!dialog) return;
    // The dialog gets the form's own adapter and not a copy, so it works on the order the form
    // stands on.
    dialog->setProperty("oInvoice", QVariant::fromValue<QObject*>(main));
    // The dialog is released by this call, so the pointer must not be used after it.
    bk::editors::showModalAndRelease(dialog);
    // Lines, purchase orders and candidate brands as the dialog left them.
    main->onRecordPointerChange();
    refreshCursors();
    refreshGridPage();
}

/*
 * Lists drop-ship orders, shows one of them on a read-only page and runs a sync step for the
 * current one. The three check boxes and the find box decide which rows are listed, through
 * filterGridHook. When the current row changes, refreshCursors loads its lines into the details
 * grid and its fields into the boxes. A sync picks an order object by the feed's short name and
 * writes that object's result to the row only if the step succeeded. The button states depend on
 * the row's flags, so they are refreshed after a sync.
 */
#include "bkwDropShipOrderConsoleForm.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "DataSession.h"
#include "bkContainers.h"
#include "RefreshTimerOff.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkGrid.h"
#include "bkGridCells.h"
#include "bkHostCallButton.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkWaitMessage.h"
#include "bkwFeedCursorAdapter.h"
#include "bkwWebFormParts.h"
#include "wxDSOrderBizObj.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using bk::Value;

namespace {

QString textOf(const Value& v)
{
    // Null becomes empty text. Text is taken as it is and other types go through toString, so "AB
    // " gives "AB" and the number 1042 gives its digits.
    if (v.isNull()) return {};
    return QString::fromStdString(v.isText() ? v.text() : v.toString()).trimmed();
}

// A null or a value of another type counts as false, so a flag that was never filled in reads as
// not set.
bool flagOf(const Value& v) { return v.isLogical() && v.logical(); }

// These boxes are plain Qt controls with no field binding. showRow writes their contents, so a new
// box needs a line there too.
QLineEdit* shownText(QWidget* parent, const char* name)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setReadOnly(true);
    return t;
}

QPlainTextEdit* shownBox(QWidget* parent, const char* name)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setReadOnly(true);
    return t;
}

QLabel* caption(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return l;
}

} // namespace

bkwDropShipOrderConsoleForm::bkwDropShipOrderConsoleForm(QWidget* parent) : bkwMaintForm(parent)
{
    setWindowTitle(QStringLiteral("Drop Ship Order Console"));
    setHideOnClose(false);
}

bool bkwDropShipOrderConsoleForm::init(const QVariantList& values)
{
    if (!bkwMaintForm::init(values)) return false;
    // Both build methods work on pages and buttons of the base form, such as cmdEdit and cmdSave,
    // so they come after the base init.
    buildListPage();
    buildViewPage();
    resize(900, 520);
    // Applies the starting state of the check boxes, active orders that are not completed, now
    // that the boxes exist.
    filterGrid(QString());
    return true;
}

void bkwDropShipOrderConsoleForm::addCursorAdapters()
{
    m_console = addCursorAdapter(QStringLiteral("invoiceDropShipConsole"));
    // The lines start empty: View loads those of its row.
    m_lines = addCursorAdapter(QStringLiteral("invoiceDetail"), {}, {}, false, true, true);
    // The supplier catalogue is shared by every installation: read only.
    m_feeds = addCursorAdapter(QStringLiteral("cacheFeed"), {}, {}, false, true);
}

void bkwDropShipOrderConsoleForm::addFilterFields()
{
    for (const char* field : {"TRANSFORM(invoiceNumber)", "lastName", "firstName", "poNumber", "recipient", "feedName"})
        addFilterField(QString::fromLatin1(field));
}

// Returns the condition in FoxPro syntax. With just Active ticked it is "(NVL(active, .F.)) .AND.
// .NOT. NVL(completed, .F.)". Ticking Completed as well puts that in parentheses and adds ".OR.
// NVL(completed, .F.)".
QString bkwDropShipOrderConsoleForm::filterGridHook()
{
    // Before the list page is built the box pointers are null. Active then counts as ticked and
    // the other two as clear, the same as their starting state.
    const bool active = !chkActive || chkActive->isChecked();
    const bool inactive = chkInactive && chkInactive->isChecked();
    const bool completed = chkCompleted && chkCompleted->isChecked();
    // Rows read from the catalogue may hold no value at all in the flags.
    const QString isActive = QStringLiteral("NVL(active, .F.)");
    const QString isCompleted = QStringLiteral("NVL(completed, .F.)");
    // With both boxes ticked the active flag is not tested. With neither ticked the test is .F.,
    // so no uncompleted order is listed.
    QString byActive = active && inactive ? QStringLiteral(".T.")
                       : active           ? isActive
                       : inactive         ? QStringLiteral(".NOT. ") + isActive
                                          : QStringLiteral(".F.");
    QString condition = QStringLiteral("(") + byActive + QStringLiteral(") .AND. .NOT. ") + isCompleted;
    // Completed orders are added whatever their active flag says, so the Active and Inactive boxes
    // have no effect on them.
    if (completed) condition = QStringLiteral("(") + condition + QStringLiteral(") .OR. ") + isCompleted;
    return condition;
}

void bkwDropShipOrderConsoleForm::buildListPage()
{
    // The base form's Edit button opens a page that changes nothing here, hence the new text.
    cmdEdit->setText(QStringLiteral("&View"));
    m_lblShow = new QLabel(QStringLiteral("Show:"), bkPage1);
    m_lblShow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblShow->show();
    const auto box = [this](const char* name, const QString& text, bool on) {
        auto* c = new bkCheckBox(bkPage1);
        c->setObjectName(QString::fromLatin1(name));
        c->init();
        c->setText(text);
        c->setChecked(on);
        // Connected after setChecked, so giving a box its starting state does not filter the list
        // while the other boxes are still missing. A later toggle keeps the text in the find box
        // as part of the filter.
        connect(c, &QCheckBox::toggled, this, [this] { filterGrid(bk::ui::filterText(oFind->txtFind->text())); });
        c->show();
        return c;
    };
    chkActive = box("chkActive", QStringLiteral("Active Orders"), true);
    chkInactive = box("chkInactive", QStringLiteral("Inactive Orders"), false);
    chkCompleted = box("chkCompleted", QStringLiteral("Completed Orders"), false);
    cmdSyncOrder = new bk::forms::FormButton(bkPage1, QStringLiteral("&Sync"), [this] { syncFromButton(); });
    cmdSyncOrder->setObjectName(QStringLiteral("cmdSync"));
    cmdSyncOrder->init();
    cmdSyncOrder->show();
    bkPage1->installEventFilter(this);
    refreshGridPage();
}

void bkwDropShipOrderConsoleForm::buildViewPage()
{
    // The page has no editable control, so there is nothing to save and Cancel just closes it.
    cmdSave->hide();
    cmdCancel->setText(QStringLiteral("Close"));
    auto* top = new QGridLayout();
    top->setContentsMargins(8, 44, 8, 8);
    txtOrderNumber = shownText(bkPage2, "txtOrderNumber");
    txtName = shownText(bkPage2, "txtName");
    chkRowActive = new bkCheckBox(bkPage2);
    chkRowActive->setObjectName(QStringLiteral("chkRowActive"));
    chkRowActive->init();
    chkRowActive->setText(QStringLiteral("Active"));
    chkRowActive->setEnabled(false);
    top->addWidget(caption(bkPage2, QStringLiteral("Order #")), 0, 0);
    top->addWidget(txtOrderNumber, 0, 1);
    top->addWidget(caption(bkPage2, QStringLiteral("Name")), 0, 2);
    top->addWidget(txtName, 0, 3);
    top->addWidget(chkRowActive, 0, 4);

    pgfDetail = new QTabWidget(bkPage2);
    pgfDetail->setObjectName(QStringLiteral("pgfDetail"));

    auto* status = new QWidget();
    auto* s = new QGridLayout(status);
    txtStatus = shownText(status, "txtStatus");
    txtShipVia = shownText(status, "txtShipVia");
    txtTracking = shownText(status, "txtTracking");
    txtOrdered = shownText(status, "txtOrdered");
    txtPONumber = shownText(status, "txtPONumber");
    txtDSOrderNumber = shownText(status, "txtDSOrderNumber");
    edtAcknowledgment = shownBox(status, "edtAcknowledgment");
    const std::pair<const char*, QLineEdit*> left[] = {{"Status", txtStatus}, {"Ship Via", txtShipVia}, {"Tracking #", txtTracking}};
    const std::pair<const char*, QLineEdit*> right[] = {{"DS Ordered", txtOrdered}, {"PO #", txtPONumber}, {"DS Order #", txtDSOrderNumber}};
    // Each pass lays out one row from both lists: i = 0 puts Status beside DS Ordered, i = 2 puts
    // Tracking # beside DS Order #. The lists must stay the same length.
    for (int i = 0; i < 3; ++i) {
        s->addWidget(caption(status, QString::fromLatin1(left[i].first)), i, 0);
        s->addWidget(left[i].second, i, 1);
        s->addWidget(caption(status, QString::fromLatin1(right[i].first)), i, 2);
        s->addWidget(right[i].second, i, 3);
    }
    s->addWidget(caption(status, QStringLiteral("Acknowledgment")), 3, 0);
    s->addWidget(edtAcknowledgment, 3, 1, 1, 3);
    s->setRowStretch(3, 1);
    pgfDetail->addTab(status, QStringLiteral("Status"));

    auto* address = new QWidget();
    auto* a = new QGridLayout(address);
    edtBillTo = shownBox(address, "edtBillTo");
    txtBillToPhone = shownText(address, "txtBillToPhone");
    edtShipTo = shownBox(address, "edtShipTo");
    txtShipToPhone = shownText(address, "txtShipToPhone");
    for (QPlainTextEdit* box : {edtBillTo, edtShipTo}) box->setMaximumHeight(90);
    a->addWidget(new QLabel(QStringLiteral("Bill To:"), address), 0, 1);
    a->addWidget(new QLabel(QStringLiteral("Ship To:"), address), 0, 3);
    a->addWidget(caption(address, QStringLiteral("Address")), 1, 0);
    a->addWidget(edtBillTo, 1, 1);
    a->addWidget(caption(address, QStringLiteral("Address")), 1, 2);
    a->addWidget(edtShipTo, 1, 3);
    a->addWidget(caption(address, QStringLiteral("Phone")), 2, 0);
    a->addWidget(txtBillToPhone, 2, 1);
    a->addWidget(caption(address, QStringLiteral("Phone")), 2, 2);
    a->addWidget(txtShipToPhone, 2, 3);
    a->setRowStretch(3, 1);
    pgfDetail->addTab(address, QStringLiteral("Address"));

    auto* details = new QWidget();
    auto* d = new QGridLayout(details);
    grdDetails = new bkGrid(details);
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    grdDetails->init();
    d->addWidget(grdDetails, 0, 0);
    pgfDetail->addTab(details, QStringLiteral("Details"));

    // The tabs span the five columns of the header line. Column 3, which holds the name, takes the
    // spare width.
    top->addWidget(pgfDetail, 1, 0, 1, 5);
    top->setRowStretch(1, 1);
    top->setColumnStretch(3, 1);
    bkPage2->setLayout(top);
}

void bkwDropShipOrderConsoleForm::placeListControls()
{
    // A null label means the list page is not built yet. The check boxes and the Sync button used
    // below are made in the same method as the label.
    if (!m_lblShow) return;
    // A line of its own under the find box; the list starts below it.
    constexpr int showTop = 38, listTop = 66;
    m_lblShow->setGeometry(8, showTop, 40, 22);
    int x = 54;
    // The boxes start at 54, 188 and 322. The last one ends at 452.
    for (bkCheckBox* c : {chkActive, chkInactive, chkCompleted}) {
        c->setGeometry(x, showTop, 130, 22);
        x += 134;
    }
    const int buttonsTop = bkPage1->height() - 34;
    // On a page 500 high buttonsTop is 466, and the grid gets 466 - 66 - 6 = 394. The lower bound
    // of 0 keeps a very small page from giving a negative size.
    if (grdSelect)
        grdSelect->setGeometry(8, listTop, std::max(0, bkPage1->width() - 16), std::max(0, buttonsTop - listTop - 6));
    // Right after View: the console has no Add and no Delete between them.
    cmdSyncOrder->setGeometry(8 + 92, buttonsTop, 84, 26);
    // Buttons stand 92 apart, at 8, 100 and 192. Each is 84 wide, which leaves a gap of 8.
    if (cmdActivate) cmdActivate->setGeometry(8 + 2 * 92, buttonsTop, 84, 26);
}

bool bkwDropShipOrderConsoleForm::eventFilter(QObject* watched, QEvent* e)
{
    // The list page gets its size after the form's own resize.
    if (watched == bkPage1 && e->type() == QEvent::Resize) refreshGridPage();
    // The resize is watched and not swallowed: the base still gets the event.
    return bkwMaintForm::eventFilter(watched, e);
}

void bkwDropShipOrderConsoleForm::resizeEvent(QResizeEvent* e)
{
    bkwMaintForm::resizeEvent(e);
    placeListControls();
}

void bkwDropShipOrderConsoleForm::refreshGridPage()
{
    // The base goes first, so that the button states and places set below are the ones that stand
    // in the end.
    bkwMaintForm::refreshGridPage();
    bkCursorAdapter* main = oCursor();
    // The filter count is tested as well as the cursor, so the buttons are off when the filter
    // lists nothing although the table may hold rows.
    const bool any = main && main->isOpen() && main->nFilterCount() > 0 && !main->eof();
    const bool completed = any && flagOf(main->getValue(QStringLiteral("completed")));
    const bool active = any && flagOf(main->getValue(QStringLiteral("active")));
    // Sync needs an order that is active and not completed. Activate needs only one that is not
    // completed, so it stays available for an inactive order.
    if (cmdSyncOrder) cmdSyncOrder->setEnabled(any && active && !completed);
    if (cmdActivate) cmdActivate->setEnabled(any && !completed);
    placeListControls();
}

void bkwDropShipOrderConsoleForm::refreshCursors()
{
    refreshDetails();
    showRow();
}

void bkwDropShipOrderConsoleForm::refreshDetails()
{
    bkCursorAdapter* main = oCursor();
    if (!m_lines || !grdDetails || !main) return;
    // Not drawn while the lines are read again: the grid must never paint a
    // cursor that is being replaced.
    grdDetails->setUpdatesEnabled(false);
    const qint64 pk = main->isOpen() && !main->eof() ? main->getPK() : 0;
    // No row: no drop-ship order's lines, rather than every order's lines.
    m_lines->setProperty("nFKInvoiceDropShip", pk > 0 ? pk : qint64(-1));
    m_lines->query();
    // The scope lasts to the end of the method, so the grid is set up in the session the lines
    // belong to.
    bk::SessionScope scope(m_lines->workSession());
    m_lines->setupSelectGrid(*grdDetails);
    // An early return added between switching updates off and this line would leave the grid
    // undrawn.
    grdDetails->setUpdatesEnabled(true);
}

void bkwDropShipOrderConsoleForm::showRow()
{
    bkCursorAdapter* main = oCursor();
    // Without a current row the boxes keep what they showed last.
    if (!main || !main->isOpen() || main->eof()) return;
    const auto field = [&](const char* name) { return textOf(main->getValue(QString::fromLatin1(name))); };
    // Leaves out empty parts, so a missing first name gives the last name with no blank in front
    // of it.
    const auto joined = [](const QStringList& parts, const QString& by) {
        QStringList kept;
        for (const QString& p : parts)
            if (!p.isEmpty()) kept << p;
        return kept.join(by);
    };
    txtOrderNumber->setText(field("invoiceNumber"));
    txtName->setText(joined({field("firstName"), field("lastName")}, QStringLiteral(" ")));
    chkRowActive->setChecked(flagOf(main->getValue(QStringLiteral("active"))));
    txtStatus->setText(field("status"));
    txtShipVia->setText(field("shippingMethod"));
    txtTracking->setText(field("trackingNumber"));
    const Value ordered = main->getValue(QStringLiteral("ordered"));
    // A null or an empty date and time both give an empty box, rather than the text of an empty
    // date.
    txtOrdered->setText(ordered.isDateTime() && !ordered.dateTime().isEmpty() ? textOf(ordered) : QString());
    txtPONumber->setText(field("poNumber"));
    txtDSOrderNumber->setText(field("dsOrderNumber"));
    // Read without textOf, so blanks and line ends at either end of the text are kept.
    const Value log = main->getValue(QStringLiteral("acknowledgment"));
    edtAcknowledgment->setPlainText(log.isText() ? QString::fromStdString(log.text()) : QString());
    // City X, state Y and code 123 give "X, Y 123"; without a city the line is "Y 123". An address
    // with nothing filled in gives an empty box and not a stack of blank lines.
    const auto address = [&](const char* street, const char* street2, const char* city, const char* state, const char* zip) {
        const QString place = joined({field(city), joined({field(state), field(zip)}, QStringLiteral(" "))}, QStringLiteral(", "));
        return joined({field(street), field(street2), place}, QStringLiteral("\n"));
    };
    edtBillTo->setPlainText(address("billToStreet", "billToStreet2", "billToCity", "billToState", "billToPostalCode"));
    txtBillToPhone->setText(field("billToPhone"));
    edtShipTo->setPlainText(address("shipToStreet", "shipToStreet2", "shipToCity", "shipToState", "shipToPostalCode"));
    txtShipToPhone->setText(field("shipToPhone"));
}

void bkwDropShipOrderConsoleForm::syncFromButton()
{
    // The guard lives until the method ends, so it covers both the sync and the refresh after it.
    bk::ui::RefreshTimerOff off;
    sync();
    // Done after a failure too, because the sync may have changed the flags that the buttons
    // depend on.
    refreshGridPage();
}

bool bkwDropShipOrderConsoleForm::sync()
{
    bkCursorAdapter* main = oCursor();
    // Returns without a message when there is no current row; the failures further down end in
    // "Sync failed."
    if (!main || !main->isOpen() || main->eof()) return false;
    const qint64 feed = main->getValue(QStringLiteral("fkFeed")).toInt();
    auto* feeds = qobject_cast<bkwFeedCursorAdapter*>(m_feeds);
    const QString shortName = feeds ? feeds->getShortName(feed) : QString();
    // A supplier whose orders this installation cannot place has no class.
    const QString key = QStringLiteral("dsOrder") + shortName;
    // A short name "abc" gives the key "dsOrderabc". An empty short name is ruled out first, so
    // the bare prefix is never looked up as a class.
    const bool known = !shortName.isEmpty() && bk::forms::classIsBuilt(key);
    auto* order = known ? qobject_cast<wxDSOrderBizObj*>(bkObjectFactory::instance().make(key)) : nullptr;
    bool ok = false;
    if (order) {
        // Releases the order object at the end of this block, after oResult has been read from it.
        bk::forms::ReleaseAtEnd release(order);
        connect(order, &wxDSOrderBizObj::postMessage, this,
                [](const QString& text, bool waitWindow, int type, int timeoutMs, bool onTop) {
                    bk::AppServices::current().postMessage(text, waitWindow, type, timeoutMs, onTop);
                });
        oWait->waitMessage(QStringLiteral("Syncing..."));
        ok = order->sync(textOf(main->getValue(QStringLiteral("invoiceNumber"))));
        if (ok) {
            // The row as stored now (the step may have written to it), then
            // the result over it.
            main->recordRefresh();
            main->setRecord(order->oResult());
            // From here the outcome is that of the save: a step that went through but could not be
            // stored is reported as failed.
            ok = main->save();
        }
    }
    // Also reached when the feed has no order class; ok is then still false and the user sees the
    // failure text.
    oWait->waitMessage(ok ? QStringLiteral("Sync complete.") : QStringLiteral("Sync failed."), 1);
    return ok;
}

// The Drop Ship Order Console over a native catalogue of web orders, the
// supplier feeds in the supplier catalogue on the test PostgreSQL, Sports
// South's fake and the fake store: the list by state and find text, the
// button rules, Sync step by step, and the view of one row.

#include "../FormsTestSupport.h"

#include "../../dropship/orders/DropShipOrderWorld.h"

#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkContainers.h"
#include "bkGrid.h"
#include "bkGridCells.h"
#include "bkPageFrame.h"
#include "bkHostCallButton.h"
#include "bkWaitMessage.h"
#include "bkwDropShipOrderConsoleForm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

using namespace formstest;
using dsordertest::json;

// Beside order 512's two active rows (Sports South 10, AcuSport 11): order
// 513 (Bo Ray) with an inactive Sports South row 12 and a completed,
// inactive AcuSport row 13.
class Console : public FormsFixture<dsordertest::DropShipOrders> {
protected:
    // The base set-up runs first because the rows below go into the world it makes. GoogleTest's
    // skip and fatal assertions leave just the function they stand in, so the check is needed
    // here: without it the rest would run on after a skipped or failed base set-up.
    void SetUp() override
    {
        FormsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        world->order(2, {{"invoiceNumber", dsordertest::num(513)}, {"firstName", dsordertest::text("Bo")},
                         {"lastName", dsordertest::text("Ray")}, {"recipient", dsordertest::text("Cy Dee")}});
        // Both rows hang on order row 2 and are inactive; `pk == 13` makes just the AcuSport one
        // completed. The first element spells out std::tuple so that the braced list has a type to
        // deduce, which the second element then takes.
        for (const auto& [pk, feed, name] : {std::tuple{12, 2, "Sports South"}, {13, 1, "AcuSport"}}) {
            world->dropShip(pk, 2, feed);
            setRow(pk, "feedName", dsordertest::text(name));
            setRow(pk, "active", bk::Value(false));
            setRow(pk, "completed", bk::Value(pk == 13));
        }
        // The four PO numbers differ by order and by supplier, so that a piece of one picks a
        // known pair: "12-ds" finds 10 and 11, "DS-ACU" finds 11 and 13. The Sports South number
        // of row 10 is also the key under which the tracking answer is set up later.
        setRow(kSSRow, "poNumber", dsordertest::text("W512-DS-SS"));
        setRow(kAcuRow, "poNumber", dsordertest::text("W512-DS-Acu"));
        setRow(12, "poNumber", dsordertest::text("W513-DS-SS"));
        setRow(13, "poNumber", dsordertest::text("W513-DS-Acu"));
    }
    // A fatal assertion cannot be used in a function that returns a value, so a form that could
    // not be made is reported here and handed back as null. Callers must check the result before
    // using it.
    bkwDropShipOrderConsoleForm* openConsole()
    {
        auto* f = qobject_cast<bkwDropShipOrderConsoleForm*>(
            bkObjectFactory::createInstance(QStringLiteral("bkwDropShipOrderConsoleForm"), {}));
        EXPECT_NE(f, nullptr);
        if (!f) return nullptr;
        opened << f;
        // Keeps every text the wait bar passes through, since a progress text is overwritten
        // before the test can read it. The signal comes on a change of text, so the same text set
        // twice in a row is recorded once. With the form as context the connection ends when the
        // form is destroyed.
        QObject::connect(f->oWait, &QLineEdit::textChanged, f, [this](const QString& t) { bar << t; });
        f->resize(900, 520);
        return f;
    }
    // The drop-ship rows the list shows, by key.
    static std::vector<int64_t> shown(bkwDropShipOrderConsoleForm* f)
    {
        std::vector<int64_t> keys;
        bkCursorAdapter* main = f->oCursor();
        // Walks the form's own cursor, so the order is the list's and the current row moves. It
        // ends on the first row, not on the one that was current before: a test that needs a
        // certain row must select it after this call.
        for (main->goTop(); !main->eof(); main->skip()) keys.push_back(main->getPK());
        main->goTop();
        return keys;
    }
    // Seeks by key and then refreshes the grid page, so that the button states read afterwards
    // belong to this row. A key that is not in the filtered list fails the assertion, which leaves
    // this helper but not the calling test.
    static void select(bkwDropShipOrderConsoleForm* f, int64_t pk)
    {
        ASSERT_TRUE(f->oCursor()->seek(bk::Value(pk), QStringLiteral("pk")));
        f->refreshGridPage();
    }
    // A box signals just when its state really changes, so ticking the same three values again
    // does nothing. Callers that change something else, such as the find text, have to filter the
    // list themselves.
    static void tick(bkwDropShipOrderConsoleForm* f, bool active, bool inactive, bool completed)
    {
        f->chkActive->setChecked(active);
        f->chkInactive->setChecked(inactive);
        f->chkCompleted->setChecked(completed);
    }
    // Trailing blanks are dropped so that expected values can be written without padding; leading
    // ones still count.
    std::string rowText(int64_t pk, const char* field) { return bk::rtrim(rowValue(pk, field).toString()); }
};

// Just Active is ticked at opening, so row 12 (inactive) and row 13 (completed) are left out and
// 10 and 11 remain.
TEST_F(Console, OpensOnTheActiveOpenRowsWithTheConsolesButtons)
{
    bkwDropShipOrderConsoleForm* f = openConsole();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Drop Ship Order Console"));
    EXPECT_TRUE(f->chkActive->isChecked());
    EXPECT_FALSE(f->chkInactive->isChecked());
    EXPECT_FALSE(f->chkCompleted->isChecked());
    EXPECT_EQ(shown(f), (std::vector<int64_t>{10, 11}));
    QStringList headers;
    const QAbstractItemModel* m = f->grdSelect->model();
    // Starts at 1: column 0 is not part of the comparison. The headings are compared as one list,
    // so a changed order fails as well as a changed word.
    for (int c = 1; c < m->columnCount(); ++c) headers << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Supplier", "DS Ordered", "PO Number", "Status", "Order #", "Web Ordered",
                                    "First Name", "Last Name", "Recipient", "Email"}));
    EXPECT_EQ(f->cmdEdit->text().remove(QLatin1Char('&')), QStringLiteral("View"));
    // The form has not been shown yet, so `isVisible` would be false for each button; `isHidden`
    // tells whether the button itself was hidden.
    EXPECT_TRUE(f->cmdAdd->isHidden());
    EXPECT_TRUE(f->cmdDelete->isHidden());
    // These two buttons are not made at all, unlike Add, Delete and Save, which exist but are
    // hidden. Code that handles the console's buttons must therefore allow for null here.
    EXPECT_EQ(f->cmdSyncImages, nullptr);
    EXPECT_EQ(f->cmdViewOnline, nullptr);
    EXPECT_FALSE(f->cmdSyncOrder->isHidden());
    EXPECT_TRUE(f->cmdSave->isHidden());
    EXPECT_EQ(f->cmdCancel->text(), QStringLiteral("Close"));
    // The lines start empty: none is read before a row is viewed.
    EXPECT_EQ(f->grdDetails->model() ? f->grdDetails->model()->rowCount() : 0, 0);
    f->show();
    screenshot(f, QStringLiteral("forms_dropship_console_list"));
}

// Completed outranks the other two boxes: row 13 is inactive as well as completed, yet Inactive
// alone shows 12 and not 13, while Active with Completed shows 10, 11 and 13. With no box ticked
// the list is empty rather than unfiltered.
TEST_F(Console, TheShowBoxesAndTheFindTextPickTheRows)
{
    bkwDropShipOrderConsoleForm* f = openConsole();
    ASSERT_NE(f, nullptr);
    struct Case {
        bool active, inactive, completed;
        const char* find;
        std::vector<int64_t> rows;
    };
    // The find cases reach different fields: "nn" is in Ann, "y de" spans the blank in the
    // recipient Cy Dee, "south" is in the supplier name and "13" in order 513. The last case shows
    // that boxes and text must both hold: "13" matches 12 and 13, but neither is active.
    const Case cases[] = {
        {false, false, false, "", {}},
        {true, false, false, "", {10, 11}},
        {false, true, false, "", {12}},
        {true, true, false, "", {10, 11, 12}},
        {false, false, true, "", {13}},
        {true, false, true, "", {10, 11, 13}},
        {true, true, true, "", {10, 11, 12, 13}},
        // Anywhere inside a field, whatever the case.
        {true, true, true, "12-ds", {10, 11}},
        {true, true, true, "DS-ACU", {11, 13}},
        {true, true, true, "nn", {10, 11}},
        {true, true, true, "y de", {12, 13}},
        {true, true, true, "south", {10, 12}},
        {true, true, true, "13", {12, 13}},
        {true, false, false, "13", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << c.inactive << c.completed << " [" << c.find << "]");
        f->oFind->txtFind->setText(QString::fromLatin1(c.find));
        tick(f, c.active, c.inactive, c.completed);
        // Needed although the boxes were just set: from the fifth case with all three ticked
        // onwards their state does not change, and this call applies the new text.
        f->filterGrid(QString::fromLatin1(c.find).toUpper());
        EXPECT_EQ(shown(f), c.rows);
        // An empty list shows the count "0", not a blank label.
        EXPECT_EQ(f->lblFilterCount->text(), QString::number(c.rows.size()));
    }
}

// Sync needs a row that is active and open, Activate just an open one. The caption names what a
// click would do, so an active row reads "Deactivate"; row 13 reads "Activate" because it is
// inactive, though the button is disabled.
TEST_F(Console, SyncAndActivateFollowTheRowsState)
{
    bkwDropShipOrderConsoleForm* f = openConsole();
    ASSERT_NE(f, nullptr);
    tick(f, true, true, true);
    struct Case {
        int64_t row;
        bool sync, activate;
        const char* caption;
    };
    const Case cases[] = {
        {10, true, true, "Deactivate"},   // active, open
        {12, false, true, "Activate"},    // inactive, open
        {13, false, false, "Activate"},   // completed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        select(f, c.row);
        EXPECT_EQ(f->cmdSyncOrder->isEnabled(), c.sync);
        EXPECT_EQ(f->cmdActivate->isEnabled(), c.activate);
        EXPECT_EQ(f->cmdActivate->text().remove(QLatin1Char('&')), QString::fromLatin1(c.caption));
        // A row that cannot be synced disables the button but does not hide it.
        EXPECT_FALSE(f->cmdSyncOrder->isHidden());
    }
    // No row at all: nothing to act on.
    tick(f, false, false, false);
    // No `filterGrid` call comes before this: unticking the boxes has to empty the list and update
    // the buttons by itself.
    EXPECT_FALSE(f->cmdSyncOrder->isEnabled());
    EXPECT_FALSE(f->cmdActivate->isEnabled());
}

// The same button does two jobs, chosen by how far the row has come: the first click places the
// order, the second asks for its shipment and completes the row.
TEST_F(Console, SyncPlacesThenTracksASportsSouthRow)
{
    // The number the fake hands out here is the one expected back in `dsOrderNumber` and in the
    // log.
    ssControl("setup", {{"headerNumber", 81234}, {"submit", true}});
    bkwDropShipOrderConsoleForm* f = openConsole();
    ASSERT_NE(f, nullptr);
    select(f, kSSRow);
    f->cmdSyncOrder->click();
    // The order of calls matters: the header first, one detail call for each of the row's two
    // lines, and the submit last.
    EXPECT_EQ(ssOperations(), (std::vector<std::string>{"AddHeader", "AddDetail", "AddDetail", "Submit"}));
    EXPECT_TRUE(bar.contains(QStringLiteral("Syncing...")));
    // The blank after "Sync" keeps "Syncing..." out of the filter, so the last match is the
    // outcome and not a progress text.
    EXPECT_EQ(bar.filter(QStringLiteral("Sync ")).last(), QStringLiteral("Sync complete."));
    EXPECT_EQ(rowText(kSSRow, "status"), "Order submitted");
    EXPECT_EQ(rowText(kSSRow, "dsOrderNumber"), "81234");
    const std::string log = rowText(kSSRow, "acknowledgment");
    // `rfind` with position 0 tests for a prefix. The six backslashes in the source are three in
    // the stored text.
    EXPECT_EQ(log.rfind("\\\\\\   Order submit (", 0), 0u) << log;
    EXPECT_NE(log.find("Order #81234"), std::string::npos);
    // The list shows the stored row.
    EXPECT_EQ(f->oCursor()->getPK(), kSSRow);
    // Read from the form's cursor instead of the database: after a sync the current row must hold
    // the new values without the list being filtered again.
    EXPECT_EQ(bk::rtrim(f->oCursor()->getValue(QStringLiteral("status")).toString()), "Order submitted");
    // A submitted order is still active and open, so Sync stays on offer for the tracking step.
    EXPECT_TRUE(f->cmdSyncOrder->isEnabled());

    // The answer is keyed by the row's PO number, which is why the fixture gives row 10 a fixed
    // one.
    ssControl("setup", {{"tracking", {{"W512-DS-SS", json::array({{{"ORDNO", "5001"}, {"shpdte", "20261227"},
                                                                    {"service", "09"}, {"TRACKNO", "1Z-9"}}})}}}});
    // Without this the "Sync complete." of the first click would still be in the list and could
    // satisfy the check below.
    bar.clear();
    f->cmdSyncOrder->click();
    EXPECT_EQ(bar.filter(QStringLiteral("Sync ")).last(), QStringLiteral("Sync complete."));
    EXPECT_EQ(rowText(kSSRow, "status"), "Order shipped");
    EXPECT_TRUE(rowValue(kSSRow, "completed").toBool());
    EXPECT_EQ(rowText(kSSRow, "trackingNumber"), "1Z-9");
    const std::string both = rowText(kSSRow, "acknowledgment");
    const std::string separator = "\r\n" + std::string(30, '-') + "\r\n";
    EXPECT_EQ(both.rfind("\\\\\\   Order shipment (", 0), 0u);
    // The newest entry stands first. `find` stops at the first line of 30 dashes, so all that
    // follows it must equal the earlier log, unchanged.
    const std::size_t cut = both.find(separator);
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(both.substr(cut + separator.size()), log);
    // Tracking also goes on to the web store. Exactly one body is expected for web order 512, so
    // posting the shipment twice would fail here.
    const auto posted = web.bodies("POST", "v2/orders/512/shipments");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["items"].size(), 4u);
    // Completed: the row stays until the list is filtered again, and no
    // further Sync is offered.
    EXPECT_EQ(f->oCursor()->getPK(), kSSRow);
    EXPECT_FALSE(f->cmdSyncOrder->isEnabled());
    EXPECT_FALSE(f->cmdActivate->isEnabled());
    f->filterGrid(QString());
    // Active is still the sole ticked box, so row 10, now completed, drops out and 11 is left.
    EXPECT_EQ(shown(f), std::vector<int64_t>{kAcuRow});
}

// The stored status decides which step Sync takes: blank places the order, "Order submitted" asks
// for tracking, and the other two stop with a message. A null message in the table means that no
// message box may appear and the wait bar alone reports the failure.
TEST_F(Console, AFailedStepStoresNothing)
{
    bkwDropShipOrderConsoleForm* f = openConsole();
    ASSERT_NE(f, nullptr);
    struct Case {
        const char* what;
        int64_t row;
        const char* status;
        const char* message;
    };
    const Case cases[] = {
        {"refused header", kSSRow, "", nullptr},
        {"nothing shipped yet", kSSRow, "Order submitted", nullptr},
        {"shipped already", kSSRow, "Order shipped", "No action required"},
        {"placed on another workstation", kSSRow, "Placing order...", "This order is being placed on another workstation."},
        // The supplier's order service does not answer.
        {"supplier service unreachable", kAcuRow, "", nullptr},
    };
    // Header number 0 is the fake's refusal. No tracking is set up either, so the submitted row
    // finds nothing shipped.
    ssControl("setup", {{"headerNumber", 0}});
    // Points AcuSport's service at a local port where no server is expected, so the call fails
    // without leaving the machine.
    dropShipSettings()->setProperty("cAcuSportWebServiceRootURL", bk::Value(std::string("http://127.0.0.1:1/")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The status is written behind the open form, so the list is filtered again and the row
        // selected anew before the sync. Setting it in each case also keeps the cases that share
        // row 10 independent.
        setRow(c.row, "status", dsordertest::text(c.status));
        f->filterGrid(QString());
        select(f, c.row);
        services.messages.clear();
        bar.clear();
        // Called directly rather than through the button, because the return value is part of the
        // check.
        EXPECT_FALSE(f->sync());
        EXPECT_EQ(f->oWait->text(), QStringLiteral("Sync failed."));
        // The status must be just what was set above: a refused header leaves it blank, and a row
        // being placed elsewhere keeps "Placing order...".
        EXPECT_EQ(rowText(c.row, "status"), c.status);
        EXPECT_EQ(rowText(c.row, "acknowledgment"), "");
        // Compares the whole list, so a second message would fail too.
        if (c.message) EXPECT_EQ(services.messages, QStringList{QString::fromLatin1(c.message)});
        else EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(Console, ViewShowsTheRowItsAddressesAndItsLines)
{
    // The row is filled before the form is opened, so its first load already has these values.
    setRow(kSSRow, "status", dsordertest::text("Order submitted"));
    setRow(kSSRow, "dsOrderNumber", dsordertest::text("81234"));
    setRow(kSSRow, "acknowledgment", dsordertest::text("\\\\\\   Order submit (12/26/2026 03:04:05 PM)   ///\r\n\r\n"
                                                         "Order #81234\r\n\r\n///   Order Submit   \\\\\\\r\n" +
                                                         std::string(30, '-') + "\r\n"));
    bkwDropShipOrderConsoleForm* f = openConsole();
    ASSERT_NE(f, nullptr);
    f->show();
    select(f, kSSRow);
    f->edit();
    // `activePage` counts from 1: page 1 is the list and page 2 the row. The detail tabs further
    // down use Qt's index, which counts from 0.
    EXPECT_EQ(f->pgfData->activePage(), 2);
    EXPECT_EQ(f->txtOrderNumber->text(), QStringLiteral("512"));
    EXPECT_EQ(f->txtName->text(), QStringLiteral("Ann Lee"));
    EXPECT_TRUE(f->chkRowActive->isChecked());
    // The box just displays the state; activating is left to the button on the list.
    EXPECT_FALSE(f->chkRowActive->isEnabled());
    EXPECT_EQ(f->txtStatus->text(), QStringLiteral("Order submitted"));
    EXPECT_EQ(f->txtPONumber->text(), QStringLiteral("W512-DS-SS"));
    EXPECT_EQ(f->txtDSOrderNumber->text(), QStringLiteral("81234"));
    EXPECT_TRUE(f->edtAcknowledgment->toPlainText().startsWith(QStringLiteral("\\\\\\   Order submit")));
    EXPECT_TRUE(f->edtAcknowledgment->isReadOnly());
    EXPECT_TRUE(f->edtShipTo->toPlainText().startsWith(QStringLiteral("1 Main St")));
    EXPECT_TRUE(f->edtShipTo->toPlainText().contains(QStringLiteral("Austin, TX 78751")));
    ASSERT_NE(f->grdDetails->model(), nullptr);
    // The same two lines that placing this row sends to the supplier as two detail calls.
    EXPECT_EQ(f->grdDetails->model()->rowCount(), 2);
    QStringList headers;
    for (int c = 0; c < f->grdDetails->model()->columnCount(); ++c)
        headers << f->grdDetails->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Drop Ship", "Qty", "SKU", "Name", "Price", "Ext"}));
    f->pgfDetail->setCurrentIndex(0);
    screenshot(f, QStringLiteral("forms_dropship_console_status"));
    f->pgfDetail->setCurrentIndex(1);
    screenshot(f, QStringLiteral("forms_dropship_console_address"));
    f->pgfDetail->setCurrentIndex(2);
    screenshot(f, QStringLiteral("forms_dropship_console_details"));
    // Close goes back to the list.
    f->cmdCancel->click();
    EXPECT_EQ(f->pgfData->activePage(), 1);
}

// A QPointer turns null when its object is destroyed, so it can be tested after the form is gone,
// where a plain pointer would dangle.
TEST_F(Console, IsReleasedWhenClosed)
{
    QPointer<bkwDropShipOrderConsoleForm> f = openConsole();
    ASSERT_TRUE(f);
    f->show();
    f->close();
    // Qt carries out a deferred delete from an event loop, and none runs here, so the pending
    // delete events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

} // namespace

// The orders form over a native catalogue of web orders: the grid by sync
// state, the synced toggle, e-mail, the on-demand drop-ship button's
// presence, the edit page's pages and boxes, clearing errors, and a delete
// that stays local.

#include "InvoiceFormWorld.h"

#include "RecordingOpener.h"

#include <QUrl>

namespace {

using namespace invoiceformtest;

// Keeps the base's NoFeeds, so these tests run without the supplier server.
class InvoiceForm : public InvoiceFormWorld {};

// One form goes through all the cases, so each case starts from the boxes and the typed text of
// the one before.
TEST_F(InvoiceForm, OpensOnTheUnsyncedOrdersNewestFirstAndTheShowBoxesFilterThem)
{
    // Written before the form opens, so the form reads the receipt number with the order.
    store().exec("update INVOICE set receiptNumber = 'R-77' where pk = 3", {});
    bkwInvoiceForm* f = openForm();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chkShowSynced->isChecked());
    EXPECT_TRUE(f->chkShowUnsynced->isChecked());
    EXPECT_EQ(shownOrders(f), (QStringList{"1001", "1003"}));
    EXPECT_EQ(f->cmdSync, nullptr) << "orders are not sent to the store from here";
    EXPECT_FALSE(f->cmdAdd->isVisibleTo(f));
    EXPECT_TRUE(f->cmdDelete->isVisibleTo(f));
    QStringList aliases;
    // Each entry is itself a list with the adapter as its first value; the aliases are compared in
    // order, the invoice before its lines and drop shipments.
    for (const QVariant& row : f->aCursorAdapters()) aliases << row.toList().value(0).value<bkCursorAdapter*>()->alias();
    EXPECT_EQ(aliases, (QStringList{"bkinvoice", "bkinvdetail", "bkinvdropship"}));
    EXPECT_TRUE(f->dropShips()->lAllFeeds()) << "every supplier's purchase orders of the order";

    const struct {
        bool synced, unsynced;
        const char* typed;
        QStringList shown;
    } cases[] = {
        {true, true, "", {"1001", "1002", "1003"}},
        {true, false, "", {"1002"}},
        {false, true, "", {"1001", "1003"}},
        {false, false, "", {}},
        // The typed text narrows what the boxes let through, in any field.
        {false, true, "COLE", {"1003"}},
        {true, false, "COLE", {}},
        {true, true, "12/21/2026", {"1002"}},
        {true, true, "1001", {"1001"}},
        {true, true, "BO", {"1002"}},
        {true, true, "R-77", {"1003"}},
    };
    // The boxes filter first and the text second. COLE finds 1003 among the unsynced orders but
    // nothing among the synced, where only 1002 is left. COLE for Cole and BO for Bo also show
    // that case does not matter, and 12/21/2026 finds 1002 by its enterDate.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.synced ? " synced" : "") + (c.unsynced ? " unsynced" : ""));
        showBoxes(f, c.synced, c.unsynced);
        f->filterGrid(QString::fromLatin1(c.typed));
        EXPECT_EQ(shownOrders(f), c.shown);
        EXPECT_EQ(f->lblFilterCount->text(), QString::number(c.shown.size()));
        // With no row left there is no order to act on, so both buttons go grey with the grid.
        EXPECT_EQ(f->cmdActivate->isEnabled(), !c.shown.isEmpty());
        EXPECT_EQ(f->cmdDelete->isEnabled(), !c.shown.isEmpty());
    }
}

TEST_F(InvoiceForm, TheCaptionAndTheEditPageFollowTheStoreAndTheBackOffice)
{
    // The two AXIS rows differ only in case: the suffix box comes with either spelling, and the
    // caption of the synced box repeats the spelling as given. QuickBooksPOS is the one name shown
    // differently, with a space.
    const struct {
        const char* webApp;
        const char* system;
        const char* caption;
        const char* syncedTo;
        bool suffix;
    } cases[] = {
        {"BigCommerce", "AXIS", "Orders", "Synced to AXIS", true},
        {"BigCommerce", "axis", "Orders", "Synced to axis", true},
        {"Shopify", "QuickBooksPOS", "Invoices", "Synced to QuickBooks POS", false},
        {"B2BWave", "Keystroke", "Invoices", "Synced to Keystroke", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.webApp) + " " + c.system);
        // Both properties are set before the form is made, and each case opens a new form to pick
        // them up.
        app.setProperty("cWebApp", QString::fromLatin1(c.webApp));
        app.setProperty("cPOSSystem", QString::fromLatin1(c.system));
        bkwInvoiceForm* f = openForm();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(f->chkSynced->text(), QString::fromLatin1(c.syncedTo));
        EXPECT_EQ(f->txtSuffix != nullptr, c.suffix);
        EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("lblSuffix")) != nullptr, c.suffix);
        // Without a suffix box txtSuffix is null, so the comparison below then demands that every
        // text box on the page be read-only.
        for (bkTextBox* box : f->bkPage2->findChildren<bkTextBox*>())
            EXPECT_EQ(box->isReadOnly(), box != f->txtSuffix) << box->objectName().toStdString();
        EXPECT_FALSE(f->pgfNotes->tabBar()->isVisibleTo(f)) << "its buttons switch the pages";
        EXPECT_FALSE(f->edtNotes->isReadOnly());
        EXPECT_FALSE(f->edtAcknowledgment->isReadOnly());
        // No order is picked, so the edit opens on the first row, 1001 with key 1. The second AXIS
        // pass finds the B of the first already stored; selectAll makes the typed B replace it
        // instead of adding to it.
        if (c.suffix) {
            f->edit();
            f->txtSuffix->selectAll();
            QTest::keyClicks(f->txtSuffix, QStringLiteral("B"));
            ASSERT_TRUE(f->save());
            EXPECT_EQ(orderField(1, "boNumberSuffix").toString(), "B");
        }
    }
}

// Works on 1003, which starts unsynced with its error flag set, so a toggle that also touched the
// error would show.
TEST_F(InvoiceForm, TheSyncedToggleSavesAtOnceAndLeavesTheErrorFlag)
{
    bkwInvoiceForm* f = openForm();
    ASSERT_NE(f, nullptr);
    // Both boxes are on so that 1003 stays in the grid after it turns synced and can be switched
    // back.
    showBoxes(f, true, true);
    pick(f, QStringLiteral("1003"));
    EXPECT_EQ(f->cmdActivate->text(), QStringLiteral("&Set Synced"));
    f->cmdActivate->click();
    EXPECT_TRUE(orderField(3, "synced").toBool()) << "saved without the edit page's Save";
    EXPECT_TRUE(orderField(3, "syncError").toBool()) << "resending takes clearing the error";
    // The caption names what the next click will do, not the state the order is in.
    EXPECT_EQ(f->cmdActivate->text(), QStringLiteral("Set &Unsynced"));
    EXPECT_EQ(f->focusWidget(), f->grdSelect);
    f->cmdActivate->click();
    EXPECT_FALSE(orderField(3, "synced").toBool());
    EXPECT_EQ(f->cmdActivate->text(), QStringLiteral("&Set Synced"));
    // Moving to another order shows that order's state.
    pick(f, QStringLiteral("1002"));
    EXPECT_EQ(f->cmdActivate->text(), QStringLiteral("Set &Unsynced"));
    // The edit page's box changes the flag with the edit's Save.
    f->edit();
    EXPECT_TRUE(f->chkSynced->isChecked());
    // Unlike cmdActivate, this click changes only the edit: the stored flag is still true on the
    // next line and turns false after save().
    f->chkSynced->click();
    EXPECT_TRUE(orderField(2, "synced").toBool());
    ASSERT_TRUE(f->save());
    EXPECT_FALSE(orderField(2, "synced").toBool());
}

TEST_F(InvoiceForm, EmailIsOfferedOnlyWithAnAddressAndNamesOneEncodedRecipient)
{
    // Unencoded, the question mark would end the address and start a mailto query, and bcc would
    // then add a second recipient. The form must therefore encode it as part of the one address.
    store().exec("update INVOICE set email = 'a@b.test?bcc=c@d.test' where pk = 1", {});
    // Made before the first click, so that it records the links of both the button and the edit
    // page's label.
    bk::test::RecordingOpener opener(logFolder.path());
    bkwInvoiceForm* f = openForm();
    ASSERT_NE(f, nullptr);
    showBoxes(f, true, true);
    pick(f, QStringLiteral("1002"));
    EXPECT_FALSE(f->cmdEmail->isEnabled());
    pick(f, QStringLiteral("1001"));
    ASSERT_TRUE(f->cmdEmail->isEnabled());
    f->cmdEmail->click();
    // The edit page's address writes to the same one recipient.
    f->edit();
    EXPECT_EQ(f->lblEmail->text(), QStringLiteral("a@b.test?bcc=c@d.test"));
    f->lblEmail->click();
    const QStringList links = opener.opened(2);
    ASSERT_EQ(links.size(), 2);
    for (const QString& link : links) {
        SCOPED_TRACE(link.toStdString());
        // Strict parsing takes the link as written and does not repair a badly encoded one.
        const QUrl url(link, QUrl::StrictMode);
        EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
        EXPECT_FALSE(url.hasQuery()) << "no header, no second recipient";
        EXPECT_FALSE(url.hasFragment());
        // Decoding the path gives back the whole stored address, question mark included, which
        // shows that nothing was cut off or changed.
        EXPECT_EQ(url.path(QUrl::FullyDecoded), QStringLiteral("a@b.test?bcc=c@d.test"));
    }
}

// The button needs three things at once: drop ship switched on, a brand with a feed, and a line of
// that brand without a drop-ship order. Each refused case lacks one of them.
TEST_F(InvoiceForm, DropShipIsOfferedOnlyForABrandWithAFeedAndLinesNotYetDropShipped)
{
    const struct {
        const char* order;
        bool dropShip;
        bool offered;
        const char* why;
    } cases[] = {
        {"1001", true, true, "Ruger and Henry lines wait for a supplier"},
        {"1002", true, false, "every line has its drop-ship order"},
        {"1003", true, false, "the brand has no supplier feed"},
        {"1001", false, false, "drop ship is switched off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Switched before the form opens, so each case is judged by a form that started with that
        // setting.
        dropShipOn(c.dropShip);
        bkwInvoiceForm* f = openForm();
        ASSERT_NE(f, nullptr);
        showBoxes(f, true, true);
        // The form opens with 1001 as its first row, so going to 1003 first makes the pick of 1001
        // or 1002 a real change of order.
        pick(f, QStringLiteral("1003"));
        pick(f, QString::fromLatin1(c.order));
        EXPECT_EQ(f->cmdDropShip->isVisibleTo(f), c.offered);
    }
    // An empty grid offers nothing for the order it no longer shows.
    dropShipOn(true);
    bkwInvoiceForm* f = openForm();
    ASSERT_NE(f, nullptr);
    pick(f, QStringLiteral("1001"));
    ASSERT_TRUE(f->cmdDropShip->isVisibleTo(f));
    // Turning both boxes off empties the grid while 1001, which has an address and waiting lines,
    // was the current order. Buttons left as they were would still offer its actions.
    showBoxes(f, false, false);
    EXPECT_FALSE(f->cmdDropShip->isVisibleTo(f));
    EXPECT_FALSE(f->cmdEmail->isEnabled());
}

// Keeps one form through all the cases, so the page has to come and go as the setting changes and
// not only when a form is made.
TEST_F(InvoiceForm, TheDropShipmentsPageIsThereWithDropShipOnAndEnabledOnlyWithRows)
{
    bkwInvoiceForm* f = openForm();
    ASSERT_NE(f, nullptr);
    showBoxes(f, true, true);
    const QStringList four{"Bill to", "Ship to", "Details", "Drop Shipments"};
    // Order 1002 has one line and drop-ship order 50, so its fourth page has a row. Order 1001 has
    // three lines and no drop-ship order yet, so its page is there but disabled.
    const struct {
        bool dropShip;
        const char* order;
        QStringList tabs;
        bool fourthEnabled;
        int lines;
    } cases[] = {
        {true, "1002", four, true, 1},
        {true, "1001", four, false, 3},
        {false, "1002", {"Bill to", "Ship to", "Details"}, false, 1},
        // Switched on again: the page comes back at the next showing.
        {true, "1002", four, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.order) + (c.dropShip ? " on" : " off"));
        dropShipOn(c.dropShip);
        pick(f, QString::fromLatin1(c.order));
        f->edit();
        EXPECT_EQ(tabs(f->pgfInvoice), c.tabs);
        // Asked only with four tabs, since index 3 does not exist when the page is gone.
        if (c.tabs.size() == 4) EXPECT_EQ(f->pgfInvoice->isTabEnabled(3), c.fourthEnabled);
        const QAbstractItemModel* lines = f->grdDetails->model();
        EXPECT_EQ(lines->rowCount(), c.lines);
        const int mark = column(lines, QStringLiteral("Drop Ship"));
        // A missing column and a hidden one both count as not shown.
        EXPECT_EQ(mark >= 0 && !f->grdDetails->isColumnHidden(mark), c.dropShip);
        for (const char* caption : {"Qty", "SKU", "Name", "Price", "Ext"}) EXPECT_GE(column(lines, QString::fromLatin1(caption)), 0);
        // Leaves the edit page, so the next case picks its order from the grid again.
        ASSERT_TRUE(f->cancelEdit());
    }
    dropShipOn(true);
    pick(f, QStringLiteral("1002"));
    f->edit();
    const QAbstractItemModel* shipments = f->grdDropShips->model();
    // These values come from the fixture's update of drop-ship order 50.
    EXPECT_EQ(cells(shipments, QStringLiteral("PO Number")), QStringList{"W1002-DS-SS"});
    EXPECT_EQ(cells(shipments, QStringLiteral("Drop Shipper")), QStringList{"Sports South"});
    EXPECT_EQ(cells(shipments, QStringLiteral("Status")), QStringList{"Ordered"});
    // The acknowledgment is the one box of the order the user writes in.
    f->show();
    f->activateWindow();
    // A widget gets the keyboard focus only in an active window, so the test waits for that before
    // it focuses the box and types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->pgfInvoice->setActivePage(4);
    f->edtAcknowledgment->setFocus();
    QTest::keyClicks(f->edtAcknowledgment, QStringLiteral("Confirmed by phone"));
    ASSERT_TRUE(f->save());
    EXPECT_EQ(stored("select acknowledgment from invoiceDropShip where pk = 50").toString(), "Confirmed by phone");
}

// Goes through the clearing twice on 1003, first cancelled and then saved, and checks the database
// as well as the boxes each time.
TEST_F(InvoiceForm, ClearErrorsWaitsForSaveAndCancelPutsBothBack)
{
    bkwInvoiceForm* f = openForm();
    ASSERT_NE(f, nullptr);
    pick(f, QStringLiteral("1001"));
    f->edit();
    // Order 1001 comes first to show the button disabled; it must then turn enabled on the move to
    // 1003.
    EXPECT_FALSE(f->cmdClearErrors->isEnabled()) << "an order without an error";
    ASSERT_TRUE(f->cancelEdit());

    pick(f, QStringLiteral("1003"));
    f->edit();
    EXPECT_EQ(f->edtNotes->toPlainText(), QStringLiteral("Item PLN-7 not found"));
    ASSERT_TRUE(f->cmdClearErrors->isEnabled());
    // The status page shows what the writer answered; its Notes goes back.
    for (auto* b : f->pgfNotes->page(1)->findChildren<bkCommandButton*>(QStringLiteral("cmdStatus"))) b->click();
    // Switching pages stores nothing, and pages count from 1: Notes is 1 and the status answer is
    // 2.
    EXPECT_EQ(f->pgfNotes->activePage(), 2);
    EXPECT_EQ(f->edtStatus->toPlainText(), QStringLiteral("<Error>PLN-7</Error>"));
    EXPECT_TRUE(f->edtStatus->isReadOnly());
    for (auto* b : f->pgfNotes->page(2)->findChildren<bkCommandButton*>(QStringLiteral("cmdNotes"))) b->click();
    EXPECT_EQ(f->pgfNotes->activePage(), 1);

    // Clears the flag and the notes in the edit only. The boxes change at once, while the database
    // keeps both until save().
    f->cmdClearErrors->click();
    EXPECT_FALSE(f->cmdClearErrors->isEnabled());
    EXPECT_TRUE(f->edtNotes->toPlainText().isEmpty());
    EXPECT_TRUE(orderField(3, "syncError").toBool()) << "nothing is stored before Save";
    ASSERT_TRUE(f->cancelEdit());
    EXPECT_TRUE(orderField(3, "syncError").toBool());
    EXPECT_EQ(orderField(3, "merchantNotes").toString(), "Item PLN-7 not found");

    // 1003 is still the current row, so the edit opens on it again without a new pick and must
    // show the restored values.
    f->edit();
    EXPECT_TRUE(f->cmdClearErrors->isEnabled()) << "Cancel put the flag back";
    EXPECT_EQ(f->edtNotes->toPlainText(), QStringLiteral("Item PLN-7 not found"));
    f->cmdClearErrors->click();
    ASSERT_TRUE(f->save());
    EXPECT_FALSE(orderField(3, "syncError").toBool());
    EXPECT_EQ(orderField(3, "merchantNotes").toString(), "");
    // Clearing the error leaves synced alone: it was false before and stays false.
    EXPECT_FALSE(orderField(3, "synced").toBool()) << "the next orders step takes it again";
}

// Order 1002 is the one to delete because it has both a line and a drop-ship order, so leftovers
// in either table would show.
TEST_F(InvoiceForm, DeleteRemovesTheOrderWithItsLinesAndDropShipOrdersHereOnly)
{
    // Switched off because nobody is there to answer a confirmation during the test.
    app.setProperty("lConfirmDeletes", false);
    bkwInvoiceForm* f = openForm();
    ASSERT_NE(f, nullptr);
    // 1002 is synced and hidden at first, so it can be picked only with the synced box on.
    showBoxes(f, true, true);
    pick(f, QStringLiteral("1002"));
    ASSERT_TRUE(f->delete_());
    // Counts the deletes that reached the web store; a local delete must send none.
    EXPECT_EQ(web().deletes, 0) << "the store keeps its order";
    EXPECT_TRUE(stored("select pk from INVOICE where pk = 2").isNull());
    EXPECT_EQ(stored("select count(*) from invoiceDetail where fkInvoice = 2").toInt(), 0);
    EXPECT_EQ(stored("select count(*) from invoiceDropShip where pk = 50").toInt(), 0);
    // The fixture makes five lines and one belongs to 1002, so four must remain. A delete that
    // ignored the order's key would leave fewer.
    EXPECT_EQ(stored("select count(*) from invoiceDetail").toInt(), 4) << "the other orders' lines stay";
    EXPECT_EQ(shownOrders(f), (QStringList{"1001", "1003"}));
}

// Takes pictures of the grid and three edit pages and compares no values, so a change in the
// drawing does not fail here.
TEST_F(InvoiceForm, GridAndEditPagesAreDrawn)
{
    bkwInvoiceForm* f = openForm();
    ASSERT_NE(f, nullptr);
    // With the form on the screen, pick() can click the cell of the order number as a user does.
    f->show();
    showBoxes(f, true, true);
    pick(f, QStringLiteral("1001"));
    screenshot(f, QStringLiteral("forms_invoice_grid"));
    f->edit();
    // Pages count from 1 in the order of the tabs: 2 is Ship to, 3 is Details and 4 is Drop
    // Shipments.
    f->pgfInvoice->setActivePage(3);
    screenshot(f, QStringLiteral("forms_invoice_details"));
    f->cancelEdit();
    // Changes to 1002 for the next picture because its drop-ship order gives the fourth page a
    // row; 1001 has none here.
    pick(f, QStringLiteral("1002"));
    f->edit();
    f->pgfInvoice->setActivePage(4);
    screenshot(f, QStringLiteral("forms_invoice_dropshipments"));
    f->pgfInvoice->setActivePage(2);
    screenshot(f, QStringLiteral("forms_invoice_shipto"));
    f->cancelEdit();
}

} // namespace

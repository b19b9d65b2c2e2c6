#pragma once

// The orders form over a native catalogue of web orders. Brands 41 Ruger
// (AcuSport, feed 7), 44 Henry (Sports South, feed 8) and 45 Plainfield
// (no supplier feed); products 31 Ruger, 35 and 36 Henry, 37 Plainfield.
// Orders, newest first:
// - 1001 unsynced, ann@shop.test: a Ruger, a Henry and a Plainfield line;
// - 1002 synced, no address: one Henry line already in drop-ship order 50;
// - 1003 unsynced and failed, with notes and the writer's answer: one
//   Plainfield line.
// The supplier feeds the dialog reads are the test's to give.

#include "../FormsTestSupport.h"

#include "../../catalog/orders/OrderWorld.h"

#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkEditBox.h"
#include "bkGridCells.h"
#include "bkHostCallButton.h"
#include "bkLabelControl.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkwInvoiceDropShipCursorAdapter.h"
#include "bkwInvoiceForm.h"

#include <QAbstractItemModel>
#include <QTabBar>
#include <QTest>

namespace invoiceformtest {

using namespace formstest;
using ordertest::flag;
using ordertest::money;
using ordertest::num;
using ordertest::text;

// Feeds the tests that never reach the supplier catalogue do without.
class NoFeeds : public ordertest::SupplierFeeds {
public:
    void add(int64_t, const std::string&, const std::string&) override {}
    void failReads(bool) override {}
};

class InvoiceFormWorld : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        orders.emplace(*this, feeds());
        app.setProperty("cPOSSystem", QStringLiteral("Keystroke"));
        orders->brand(41, "Ruger", 7);
        orders->brand(44, "Henry", 8);
        orders->brand(45, "Plainfield", 0);
        orders->product(31, 41);
        orders->product(35, 44);
        orders->product(36, 44);
        orders->product(37, 45);
        const auto day = [](int d) { return bk::Value(bk::DateTime::fromParts(2026, 12, d, 9, 30, 0)); };
        orders->order(1, {{"invoiceNumber", num(1001)}, {"enterDate", day(22)}, {"firstName", text("Ann")},
                          {"lastName", text("Archer")}, {"email", text("ann@shop.test")}, {"Total", money(129.5)}});
        orders->line(1, 1, {{"fkProduct", num(31)}, {"sku", text("RUG-10")}, {"name", text("Ruger 10/22")}});
        orders->line(2, 1, {{"fkProduct", num(35)}, {"sku", text("HEN-H001")}, {"name", text("Henry Classic")}});
        orders->line(3, 1, {{"fkProduct", num(37)}, {"sku", text("PLN-7")}, {"name", text("Cleaning kit")}});
        orders->order(2, {{"invoiceNumber", num(1002)}, {"enterDate", day(21)}, {"firstName", text("Bo")},
                          {"lastName", text("Baker")}, {"synced", flag(true)}});
        orders->dropShip(50, 2, 8);
        store().exec("update invoiceDropShip set poNumber = 'W1002-DS-SS', feedName = 'Sports South', "
                     "status = 'Ordered' where pk = 50",
                     {});
        orders->line(4, 2, {{"fkProduct", num(35)}, {"fkInvoiceDropShip", num(50)}, {"sku", text("HEN-H001")}});
        orders->order(3, {{"invoiceNumber", num(1003)}, {"enterDate", day(20)}, {"firstName", text("Cy")},
                          {"lastName", text("Cole")}, {"email", text("cy@shop.test")}, {"syncError", flag(true)},
                          {"merchantNotes", text("Item PLN-7 not found")}, {"lastSyncXML", text("<Error>PLN-7</Error>")}});
        orders->line(5, 3, {{"fkProduct", num(37)}, {"sku", text("PLN-7")}});
    }
    void TearDown() override
    {
        FormsTest::TearDown();
        orders.reset();
    }
    virtual std::unique_ptr<ordertest::SupplierFeeds> feeds() { return std::make_unique<NoFeeds>(); }

    bkwInvoiceForm* openForm()
    {
        auto* f = qobject_cast<bkwInvoiceForm*>(bkObjectFactory::createInstance(QStringLiteral("bkwInvoiceForm"), {}));
        EXPECT_NE(f, nullptr);
        if (f) {
            opened << f;
            f->resize(900, 560);
        }
        return f;
    }
    void dropShipOn(bool on) { orders->remote->set("lDropShipEnabled", bk::Value(on)); }

    // The grid's column of that caption, -1 when there is none.
    static int column(const QAbstractItemModel* m, const QString& caption)
    {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == caption) return c;
        return -1;
    }
    static QStringList cells(const QAbstractItemModel* m, const QString& caption)
    {
        QStringList out;
        const int c = column(m, caption);
        for (int r = 0; c >= 0 && r < m->rowCount(); ++r) out << m->index(r, c).data().toString().trimmed();
        return out;
    }
    static QStringList shownOrders(bkwInvoiceForm* f) { return cells(f->grdSelect->model(), QStringLiteral("Order #")); }
    static void showBoxes(bkwInvoiceForm* f, bool synced, bool unsynced)
    {
        if (f->chkShowSynced->isChecked() != synced) f->chkShowSynced->click();
        if (f->chkShowUnsynced->isChecked() != unsynced) f->chkShowUnsynced->click();
    }
    // The order chosen in the grid as a user chooses it: a click on its
    // number, or the row made current while the form is not on the screen.
    static void pick(bkwInvoiceForm* f, const QString& number)
    {
        const int r = int(shownOrders(f).indexOf(number));
        ASSERT_GE(r, 0) << number.toStdString();
        const QModelIndex cell = f->grdSelect->model()->index(r, column(f->grdSelect->model(), QStringLiteral("Order #")));
        QWidget* box = f->grdSelect->indexWidget(cell);
        if (box && box->isVisible()) QTest::mouseClick(box, Qt::LeftButton);
        else f->grdSelect->setCurrentIndex(cell);
        ASSERT_EQ(QString::fromStdString(f->oCursor()->getValue(QStringLiteral("invoiceNumber")).toString()).trimmed(),
                  number);
    }
    static QStringList tabs(bkPageFrame* frame)
    {
        QStringList out;
        for (int i = 0; i < frame->count(); ++i) out << frame->tabText(i);
        return out;
    }
    static QString plain(const QString& caption) { return QString(caption).remove(QLatin1Char('&')); }
    bk::Value orderField(int64_t pk, const std::string& name)
    {
        return stored("select " + name + " from INVOICE where pk = " + std::to_string(pk));
    }

    std::optional<ordertest::OrderWorld> orders;
};

} // namespace invoiceformtest

// The orders form's on-demand drop ship: the dialog made over the form's
// own order, answered as a user answers it, with the supplier feeds in the
// shared supplier catalogue on the test PostgreSQL.

#include "InvoiceFormWorld.h"

#include "../../catalog/orders/ServerFeeds.h"

#include "bkCombobox.h"
#include "bkTextBox.h"
#include "bkwDropShipDialogs.h"

#include <QApplication>
#include <QTimer>

namespace {

using namespace invoiceformtest;

// Chooses the brand and presses OK (or Cancel with brand 0) as soon as the
// dialog shows; notes what the dialog offered.
class DialogAnswer : public QObject {
public:
    // Key of the brand to choose, such as 44 for Henry. Set it before the click that opens the
    // dialog, because the Show event copies it.
    qint64 brand = 0;
    // Counts up over the whole test, while offered and orderNumber hold the latest dialog only.
    int shown = 0;
    QStringList offered;
    QString orderNumber;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sits on the application and sees the events of every object, so the cast
        // picks out the dialog.
        auto* d = qobject_cast<bkwDropShipOnDemand*>(watched);
        if (!d || event->type() != QEvent::Show) return false;
        ++shown;
        offered.clear();
        for (int i = 0; i < d->cboBrand->count(); ++i) offered << d->cboBrand->itemText(i);
        orderNumber = d->txtInvoiceNumber->text();
        const qint64 chosen = brand;
        QPointer<bkwDropShipOnDemand> dialog(d);
        // The answer waits for the event loop, so the dialog has finished its Show event before it
        // is closed. The timer dies with the dialog, and the QPointer is checked as well.
        QTimer::singleShot(0, d, [dialog, chosen] {
            if (!dialog) return;
            if (chosen == 0) {
                dialog->cancel();
                return;
            }
            dialog->setNFkOEM(chosen);
            dialog->ok();
        });
        // False lets the Show event go on to the dialog.
        return false;
    }
};

class InvoiceFormDropShip : public InvoiceFormWorld {
protected:
    // The server is tried first because the base SetUp calls feeds(), which reads serverUp.
    void SetUp() override
    {
        // The catalogue stands either way, so the tear-down finds it.
        const std::string why = suppliers.open();
        serverUp = why.empty();
        InvoiceFormWorld::SetUp();
        if (!serverUp) GTEST_SKIP() << why;
        qApp->installEventFilter(&answer);
    }
    void TearDown() override
    {
        // Runs after a skipped SetUp too, when the filter was never installed; removing it then
        // does nothing. The suppliers close last, after the base has destroyed the order world
        // whose feeds were made from them.
        qApp->removeEventFilter(&answer);
        InvoiceFormWorld::TearDown();
        suppliers.close();
    }
    std::unique_ptr<ordertest::SupplierFeeds> feeds() override
    {
        if (!serverUp) return InvoiceFormWorld::feeds();
        return std::make_unique<ordertest::ServerFeeds>(suppliers);
    }
    int64_t number(const std::string& sql) { return int64_t(stored(sql).toDouble()); }

    cachetest::SupplierServer suppliers;
    bool serverUp = false;
    DialogAnswer answer;
};

// Order 1001 has lines of three brands but only two feeds, so two rounds of the dialog use up what
// can be ordered.
TEST_F(InvoiceFormDropShip, EachBrandBecomesAPurchaseOrderUntilNoneIsLeftWithoutLeavingTheForm)
{
    bkwInvoiceForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->show();
    pick(f, QStringLiteral("1001"));
    ASSERT_TRUE(f->cmdDropShip->isVisibleTo(f));

    answer.brand = 44;
    f->cmdDropShip->click();
    EXPECT_EQ(answer.shown, 1);
    // Plainfield is missing because its brand was set up with feed 0.
    EXPECT_EQ(answer.offered, (QStringList{"Ruger", "Henry"}));
    EXPECT_EQ(answer.orderNumber, QStringLiteral("1001"));
    const int64_t henry = number("select pk from invoiceDropShip where fkInvoice = 1 and fkFeed = 8");
    ASSERT_GT(henry, 0);
    EXPECT_EQ(stored("select poNumber from invoiceDropShip where pk = " + std::to_string(henry)).toString(),
              "W1001-DS-SS");
    EXPECT_EQ(number("select fkInvoiceDropShip from invoiceDetail where pk = 2"), henry);
    EXPECT_EQ(number("select fkInvoiceDropShip from invoiceDetail where pk = 1"), 0) << "a Ruger line";
    EXPECT_EQ(number("select fkInvoiceDropShip from invoiceDetail where pk = 3"), 0) << "shipped from here";
    EXPECT_TRUE(f->cmdDropShip->isVisibleTo(f)) << "Ruger is still to go";
    EXPECT_EQ(f->orders()->nDropShipOrders(), 1);

    // The new purchase order shows on its page, the line as a drop-ship line.
    f->edit();
    ASSERT_EQ(f->pgfInvoice->count(), 4);
    // Tab indexes count from 0 and setActivePage from 1, so index 3 here and page 4 below are the
    // same page.
    EXPECT_TRUE(f->pgfInvoice->isTabEnabled(3));
    EXPECT_EQ(cells(f->grdDropShips->model(), QStringLiteral("PO Number")), QStringList{"W1001-DS-SS"});
    f->pgfInvoice->setActivePage(4);
    screenshot(f, QStringLiteral("forms_invoice_ondemand_dropshipments"));
    // Ends the edit only; the purchase order was already stored by the dialog, as the queries
    // above show.
    ASSERT_TRUE(f->cancelEdit());

    answer.brand = 41;
    f->cmdDropShip->click();
    EXPECT_EQ(answer.offered, QStringList{"Ruger"}) << "the brand handled dropped out";
    EXPECT_EQ(stored("select poNumber from invoiceDropShip where fkInvoice = 1 and fkFeed = 7").toString(),
              "W1001-DS-Acu");
    EXPECT_FALSE(f->cmdDropShip->isVisibleTo(f)) << "no brand left";
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->pgfData->activePage(), 1);
    EXPECT_EQ(f->orders()->nDropShipOrders(), 2);
}

TEST_F(InvoiceFormDropShip, CancelWritesNothingAndTheButtonStays)
{
    // The form is never shown here, so pick() makes the row current instead of clicking its cell.
    bkwInvoiceForm* f = openForm();
    ASSERT_NE(f, nullptr);
    pick(f, QStringLiteral("1001"));
    answer.brand = 0;
    f->cmdDropShip->click();
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(number("select count(*) from invoiceDropShip"), 1) << "only order 1002's";
    EXPECT_TRUE(f->cmdDropShip->isVisibleTo(f));
}

} // namespace

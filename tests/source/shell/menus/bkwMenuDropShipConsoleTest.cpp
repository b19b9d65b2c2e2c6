// Drop Ship > "Drop Ship Order Console" from the main window with the drop-ship
// switch on: the real form manager opens the real console over a native
// catalogue of web orders, the supplier feeds in the supplier catalogue on
// the test PostgreSQL.

#include "MenuWorld.h"

#include "NativeStore.h"
#include "../../catalog/orders/ServerFeeds.h"

#include "bkCheckBox.h"
#include "bkForm.h"
#include "bkGrid.h"
#include "bkPageFrame.h"
#include "bkwDropShipOrderConsoleForm.h"
#include "bkwFormMgr.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTabWidget>

using menutest::MenuWorld;
using menutest::NativeStore;

namespace {

// Fixture with one web order split into two drop shipments: number 10 for Sports South, already
// submitted and with a log, and number 11 for AcuSport, with only its feed name filled in. The
// order data is held in an optional because it can be built only once the catalogue is open.
class DropShipConsoleMenu : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        const std::string why = suppliers.open();
        if (!why.empty()) GTEST_SKIP() << why;
        catalogue.file.open(catalogue, catalogue.dir.file("data/console"));
        // Works on both the open catalogue and the supplier connection, so it comes after both
        // here and is released before both in TearDown.
        orders.emplace(catalogue, std::make_unique<ordertest::ServerFeeds>(suppliers));
        suppliers.addFeed(1, "AcuSport", "Acu");
        suppliers.addFeed(2, "Sports South", "SS");
        orders->order(1, {{"invoiceNumber", ordertest::num(512)}, {"firstName", ordertest::text("Ann")},
                          {"lastName", ordertest::text("Lee")}});
        // The order's only line is tied to drop shipment 10. Shipment 11 therefore has no lines,
        // and the details page of shipment 10 must show one row.
        orders->line(1, 1, {{"sku", ordertest::text("SS-1")}, {"fkInvoiceDropShip", ordertest::num(10)}});
        // The last argument matches the feed numbers added above: 2 is Sports South and 1 is
        // AcuSport, the same names the updates below write into feedName.
        orders->dropShip(10, 1, 2);
        orders->dropShip(11, 1, 1);
        // A submit log with its opening and closing banners, CRLF line ends and a dashed rule. It
        // is bound as a parameter below, so its backslashes and line breaks reach the column
        // without any SQL quoting.
        const std::string log = "\\\\\\   Order submit (12/26/2026 03:04:05 PM)   ///\r\n\r\nOrder #81234\r\n\r\n"
                                "///   Order Submit   \\\\\\\r\n" + std::string(30, '-') + "\r\n";
        catalogue.store().exec("update invoiceDropShip set feedName = 'Sports South', status = 'Order submitted', "
                               "poNumber = 'W512-DS-SS', dsOrderNumber = '81234', acknowledgment = ?1 where pk = 10",
                               {bk::Value(log)});
        catalogue.store().exec("update invoiceDropShip set feedName = 'AcuSport' where pk = 11");
    }
    void TearDown() override
    {
        // Forms close first and their posted deletions are carried out next. Then the global goes
        // before the manager it points to, and the order data before the two stores it uses.
        if (manager) manager->closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_forms.reset();
        manager.reset();
        orders.reset();
        if (catalogue.file.scope) catalogue.file.close(catalogue);
        suppliers.close();
        MenuWorld::TearDown();
    }
    static void screenshot(QWidget* w, const QString& name)
    {
        const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        // A form just shown, resized or switched to another page has layout and painting waiting.
        // Handling those events first keeps half-drawn pages out of the picture.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().toImage().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    cachetest::SupplierServer suppliers;
    NativeStore catalogue;
    std::optional<ordertest::OrderWorld> orders;
    std::unique_ptr<bkFormMgr> manager;
    std::optional<bk::GlobalScope> m_forms;
};

TEST_F(DropShipConsoleMenu, TheDropShipPadOpensTheConsoleOverTheCatalogue)
{
    // Only the drop-ship switch is on. The console entry does not depend on the feed switches, so
    // none is set.
    open({{"cDatabase", QString::fromStdString(catalogue.file.path)}}, {}, {{"lDropShipEnabled", true}});
    manager.reset(qobject_cast<bkFormMgr*>(factory->make(QStringLiteral("FormMgr"))));
    ASSERT_NE(manager, nullptr);
    m_forms.emplace("oForms", bk::QObjectAdapter::wrap(manager.get()));
    ASSERT_TRUE(choose(popup("_cache"), QStringLiteral("Drop Ship Order Console")));

    bkwDropShipOrderConsoleForm* console = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<bkwDropShipOrderConsoleForm*>(w)) console = c;
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->windowTitle(), QStringLiteral("Drop Ship Order Console"));
    EXPECT_TRUE(console->chkActive->isChecked());
    // With the active filter ticked both shipments are listed, the submitted one as well as the
    // one that was given no status.
    EXPECT_EQ(console->oCursor()->nFilterCount(), 2);
    console->show();
    console->resize(900, 520);
    screenshot(console, QStringLiteral("shell_dropship_console_list"));

    // edit() shows the row the cursor stands on, so the cursor is moved to shipment 10 first. The
    // key is passed as a 64-bit integer.
    ASSERT_TRUE(console->oCursor()->seek(bk::Value(int64_t(10)), QStringLiteral("pk")));
    console->edit();
    // Looks for one line of the log instead of the whole text, because a plain text edit gives its
    // line ends back as single line feeds and not as the stored CRLF.
    EXPECT_TRUE(console->edtAcknowledgment->toPlainText().contains(QStringLiteral("Order #81234")));
    console->pgfDetail->setCurrentIndex(0);
    screenshot(console, QStringLiteral("shell_dropship_console_status"));
    console->pgfDetail->setCurrentIndex(2);
    EXPECT_EQ(console->grdDetails->model()->rowCount(), 1);
    screenshot(console, QStringLiteral("shell_dropship_console_details"));
}

} // namespace

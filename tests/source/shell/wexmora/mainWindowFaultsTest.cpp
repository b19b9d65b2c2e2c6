// Every button and menu entry of the main window and its pads, clicked as a
// user clicks them, over a build in which the forms and jobs they reach
// cannot be made: each fault is logged once and the program goes on.

#include "../menus/MenuWorld.h"
#include "EntryWalk.h"

#include "FreeTable.h"
#include "MenuDialogs.h"
#include "MenuEntry.h"
#include "MenuTasks.h"
#include "bkErrorMgr.h"
#include "bkFormMgr.h"
#include "bkModalDialog.h"
#include "bkWaitMessage.h"
#include "bkwMainFormControls.h"

#include "CatalogSchema.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "bkCursorAdapter.h"
#include "bkDisappearingCommandButton.h"
#include "bkGridCells.h"
#include "bkTextBox.h"
#include "bkwOEMForm.h"
#include "bkwLandingPageForm.h"
#include "bkwTextTemplateForm.h"
#include "bkwProductForm.h"
#include "bkwFamilyForm.h"
#include "bkLabelControl.h"
#include "bkCombobox.h"
#include "bkwCategoryCacheMapForm.h"
#include "bkTreeview.h"
#include "bkwCategory2TVForm.h"
#include "bkwAudit.h"
#include "bkwAuditLogViewer.h"
#include "bkwBenchmarkLogViewer.h"
#include "bkwSystemLogViewer.h"
#include "LogViewerKit.h"
#include "bkListControls.h"
#include "Record.h"
#include "bkwCollectionForm.h"
#include "bkwCollectionTypeForm.h"
#include "bkListBox.h"
#include "bkwMover.h"
#include "StoreTreesStandIn.h"
#include "bkwInvoiceForm.h"
#include "bkPageFrame.h"
#include "../../dropship/CacheWorld.h"
#include "ReferenceTable.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <map>

using menutest::MenuWorld;

namespace {

// The classes the window and its menus open or run. Those of this build
// are made for real; each of the others fails as a missing class does in
// the field, and says so.
const char* const kReached[] = {
    "bkwInvoiceForm", "bkwProductForm", "bkwFamilyForm", "bkwCategory2TVForm", "bkwOEMForm",
    "bkwImportProducts", "bkwImportProductCustomFields", "bkwExportOptions", "bkwExportCFLink",
    "bkwTextTemplateForm", "bkwLandingPageForm", "bkwCouponForm", "bkwCustomerForm", "bkwRedirectForm",
    "bkwCFNameForm", "bkwCFTextForm", "bkwStatuses", "batchMaintDaily", "bkwPurgeProducts",
    "bkwMergeCategoryForm", "wxMerchantCenterFeeds", "bkwCategoryLinkerForm", "bkwProductLinkerForm",
    "wxCelerantOrderLookup", "bkwOptions", "bkwAuditLogViewer", "bkwSystemLogViewer", "bkwBenchmarkLogViewer",
    "bkwAboutForm", "bkwCollectionForm", "bkwCollectionTypeForm", "bkwGroupForm", "bkwCacheAcuSportForm",
    "bkwCacheSportsSouthForm", "bkwCategoryCacheMapForm", "bkwDropShipOrderConsoleForm", "quorvelUserJob",
    "bkwQuorvelRefreshStatus",
    "wxOptionsMerchantCenterFeeds",
};

// The supplier catalogue is set up by its administrator: on a new
// installation the map form cannot make its supplier category table.
const std::map<std::string, const char*> kRefusals = {{"Drop Ship > Map Categories", "(cacheCategory)"},
                                                      {"Tools > Merge/Copy Categories...", "category table could not be read"},
                                                      {"File > Export > Custom Fields", "category table could not be read"},
                                                      {"Help > View Logs > View Audit Log", "audit log could not be read"},
                                                      {"Drop Ship > AcuSport Product Cache", "(cacheCategory)"},
                                                      {"Drop Ship > Sports South Product Cache", "(cacheCategory)"}};

// Names of the classes whose making was refused, in the order they were asked for. The list
// outlives a fixture because the registered makers write to it; it is emptied before each click,
// so it holds the raises of one click only.
QStringList& raised()
{
    static QStringList list;
    return list;
}

// The classes of kReached this build does not have, each standing in as a
// class that raises.
QStringList& standIns()
{
    static QStringList list;
    return list;
}

void registerRaisingClasses()
{
    for (const char* name : kReached) {
        const QString cls = QString::fromLatin1(name);
        // A class the build has is left alone and opens for real. This is also what lets the
        // function run in every SetUp: a name already registered is passed over, and the list of
        // standIns() is kept from test to test without duplicates.
        if (bkObjectFactory::isRegistered(cls)) continue;
        if (!standIns().contains(cls)) standIns() << cls;
        bkObjectFactory::registerClass(cls, [cls](const QVariantList&) -> QObject* {
            // Noted before the throw, which ends the maker. The message carries the name in
            // capitals, so bkwCouponForm is logged as "Class definition BKWCOUPONFORM is not
            // found.", and expectStillRunning compares against the capitals too.
            raised() << cls;
            throw bkRuntimeError(1733, "Class definition " + cls.toUpper().toStdString() + " is not found.");
        });
    }
}

// Opens the main window with real error and form managers and lets a test click through it. Tests
// over data call openEverything() first and fill the catalogue next, before they open the form
// that reads it.
class MainWindowFaults : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        registerRaisingClasses();
        raised().clear();
        answerer.emplace();
        // Returns no text, so an entry that asks for input goes on at once instead of waiting for
        // a person. The report preview below does nothing for the same reason.
        bk::shell::setInputBox([](const QString&, const QString&, const QString&) { return std::optional<QString>(); });
        bk::shell::setReportPreview([](QTextDocument&, const QString&) {});
    }
    void TearDown() override
    {
        // The input box and the preview are hooks of the whole process, so they are emptied here;
        // otherwise the next fixture would run with the ones of this test.
        answerer.reset();
        bk::shell::setInputBox({});
        bk::shell::setReportPreview({});
        // The order matters: forms close and their deferred deletes are delivered while oForms and
        // oErrorMgr can still be reached, then the globals are withdrawn, and only then are the
        // managers behind them deleted. After a failed opening the pointers are null, which each
        // of these steps allows for.
        if (forms) forms->closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        formsScope.reset();
        errorScope.reset();
        delete forms.data();
        delete errors.data();
        MenuWorld::TearDown();
    }

    // A new installation's window with every pad and entry there is, the
    // application's real error manager and form manager behind it.
    void openEverything()
    {
        // Three groups of settings are handed over. The third switches on the features behind the
        // Facet, Collection and Drop Ship pads, which the walk over the menu bar later looks for
        // by name, and the AcuSport and Sports South feeds, the two suppliers the category map is
        // expected to offer.
        open({{"lShowSyncAll", true},
              {"tLastPOSSync", QDateTime::currentDateTime()},
              {"cPOSSystem", "Keystroke"},
              {"lUseLinkedCustomFields", true},
              {"cUpdateSite", "http://127.0.0.1:1/"}},
             {{"lShowLandingPageForm", true}, {"lSyncRedirects", true}},
             {{"lFacetEnabled", true},
              {"lCollectionEnabled", true},
              {"lDropShipEnabled", true},
              {"lMerchantCenterFeedsEnabled", true},
              {"lFeedACUEnabled", true},
              {"lFeedSSEnabled", true}});
        // Only the folder is made, not the catalogue file. A test that wants tables makes them
        // after this call; the tests of a new installation depend on the file being absent.
        QDir().mkpath(QFileInfo(app->cDatabase()).absolutePath());
        errors = qobject_cast<bkErrorMgr*>(factory->make(QStringLiteral("ErrorMgr")));
        // Leaves openEverything() only: the calling test goes on to its next line, so errors and
        // forms are certain to be set only when no failure was recorded here.
        ASSERT_NE(errors, nullptr);
        // As the start-up makes it for the program.
        errors->setVerbose(true);
        errorScope.emplace("oErrorMgr", bk::QObjectAdapter::wrap(errors.data()));
        forms = qobject_cast<bkFormMgr*>(factory->make(QStringLiteral("FormMgr")));
        ASSERT_NE(forms, nullptr);
        formsScope.emplace("oForms", bk::QObjectAdapter::wrap(forms.data()));
        form->show();
        QCoreApplication::processEvents();
    }

    // The catalogue with every table where the installation keeps it.
    std::unique_ptr<bk::SqliteBackend> installationCatalogue() const
    {
        // The backend is handed to the caller, who owns it. When it is destroyed the connection
        // closes but the file and its tables remain, so callers mostly keep it in a block that
        // ends before a form is opened.
        auto made = std::make_unique<bk::SqliteBackend>(app->cDatabase().toStdString() + ".wxdb", bk::SqliteOptions{}, true);
        bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
        schema.setCurrent(made.get());
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The caller learns of a failure by asking HasFailure() afterwards.
        EXPECT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
        return made;
    }

    // Opens and reads the log anew on every call, so a later call sees the rows written since;
    // expectStillRunning takes its counts before and after a click this way.
    std::shared_ptr<bk::Cursor> logRows() const
    {
        return bk::FreeTable::open(errors->logPath().toStdString())->read();
    }

    // Clicks, then asks what a person would see: the window is there, the
    // event loop runs the next event, the program is not on its way out,
    // and every raise of a class left exactly one row in the error log.
    void expectStillRunning(const std::string& what, const std::function<void()>& click)
    {
        SCOPED_TRACE(what);
        raised().clear();
        // Counted just before the click, so rows left by the opening or by earlier clicks are not
        // charged to this one.
        const bk::RecNo before = logRows()->reccount();
        click();
        bool nextEventRan = false;
        // Tied to the window: if the click destroys it, the timer does not fire. With the window
        // alive, the flag shows that the event loop still hands out events after the click.
        QTimer::singleShot(0, form, [&] { nextEventRan = true; });
        QCoreApplication::processEvents();
        // Processing events outside a running event loop leaves deferred deletes waiting, so they
        // are sent by hand. A window that the click marked for deletion is then really gone when
        // the next line looks for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Fatal, since the lines after it use the pointer.
        ASSERT_FALSE(form.isNull()) << "the main window is gone";
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(nextEventRan);
        ASSERT_FALSE(app.isNull());
        EXPECT_FALSE(app->lExiting());
        const auto rows = logRows();
        // A real form whose data a new installation does not have refuses
        // with one row of its own, after the raises.
        const auto refusal = kRefusals.find(what);
        // The name given as what doubles as the key into kRefusals, so a menu path has to match
        // its key letter for letter, as in "Drop Ship > Map Categories". A name that is not in the
        // map is expected to add no row beyond its raises.
        const bool refuses = refusal != kRefusals.end();
        ASSERT_EQ(rows->reccount() - before, raised().size() + (refuses ? 1 : 0)) << raised().join(',').toStdString();
        for (qsizetype i = 0; i < raised().size(); ++i) {
            // Record numbers start at 1. With 10 rows before and two raises, the raises are rows
            // 11 and 12, in the order they happened; a refusal would follow as row 13, the last
            // one, which is how it is read below.
            const QString message = QString::fromStdString(rows->value(before + 1 + i, "message").toString());
            EXPECT_TRUE(message.contains(raised()[i].toUpper())) << message.toStdString();
        }
        if (refuses) {
            const QString message = QString::fromStdString(rows->value(rows->reccount(), "message").toString());
            EXPECT_TRUE(message.contains(QLatin1String(refusal->second))) << message.toStdString();
        }
        // raised() is emptied at the next click, so its names are gathered here for the check at
        // the end of the walk. A click that failed an ASSERT above has already left and adds
        // nothing.
        reached += raised();
    }

    // Every entry of the popup and its sub-popups a user can choose, as
    // they see it when it opens.
    void chooseAll(QMenu* menu, const QString& path)
    {
        // An ASSERT that fails for one entry leaves only that entry's check: the walk carries on
        // with the next one, and the entry still counts as chosen.
        entrywalk::eachEntry(menu, path, [this](const QString& entry, QAction* a) {
            expectStillRunning(entry.toStdString(), [a] { a->trigger(); });
            ++chosen;
        });
    }

    // Optional so that its life is bounded by SetUp and TearDown: it starts after the world is up
    // and ends before any form is closed.
    std::optional<entrywalk::DialogAnswerer> answerer;
    // These pointers turn null by themselves if a manager is destroyed elsewhere, so the deletes
    // in TearDown cannot hit an object twice.
    QPointer<bkErrorMgr> errors;
    QPointer<bkFormMgr> forms;
    // Each keeps its manager reachable under a global name for as long as it is held. They are
    // optional because TearDown must withdraw the names before it deletes the managers.
    std::optional<bk::GlobalScope> errorScope, formsScope;
    QStringList reached;
    int chosen = 0;
};

} // namespace

// The buttons are clicked while no form is open, then one form is opened so that the Dashboard pad
// appears, and then each pad's entries are chosen. The classes that raised on the way are gathered
// in reached and compared at the end with the list of those that had to.
TEST_F(MainWindowFaults, EveryButtonAndEntryEndsBackInTheRunningProgram)
{
    shelltest::RecordingOpener opener(root.path());
    openEverything();
    // This world holds no catalogue: the web sync's daily chain finds no
    // job to run here.
    for (const char* job : {"bkwMaintProduct", "bkwMaintPhoto", "bkwMaintTextTemplate", "bkwMaintProductPurge",
                            "bkwMaintDropShipPricing"})
        bkObjectFactory::registerClass(QString::fromLatin1(job), [](const QVariantList&) -> QObject* { return nullptr; });
    // The buttons first, by the mouse, as they stand on a new installation.
    int clicked = 0;
    for (bkwMainFormButton* b : form->findChildren<bkwMainFormButton*>()) {
        // A button a person could not click is passed over. It is asked at its turn, not up front,
        // so a button that an earlier click disabled is skipped too.
        if (!b->isVisible() || !b->isEnabled()) continue;
        expectStillRunning(b->objectName().toStdString(), [b] { QTest::mouseClick(b, Qt::LeftButton); });
        ++clicked;
    }
    // Without the exact count the loop would also pass over a window whose buttons are all hidden
    // or disabled.
    EXPECT_EQ(clicked, 12) << "every button of the window is there to be clicked";
    // The orders form is in the build: over no catalogue it refuses and says why.
    EXPECT_FALSE(reached.contains(QStringLiteral("bkwInvoiceForm")));
    EXPECT_FALSE(boxTexts().filter(QStringLiteral("Orders open failed: Could not load data. The table bkinvoice could not be "
                                                  "read: ")).isEmpty())
        << boxTexts().join('|').toStdString();

    // Then every pad; the Dashboard comes with the first form that opens.
    expectStillRunning("the error viewer, for the Dashboard", [] { bk::shell::openForm(QStringLiteral("bkErrorViewer")); });
    // The error viewer is the one form showing: no button before it left a form open.
    EXPECT_EQ(forms->countVisible(), 1);
    EXPECT_FALSE(form->oWait->isVisible()) << "the opening's strip goes once the form shows";
    QMenuBar* menuBar = bar();
    ASSERT_NE(menuBar, nullptr);
    // Closing every form takes the Dashboard off the bar on the way.
    QStringList pads;
    // The list of pads is asked for once, before the first entry is chosen, so the Dashboard is in
    // it even if an entry closes the forms and removes the pad.
    for (const entrywalk::Pad& pad : entrywalk::padsOf(menuBar)) {
        pads << pad.prompt;
        // A pad without a menu is still recorded by its prompt, but has no entries to choose.
        if (pad.menu) chooseAll(pad.menu, pad.prompt);
    }
    for (const char* pad : {"Facet", "Collection", "Drop Ship", "Dashboard"})
        EXPECT_TRUE(pads.contains(QLatin1String(pad))) << pad << " " << pads.join(',').toStdString();
    // A lower bound only, so that a walk that finds few or no entries does not pass unnoticed;
    // entries may be added without touching it.
    EXPECT_GT(chosen, 40);
    // Each class the build still lacks is reached by some button or entry;
    // the others opened as the real forms they are.
    for (const QString& cls : standIns())
        EXPECT_TRUE(reached.contains(cls)) << cls.toStdString() << " reached by no entry: " << reached.join(',').toStdString();
}

// Here the refusal is shown in a message box and not logged. "Orders" has no entry in kRefusals
// and nothing raises, so expectStillRunning demands that the error log does not grow at all.
TEST_F(MainWindowFaults, OrdersOnANewInstallationSaysWhyAndTheWindowStays)
{
    openEverything();
    // Boxes shown while the window opened are dropped, so the one counted below belongs to the
    // click.
    app->boxes.clear();
    expectStillRunning("Orders", [this] { QTest::mouseClick(form->cmdEditInvoices, Qt::LeftButton); });
    // Fatal, because the checks after it read the first box.
    ASSERT_EQ(boxTexts().size(), 1);
    // It names the table it could not read, and why.
    EXPECT_TRUE(boxTexts()[0].startsWith(
        QStringLiteral("Orders open failed: Could not load data. The table bkinvoice could not be read: File '")))
        << boxTexts()[0].toStdString();
    // The start and the end of the text are compared, not the path between them, which depends on
    // where the test's installation lies.
    EXPECT_TRUE(boxTexts()[0].endsWith(QStringLiteral("riRadUdira.wxdb' does not exist."))) << boxTexts()[0].toStdString();
    // The strip the opening put up goes with the opening that failed.
    EXPECT_FALSE(form->oWait->isVisible());
}

// "Brands" opens the brand form of the build over the catalogue, its grid
// listing every brand with "Sync" and its pop-up above it.
TEST_F(MainWindowFaults, BrandsOpensTheBrandFormOverTheCatalogue)
{
    openEverything();
    // A catalogue with three brands where the installation keeps it.
    {
        const auto catalogue = installationCatalogue();
        // HasFailure() and not HasFatalFailure(): installationCatalogue() reports a failed schema
        // without a fatal one.
        ASSERT_FALSE(HasFailure());
        // Inserted out of alphabetical order on purpose of the check below: the grid is expected
        // to show Acme, Bolt, Crane, which the order of insertion would not give.
        for (const char* name : {"Crane", "Acme", "Bolt"})
            catalogue->exec("insert into OEM (name) values (?1)", {bk::Value(name)});
    }
    const auto brandForm = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<bkwOEMForm*>(w); f && f->isVisible()) return f;
        // The cast gives both returns the same type; a bare nullptr would keep the lambda's return
        // type from being deduced.
        return static_cast<bkwOEMForm*>(nullptr);
    };
    QTest::mouseClick(form->cmdEditOEM, Qt::LeftButton);
    QCoreApplication::processEvents();
    bkwOEMForm* f = brandForm();
    ASSERT_NE(f, nullptr);
    const QAbstractItemModel* rows = f->grdSelect->model();
    QStringList shown;
    for (int r = 0; r < rows->rowCount(); ++r) shown << rows->index(r, 0).data().toString().trimmed();
    EXPECT_EQ(shown, (QStringList{"Acme", "Bolt", "Crane"}));
    ASSERT_NE(f->cmdSync, nullptr);
    EXPECT_TRUE(f->cmdSync->isEnabled());
    // The pop-up is shown directly so that it is in the picture.
    f->cmdSyncImages->show();
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(folder + QStringLiteral("shell-brands-grid.png")));
    // No row was chosen, so the edit opens the one the grid stands on, the first: Acme.
    f->edit();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->txtName->text().trimmed(), QStringLiteral("Acme"));
    EXPECT_TRUE(f->grab().save(folder + QStringLiteral("shell-brands-edit.png")));
    // Ends the edit, so TearDown does not close a form that is still being edited.
    f->cancelEdit();
}

// "Orders" opens the orders form of the build over the catalogue: the
// orders the back office has not received, newest first, and an order's
// drop-ship purchase orders on their page.
TEST_F(MainWindowFaults, OrdersOpensTheOrdersFormOverTheCatalogue)
{
    openEverything();
    {
        const auto catalogue = installationCatalogue();
        ASSERT_FALSE(HasFailure());
        // Within the year of orders the form reads.
        const auto day = [](int back) {
            // Counted back from today, so the orders stay within the form's year whenever the test
            // runs; fixed dates would in time drop out of the list.
            const QDate d = QDate::currentDate().addDays(-back);
            return bk::Value(bk::DateTime::fromParts(d.year(), d.month(), d.day(), 9, 30, 0));
        };
        const char* order = "insert into INVOICE (pk, invoiceNumber, enterDate, firstName, lastName, email, status, "
                            "synced, syncError) values (?1, ?2, ?3, ?4, ?5, ?6, 'Awaiting Fulfillment', ?7, 0)";
        catalogue->exec(order, {bk::Value(int64_t(1)), bk::Value(int64_t(1001)), day(3), bk::Value("Ann"),
                               bk::Value("Archer"), bk::Value("ann@shop.test"), bk::Value(false)});
        // The order that is already synced. Its date lies between those of the other two, so if
        // the form did not leave it out it would stand in the middle of the list.
        catalogue->exec(order, {bk::Value(int64_t(2)), bk::Value(int64_t(1002)), day(2), bk::Value("Bo"),
                               bk::Value("Baker"), bk::Value(""), bk::Value(true)});
        catalogue->exec(order, {bk::Value(int64_t(3)), bk::Value(int64_t(1003)), day(1), bk::Value("Cy"),
                               bk::Value("Cole"), bk::Value("cy@shop.test"), bk::Value(false)});
        catalogue->exec("insert into invoiceDropShip (pk, fkInvoice, fkFeed, feedName, poNumber, status, active) "
                       "values (50, 1, 8, 'Sports South', 'W1001-DS-SS', 'Ordered', 1)");
        // Only the first line belongs to purchase order 50; the second has 0 there and is an
        // ordinary line of the same order.
        catalogue->exec("insert into invoiceDetail (pk, fkInvoice, fkInvoiceDropShip, quantity, sku, name) values "
                       "(1, 1, 50, 1, 'HEN-H001', 'Henry Classic'), (2, 1, 0, 2, 'PLN-7', 'Cleaning kit')");
    }
    app->boxes.clear();
    QTest::mouseClick(form->cmdEditInvoices, Qt::LeftButton);
    QCoreApplication::processEvents();
    bkwInvoiceForm* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<bkwInvoiceForm*>(w); o && o->isVisible()) f = o;
    ASSERT_NE(f, nullptr) << boxTexts().join('|').toStdString();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
    QStringList shown;
    const QAbstractItemModel* rows = f->grdSelect->model();
    // The column is found by its heading, so the test does not depend on the grid's column order.
    // It stays -1 when no heading matches, which the ASSERT below catches before the number is
    // used.
    int number = -1;
    for (int c = 0; c < rows->columnCount(); ++c)
        if (rows->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QLatin1String("Order #")) number = c;
    ASSERT_GE(number, 0);
    for (int r = 0; r < rows->rowCount(); ++r) shown << rows->index(r, number).data().toString().trimmed();
    // Order 1003 is one day old and 1001 three days old; 1002 is synced and absent.
    EXPECT_EQ(shown, (QStringList{"1003", "1001"})) << "unsynced, newest first";
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(folder + QStringLiteral("shell-orders-grid.png")));

    // A cell may be covered by a widget of its own, which then has to receive the click; without
    // one the row is made current through the grid. Row 1 is the second row, order 1001.
    if (QWidget* cell = f->grdSelect->indexWidget(rows->index(1, number))) QTest::mouseClick(cell, Qt::LeftButton);
    else f->grdSelect->setCurrentIndex(rows->index(1, number));
    // Checks that the form's cursor followed the grid to order 1001, whose pk is 1. The drop-ship
    // purchase order planted above belongs to that order alone.
    ASSERT_EQ(f->oCursor()->getPK(), 1);
    f->edit();
    ASSERT_EQ(f->pgfInvoice->count(), 4);
    EXPECT_TRUE(f->pgfInvoice->isTabEnabled(3)) << "the order has a drop-ship purchase order";
    // Page 4 here is tab 3 of the line above: setActivePage() counts from 1, while Qt's tab
    // indexes count from 0.
    f->pgfInvoice->setActivePage(4);
    const QAbstractItemModel* shipments = f->grdDropShips->model();
    ASSERT_EQ(shipments->rowCount(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(folder + QStringLiteral("shell-orders-dropshipments.png")));
    // The edit is ended before the form is closed by name below.
    f->cancelEdit();
    // As the orders steps of a sync close it before they read any order.
    QPointer<bkwInvoiceForm> kept(f);
    // The form may be deleted or merely hidden by this. The guarded pointer allows for either, and
    // isOpen() must say no in both cases.
    forms->closeFormByName(QStringLiteral("bkwInvoiceForm"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull() || !kept->isVisible());
    EXPECT_FALSE(forms->isOpen(QStringLiteral("bkwInvoiceForm")));
}

namespace {

// The supplier catalogue's server of a test: a database of its own on the
// test PostgreSQL, dropped however the test ends.
struct SupplierCatalogue : pgtest::PgFixture {
    using PgFixture::admin;
    // The base is a test fixture whose test body is abstract. An empty one lets this struct be
    // made as an ordinary local object inside another fixture's test.
    void TestBody() override {}
    // The name goes into the SQL without quotes and into the connection string as it is.
    // PostgreSQL folds unquoted names to lower case, so it has to be a plain lower-case identifier
    // for both to mean the same database.
    explicit SupplierCatalogue(const std::string& database) : name(database)
    {
        admin("CREATE DATABASE " + name);
        std::string why;
        server = bk::ServerBackend::open(pgtest::connectionString("QPSQL", name), why);
        // A constructor cannot be left by an ASSERT. When the connection fails, server stays null,
        // the tables are not made, and the test that owns the object has to check server before
        // using it.
        EXPECT_TRUE(server) << why;
        if (server) cachetest::createCacheTables(*server);
    }
    ~SupplierCatalogue() override
    {
        // The object's own connection is closed before the drop, since PostgreSQL refuses to drop
        // a database in use. FORCE ends connections others may still hold, and IF EXISTS covers a
        // database that was never created.
        server.reset();
        admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    }
    std::string name;
    std::unique_ptr<bk::ServerBackend> server;
};

} // namespace

// "Map Categories" on the Drop Ship pad opens the map form of the build over
// the supplier catalogue on the server and the installation's catalogue:
// only the suppliers switched on are offered, and choosing one lists its
// categories by path beside the own ones they map to.
TEST_F(MainWindowFaults, MapCategoriesOpensTheMapFormOverTheSupplierCatalogue)
{
    // Without a server in the environment the test is skipped, not failed.
    if (pgtest::env("WEXMORA_PG_PORT").empty() || pgtest::env("WEXMORA_PG_HOST").empty())
        GTEST_SKIP() << "No test PostgreSQL.";
    // The process id keeps runs at the same time apart: process 4711 uses wx_4711_map. As the
    // first local it is destroyed last in the test body, after the settings below that name its
    // database.
    SupplierCatalogue suppliers("wx_" + std::to_string(getpid()) + "_map");
    ASSERT_TRUE(suppliers.server);
    // All three suppliers are active on the server, but openEverything() switches on only the
    // AcuSport and Sports South feeds. ParkDesigns must therefore be missing from the choice.
    suppliers.server->exec("INSERT INTO feed (pk, name, shortName, active) VALUES (1, 'AcuSport', 'Acu', true), "
                           "(2, 'Sports South', 'SS', true), (3, 'ParkDesigns', 'PD', true)");
    suppliers.server->exec("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) VALUES "
                           "(1, 0, 1, 'Guns', 'Guns'), (2, 1, 1, 'Rifles', '     Guns:Rifles'), "
                           "(3, 0, 1, 'Optics', 'Optics'), (4, 0, 2, 'Knives', 'Knives'), (5, 0, 3, 'Benches', 'Benches')");
    // In place before the window opens and withdrawn when the test body ends.
    bk::GlobalScope dropShip("oConfigDropShip",
                             bk::Value(std::shared_ptr<bk::Object>(cachetest::cacheSettings("QPSQL", suppliers.name))));
    openEverything();
    {
        const auto catalogue = installationCatalogue();
        ASSERT_FALSE(HasFailure());
        catalogue->exec("insert into category2 (pk, name, fullname, fkparent) values (1, 'Firearms', 'Firearms', 0), "
                       "(2, 'Scopes', 'Scopes', 0)");
        // Supplier category 1, Guns, maps to own category 1, Firearms, and 3, Optics, to 2,
        // Scopes. Category 2, Rifles, gets no row, so its second column must come out empty.
        catalogue->exec("insert into CATEGORYCACHEMAP (fkcachefeed, fkcachecategory, fkcategory, isfflshiponly) "
                       "values (1, 1, 1, 1), (1, 3, 2, 0)");
    }
    app->boxes.clear();
    // Taken after the opening, so the later comparison covers only the choosing of the entry and
    // the opening of the form.
    const bk::RecNo logged = logRows()->reccount();
    ASSERT_TRUE(choose(popup(QStringLiteral("_cache")), QStringLiteral("Map Categories")));
    QCoreApplication::processEvents();
    bkwCategoryCacheMapForm* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<bkwCategoryCacheMapForm*>(w); m && m->isVisible()) f = m;
    ASSERT_NE(f, nullptr) << boxTexts().join('|').toStdString();
    EXPECT_EQ(logRows()->reccount(), logged) << "nothing refused on the way";
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
    QStringList offered;
    for (int i = 0; i < f->cboFeed->count(); ++i)
        offered << f->cboFeed->itemText(i).trimmed() + QLatin1Char('=') + f->cboFeed->itemData(i).toString();
    EXPECT_EQ(offered, (QStringList{"AcuSport=1", "Sports South=2"}));
    // Looked up by the supplier's pk, which the combobox keeps as item data, not by position or
    // text; -1 would mean that AcuSport is not offered.
    const int acu = f->cboFeed->findData(qint64(1));
    ASSERT_GE(acu, 0);
    f->cboFeed->setCurrentIndex(acu);
    // Setting the index in code does not send activated, which Qt keeps for a choice by the user,
    // so it is sent by hand to have the form react as to a person.
    emit f->cboFeed->activated(acu);
    QStringList rows;
    const QAbstractItemModel* m = f->grdSelect->model();
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->index(r, 0).data().toString().trimmed() + QStringLiteral(" | ") +
                    m->index(r, 1).data().toString().trimmed();
    // Only the three AcuSport categories are listed; Knives and Benches belong to other suppliers.
    // The blanks planted in front of "Guns:Rifles" are removed by the trimming above.
    EXPECT_EQ(rows, (QStringList{"Guns | Firearms", "Guns:Rifles | ", "Optics | Scopes"}));
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(folder + QStringLiteral("shell-map-categories.png")));
    f->closeRequest();
}

// The custom-field entries of the File menu open the dialogs of this build
// through the form manager, over the installation's catalogue.
TEST_F(MainWindowFaults, CustomFieldEntriesOpenTheirDialogsOverTheCatalogue)
{
    openEverything();
    {
        // This connection ends with the block, before an entry is chosen; the dialogs work on the
        // file it leaves behind.
        bk::SqliteBackend catalogue(app->cDatabase().toStdString() + ".wxdb", bk::SqliteOptions{}, true);
        bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
        schema.setCurrent(&catalogue);
        ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
    }
    // Notes the class of every top-level window at the moment it is shown. A dialog may be
    // answered and closed again before choose() returns, so searching the open windows afterwards
    // could miss it.
    struct Shown : QObject {
        QStringList windows;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The object is known to be a widget before the cast, as a filter on the application
            // sees the events of objects of every kind.
            if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                windows << QString::fromLatin1(watched->metaObject()->className());
            // False passes the event on, so the dialogs behave as they do without the filter.
            return false;
        }
    } shown;
    qApp->installEventFilter(&shown);
    const std::tuple<const char*, const char*, const char*> entries[] = {
        {"Export", "Custom Fields", "bkwExportCFLink"},
        {"Import", "Product/Family Custom Fields", "bkwImportProductCustomFields"},
    };
    for (const auto& [pad, entry, dialog] : entries) {
        SCOPED_TRACE(entry);
        // Emptied for each entry, so a window of the first cannot satisfy the check of the second.
        shown.windows.clear();
        ASSERT_TRUE(choose(popup(QString::fromLatin1(pad)), QString::fromLatin1(entry)));
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown.windows.contains(QString::fromLatin1(dialog))) << shown.windows.join(',').toStdString();
    }
    qApp->removeEventFilter(&shown);
}

namespace {

// Finds the first visible top-level window of the given class, or returns null. Forms that exist
// but are hidden are passed over, so a test learns whether the form is on screen, not merely
// whether it was made.
template <typename Form>
Form* shownForm()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Form*>(w); f && f->isVisible()) return f;
    return nullptr;
}

} // namespace

// "Categories" opens the category tree of the build with a node for each
// storefront, and the Collection pad the collection and collection-type
// forms, over the catalogue.
TEST_F(MainWindowFaults, CategoriesAndTheCollectionPadOpenTheirFormsOverTheCatalogue)
{
    openEverything();
    QObject* web = bk::QObjectAdapter::globalObject("oWebApp");
    ASSERT_NE(web, nullptr);
    // Set before "Categories" is clicked, together with the two store trees below, so both are in
    // place when the form builds its tree.
    web->setProperty("lEnableMultiStorefront", true);
    bk::test::standInStoreTrees({{1, QStringLiteral("Main")}, {2, QStringLiteral("Outlet")}});
    {
        bk::SqliteBackend catalogue(app->cDatabase().toStdString() + ".wxdb", bk::SqliteOptions{}, true);
        bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
        schema.setCurrent(&catalogue);
        ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
        const auto category = [&](int64_t pk, const char* name, int64_t parent, int64_t tree) {
            // The second parameter fills both name and fullName, so Hammers has the full name
            // "Hammers" although its parent is Tools. The last argument ties a category to one of
            // the two store trees by its id: Outdoor belongs to tree 2, Outlet.
            catalogue.exec("insert into category2 (pk, name, fullName, fkParent, webFKTree, priority) values (?1, ?2, ?2, ?3, ?4, 0)",
                           {bk::Value(pk), bk::Value(name), bk::Value(parent), bk::Value(tree)});
        };
        category(1, "Tools", 0, 1);
        category(2, "Hammers", 1, 1);
        category(3, "Outdoor", 0, 2);
        catalogue.exec("insert into collectionType (pk, name) values (3, 'Gold Club')");
        catalogue.exec("insert into product (pk, name, fkCollectionType) values (10, 'Summer Sale', 1)");
        // GROUP is a keyword of SQL, so the table's name has to stand in quotes.
        for (const auto& [pk, name] : std::initializer_list<std::pair<int64_t, const char*>>{{1, "Shoes"}, {2, "Boots"}})
            catalogue.exec("insert into \"GROUP\" (pk, name) values (?1, ?2)", {bk::Value(pk), bk::Value(name)});
    }
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
    QDir().mkpath(folder);

    QTest::mouseClick(form->cmdEditCategories, Qt::LeftButton);
    QCoreApplication::processEvents();
    auto* categories = shownForm<bkwCategory2TVForm>();
    ASSERT_NE(categories, nullptr) << boxTexts().join('|').toStdString();
    QTreeWidgetItem* root = categories->tvSelect->rootNode();
    ASSERT_NE(root, nullptr);
    // The nodes directly under the root are the storefronts; the categories come below them. Two
    // trees give two children, though there are three categories.
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Main"));
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Outlet"));
    ASSERT_NE(categories->cboTree, nullptr);
    EXPECT_EQ(categories->cboTree->currentText(), QStringLiteral("Main"));
    categories->tvSelect->expandAll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(categories->grab().save(folder + QStringLiteral("shell-categories-tree.png")));
    // The node is found by the key made from the category's pk, here 2 for Hammers. Making it
    // current is followed by a call of Click(), so the form is told of the choice as by a click
    // before edit() opens the record.
    categories->tvSelect->setCurrentItem(categories->tvSelect->node(bk::getTVKey(2)));
    categories->tvSelect->Click();
    categories->edit();
    QCoreApplication::processEvents();
    EXPECT_EQ(categories->txtName->text().trimmed(), QStringLiteral("Hammers"));
    EXPECT_TRUE(categories->grab().save(folder + QStringLiteral("shell-categories-edit.png")));
    categories->cancelEdit();

    ASSERT_TRUE(choose(popup(QStringLiteral("_collection")), QStringLiteral("Collections")));
    QCoreApplication::processEvents();
    auto* collections = shownForm<bkwCollectionForm>();
    ASSERT_NE(collections, nullptr) << boxTexts().join('|').toStdString();
    collections->add();
    QCoreApplication::processEvents();
    // Only Gold Club was put into the table; the entry Global does not come from a row of this
    // test.
    EXPECT_EQ(collections->cboCollectionType->count(), 2) << "Global and Gold Club";
    EXPECT_TRUE(collections->grab().save(folder + QStringLiteral("shell-collections-edit.png")));
    collections->cancelEdit();

    ASSERT_TRUE(choose(popup(QStringLiteral("_collection")), QStringLiteral("Collection Types")));
    QCoreApplication::processEvents();
    auto* types = shownForm<bkwCollectionTypeForm>();
    ASSERT_NE(types, nullptr) << boxTexts().join('|').toStdString();
    types->add();
    // One of the two groups, Shoes and Boots, is moved to the selected side, so the list on that
    // side must hold exactly one.
    types->moverGroupOrder->moveRight(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(types->moverGroupOrder->lstSelected->count(), 1);
    EXPECT_TRUE(types->grab().save(folder + QStringLiteral("shell-collection-types-mover.png")));
    types->cancelEdit();
}

// "Products" opens the product form of the build over the catalogue: its
// grid lists the products, and every page of its edit is drawn.
TEST_F(MainWindowFaults, ProductsOpensTheProductFormOverTheCatalogue)
{
    openEverything();
    {
        bk::SqliteBackend catalogue(app->cDatabase().toStdString() + ".wxdb", bk::SqliteOptions{}, true);
        bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
        schema.setCurrent(&catalogue);
        ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
        // Two products, which the form's count label must report as "2".
        for (const char* sku : {"RS-1", "BH-2"})
            catalogue.exec("insert into product (sku, name, active) values (?1, ?2, ?3)",
                           {bk::Value(sku), bk::Value(std::string("Product ") + sku), bk::Value(true)});
        catalogue.exec("insert into category2 (name, fkParent, fullName) values ('Apparel', 0, 'Apparel')", {});
    }
    const auto productForm = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<bkwProductForm*>(w); f && f->isVisible()) return f;
        return static_cast<bkwProductForm*>(nullptr);
    };
    QTest::mouseClick(form->cmdEditProducts, Qt::LeftButton);
    QCoreApplication::processEvents();
    bkwProductForm* f = productForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblFilterCount->text(), QStringLiteral("2"));
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(folder + QStringLiteral("shell-products-grid.png")));
    f->edit();
    // Pages of this frame count from 1: after edit() the second page must be the active one, or
    // the pictures below would not show the edit.
    ASSERT_EQ(f->pgfData->activePage(), 2);
    EXPECT_EQ(f->pgfProduct->tabText(f->pgfProduct->count() - 1), QStringLiteral("Status"));
    for (int i = 0; i < f->pgfProduct->count(); ++i) {
        // Each page is made current and given a round of events before it is drawn. Tabs count
        // from 0 and the pictures from 1, so tab 0 goes into page1.
        f->pgfProduct->setCurrentIndex(i);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->grab().save(folder + QStringLiteral("shell-products-page%1.png").arg(i + 1)));
    }
    f->cancelEdit();
}

// Tools > "Text templates" and "Landing Pages" open the forms of the build
// over the catalogue: a template to edit, and a landing page with its facets.
TEST_F(MainWindowFaults, ToolsOpensTheTextTemplateAndLandingPageFormsOverTheCatalogue)
{
    openEverything();
    {
        bk::SqliteBackend catalogue(app->cDatabase().toStdString() + ".wxdb", bk::SqliteOptions{}, true);
        bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
        schema.setCurrent(&catalogue);
        ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
        catalogue.exec("insert into textTemplate (name, text, active, fkOEM) values ('Gun', '<p>Care</p>', 1, 0)", {});
        catalogue.exec("insert into category2 (pk, name, fullName, webPK) values (1, 'Boots', 'Boots', 40)", {});
        catalogue.exec("insert into FACET (pk, webPK, name) values (1, 11, 'Colour')", {});
        // The values are inserted without a pk, while the link further down names value 2. It
        // therefore relies on the new table numbering them in this order: Red 1, Blue 2.
        for (const char* value : {"Red", "Blue"})
            catalogue.exec("insert into FACETVALUE (fkFacet, webFKFacet, facetName, name) values (1, 11, 'Colour', ?1)",
                           {bk::Value(value)});
        catalogue.exec("insert into landingPage (pk, name, lookup, URL, fkCategory) values (1, 'Boots', 'boots', '/boots', 1)", {});
        catalogue.exec("insert into facetValueLink (fkLandingPage, fkFacetValue) values (1, 2)", {});
    }
    // One search for two form classes, chosen by their meta object. Because inherits() has
    // confirmed the class, the callers may use static_cast on the result, and a null stays null
    // through it.
    const auto shown = [](const QMetaObject& kind) -> bkMaintForm* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<bkMaintForm*>(w); f && f->isVisible() && f->metaObject()->inherits(&kind)) return f;
        return nullptr;
    };
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
    QDir().mkpath(folder);

    ASSERT_TRUE(choose(popup(QStringLiteral("Tools")), QStringLiteral("Text templates")));
    QCoreApplication::processEvents();
    auto* templates = static_cast<bkwTextTemplateForm*>(shown(bkwTextTemplateForm::staticMetaObject));
    ASSERT_NE(templates, nullptr);
    templates->edit();
    QCoreApplication::processEvents();
    EXPECT_EQ(templates->txtName->text().trimmed(), QStringLiteral("Gun"));
    EXPECT_TRUE(templates->grab().save(folder + QStringLiteral("shell-texttemplate-edit.png")));
    templates->cancelEdit();

    ASSERT_TRUE(choose(popup(QStringLiteral("Tools")), QStringLiteral("Landing Pages")));
    QCoreApplication::processEvents();
    auto* pages = static_cast<bkwLandingPageForm*>(shown(bkwLandingPageForm::staticMetaObject));
    ASSERT_NE(pages, nullptr);
    pages->edit();
    // Pages count from 0 here: this is the second page, the one drawn into the facets picture.
    pages->pgfLandingPage->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(pages->txtName->text().trimmed(), QStringLiteral("Boots"));
    EXPECT_EQ(pages->aFacetList().size(), 2);
    EXPECT_TRUE(pages->grab().save(folder + QStringLiteral("shell-landingpage-facets.png")));
    pages->cancelEdit();
}

// The field labels of the forms take the caption that the application's
// caption table gives for their field; a field without one keeps the form's
// own caption.
TEST_F(MainWindowFaults, FieldLabelsOfTheFormsShowTheCaptionTablesCaption)
{
    // The test works on a copy of the tables, because it adds rows to the caption file and the
    // shipped files must stay as they are.
    const QString tables = root.path() + QStringLiteral("/tables");
    QDir().mkpath(tables);
    for (const QFileInfo& f : QDir(QStringLiteral(WEXMORA_TABLES_DIR)).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(f.filePath(), tables + QLatin1Char('/') + f.fileName()));
    {
        QFile captions(tables + QStringLiteral("/captions.csv"));
        // Opened for appending, so the rows the application ships with remain and the new ones
        // follow them.
        ASSERT_TRUE(captions.open(QIODevice::Append));
        // Each row holds a field's key, its caption and the store it is meant for. The third is
        // for Shopify and must have no effect on this window.
        captions.write("bkcategory2.priority,Sort order,BigCommerce\n"
                       "bkcollection.name,Collection title,BigCommerce\n"
                       "bkcollection.SKU,Code,Shopify\n");
    }
    const std::string shipped = bk::ReferenceTables::folder();
    // Switched before the window opens, so the application reads its captions from the copy.
    bk::ReferenceTables::setFolder(tables.toStdString());
    // The folder is a setting of the whole process. The guard puts it back even when an ASSERT
    // leaves the test early, so that later tests do not read the changed captions.
    const auto restore = qScopeGuard([&] { bk::ReferenceTables::setFolder(shipped); });
    openEverything();
    {
        auto catalogue = installationCatalogue();
        catalogue->exec("insert into category2 (pk, name, fullName, fkParent, webFKTree, priority) values (1, 'Tools', 'Tools', 0, 1, 0)",
                        {});
    }
    // Gathers the text of each label in the form, at any depth and whether visible or not, so
    // labels on pages that are not showing are checked too.
    const auto labelTexts = [](QWidget* w) {
        QStringList texts;
        for (QLabel* l : w->findChildren<QLabel*>()) texts << l->text();
        return texts;
    };

    QTest::mouseClick(form->cmdEditCategories, Qt::LeftButton);
    QCoreApplication::processEvents();
    auto* categories = shownForm<bkwCategory2TVForm>();
    ASSERT_NE(categories, nullptr) << boxTexts().join('|').toStdString();
    EXPECT_TRUE(labelTexts(categories).contains(QStringLiteral("Sort order")));
    // The form's own caption must be gone and not merely joined by the new one. "Tax Provider
    // Code" below is the case of a field that keeps its caption.
    EXPECT_FALSE(labelTexts(categories).contains(QStringLiteral("Priority")));
    EXPECT_TRUE(labelTexts(categories).contains(QStringLiteral("Tax Provider Code")));

    ASSERT_TRUE(choose(popup(QStringLiteral("_collection")), QStringLiteral("Collections")));
    QCoreApplication::processEvents();
    auto* collections = shownForm<bkwCollectionForm>();
    ASSERT_NE(collections, nullptr) << boxTexts().join('|').toStdString();
    const QStringList texts = labelTexts(collections);
    EXPECT_TRUE(texts.contains(QStringLiteral("Collection title"))) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Name")));
    // Another store's caption is not this store's.
    EXPECT_TRUE(texts.contains(QStringLiteral("SKU")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Code")));
}

// Help > View Logs > "View Audit Log" lists what the catalogue's writer has
// recorded in the running program, and narrows it by the user chosen.
TEST_F(MainWindowFaults, TheAuditLogEntryListsTheChangesTheProgramRecorded)
{
    openEverything();
    // The returned backend is dropped at once, which closes it; only the file with its tables is
    // wanted here.
    installationCatalogue();
    // Null when the variable is not set at all, which the guard tells apart from an empty value:
    // it then removes the variable instead of setting it.
    const QByteArray oldUser = qgetenv("USERNAME");
    // Set before the writer is made, so that the change is recorded under a known user, the one
    // the viewer is expected to list.
    qputenv("USERNAME", "dana");
    const auto restoreUser = qScopeGuard([&] {
        if (oldUser.isNull()) qunsetenv("USERNAME");
        else qputenv("USERNAME", oldUser);
    });
    {
        // The writer lives only in this block, so it is gone before the viewer is opened over the
        // same catalogue.
        bkwAudit writer;
        ASSERT_TRUE(writer.init());
        ASSERT_TRUE(writer.isOpen());
        auto old = bk::Record::make();
        old->set("PK", bk::Value(int64_t(41)));
        old->set("NAME", bk::Value("Rain shell"));
        auto now = bk::Record::make();
        now->set("PK", bk::Value(int64_t(41)));
        now->set("NAME", bk::Value("Rain shell, hooded"));
        // PRICE exists only in the new record and NAME differs, while PK is the same in both. One
        // save thus makes one entry in the log with two changed fields.
        now->set("PRICE", bk::Value(49.0));
        ASSERT_TRUE(writer.save(QStringLiteral("product"), old, now));
    }
    ASSERT_TRUE(choose(popup(QStringLiteral("View Logs")), QStringLiteral("View Audit Log")));
    QCoreApplication::processEvents();
    auto* viewer = shownForm<bkwAuditLogViewer>();
    ASSERT_NE(viewer, nullptr) << boxTexts().join('|').toStdString();
    bk::CursorPtr list = viewer->auditViewer();
    ASSERT_EQ(list->reccount(), 1);
    list->goTop();
    // The table was given to the writer in lower case and is listed in capitals.
    EXPECT_EQ(QString::fromStdString(list->get("Table").toString()).trimmed(), QStringLiteral("PRODUCT"));
    EXPECT_EQ(list->get("fkTable").toInt(), 41);
    const QString user = QString::fromStdString(list->get("User").toString()).trimmed();
    EXPECT_EQ(user, QStringLiteral("dana"));

    // The start of the user's name, not the whole of it: the filter must compare whole names, so
    // "dan" may not find the rows of "dana".
    viewer->cboUserFilter->setEditText(QStringLiteral("dan"));
    viewer->refreshData();
    EXPECT_EQ(viewer->auditViewer()->reccount(), 0) << "another user's changes only";
    // The full name brings the row back, which shows that the empty list came from the filter and
    // not from a lost entry.
    viewer->cboUserFilter->setEditText(user);
    viewer->refreshData();
    ASSERT_EQ(viewer->auditViewer()->reccount(), 1);
    EXPECT_EQ(viewer->auditChanges()->reccount(), 2) << "NAME and PRICE";
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
    QDir().mkpath(folder);
    EXPECT_TRUE(viewer->grab().save(folder + QStringLiteral("shell-help-audit-log-by-user.png")));
}

// Help > View Logs > "View System Log" and "View Benchmark Log" list the
// catalogue's rows and narrow them by the control's value.
TEST_F(MainWindowFaults, TheSystemAndBenchmarkLogEntriesListTheLogsAndFilterThem)
{
    openEverything();
    {
        auto catalogue = installationCatalogue();
        // One moment is used for all rows; in the benchmark rows it is both start and stop, since
        // the same parameter is named twice.
        const bk::Value at(bk::DateTime::now());
        // Two rows of version 9.9.1 and one of 9.9.2, so the counts tell the versions apart.
        for (const auto& [version, text] : {std::pair{"9.9.1", "Start"}, std::pair{"9.9.1", "End"}, std::pair{"9.9.2", "Start"}})
            catalogue->exec("insert into systemlog (timestamp, version, sessionID, workstation, userName, message) "
                            "values (?1, ?2, 'S-1', 'DESK1', 'dana', ?3)",
                            {at, bk::Value(version), bk::Value(text)});
        for (const char* name : {"Shelf save", "Shelf save", "Till read"})
            catalogue->exec("insert into benchmark (name, startTime, stopTime, elapsed, computerName, userName, sessionID, "
                            "version) values (?1, ?2, ?2, 0.25, 'DESK1', 'dana', 'S-1', '9.9.1')",
                            {bk::Value(name), at});
    }
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
    QDir().mkpath(folder);
    // The rows the filter lets through, of every value or of one.
    const auto listedWith = [](const bk::CursorPtr& c, const char* field, const char* value = nullptr) {
        // Counts by walking the cursor from the top to its end, and leaves it there. Without a
        // value each row counts; with one, only those whose field equals it after trimming.
        int n = 0;
        for (c->goTop(); !c->eof(); c->skip(1))
            if (!value || QString::fromStdString(c->get(field).toString()).trimmed() == QLatin1String(value)) ++n;
        return n;
    };

    ASSERT_TRUE(choose(popup(QStringLiteral("View Logs")), QStringLiteral("View System Log")));
    QCoreApplication::processEvents();
    auto* system = shownForm<bkwSystemLogViewer>();
    ASSERT_NE(system, nullptr) << boxTexts().join('|').toStdString();
    // Counted for one version and not as a total, so any other rows in the log would not disturb
    // the check.
    EXPECT_EQ(listedWith(system->rows(), "Version", "9.9.1"), 2);
    system->cboVersionFilter->setEditText(QStringLiteral("9.9.2"));
    system->refresh();
    // The total and the count for 9.9.2 are both asked for: only if both are 1 is it certain that
    // the filter removed the other version and kept the right row.
    EXPECT_EQ(listedWith(system->rows(), "Version"), 1);
    EXPECT_EQ(listedWith(system->rows(), "Version", "9.9.2"), 1);
    EXPECT_TRUE(system->grab().save(folder + QStringLiteral("shell-help-system-log-by-version.png")));
    system->close();

    ASSERT_TRUE(choose(popup(QStringLiteral("View Logs")), QStringLiteral("View Benchmark Log")));
    QCoreApplication::processEvents();
    auto* benchmark = shownForm<bkwBenchmarkLogViewer>();
    ASSERT_NE(benchmark, nullptr) << boxTexts().join('|').toStdString();
    benchmark->cboNameFilter->setEditText(QStringLiteral("Shelf save"));
    // This viewer is filtered through its button, where the system log was filtered by calling
    // refresh() directly.
    benchmark->cmdFilter->click();
    // Three rows were planted; "Till read" must have gone, which leaves the two named "Shelf
    // save".
    EXPECT_EQ(listedWith(benchmark->rows(), "Name"), 2);
    EXPECT_EQ(listedWith(benchmark->rows(), "Name", "Shelf save"), 2);
    EXPECT_TRUE(benchmark->grab().save(folder + QStringLiteral("shell-help-benchmark-log-by-name.png")));
}

// "Families" opens the family form of the build over the catalogue: its grid
// lists the families with their member counts, and every page of its edit is drawn.
TEST_F(MainWindowFaults, FamiliesOpensTheFamilyFormOverTheCatalogue)
{
    openEverything();
    {
        bk::SqliteBackend catalogue(app->cDatabase().toStdString() + ".wxdb", bk::SqliteOptions{}, true);
        bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
        schema.setCurrent(&catalogue);
        ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
        // The member count is a stored column, set here to agree with the two products planted
        // next.
        catalogue.exec("insert into family (pk, sku, name, active, memberCount) values (3, 'FAMILY0003', 'Trail Caps', 1, 2)", {});
        for (const char* sku : {"CAP-S", "CAP-M"})
            catalogue.exec("insert into product (sku, name, active, fkFamily) values (?1, ?2, 1, 3)",
                           {bk::Value(sku), bk::Value(std::string("Cap ") + sku)});
        catalogue.exec("insert into category2 (name, fkParent, fullName) values ('Apparel', 0, 'Apparel')", {});
    }
    const auto familyForm = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<bkwFamilyForm*>(w); f && f->isVisible()) return f;
        return static_cast<bkwFamilyForm*>(nullptr);
    };
    QTest::mouseClick(form->cmdEditFamilies, Qt::LeftButton);
    QCoreApplication::processEvents();
    bkwFamilyForm* f = familyForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblFilterCount->text(), QStringLiteral("1"));
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(folder + QStringLiteral("shell-families-grid.png")));
    f->edit();
    ASSERT_EQ(f->pgfData->activePage(), 2);
    // These are the products whose fkFamily is 3, counted from the member cursor of the form and
    // not from the stored memberCount.
    EXPECT_EQ(f->cursorAdapter(QStringLiteral("bkfamilyproduct"))->reccount(), 2);
    EXPECT_EQ(f->pgfFamily->tabText(f->pgfFamily->count() - 1), QStringLiteral("Status"));
    for (int i = 0; i < f->pgfFamily->count(); ++i) {
        // As each page is drawn it is first made current and given its events; the picture's
        // number is the tab's index plus one.
        f->pgfFamily->setCurrentIndex(i);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->grab().save(folder + QStringLiteral("shell-families-page%1.png").arg(i + 1)));
    }
    f->cancelEdit();
}

// Every button and menu entry of the main window and its pads, clicked as a
// user clicks them, over a build in which the forms and jobs they reach
// cannot be made: each fault is logged once and the program goes on.

#include "../menus/MenuWorld.h"

#include "FreeTable.h"
#include "MenuDialogs.h"
#include "MenuEntry.h"
#include "MenuTasks.h"
#include "bkErrorMgr.h"
#include "bkFormMgr.h"
#include "bkModalDialog.h"
#include "bkWaitMessage.h"
#include "bkwMainFormControls.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using menutest::MenuWorld;

namespace {

// The classes the window and its menus open or run. Those of this build
// are made for real; each of the others fails as a missing class does in
// the field, and says so.
const char* const kReached[] = {
    "bkwInvoiceForm", "bkwProductForm", "bkwFamilyForm", "bkwCategory2TVForm", "bkwOEMForm",
    "bkwImportProducts", "bkwImportProductCustomFields", "exportOptions", "bkwExportCFLink", "bcGiftCert",
    "bkwTextTemplateForm", "bkwLandingPageForm", "bkwCouponForm", "bkwCustomerForm", "bkwRedirectForm",
    "bkwCFNameForm", "bkwCFTextForm", "bkwStatuses", "batchMaintDaily", "bkwPurgeProducts",
    "bkwMergeCategoryForm", "wxMerchantCenterFeeds", "bkwCategoryLinkerForm", "bkwProductLinkerForm",
    "wxCelerantOrderLookup", "bkwOptions", "bkwAuditLogViewer", "bkwSystemLogViewer", "bkwBenchmarkLogViewer",
    "bkwAboutForm", "bkwCollectionForm", "bkwCollectionTypeForm", "bkwGroupForm", "bkwCacheAcuSportForm",
    "bkwCacheSportsSouthForm", "bkwCategoryCacheMapForm", "bkwDropShipOrderConsoleForm", "quorvelUserJob",
    "bkwQuorvelRefreshStatus",
    "wxOptionsMerchantCenterFeeds",
};

QStringList& raised()
{
    static QStringList list;
    return list;
}

void registerRaisingClasses()
{
    for (const char* name : kReached) {
        const QString cls = QString::fromLatin1(name);
        if (bkObjectFactory::isRegistered(cls)) continue;
        bkObjectFactory::registerClass(cls, [cls](const QVariantList&) -> QObject* {
            raised() << cls;
            throw bkRuntimeError(1733, "Class definition " + cls.toUpper().toStdString() + " is not found.");
        });
    }
}

// A dialog with a loop of its own is sent away as soon as it shows, as a
// user who only looks would do: the click under it then ends.
class DialogCloser : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && event->type() == QEvent::Show)
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        // The application's own dialogs are windows of the form kit.
        auto* own = qobject_cast<bkModalDialog*>(watched);
        if (own && event->type() == QEvent::Show)
            QTimer::singleShot(0, own, [own] { own->cancel(); });
        return false;
    }
};

class MainWindowFaults : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        registerRaisingClasses();
        raised().clear();
        qApp->installEventFilter(&closer);
        bk::shell::setInputBox([](const QString&, const QString&, const QString&) { return std::optional<QString>(); });
        bk::shell::setReportPreview([](QTextDocument&, const QString&) {});
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&closer);
        bk::shell::setInputBox({});
        bk::shell::setReportPreview({});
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
        QDir().mkpath(QFileInfo(app->cDatabase()).absolutePath());
        errors = qobject_cast<bkErrorMgr*>(factory->make(QStringLiteral("ErrorMgr")));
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
        const bk::RecNo before = logRows()->reccount();
        click();
        bool nextEventRan = false;
        QTimer::singleShot(0, form, [&] { nextEventRan = true; });
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(form.isNull()) << "the main window is gone";
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(nextEventRan);
        ASSERT_FALSE(app.isNull());
        EXPECT_FALSE(app->lExiting());
        const auto rows = logRows();
        ASSERT_EQ(rows->reccount() - before, raised().size()) << raised().join(',').toStdString();
        for (qsizetype i = 0; i < raised().size(); ++i) {
            const QString message = QString::fromStdString(rows->value(before + 1 + i, "message").toString());
            EXPECT_TRUE(message.contains(raised()[i].toUpper())) << message.toStdString();
        }
        reached += raised();
    }

    // Every entry of the popup and its sub-popups a user can choose, as
    // they see it when it opens.
    void chooseAll(QMenu* menu, const QString& path)
    {
        emit menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            const QString prompt = bk::shell::plainPrompt(a);
            if (a->isSeparator() || !a->isEnabled()) continue;
            if (QMenu* sub = a->menu()) {
                chooseAll(sub, path + QStringLiteral(" > ") + prompt);
                continue;
            }
            // Leaving is the one entry after which the program is meant to end.
            if (prompt == QLatin1String("Exit")) continue;
            expectStillRunning((path + QStringLiteral(" > ") + prompt).toStdString(), [a] { a->trigger(); });
            ++chosen;
        }
    }

    DialogCloser closer;
    QPointer<bkErrorMgr> errors;
    QPointer<bkFormMgr> forms;
    std::optional<bk::GlobalScope> errorScope, formsScope;
    QStringList reached;
    int chosen = 0;
};

} // namespace

TEST_F(MainWindowFaults, EveryButtonAndEntryEndsBackInTheRunningProgram)
{
    shelltest::RecordingOpener opener(root.path());
    openEverything();
    // The buttons first, by the mouse, as they stand on a new installation.
    int clicked = 0;
    for (bkwMainFormButton* b : form->findChildren<bkwMainFormButton*>()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        expectStillRunning(b->objectName().toStdString(), [b] { QTest::mouseClick(b, Qt::LeftButton); });
        ++clicked;
    }
    EXPECT_EQ(clicked, 12) << "every button of the window is there to be clicked";
    EXPECT_TRUE(reached.contains(QStringLiteral("bkwInvoiceForm")));

    // Then every pad; the Dashboard comes with the first form that opens.
    expectStillRunning("the error viewer, for the Dashboard", [] { bk::shell::openForm(QStringLiteral("bkErrorViewer")); });
    EXPECT_EQ(forms->countVisible(), 1);
    EXPECT_FALSE(form->oWait->isVisible()) << "the opening's strip goes once the form shows";
    QMenuBar* menuBar = bar();
    ASSERT_NE(menuBar, nullptr);
    // Closing every form takes the Dashboard off the bar on the way.
    QList<QPointer<QMenu>> popups;
    QStringList pads;
    for (QAction* padAction : menuBar->actions())
        if (QMenu* pad = padAction->menu()) {
            popups << pad;
            pads << bk::shell::plainPrompt(padAction);
        }
    for (qsizetype i = 0; i < popups.size(); ++i)
        if (popups[i]) chooseAll(popups[i], pads[i]);
    for (const char* pad : {"Facet", "Collection", "Drop Ship", "Dashboard"})
        EXPECT_TRUE(pads.contains(QLatin1String(pad))) << pad << " " << pads.join(',').toStdString();
    EXPECT_GT(chosen, 40);
    EXPECT_GT(reached.size(), 20) << reached.join(',').toStdString();
}

TEST_F(MainWindowFaults, OrdersOnANewInstallationSaysWhyAndTheWindowStays)
{
    openEverything();
    app->boxes.clear();
    expectStillRunning("Orders", [this] { QTest::mouseClick(form->cmdEditInvoices, Qt::LeftButton); });
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].contains(QStringLiteral("Class definition BKWINVOICEFORM is not found.")))
        << boxTexts()[0].toStdString();
    // The strip the opening put up goes with the opening that failed.
    EXPECT_FALSE(form->oWait->isVisible());
}

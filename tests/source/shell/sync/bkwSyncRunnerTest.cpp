#include "SyncWorld.h"
#include "bkwSyncEngine.h"
#include "bkwSyncRunner.h"
#include "wxOptionsWexmora.h"

#include <QFile>

using synctest::script;

namespace {

const QDateTime kEarlier(QDate(2026, 5, 1), QTime(8, 30));

class SyncRunner : public synctest::SyncWorld {
protected:
    bkwSyncRunner& runner()
    {
        if (!m_runner) m_runner.emplace(app.data());
        return *m_runner;
    }
    QStringList autoRunLines() const
    {
        QFile f(app->cXMLPath() + QStringLiteral("AutoRun.log.txt"));
        QStringList lines;
        if (!f.open(QIODevice::ReadOnly)) return lines;
        // Newest first; each line after its stamp and session.
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines.prepend(l.section(QStringLiteral("] "), 1));
        return lines;
    }
    std::optional<bkwSyncRunner> m_runner;
};

struct Direction {
    const char* name;
    bool (bkwSyncRunner::*run)(bool);
    const char* engineRun;
    const char* stamp;       // on the application, or on the back-office profile
    bool onBackOffice;
    int webSaves;
    int backOfficeSaves;
};

const Direction kDirections[] = {
    {"web orders in", &bkwSyncRunner::syncWebInvoices, "bkwSyncWeb:invoices", "tLastWebInvoiceSync", false, 1, 0},
    {"orders to the back office", &bkwSyncRunner::syncPOSInvoices, "bkwSyncPOS:invoices", "tLastBOInvoiceSync", true,
     0, 1},
    {"back-office pull", &bkwSyncRunner::syncPOS, "bkwSyncPOS:", "tLastPOSSync", false, 0, 0},
    {"web push", &bkwSyncRunner::syncWeb, "bkwSyncWeb:", "tLastWebSync", false, 1, 0},
};

} // namespace

// Each direction runs its engine once, keeps the answered time as its stamp
// and saves the stores that hold it; a run that answers empty (cancelled or
// stopped early) keeps the stamp of the last whole run.
TEST_F(SyncRunner, EachDirectionKeepsItsStampAndAnEmptyAnswerKeepsThePreviousOne)
{
    for (const Direction& d : kDirections) {
        // Empty first: the shared file's stamps never move backwards.
        for (const bool empty : {true, false}) {
            SCOPED_TRACE(std::string(d.name) + (empty ? " answered empty" : " answered a time"));
            synctest::reset();
            m_runner.reset();
            start(true);
            QObject* owner = d.onBackOffice ? backOffice.get() : app.data();
            owner->setProperty(d.stamp, kEarlier);
            webStore.saves = backOfficeStore.saves = 0;
            if (empty) script().answers.insert(QString::fromLatin1(d.engineRun), QDateTime());

            EXPECT_TRUE((runner().*d.run)(false));
            EXPECT_EQ(script().runs.join(','), QString::fromLatin1(d.engineRun));
            EXPECT_EQ(owner->property(d.stamp).toDateTime(), empty ? kEarlier : script().done);
            EXPECT_EQ(webStore.saves, d.webSaves);
            EXPECT_EQ(backOfficeStore.saves, d.backOfficeSaves);
            EXPECT_EQ(script().alive, 0) << "the engine is released";
        }
    }
}

// The stamps that the application saves reach the shared JSON file.
TEST_F(SyncRunner, ApplicationStampsAreSavedWithTheOptions)
{
    start(true);
    ASSERT_TRUE(runner().syncPOS(false));
    ASSERT_TRUE(app->optionsJSON());
    app->setProperty("tLastPOSSync", QDateTime());
    app->optionsJSON()->load();
    EXPECT_EQ(app->property("tLastPOSSync").toDateTime(), script().done);
}

TEST_F(SyncRunner, RefusedEngineStopsTheDirectionAndStoresNothing)
{
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(d.name);
        synctest::reset();
        m_runner.reset();
        start(true);
        script().refuse = QStringList{QString::fromLatin1(d.engineRun).section(':', 0, 0)};
        QObject* owner = d.onBackOffice ? backOffice.get() : app.data();
        owner->setProperty(d.stamp, kEarlier);
        EXPECT_FALSE((runner().*d.run)(false));
        EXPECT_TRUE(script().runs.isEmpty());
        EXPECT_EQ(owner->property(d.stamp).toDateTime(), kEarlier);
    }
}

// An engine whose start faults once it holds the sync log goes with the
// fault: no sync is taken for running afterwards, and the next run starts.
TEST_F(SyncRunner, AnEngineThatFaultsInItsStartGivesTheSyncBack)
{
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(d.name);
        synctest::reset();
        m_runner.reset();
        start(true);
        script().faultInStart = QStringList{QString::fromLatin1(d.engineRun).section(':', 0, 0)};
        EXPECT_THROW((runner().*d.run)(false), bkRuntimeError);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(script().alive, 0);
        EXPECT_FALSE(app->isSyncRunning());
        script().faultInStart.clear();
        EXPECT_TRUE((runner().*d.run)(false));
        EXPECT_EQ(script().runs.join(','), QString::fromLatin1(d.engineRun));
    }
}

// The pull and the push refuse while a form is visible; the order
// directions do not look.
TEST_F(SyncRunner, VisibleFormStopsOnlyThePullAndThePush)
{
    start();
    forms.count = forms.visible = 1;
    app->setProperty("tLastPOSSync", kEarlier);
    EXPECT_FALSE(runner().syncPOS(false));
    EXPECT_FALSE(runner().syncWeb(false));
    EXPECT_EQ(app->property("tLastPOSSync").toDateTime(), kEarlier);
    EXPECT_EQ(boxTexts().count(QStringLiteral("Please close all forms before syncing.")), 2);
    EXPECT_TRUE(runner().syncWebInvoices(false));
    EXPECT_TRUE(runner().syncPOSInvoices(false));
    EXPECT_EQ(script().runs, (QStringList{"bkwSyncWeb:invoices", "bkwSyncPOS:invoices"}));
}

TEST_F(SyncRunner, PullThatAddsProductsClosesKeptForms)
{
    for (const int added : {0, 3}) {
        SCOPED_TRACE(added);
        synctest::reset();
        m_runner.reset();
        start(true);
        forms.closedAll = 0;
        forms.count = 1; // kept hidden: not visible
        forms.visible = 0;
        script().productsAdded = added;
        EXPECT_TRUE(runner().syncPOS(false));
        EXPECT_EQ(forms.closedAll, added ? 1 : 0);
    }
}

// Interactive: the progress window shows for every direction and offers
// Cancel only for the pull and the push, whose Cancel reaches the engine.
TEST_F(SyncRunner, ProgressWindowOffersCancelOnlyForThePullAndThePush)
{
    start();
    script().pressCancel = true;
    for (const Direction& d : kDirections) EXPECT_TRUE((runner().*d.run)(false)) << d.name;
    EXPECT_EQ(script().progress, (QStringList{"plain", "plain", "cancellable", "cancellable"}));
    EXPECT_EQ(script().cancelled, (QList<bool>{false, false, true, true}));
    // The engines count their rows done; the window takes each report as one
    // step, so three rows of three fill it and no more.
    EXPECT_EQ(script().progressSteps, QStringList(4, QStringLiteral("3/3")));
}

// The engine's summary reaches the user unless the caller asked for quiet
// progress; in quiet mode nothing at all is bound or shown.
TEST_F(SyncRunner, MessagesAndProgressFollowTheQuietFlags)
{
    const struct {
        bool quietApp;
        bool quietWithProgress;
        bool summaryShown;
        const char* progress;
        bool bound;
    } cases[] = {
        {false, false, true, "cancellable", true},
        {false, true, false, "cancellable", true},
        {true, false, false, "none", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quietApp << c.quietWithProgress);
        synctest::reset();
        m_runner.reset();
        start(c.quietApp);
        EXPECT_TRUE(runner().syncPOS(c.quietWithProgress));
        EXPECT_EQ(boxTexts().contains(QStringLiteral("bkwSyncPOS sync complete.")), c.summaryShown);
        EXPECT_EQ(script().progress, QStringList{QString::fromLatin1(c.progress)});
        EXPECT_EQ(script().connections > 0, c.bound) << script().connections;
    }
}

TEST_F(SyncRunner, OrdersByStatusAskThePickerUnlessQuiet)
{
    const struct {
        const char* by;
        const char* store;
        bool quiet;
        bool cancel;
        bool answer;
        int shown;
        const char* status;
    } cases[] = {
        {"Status", "BigCommerce", false, false, true, 1, "11"},
        {"Shipped", "BigCommerce", false, true, false, 1, ""},
        {"Status", "BigCommerce", true, false, true, 0, "2"},
        {"Status", "Shopify", false, false, true, 0, ""},
        {"Since Last Order", "BigCommerce", false, false, true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.by << " " << c.store << " quiet " << c.quiet);
        synctest::reset();
        m_runner.reset();
        start(c.quiet);
        app->setProperty("cWebApp", QString::fromLatin1(c.store));
        web->setProperty("cGetInvoicesBy", QString::fromLatin1(c.by));
        script().cancelPicker = c.cancel;
        app->setProperty("tLastWebInvoiceSync", kEarlier);
        EXPECT_EQ(runner().syncWebInvoices(false), c.answer);
        EXPECT_EQ(script().pickerShown, c.shown);
        EXPECT_EQ(script().statusID, QString::fromLatin1(c.status));
        EXPECT_EQ(script().runs.size(), c.answer ? 1 : 0);
        if (!c.answer) {
            EXPECT_EQ(app->property("tLastWebInvoiceSync").toDateTime(), kEarlier);
        }
    }
}

// The push copies the dialog's choices; "Everything" holds for one run.
TEST_F(SyncRunner, PushTakesTheDialogsChoicesAndForceLastsOneRun)
{
    start();
    synctest::registerRecordingJob(QStringLiteral("maintPhoto"));
    script().forceOnShow = true;
    EXPECT_TRUE(runner().syncWeb(false));
    EXPECT_EQ(script().optionsShown, 1);
    EXPECT_TRUE(script().webFlags.value("lForce").toBool());
    EXPECT_TRUE(script().webFlags.value("lSyncImages").toBool());
    EXPECT_FALSE(script().webFlags.value("lSyncQuantities").toBool());
    EXPECT_FALSE(app->property("lSyncForce").toBool());
    // The chain ran before the push and, with a step run, left its window
    // without Cancel; unforced, the step does not run twice a day.
    EXPECT_EQ(script().jobs, QStringList{"maintPhoto"});
    EXPECT_EQ(script().progress, QStringList{"plain"});
    EXPECT_TRUE(runner().syncWeb(false));
    EXPECT_EQ(script().jobs, QStringList{"maintPhoto"});

    script().cancelOptions = true;
    EXPECT_FALSE(runner().syncWeb(false));
    EXPECT_EQ(script().runs.size(), 2);
}

TEST_F(SyncRunner, MissingDialogAnswersLikeACancel)
{
    start(true);
    web->setProperty("cGetInvoicesBy", QStringLiteral("Status"));
    script().missing = QStringList{"bkwWebSyncOptions", "orderStatusPicker"};
    EXPECT_FALSE(runner().syncWeb(false));
    EXPECT_FALSE(runner().syncWebInvoices(false));
    EXPECT_TRUE(script().runs.isEmpty());
}

TEST_F(SyncRunner, SyncAllRunsTheChainAndLogsEachStep)
{
    const QStringList completed{"Completed web invoice sync.", "Completed back office invoice sync.",
                                "Completed back office sync.", "Completed web sync."};
    const struct {
        const char* name;
        bool canSyncOrders;
        bool cancelPicker;
        const char* refuse;
        QStringList runs;
        QStringList lines;
        bool stood;
    } cases[] = {
        {"whole chain", true, false, "",
         {"bkwSyncWeb:invoices", "bkwSyncPOS:invoices", "bkwSyncPOS:", "bkwSyncWeb:"}, completed, true},
        {"back office takes no orders", false, false, "", {"bkwSyncWeb:invoices", "bkwSyncPOS:", "bkwSyncWeb:"},
         completed, true},
        {"picker cancelled", true, true, "", {},
         {"Web invoice sync failed: this build has no order status picker to choose the orders by. Sync all aborted.",
          "Back office invoice sync not run. Sync all aborted.", "Back office sync not run. Sync all aborted.",
          "Web sync not run. Sync all aborted."},
         false},
        {"back office engine refused", true, false, "bkwSyncPOS", {"bkwSyncWeb:invoices"},
         {"Completed web invoice sync.",
          "Back office invoice sync failed: no sync engine is registered for the back office (bkwSyncPOS). Sync all "
          "aborted.",
          "Back office sync not run. Sync all aborted.", "Web sync not run. Sync all aborted."},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        synctest::reset();
        m_runner.reset();
        start(true);
        QFile::remove(app->cXMLPath() + QStringLiteral("AutoRun.log.txt"));
        app->setProperty("lLogAutoRun", true);
        web->setProperty("cGetInvoicesBy", QStringLiteral("Status"));
        backOffice->setProperty("lCanSyncOrders", c.canSyncOrders);
        // Quiet: the picker is never shown, so its cancel is a missing picker.
        if (c.cancelPicker) script().missing << QStringLiteral("orderStatusPicker");
        if (*c.refuse) script().refuse << QString::fromLatin1(c.refuse);
        EXPECT_EQ(runner().syncAll(), c.stood);
        EXPECT_EQ(script().runs, c.runs);
        EXPECT_EQ(autoRunLines(), c.lines);
        EXPECT_EQ(script().optionsShown, 0) << "Sync All never asks";
    }
}

// The push of Sync All takes the dialog's defaults, never forced.
TEST_F(SyncRunner, SyncAllPushUsesTheDialogDefaults)
{
    start();
    EXPECT_TRUE(runner().syncAll());
    EXPECT_EQ(script().optionsShown, 0);
    EXPECT_FALSE(script().webFlags.value("lForce").toBool());
    EXPECT_FALSE(script().webFlags.value("lSyncCustomers").toBool());
    EXPECT_TRUE(script().webFlags.value("lSyncProducts").toBool());
    // No summary box: Sync All passes quiet progress to every step.
    EXPECT_FALSE(boxTexts().contains(QStringLiteral("bkwSyncWeb sync complete.")));
}

TEST_F(SyncRunner, MissingJobIsARefusedStep)
{
    start(true);
    EXPECT_TRUE(bkwSyncRunner::runJob(QStringLiteral("batchMaintDaily")));
    // A build without the chain.
    bkObjectFactory::registerClass(QStringLiteral("batchMaintDaily"), [](const QVariantList&) -> QObject* { return nullptr; });
    EXPECT_FALSE(bkwSyncRunner::runJob(QStringLiteral("batchMaintDaily")));
    EXPECT_FALSE(bkwSyncRunner::runJob(QStringLiteral("noSuchJob")));
}

// The running-sync test asks one engine, made once without starting it.
TEST_F(SyncRunner, RunningSyncIsAskedOfOneKeptEngine)
{
    start(true);
    EXPECT_FALSE(app->isSyncRunning());
    QObject* kept = app->oSync();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->property("lNoAutoStart").toBool());
    // A running direction holds the sync log: this workstation syncs.
    std::unique_ptr<bkwSyncEngine> running(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS)));
    ASSERT_TRUE(running);
    EXPECT_TRUE(app->isSyncRunning());
    // While it runs no second engine starts.
    EXPECT_FALSE(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncWeb)));
    running.reset();
    EXPECT_FALSE(app->isSyncRunning());
    EXPECT_EQ(app->oSync(), kept);
}

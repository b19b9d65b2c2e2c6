/*
 * Runs the two sync recipes with a recording main window, a recording web engine and a daily chain
 * whose due step is a recording photo job. All three write to one shared event list, so pull,
 * chain and push are compared as a single sequence. A recipe answers true when it ran through and
 * false when a step refused or no engine could be made. The engine's answer becomes the last web
 * sync stamp if it is a valid time, and the refresh timer has to end as it began.
 */
#include "MaintTestSupport.h"
#include "SyncRecipes.h"
#include "bkwSyncEngine.h"

#include <QTimer>

namespace {

using namespace mainttest;

// The main window's operations: each records its call and answers as told.
class Window : public QObject {
    Q_OBJECT
public:
    // Bare operation names, without the quiet suffix that an event may carry.
    QStringList refuse;
    Q_INVOKABLE bool syncPOS(bool quiet = false) { return step(quiet ? "syncPOS quiet" : "syncPOS"); }
    Q_INVOKABLE bool syncPOSInvoices() { return step("syncPOSInvoices"); }
    Q_INVOKABLE bool syncWebInvoices() { return step("syncWebInvoices"); }

private:
    // The event is recorded before the answer is chosen, so a refused step still appears, as the
    // last one. Only the part before the first space is compared: refusing syncPOS also refuses
    // "syncPOS quiet".
    bool step(const QString& name)
    {
        events() << name;
        return !refuse.contains(name.section(' ', 0, 0));
    }
};

// The web engine: records the flags it was given; answers the time set.
class WebEngine : public bkwSyncEngine {
    Q_OBJECT
public:
    // Held outside the object because the engine is made through its registration, so the test can
    // set the answer before an engine exists.
    static QDateTime& answer()
    {
        static QDateTime a;
        return a;
    }
    QDateTime sync(const QString&) override
    {
        QStringList on;
        for (const char* f : {"lForce", "lSyncImages", "lSyncCategories", "lSyncSubCategories", "lSyncSalesReps",
                              "lSyncCustomers", "lSyncOEM", "lSyncQuantities", "lSyncProdStatuses", "lSyncProducts",
                              "lSyncFamilies"})
            if (property(f).toBool()) on << QString::fromLatin1(f);
        // The flags that are on appear in the order of the list above, not in the order in which
        // they were set.
        events() << "push " + on.join(',');
        return answer();
    }
};

class Recipes : public MaintTest {
protected:
    void SetUp() override
    {
        MaintTest::SetUp();
        registerRecordingJobs({"maintPhoto"});
        bk::shell::registerSyncEngine<WebEngine>(QString::fromLatin1(bkwSyncEngine::kSyncWeb));
        WebEngine::answer() = today(10, 0, 0);
        shelltest::RecordingApp& a = newApp(true);
        a.setProperty("lLogAutoRun", true);
        a.setProperty("oAppMainForm", QVariant::fromValue<QObject*>(&window));
        // What matters is whether the timer runs; a minute is long enough for it not to fire
        // during a short test.
        timer.setInterval(60000);
        m_timer.emplace("oRefreshTimer", bk::QObjectAdapter::wrap(&timer));
    }
    void TearDown() override
    {
        // The application would otherwise keep a pointer to the fixture's window. The check covers
        // a SetUp that stopped before an application was made.
        if (app) app->setProperty("oAppMainForm", QVariant::fromValue<QObject*>(nullptr));
        // The global is withdrawn while the timer it wraps still exists.
        m_timer.reset();
        MaintTest::TearDown();
    }

    Window window;
    QTimer timer;

private:
    std::optional<bk::GlobalScope> m_timer;
};

} // namespace

// Each recipe's steps in order, the chain between the pull and the push,
// its lines, and the timer as it was before.
TEST_F(Recipes, StepsRunInOrderWithTheChainBeforeThePush)
{
    const struct {
        const char* name;
        std::function<QVariant()> run;
        bool timerOn;
        QStringList events;
        QStringList lines;
    } cases[] = {
        {"no quantities", [] { return batchSyncNoQty().run(); }, true,
         {"syncPOS quiet", "maintPhoto", "push lSyncImages,lSyncCategories,lSyncOEM,lSyncProducts,lSyncFamilies"},
         {"Completed back office sync.", "Daily Photo Maintenance completed.", "Completed web sync."}},
        {"quantities only", [] { return batchSyncQtyOnly().run(); }, false,
         {"syncWebInvoices", "syncPOSInvoices", "syncPOS", "maintPhoto", "push lSyncQuantities"},
         {"Completed web invoice sync.", "Completed POS invoice sync.", "Completed back office sync.",
          "Daily Photo Maintenance completed.", "Completed web sync (qty only)."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events().clear();
        // The log gathers lines from run to run, and each case compares the whole of it.
        QFile::remove(app->cXMLPath() + QStringLiteral("AutoRun.log.txt"));
        // An empty photo stamp makes that step due, and a product stamp of 8:00 today makes the
        // product step not due, so the chain runs just the photo job.
        app->setProperty("tLastMaintPhoto", QDateTime());
        app->setProperty("tLastDailyMaintProduct", today(8, 0, 0));
        // One case starts with the timer running and one with it stopped, so a recipe that always
        // started it at the end would fail.
        if (c.timerOn) timer.start();
        else timer.stop();
        EXPECT_EQ(c.run(), QVariant(true));
        EXPECT_EQ(events(), c.events) << events().join('|').toStdString();
        EXPECT_EQ(autoRunLines(), c.lines) << autoRunLines().join('|').toStdString();
        EXPECT_EQ(app->property("tLastWebSync").toDateTime(), today(10, 0, 0));
        EXPECT_EQ(timer.isActive(), c.timerOn);
    }
}

// A refused step ends the recipe as refused, with no chain and no push; a
// push that was cancelled keeps the last web sync stamp.
TEST_F(Recipes, ARefusalStopsTheRecipeAndACancelledPushKeepsTheStamp)
{
    const struct {
        QString refused;
        bool noQty;
        QStringList events;
    } cases[] = {
        {"syncPOS", true, {"syncPOS quiet"}},
        {"syncPOS", false, {"syncWebInvoices", "syncPOSInvoices", "syncPOS"}},
        {"syncWebInvoices", false, {"syncWebInvoices"}},
        {"syncPOSInvoices", false, {"syncWebInvoices", "syncPOSInvoices"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.refused + (c.noQty ? " no quantities" : " quantities only")).toStdString());
        events().clear();
        window.refuse = {c.refused};
        timer.start();
        EXPECT_EQ(c.noQty ? batchSyncNoQty().run() : batchSyncQtyOnly().run(), QVariant(false));
        EXPECT_EQ(events(), c.events) << events().join('|').toStdString();
        // The timer has to come back on the refused path as well, not just after a complete run.
        EXPECT_TRUE(timer.isActive());
    }

    window.refuse.clear();
    // No web engine in this build: refused after the pull.
    bkObjectFactory::registerClass(QString::fromLatin1(bkwSyncEngine::kSyncWeb), [](const QVariantList&) -> QObject* { return nullptr; });
    events().clear();
    EXPECT_EQ(batchSyncNoQty().run(), QVariant(false));
    EXPECT_EQ(events(), QStringList{"syncPOS quiet"});

    // The registration above took the engine's place, so the working one has to be put back before
    // the next recipe.
    bk::shell::registerSyncEngine<WebEngine>(QString::fromLatin1(bkwSyncEngine::kSyncWeb));
    const QDateTime before = today(8, 0, 0);
    app->setProperty("tLastWebSync", before);
    // An empty time stands for a cancelled push. The recipe still ends as done, and the stamp
    // stays at 8:00.
    WebEngine::answer() = QDateTime();
    EXPECT_EQ(batchSyncQtyOnly().run(), QVariant(true));
    EXPECT_EQ(app->property("tLastWebSync").toDateTime(), before);
}

#include "recipesTest.moc"

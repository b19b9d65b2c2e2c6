/*
 * Runs the two fixed sync sequences: main window operations first, then a push to the web store
 * with a fixed set of step flags. Each sequence stops at the first operation that refuses, and
 * what ran before it stays done and logged. Both end in the same push, which differs only in the
 * flag function and the log text they pass in.
 */
#include "SyncRecipes.h"

#include "MaintKit.h"
#include "MaintSteps.h"
#include "QObjectAdapter.h"
#include "bkwSyncEngine.h"

using namespace bk::maintenance;
using bk::QObjectAdapter;

// A missing main window or an operation it does not have counts as a refusal, just like an
// operation that answers false.
bool bkwSyncRecipe::mainWindow(const char* operation, const QVariantList& args)
{
    QObject* form = QObjectAdapter::objectOf(appValue("oAppMainForm"));
    if (!form || !QObjectAdapter::hasMethod(form, operation)) return false;
    return call(form, operation, args).toBool();
}

// The flags come as a plain function pointer, so the lambdas passed in cannot capture anything.
// The engine is made before the daily chain runs; when none can be had, the chain is not started
// either.
bool bkwSyncRecipe::push(void (*flags)(bkwSyncEngine&), const QString& completed)
{
    Owned made(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncWeb)));
    auto* engine = qobject_cast<bkwSyncEngine*>(made.get());
    if (!engine) return false;
    flags(*engine);
    batchMaintDaily().run();
    const QDateTime done = engine->sync();
    made.reset();
    // A cancelled push keeps the stamp of the last one.
    if (done.isValid()) setAppValue("tLastWebSync", done);
    saveOptions();
    if (QObject* web = QObjectAdapter::globalObject("oWebApp"))
        call(QObjectAdapter::objectOf(QObjectAdapter::readProperty(web, "oOptionsMgr")), "save");
    logAutoRun(completed);
    return true;
}

QVariant batchSyncNoQty::run()
{
    // Lives until the method returns, so it spans the push as well as the back office sync.
    TimerOff timerOff;
    if (!mainWindow("syncPOS", {true})) return false;
    logAutoRun(QStringLiteral("Completed back office sync."));
    return push(
        [](bkwSyncEngine& e) {
            // Only the flags named here are set; the engine's other step flags keep the values it
            // was made with.
            for (const char* on : {"lSyncImages", "lSyncCategories", "lSyncOEM", "lSyncProducts", "lSyncFamilies"})
                e.setProperty(on, true);
            e.setProperty("lForce", false);
            e.setProperty("lSyncQuantities", false);
        },
        QStringLiteral("Completed web sync."));
}

QVariant batchSyncQtyOnly::run()
{
    TimerOff timerOff;
    if (!mainWindow("syncWebInvoices")) return false;
    logAutoRun(QStringLiteral("Completed web invoice sync."));
    if (!mainWindow("syncPOSInvoices")) return false;
    logAutoRun(QStringLiteral("Completed POS invoice sync."));
    if (!mainWindow("syncPOS")) return false;
    logAutoRun(QStringLiteral("Completed back office sync."));
    return push(
        [](bkwSyncEngine& e) {
            // Turns the named steps off one by one, which leaves quantities as the step switched
            // on here. A step flag added to the engine later has to be added to this list too if
            // it may be on by default.
            for (const char* off : {"lForce", "lSyncImages", "lSyncCategories", "lSyncSubCategories", "lSyncSalesReps",
                                    "lSyncCustomers", "lSyncOEM", "lSyncProdStatuses", "lSyncProducts", "lSyncFamilies"})
                e.setProperty(off, false);
            e.setProperty("lSyncQuantities", true);
        },
        QStringLiteral("Completed web sync (qty only)."));
}

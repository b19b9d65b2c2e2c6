/*
 * Runs one sync direction, or the four in a chain, through one common sequence: take a JobGuard,
 * make the progress window and the engine, wire the engine's signals, call sync, keep a valid
 * completion time, release the engine and have the main window redrawn. Dialogs, jobs and engines
 * are made by name, so much of the traffic goes through property names and methods looked up at
 * run time. A direction that stops early leaves its reason in m_why through refuse; syncAll clears
 * that before each step and puts the refusal back at the end.
 */
#include "bkwSyncRunner.h"

#include "BuiltClasses.h"
#include "JobGuard.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "RefreshTimerOff.h"
#include "bkObjectFactory.h"
#include "bkOptionsJSON.h"
#include "bkOptionsMgr.h"
#include "bkWexmora.h"
#include "bkwSyncEngine.h"

#include <QDateTime>
#include <QMetaObject>

#include <functional>
#include <memory>

using bk::MemberKit;
using bk::QObjectAdapter;
using bk::Value;

namespace {

const QString kInvoices = QStringLiteral("invoices");

// A null object or a missing method gives an invalid QVariant instead of an error, so callers can
// convert the answer at once: an object without countVisible counts as 0 visible forms.
QVariant call(QObject* o, std::string_view method)
{
    if (!o || !QObjectAdapter::hasMethod(o, method)) return {};
    return QObjectAdapter::toVariant(QObjectAdapter::invoke(o, method, {}));
}

// A dialog of another subsystem shown modally (style 1).
void showModal(QObject* dialog)
{
    // The lookup wants the exact signature, so a plain show() does not count. A null dialog or one
    // without show(int) is passed over silently.
    if (dialog && dialog->metaObject()->indexOfMethod("show(int)") >= 0)
        QMetaObject::invokeMethod(dialog, "show", Q_ARG(int, 1));
}

// A null object reads as an invalid QVariant, which converts to false, 0 or an empty string.
// Callers can therefore pass the result of a global lookup without testing it first.
QVariant read(const QObject* o, std::string_view name) { return o ? QObjectAdapter::readProperty(o, name) : QVariant(); }

void release(QObject* o) { MemberKit::release(o); }

// Lets a unique_ptr hand its object to release on each way out, so the early refusals below need
// no clean-up of their own.
struct Released {
    void operator()(QObject* o) const { release(o); }
};
using Owned = std::unique_ptr<QObject, Released>;

// Every binding goes with the engine: unbinding is disconnecting the engine.
// It is released, not deleted, so that its clean-up runs.
struct EngineDeleter {
    void operator()(bkwSyncEngine* e) const
    {
        // Must come before the release: whatever the engine emits while it is being cleaned up
        // then no longer reaches the application or the progress window.
        QObject::disconnect(e, nullptr, nullptr, nullptr);
        release(e);
    }
};
using Engine = std::unique_ptr<bkwSyncEngine, EngineDeleter>;

QObject* global(const char* name) { return QObjectAdapter::globalObject(name); }

} // namespace

bkwSyncRunner::bkwSyncRunner(bkWexmora* app, QObject* window, QObject* parent)
    : QObject(parent), m_app(app), m_window(window)
{
}

// m_app is a QPointer, so a run whose application object was never given, or has been destroyed
// since, counts as quiet too.
bool bkwSyncRunner::quiet() const { return !m_app || m_app->lQuiet(); }

bool bkwSyncRunner::runJob(const QString& key, const QVariantList& values, QString* why)
{
    Owned job(bk::makeIfBuilt(key));
    // A key that makes nothing and an object without a run method are the same refusal to the
    // caller.
    if (!job || !QObjectAdapter::hasMethod(job.get(), "run")) {
        if (why) *why = QStringLiteral("the key '") + key + QStringLiteral("' made no job in this build");
        return false;
    }
    std::vector<Value> args;
    for (const QVariant& v : values) args.push_back(QObjectAdapter::toValue(v));
    // A job that answers false did not do its work (no engine could be made).
    const QVariant answer = QObjectAdapter::toVariant(QObjectAdapter::invoke(job.get(), "run", args));
    // Only a bool false means failure. A job that answers nothing, or a value of another type,
    // counts as done.
    const bool done = answer.typeId() != QMetaType::Bool || answer.toBool();
    if (!done && why) *why = QStringLiteral("the job '") + key + QStringLiteral("' answered that it did not run");
    return done;
}

bool bkwSyncRunner::refuse(const QString& why)
{
    // A direction that succeeds leaves m_why alone, so the text means something only right after a
    // false answer.
    m_why = why;
    return false;
}

QString bkwSyncRunner::noEngine(const char* className)
{
    // For bkwSyncWeb the text is "no sync engine is registered for the web store (bkwSyncWeb)";
    // any other class name is worded as the back office.
    const bool web = QString::fromLatin1(className) == QLatin1String(bkwSyncEngine::kSyncWeb);
    return QStringLiteral("no sync engine is registered for the ") +
           (web ? QStringLiteral("web store") : QStringLiteral("back office")) + QStringLiteral(" (") +
           QString::fromLatin1(className) + QStringLiteral(")");
}

QObject* bkwSyncRunner::makeProgress(bool cancellable)
{
    // Nothing is shown in an unattended run.
    if (quiet()) return nullptr;
    // The caller owns the result and wraps it in Owned. It may be null here as well, when the
    // build has no such class; bind and showProgress both accept that.
    QObject* progress = bk::makeIfBuilt(QStringLiteral("bkProgress"));
    if (progress) progress->setProperty("lCancellable", cancellable);
    return progress;
}

void bkwSyncRunner::bind(bkwSyncEngine* e, QObject* progress, bool messages, bool cancel)
{
    // Unattended, nothing is bound at all.
    if (quiet()) return;
    if (messages) {
        // The connection's context is the runner, so it can outlive the application object; the
        // guarded pointer turns a late message into nothing.
        QPointer<bkWexmora> app = m_app;
        connect(e, &bkwSyncEngine::postMessage, this,
                [app](const QString& text, bool wait, int type, int timeoutMs, bool onTop) {
                    if (app) app->postMessage(text, wait, type, timeoutMs, onTop);
                });
    }
    if (!progress) return;
    // By name: the dialog is whatever class the factory's key gives.
    QPointer<QObject> p = progress;
    // The window is the context object of these connections, so Qt drops them when it is
    // destroyed, even if the engine is still there. invokeMethod matches name and argument types
    // at run time: the Q_ARG types must agree with what the window declares, or the call is not
    // made and Qt only logs a warning.
    connect(e, &bkwSyncEngine::progressReset, progress, [p] { QMetaObject::invokeMethod(p, "reset", Q_ARG(bool, false)); });
    connect(e, &bkwSyncEngine::progressCaption, progress,
            [p](const QString& t) { QMetaObject::invokeMethod(p, "setCaption", Q_ARG(QString, t)); });
    connect(e, &bkwSyncEngine::progressTotal, progress, [p](qint64 n, bool additive) {
        QMetaObject::invokeMethod(p, "setTotal", Q_ARG(qint64, n), Q_ARG(bool, additive));
    });
    // The engine reports the count of rows done; each report is one step of
    // the window, which adds what it is given.
    connect(e, &bkwSyncEngine::progressUpdate, progress,
            [p](qint64) { QMetaObject::invokeMethod(p, "update", Q_ARG(QVariant, QVariant())); });
    connect(e, &bkwSyncEngine::progressHide, progress, [p] { QMetaObject::invokeMethod(p, "hide"); });
    connect(e, &bkwSyncEngine::progressStatus, progress,
            [p](const QString& t) { QMetaObject::invokeMethod(p, "setStatus", Q_ARG(QString, t)); });
    // The string form of connect is needed because the window's class is not known at compile
    // time. Testing for the signal first spares a window without cancelProcess a failed connect
    // and its warning.
    if (cancel && progress->metaObject()->indexOfSignal("cancelProcess()") >= 0)
        connect(progress, SIGNAL(cancelProcess()), e, SLOT(cancelSync()));
}

void bkwSyncRunner::showProgress(QObject* progress)
{
    // Modeless: the engine pumps events, so Cancel stays live.
    if (progress) QMetaObject::invokeMethod(progress, "show", Q_ARG(int, 2));
}

void bkwSyncRunner::afterDirection()
{
    // Null when none was given, and also when the window was destroyed while the engine was
    // pumping events.
    if (!m_window) return;
    if (m_window->metaObject()->indexOfMethod("animate()") >= 0) QMetaObject::invokeMethod(m_window, "animate");
    if (m_window->metaObject()->indexOfMethod("refresh()") >= 0) QMetaObject::invokeMethod(m_window, "refresh");
}

bool bkwSyncRunner::formsInTheWay()
{
    QObject* forms = global("oForms");
    // Without an oForms object, nothing can stand in the way and the sync goes on.
    if (!forms || call(forms, "countVisible").toInt() <= 0) return false;
    if (m_app) m_app->postMessage(QStringLiteral("Please close all forms before syncing."));
    return true;
}

void bkwSyncRunner::optionStore(QObject* store, bool save)
{
    // Null is expected here: saveProfileOptions passes it on when a profile has no oOptionsMgr.
    if (!store) return;
    if (auto* xml = qobject_cast<bkOptionsMgr*>(store)) {
        save ? xml->save() : xml->load();
        return;
    }
    if (auto* json = qobject_cast<bkOptionsJSON*>(store)) {
        save ? json->save() : json->load();
        return;
    }
    // A store of any other class is reached by method name and skipped when it has no such method.
    call(store, save ? "save" : "load");
}

void bkwSyncRunner::saveProfileOptions(const char* name)
{
    if (QObject* profile = global(name)) optionStore(read(profile, "oOptionsMgr").value<QObject*>(), true);
}

bool bkwSyncRunner::syncWebInvoices(bool quietWithProgress)
{
    bk::ui::JobGuard job;
    // Declared before the engine so that on an early return the engine is destroyed first, while
    // the window it is bound to still exists.
    Owned progress(makeProgress(false));
    Engine engine(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncWeb)));
    if (!engine) return refuse(noEngine(bkwSyncEngine::kSyncWeb));
    bind(engine.get(), progress.get(), !quietWithProgress, false);

    QObject* web = global("oWebApp");
    // Only the values "Shipped" and "Status", together with the one web store tested below, need a
    // status from the picker. Any other combination goes straight to the sync and leaves cStatusID
    // as the engine has it.
    const QString by = read(web, "cGetInvoicesBy").toString();
    if ((by == QLatin1String("Shipped") || by == QLatin1String("Status")) &&
        read(m_app, "cWebApp").toString() == QLatin1String("BigCommerce")) {
        Owned picker(bk::makeIfBuilt(QStringLiteral("orderStatusPicker")));
        // A build without the picker cannot ask: the same as a cancel.
        if (!picker) return refuse(QStringLiteral("this build has no order status picker to choose the orders by"));
        // A quiet run does not show the picker; the cStatusID it was made with then goes to the
        // engine.
        if (!quiet()) {
            showModal(picker.get());
            if (read(picker.get(), "lCancelled").toBool()) return refuse(QStringLiteral("the order status choice was cancelled"));
        }
        if (QObject* orders = engine->oWebInvoices())
            orders->setProperty("cStatusID", read(picker.get(), "cStatusID").toString());
    }
    showProgress(progress.get());

    // An empty answer is a run stopped early: the stamp of the last whole
    // run stays, or the next run would fetch every order again.
    const QDateTime done = engine->sync(kInvoices);
    // Set before saveOptions, which would otherwise write the previous stamp.
    if (done.isValid() && m_app) m_app->setProperty("tLastWebInvoiceSync", done);
    // The window object lives until the function returns, so it is hidden here, ahead of the
    // redraw.
    if (progress) QMetaObject::invokeMethod(progress.get(), "hide");
    if (m_app) m_app->saveOptions();
    saveProfileOptions("oWebApp");
    // Released before the redraw, so that the main window can be closed again by then, unless
    // another engine still blocks it.
    engine.reset();
    afterDirection();
    return true;
}

bool bkwSyncRunner::syncPOSInvoices(bool quietWithProgress)
{
    bk::ui::JobGuard job;
    Owned progress(makeProgress(false));
    Engine engine(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS)));
    if (!engine) return refuse(noEngine(bkwSyncEngine::kSyncPOS));
    bind(engine.get(), progress.get(), !quietWithProgress, false);
    showProgress(progress.get());

    const QDateTime done = engine->sync(kInvoices);
    // This stamp belongs to the back office profile, not to the application, so that profile's
    // options are the ones saved below.
    if (QObject* bo = global("oBackOfficeApp"); bo && done.isValid()) bo->setProperty("tLastBOInvoiceSync", done);
    saveProfileOptions("oBackOfficeApp");
    engine.reset();
    afterDirection();
    return true;
}

bool bkwSyncRunner::syncPOS(bool quietWithProgress)
{
    bk::ui::JobGuard job;
    // Tested before the engine is made, because making it already starts it.
    if (formsInTheWay()) return refuse(QStringLiteral("forms were open"));
    Engine engine(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS)));
    if (!engine) return refuse(noEngine(bkwSyncEngine::kSyncPOS));
    Owned progress(makeProgress(true));
    bind(engine.get(), progress.get(), !quietWithProgress, true);
    showProgress(progress.get());

    const QDateTime done = engine->sync();
    // New products are not in the lists of kept forms.
    if (engine->nProductsAdd() > 0)
        if (QObject* forms = global("oForms"); forms && read(forms, "count").toInt() > 0) call(forms, "closeAll");
    if (done.isValid() && m_app) m_app->setProperty("tLastPOSSync", done);
    // Not earlier: the count of added products above is read from the engine. The window its
    // signals go to follows it.
    engine.reset();
    progress.reset();
    if (m_app) m_app->saveOptions();
    afterDirection();
    return true;
}

bool bkwSyncRunner::syncWeb(bool quietWithProgress)
{
    bk::ui::JobGuard job;
    if (formsInTheWay()) return refuse(QStringLiteral("forms were open"));
    // Without the dialog nobody can say what to send: the same as a cancel.
    const QString noOptions = QStringLiteral("this build has no web sync options to say what to send");
    if (!bkObjectFactory::isRegistered(QStringLiteral("bkwWebSyncOptions"))) return refuse(noOptions);
    Owned options(bkObjectFactory::createInstance(QStringLiteral("bkwWebSyncOptions"), {}));
    if (!options) return refuse(noOptions);
    // "Everything" holds for this one run.
    struct ForceBack {
        QPointer<bkWexmora> app;
        ~ForceBack()
        {
            // Runs on each return from here on, also after a cancelled dialog or a missing engine.
            // The engine gets its own copy of the flag below, so the reset does not touch a run
            // under way.
            if (app) app->setProperty("lSyncForce", false);
        }
    } forceBack{m_app};
    call(options.get(), "refresh");
    // When the dialog is not shown, lCancelled and the flags are read as refresh left them.
    if (!quietWithProgress) showModal(options.get());
    if (read(options.get(), "lCancelled").toBool()) return refuse(QStringLiteral("the web sync options were cancelled"));

    Engine engine(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncWeb)));
    if (!engine) return refuse(noEngine(bkwSyncEngine::kSyncWeb));
    Owned progress(makeProgress(true));
    engine->setProperty("lForce", read(m_app, "lSyncForce").toBool());
    // These names are the same on the dialog and the engine. They must match declared properties:
    // setProperty with an unknown name just adds a dynamic property, and the engine's member would
    // keep its default.
    for (const char* flag : {"lSyncImages", "lSyncCategories", "lSyncCustomers", "lSyncOEM", "lSyncSalesReps",
                             "lSyncQuantities", "lSyncProducts", "lSyncFamilies"})
        engine->setProperty(flag, read(options.get(), flag).toBool());
    // Kept out of the list because the dialog calls it lSyncProdStatus and the engine
    // lSyncProdStatuses.
    engine->setProperty("lSyncProdStatuses", read(options.get(), "lSyncProdStatus").toBool());
    bind(engine.get(), progress.get(), !quietWithProgress, true);
    showProgress(progress.get());

    // The answer is not used, so a build without this job, or a job that did not run, does not
    // stop the sync. The window handed over is null in a quiet run.
    runJob(QStringLiteral("batchMaintDaily"), {QObjectAdapter::fromObject(progress.get()), false});
    const QDateTime done = engine->sync();
    if (done.isValid() && m_app) m_app->setProperty("tLastWebSync", done);
    engine.reset();
    if (m_app) m_app->saveOptions();
    saveProfileOptions("oWebApp");
    progress.reset();
    options.reset();
    afterDirection();
    return true;
}

bool bkwSyncRunner::syncAll()
{
    // Each direction takes its own JobGuard as well, so the guards nest.
    bk::ui::JobGuard job;
    bk::ui::RefreshTimerOff timerOff;
    const auto log = [this](const QString& line) {
        if (m_app) m_app->logAutoRun(line);
    };
    // The order is the order of the run. The back office invoice step answers true without syncing
    // when lCanSyncOrders is false or there is no back office, so the chain goes on past it.
    const struct {
        const char* name;
        std::function<bool()> run;
    } steps[] = {
        {"Web invoice sync", [this] { return syncWebInvoices(true); }},
        {"Back office invoice sync",
         [this] { return !read(global("oBackOfficeApp"), "lCanSyncOrders").toBool() || syncPOSInvoices(true); }},
        {"Back office sync", [this] { return syncPOS(true); }},
        {"Web sync", [this] { return syncWeb(true); }},
    };
    // Each step's line says what became of it: done, failed and why, or not
    // run because one before it failed.
    bool ok = true;
    QString refusedStep, refusedWhy;
    for (const auto& step : steps) {
        const QString name = QString::fromLatin1(step.name);
        if (!ok) {
            log(name + QStringLiteral(" not run. Sync all aborted."));
            continue;
        }
        // Keeps a step that gives no reason from inheriting an older one.
        m_why.clear();
        ok = step.run();
        if (ok) {
            log(QStringLiteral("Completed ") + name.left(1).toLower() + name.mid(1) + QStringLiteral("."));
        } else {
            refusedStep = name;
            refusedWhy = m_why;
            // With a form open at the third step the log gets "Back office sync failed: forms were
            // open. Sync all aborted." and then "Web sync not run. Sync all aborted."
            log(refusalSentence(name, m_why) + QStringLiteral(" Sync all aborted."));
        }
    }
    // The first refusal is the one the run reports.
    m_refusedStep = refusedStep;
    // After a full chain both values are empty, which also wipes what an earlier chain left.
    m_why = refusedWhy;
    return ok;
}

QString bkwSyncRunner::refusalSentence(const QString& step, const QString& why)
{
    // The full stop is added here, so a reason must come without one.
    return step + (why.isEmpty() ? QStringLiteral(" failed.") : QStringLiteral(" failed: ") + why + QStringLiteral("."));
}

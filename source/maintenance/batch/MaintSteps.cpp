/*
 * Runs the daily maintenance chain one step at a time. batchMaintDaily::run makes a temporary
 * program for a step and ignores its answer, so a step that is not due or has no job does not stop
 * the next. Inside a step, run takes its names from spec(), checks the stamp and lets runJobs
 * make, bind and run the job; the stamp and the log lines follow. m_jobs owns the jobs until run
 * clears it, so the raw pointers handed around are borrowed.
 */
#include "MaintSteps.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "MaintKit.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"
#include "bkwMaint.h"

#include <QPointer>

using namespace bk::maintenance;

namespace {

// Deleter for m_jobs and m_own, which both hold their objects with a plain function pointer.
void releaseObject(QObject* o)
{
    if (o) bk::MemberKit::release(o);
}

bool quiet() { return bk::AppServices::current().lQuiet(); }

} // namespace

// Compares with local midnight of now, not with 24 hours ago: a stamp of 23:50 yesterday is due at
// 00:10, one of 00:05 today is not due at 23:00. A missing or invalid stamp counts as due.
bool bkwMaintStep::isDue(const QDateTime& stamp, const QDateTime& now)
{
    return !stamp.isValid() || stamp <= QDateTime(now.date(), QTime(0, 0));
}

bkwMaint* bkwMaintStep::makeJob(const char* key)
{
    const QString k = QString::fromLatin1(key);
    QObject* made = makeIfBuilt(k);
    auto* job = qobject_cast<bkwMaint*>(made);
    // The key can make an object of another kind; nothing else would own it, so it goes at once.
    if (made && !job) releaseObject(made);
    if (!job) {
        trace(QStringLiteral("The key \"") + k + QStringLiteral("\" makes no job in this build; step skipped."),
              QString::fromLatin1(metaObject()->className()));
        return nullptr;
    }
    m_jobs.emplace_back(job, &releaseObject);
    return job;
}

void bkwMaintStep::bind(bkwMaint* job, QObject* progress)
{
    if (quiet() || !progress) return;
    progress->setProperty("lCancellable", false);
    // The handlers copy this guarded pointer, so an event raised after the window is gone calls
    // nothing.
    QPointer<QObject> w(progress);
    const auto to = [w](const char* method, QVariantList args = {}) {
        if (w) call(w.data(), method, args);
    };
    QObject::connect(job, &bkwMaint::progressReset, progress, [to] { to("reset"); });
    QObject::connect(job, &bkwMaint::progressCaption, progress, [to](const QString& t) { to("setCaption", {t}); });
    QObject::connect(job, &bkwMaint::progressTotal, progress, [to](qint64 n) { to("setTotal", {n}); });
    // A negative count becomes update without an argument: 5 calls update(5), -1 calls update().
    QObject::connect(job, &bkwMaint::progressUpdate, progress, [to](qint64 n) {
        to("update", n < 0 ? QVariantList{} : QVariantList{n});
    });
    QObject::connect(job, &bkwMaint::progressHide, progress, [to] { to("hide"); });
    QObject::connect(job, &bkwMaint::progressStatus, progress, [to](const QString& t) { to("setStatus", {t}); });
    to("show", {2});
}

QDateTime bkwMaintStep::runJob(QObject* job, bool fromBatch)
{
    if (auto* m = qobject_cast<bkwMaint*>(job)) return m->doMaintenance(fromBatch);
    return {};
}

std::optional<QDateTime> bkwMaintStep::runJobs(QObject* progress)
{
    bkwMaint* job = makeJob(spec().jobKey);
    if (!job) return std::nullopt;
    bind(job, progress);
    return runJob(job, spec().fromBatch);
}

QVariant bkwMaintStep::run(const QVariant& toProgress, bool tlForce)
{
    QObject* progress = window(bk::QObjectAdapter::objectOf(toProgress));
    const Spec s = spec();
    if (!tlForce && !isDue(appValue(s.stamp).toDateTime(), bkwMaint::now())) return false;
    const std::optional<QDateTime> done = runJobs(progress);
    if (!done) {
        m_jobs.clear();
        return false;
    }
    // Only a job that returned stamps its step: one that faulted is due
    // again on the next chain.
    setAppValue(s.stamp, *done);
    saveOptions();
    const QString line = QString::fromLatin1(s.completion);
    bk::AppServices::current().sysLogMessage(line);
    logAutoRun(line);
    m_jobs.clear();
    return {};
}

bkwMaintStep::Spec batchMaintPhoto::spec() const
{
    return {"tLastMaintPhoto", "maintPhoto", "Daily Photo Maintenance completed.", false};
}

bkwMaintStep::Spec batchMaintTextTemplate::spec() const
{
    return {"tLastMaintTT", "maintTT", "Daily Text Template Maintenance completed.", false};
}

bkwMaintStep::Spec batchMaintProduct::spec() const
{
    return {"tLastDailyMaintProduct", "maintProduct", "Daily Product Maintenance completed.", false};
}

std::optional<QDateTime> batchMaintProduct::runJobs(QObject* progress)
{
    std::optional<QDateTime> done = bkwMaintStep::runJobs(progress);
    if (!done || !appValue("lAutoPurge").toBool()) return done;
    // Both jobs live until the step ends.
    bkwMaint* purge = makeJob("maintProductPurge");
    if (!purge) return done;
    bind(purge, progress);
    // The purge gets true where the product job gets false from spec(). Its time replaces the
    // product's, so a purge without a valid time leaves the step due again, product job included.
    return runJob(purge, true);
}

bkwMaintStep::Spec batchUpdateDSPricing::spec() const
{
    return {"tLastMaintDSPrice", "maintDropShipPricing", "Update of DropShip Pricing completed.", true};
}

QObject* batchUpdateDSPricing::window(QObject* given)
{
    // A caller's window is not owned here. One made here belongs to m_own and is released with the
    // step; if the build makes none, null goes back and bind connects nothing.
    if (given) return given;
    m_own = {makeIfBuilt(QStringLiteral("progress")), &releaseObject};
    if (m_own) call(m_own.get(), "show", {2});
    return m_own.get();
}

QVariant batchMaintDaily::run(const QVariant& toProgress, bool tlForce)
{
    const QString origin = QStringLiteral("batchMaintDaily");
    // The program is a temporary that ends with the call, so its jobs and window are gone before
    // the next step starts. The trace line is written whether or not the step was due.
    const auto step = [&](auto&& program, const char* done) {
        program.run(toProgress, tlForce);
        trace(QString::fromLatin1(done), origin);
    };
    step(batchMaintPhoto(), "Completed photo maintenance");
    step(batchMaintTextTemplate(), "Completed text template maintenance");
    step(batchMaintProduct(), "Completed product & family maintenance");
    if (bk::catalog::settingFlag("oRemoteConfig", "lMerchantCenterFeedsEnabled") && quiet()) {
        // The feed program is its own class; a build without it skips the step.
        const QString feeds = QStringLiteral("batchMaintMerchCenterFeeds");
        if (bkObjectFactory::isRegistered(feeds)) {
            Owned program(bkObjectFactory::createInstance(feeds, {}));
            call(program.get(), "run", {toProgress, tlForce});
        } else {
            trace(QStringLiteral("No class \"") + feeds + QStringLiteral("\" in this build; step skipped."), origin);
        }
        trace(QStringLiteral("Completed MC feed maintenance"), origin);
    }
    if (bk::catalog::settingFlag("oRemoteConfig", "lDropShipEnabled"))
        step(batchUpdateDSPricing(), "Completed drop ship pricing maintenance");
    return {};
}

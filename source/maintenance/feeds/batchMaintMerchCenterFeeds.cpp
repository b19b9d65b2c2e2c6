/*
 * Runs the feed jobs listed in kFeeds under one shared stamp. The run here takes the place of the
 * base class's sequence: it checks the stamp itself, makes the jobs with makeJob, then binds, runs
 * and logs them one after another. Since run is not virtual in the base, a call through a base
 * pointer would not reach it.
 */
#include "batchMaintMerchCenterFeeds.h"

#include "AppServices.h"
#include "MaintKit.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"
#include "bkwMaint.h"

using namespace bk::maintenance;

namespace {

struct Feed {
    const char* jobKey;
    const char* enabled;
    const char* name;
};
const Feed kFeeds[] = {
    {"maintGoogleMerchCenterFeed", "lGoogleFeedEnabled", "Google"},
    {"maintMicrosoftMerchCenterFeed", "lMicrosoftFeedEnabled", "Microsoft"},
    {"maintFacebookMerchCenterFeed", "lFacebookFeedEnabled", "Facebook"},
};

} // namespace

// The base declares spec pure, so the class needs one; run below names its stamp and jobs itself.
bkwMaintStep::Spec batchMaintMerchCenterFeeds::spec() const { return {"tLastMaintFeeds", "", "", true}; }

QDateTime batchMaintMerchCenterFeeds::runFeedJob(QObject* job)
{
    if (!job) return {};
    // The signature has to be in Qt's normalized form, without blanks, or the lookup finds
    // nothing.
    if (job->metaObject()->indexOfMethod("doMaintenance(bool,bool)") >= 0) {
        const bk::Value done = bk::QObjectAdapter::invoke(job, "doMaintenance", {bk::Value(true), bk::Value(true)});
        return bk::QObjectAdapter::toVariant(done).toDateTime();
    }
    return runJob(job, true);
}

QVariant batchMaintMerchCenterFeeds::run(const QVariant& toProgress, bool tlForce)
{
    Owned settings(makeIfBuilt(QStringLiteral("wxOptionsMerchantCenterFeeds")));
    if (!tlForce && !isDue(appValue("tLastMaintFeeds").toDateTime(), bkwMaint::now())) return false;

    QObject* progress = bk::QObjectAdapter::objectOf(toProgress);
    Owned own;
    if (!progress) {
        own.reset(makeIfBuilt(QStringLiteral("progress")));
        progress = own.get();
        if (progress) call(progress, "show", {2});
    }

    // Every job is made first; each writes its log when the step lets it go.
    bkwMaint* jobs[3];
    // Borrowed from m_jobs, which keeps them until the clear below; a key that makes no job leaves
    // null, passed over in the loop.
    for (int i = 0; i < 3; ++i) jobs[i] = makeJob(kFeeds[i].jobKey);

    bk::AppServices& app = bk::AppServices::current();
    for (int i = 0; i < 3; ++i) {
        const Feed& feed = kFeeds[i];
        if (!jobs[i] || !settings || !bk::QObjectAdapter::readProperty(settings.get(), feed.enabled).toBool()) continue;
        bind(jobs[i], progress);
        const QDateTime done = runFeedJob(jobs[i]);
        const QString name = QString::fromLatin1(feed.name);
        QString line;
        if (done.isValid()) {
            // One success is enough to move the shared stamp: with Google done and Facebook
            // failed, the step is not due again that day unless forced.
            setAppValue("tLastMaintFeeds", done);
            line = QStringLiteral("Daily ") + name + QStringLiteral(" Feed Maintenance completed.");
        } else {
            line = QStringLiteral("Daily ") + name + QStringLiteral(" Feed Maintenance failed");
        }
        saveOptions();
        app.sysLogMessage(line);
        logAutoRun(line);
    }
    m_jobs.clear();
    return true;
}

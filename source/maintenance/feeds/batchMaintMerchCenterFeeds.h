#pragma once

#include "MaintSteps.h"

// The feed step of the daily chain: the Google, Microsoft and Facebook feed
// jobs in that order, each only while its feed is enabled, under one stamp
// (tLastMaintFeeds) that every successful job advances. All three jobs are
// made, so each writes its job log even when its feed is off. Answers false
// when the feeds already ran today, else true; outcomes go to the system log
// and the auto-run log, never to the caller.
class batchMaintMerchCenterFeeds : public bkwMaintStep {
    Q_OBJECT

public:
    Q_INVOKABLE QVariant run(const QVariant& toProgress = {}, bool tlForce = false);

    // A job's run as both callers make it: from the batch, message kept off
    // the screen. A job without the two-value run gets the one-value one.
    static QDateTime runFeedJob(QObject* job);

protected:
    Spec spec() const override;
};

#pragma once

#include "bkErrorMgr.h"

// The program's error manager: every handled error is also posted to the
// support chat (channel "bugs") while a webhook is configured; outside the
// product executable the failing code is stopped instead of returning to an
// event loop that is not this program's.
class bkwErrorMgr : public bkErrorMgr {
    Q_OBJECT

public:
    static constexpr const char* kCancel = "cancel";
    static constexpr const char* kSetStepOn = "set step on";

    explicit bkwErrorMgr(QObject* parent = nullptr);

    QString handleError(bkException* ex) override;
    // Posts the notice; nothing while no webhook address is set. Answers
    // the webhook's answer (empty when nothing was posted).
    Q_INVOKABLE QString sendSlackMessage(bkException* ex);
    // The lines of the notice, each to end with a line break.
    QStringList noticeLines(const bkException* ex) const;

    // The entry program of the product executable sets this; any other
    // program that runs the classes (the automation service, a test) does not.
    static void setProductExecutable(bool on);
    static bool isProductExecutable();

protected:
    void notifyError(bkException* ex) override;
};

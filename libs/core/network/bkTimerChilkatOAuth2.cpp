#include "bkTimerChilkatOAuth2.h"

bkTimerChilkatOAuth2::bkTimerChilkatOAuth2(QObject* parent) : QTimer(parent)
{
    setInterval(100);
    connect(this, &QTimer::timeout, this, &bkTimerChilkatOAuth2::tick);
}

void bkTimerChilkatOAuth2::tick()
{
    if (!oOAuth2) {
        stop();
        return;
    }
    nWaited += interval();
    // The timer keeps running after a cancel: the caller releases it.
    if ((nWaited > nWaitLimit || oOAuth2->flowState() >= 3) && oHTMLViewer) oHTMLViewer->cancel();
}

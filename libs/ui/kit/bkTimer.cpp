/*
 * Runs each tick through a boundary slot and a guard, and tears the timer down once, by release()
 * or the destructor.
 */
#include "bkTimer.h"

#include "bkErrorMgr.h"

bkTimer::bkTimer(QObject* parent) : QTimer(parent), MemberKit(this, QStringLiteral("bkTimer"))
{
    connect(this, &QTimer::timeout, this, bk::boundarySlot([this] { guard("timer", [this] { onTick(); }); }, "bkTimer.timer"));
}

bkTimer::~bkTimer()
{
    if (!m_done) {
        m_done = true;
        releaseMembers();
    }
    releaseChildren();
}

void bkTimer::release()
{
    if (m_done) return;
    m_done = true;
    // Stopped first, so no new tick starts during the teardown.
    stop();
    cleanup();
    releaseMembers();
    autoReleaseMembers();
    delete this;
}

void bkTimer::setEnabled(bool on)
{
    if (on)
        start();
    else
        stop();
}

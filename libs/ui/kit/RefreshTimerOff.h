#pragma once

#include "QObjectAdapter.h"

#include <QPointer>

namespace bk::ui {

// The main window's refresh timer (oRefreshTimer) off for a long action: a
// tick reloads every option store, which must not fall inside a run. The
// timer is put back as it was, so a run that starts with it off (an
// unattended one) never sets it ticking.
class RefreshTimerOff {
public:
    RefreshTimerOff() : m_timer(QObjectAdapter::globalObject("oRefreshTimer"))
    {
        if (!m_timer) return;
        m_wasOn = m_timer->property("enabled").toBool();
        m_timer->setProperty("enabled", false);
    }
    ~RefreshTimerOff()
    {
        if (m_timer && m_wasOn) m_timer->setProperty("enabled", true);
    }
    RefreshTimerOff(const RefreshTimerOff&) = delete;
    RefreshTimerOff& operator=(const RefreshTimerOff&) = delete;

private:
    QPointer<QObject> m_timer;
    bool m_wasOn = false;
};

} // namespace bk::ui

#include "JobGuard.h"

#include <QCoreApplication>

#include <utility>

namespace bk::ui {

namespace {
int g_running = 0;
std::function<void()> g_held;
} // namespace

JobGuard::JobGuard() { ++g_running; }

JobGuard::~JobGuard()
{
    if (--g_running > 0 || !g_held) return;
    // The job is still on the stack here: the held step waits until control
    // is back in the event loop.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::exchange(g_held, nullptr), Qt::QueuedConnection);
}

bool JobGuard::running() { return g_running > 0; }

void JobGuard::whenIdle(std::function<void()> step)
{
    if (!running()) {
        step();
        return;
    }
    if (!g_held) g_held = std::move(step);
}

bool JobGuard::held() { return static_cast<bool>(g_held);
}

} // namespace bk::ui

/*
 * Carries termination signals and the end of the session from where they arise to the event loop.
 * The handler sets a flag and writes to one end of a socket pair; a notifier on the other end
 * empties it and queues the installed action. Handler, notifier and action share the file's
 * globals, so there is one hook per process.
 */
#include "ShutdownHook.h"

#include "bkErrorMgr.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_fds[2] = {-1, -1};
QSocketNotifier* g_notifier = nullptr;
QMetaObject::Connection g_session;
std::function<void()> g_action;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// This type is one a signal handler may write to.
volatile std::sig_atomic_t g_received = 0;

void onSignal(int)
{
    g_received = 1;
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_fds[0], &byte, 1);
}

void runAction()
{
    if (!g_action) return;
    // The action may remove the hook, and with it itself.
    const std::function<void()> action = g_action;
    bk::atBoundary(action, "ShutdownHook");
}

} // namespace

void ShutdownHook::catchSignals()
{
    if (g_fds[0] >= 0) return;
    // The pair must exist before the handlers are set, since they write to it. If it fails, the
    // signals keep their default effect. Both ends are non-blocking: the handler must not wait,
    // and the reading loop must end once the socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0) return;
    ::fcntl(g_fds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(g_fds[1], F_SETFL, O_NONBLOCK);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &sa, nullptr);
}

bool ShutdownHook::received() { return g_received != 0; }

void ShutdownHook::install(std::function<void()> action)
{
    g_action = std::move(action);
    // A later install only swaps the action.
    if (g_notifier) return;
    catchSignals();
    if (g_fds[0] < 0) return;
    g_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read);
    QObject::connect(g_notifier, &QSocketNotifier::activated, [] {
        char buffer[16];
        // Emptied completely, otherwise the notifier would fire again for the bytes left.
        while (::read(g_fds[1], buffer, sizeof buffer) > 0) {
        }
        QMetaObject::invokeMethod(g_notifier, runAction, Qt::QueuedConnection);
    });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        g_session = QObject::connect(gui, &QGuiApplication::commitDataRequest, gui,
                                     [] { QMetaObject::invokeMethod(g_notifier, runAction, Qt::QueuedConnection); });
}

void ShutdownHook::remove()
{
    if (!g_notifier) return;
    // The signals stay caught: one that comes while the program ends must
    // not cut its closing short.
    QObject::disconnect(g_session);
    // Deferred, because the action being run may have been delivered through this notifier.
    g_notifier->deleteLater();
    g_notifier = nullptr;
    g_action = nullptr;
}

bool ShutdownHook::installed() { return g_notifier != nullptr; }

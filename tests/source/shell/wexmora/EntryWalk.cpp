/*
 * Drives menus entry by entry and keeps modal windows from blocking the walk. eachEntry recurses
 * through popups and hands actions to a callback; a filter on the application dismisses dialogs
 * from the event loop; a second thread times the armed step. That thread and the GUI thread share
 * the step's number and name under one mutex, and windows are closed only on the GUI thread,
 * through a queued call.
 */
#include "EntryWalk.h"

#include "MenuEntry.h"
#include "bkForm.h"
#include "bkModalDialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace entrywalk {

void eachEntry(QMenu* menu, const QString& path, const std::function<void(const QString&, QAction*)>& choose)
{
    if (!menu) return;
    // Emitted before the actions are read, so that slots which fill or enable entries on opening
    // have already run.
    emit menu->aboutToShow();
    for (QAction* a : menu->actions()) {
        const QString prompt = bk::shell::plainPrompt(a);
        // A disabled sub-popup is skipped here with everything beneath it.
        if (a->isSeparator() || !a->isEnabled()) continue;
        if (QMenu* sub = a->menu()) {
            eachEntry(sub, path + QStringLiteral(" > ") + prompt, choose);
            continue;
        }
        if (prompt == QLatin1String("Exit")) continue;
        choose(path + QStringLiteral(" > ") + prompt, a);
    }
}

QList<Pad> padsOf(QMenuBar* bar)
{
    QList<Pad> pads;
    if (!bar) return pads;
    for (QAction* padAction : bar->actions())
        if (QMenu* pad = padAction->menu()) pads.push_back({pad, bk::shell::plainPrompt(padAction)});
    return pads;
}

DialogAnswerer::DialogAnswerer() { qApp->installEventFilter(this); }

DialogAnswerer::~DialogAnswerer() { qApp->removeEventFilter(this); }

bool DialogAnswerer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    // The application's own dialogs are windows of the form kit, and so is
    // a form it shows modal.
    auto* own = qobject_cast<bkForm*>(watched);
    if (own && !qobject_cast<bkModalDialog*>(own) && own->windowModality() == Qt::NonModal) own = nullptr;
    if (!dialog && !own) return false;
    QPointer<QWidget> window(static_cast<QWidget*>(watched));
    // The zero timer lets the show finish first. With the window as its context, the call is
    // dropped if the window is destroyed before then.
    QTimer::singleShot(0, window, [this, window, dialog, own] {
        if (!window) return;
        if (shown) shown(window);
        // A dialog one of its own buttons ended keeps the answer it gave.
        if (!window || !window->isVisible()) return;
        if (own) own->cancel();
        else dialog->reject();
    });
    return false;
}

// The thread starts in the initializer list; m_thread is declared last, so the mutex, the
// condition and the flags exist before watch() uses them.
Watchdog::Watchdog(int limitMs) : m_limitMs(limitMs), m_thread([this] { watch(); }) {}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void Watchdog::arm(const QString& step)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A new number for each arming tells two steps of the same name apart.
        static unsigned next = 0;
        m_step = step;
        m_armed = ++next;
    }
    m_wake.notify_all();
}

void Watchdog::disarm()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = 0;
    }
    m_wake.notify_all();
}

void Watchdog::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_ending) {
        if (!m_armed) {
            m_wake.wait(lock);
            continue;
        }
        // Copied under the lock: the waits below release it, and another step may be armed
        // meanwhile.
        const unsigned step = m_armed;
        const QString name = m_step;
        const auto limit = std::chrono::milliseconds(m_limitMs);
        // With a limit of 5000 ms, the window is closed after 5 s and the program ended after 10 s
        // if no event ran.
        if (m_wake.wait_for(lock, limit, [&] { return m_ending || m_armed != step; })) continue;
        // The step is still running: whatever window waits is closed from
        // the event loop it spins.
        auto answered = std::make_shared<std::atomic<bool>>(false);
        // The flag has shared ownership because this call may run after the loop has moved on.
        QMetaObject::invokeMethod(
            qApp,
            [this, name, answered] {
                answered->store(true);
                closeWaiting(name);
            },
            Qt::QueuedConnection);
        // Answered, or over: a step still running is watched again.
        if (m_wake.wait_for(lock, limit, [&] { return m_ending || m_armed != step || answered->load(); })) continue;
        std::fprintf(stderr, "The walk is stuck at \"%s\": no event ran for %d ms.\n", name.toUtf8().constData(),
                     2 * m_limitMs);
        std::fflush(stderr);
        // Ends the process without destructors, which could wait for the blocked GUI thread; hence
        // the explicit flush before it.
        std::_Exit(3);
    }
}

void Watchdog::closeWaiting(const QString& step)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        stuck << step + QStringLiteral(": ") + QString::fromLatin1(modal->metaObject()->className());
    }
    // The lock is released by now, because code run by the closing may call arm() or disarm(),
    // which take the same mutex.
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
    else if (auto* f = qobject_cast<bkForm*>(modal)) f->release();
    else modal->close();
}

QString fileName(const QString& path)
{
    QString name = path.toLower();
    // A run of other characters becomes one dash: "Tools > Export..." gives "tools-export-", and
    // the trailing dash is cut below.
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    while (name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
    while (name.endsWith(QLatin1Char('-'))) name.chop(1);
    return name;
}

} // namespace entrywalk

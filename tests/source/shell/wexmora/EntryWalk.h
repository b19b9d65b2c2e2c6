#pragma once

// Walking the program's windows as a user does: every entry of a popup and
// its sub-popups, each dialog with a loop of its own answered as soon as it
// shows, and a watchdog that names a window left waiting instead of letting
// the walk hang under it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace entrywalk {

// Every entry of the popup and its sub-popups a user can choose, as they see
// it when it opens, with its path ("Tools > Export > Products"). Leaving the
// program is the one entry after which the program is meant to end: it is
// not chosen.
void eachEntry(QMenu* menu, const QString& path, const std::function<void(const QString&, QAction*)>& choose);

// The pads along the bar as they stand now, each with its prompt; a pad
// that goes from the bar later (the Dashboard, with the last form) leaves
// a null behind.
struct Pad {
    QPointer<QMenu> menu;
    QString prompt;
};
QList<Pad> padsOf(QMenuBar* bar);

// Sends each dialog with a loop of its own away as soon as it shows, as a
// user who only looks would do: the click under it then ends. shown, when
// set, sees the dialog first (to grab it).
class DialogAnswerer : public QObject {
public:
    DialogAnswerer();
    ~DialogAnswerer() override;
    std::function<void(QWidget*)> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A step of the walk that has not ended within the limit has a window
// waiting for an answer nobody gives: the watchdog names it in stuck and
// closes it. A step under which no event runs at all ends the program,
// naming the step, so that the test fails instead of hanging.
class Watchdog {
public:
    explicit Watchdog(int limitMs);
    ~Watchdog();
    void arm(const QString& step);
    void disarm();
    // "step: window class" of every window the watchdog had to close.
    QStringList stuck;

private:
    void watch();
    void closeWaiting(const QString& step);

    const int m_limitMs;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    QString m_step;
    unsigned m_armed = 0; // the number of the step armed last, 0 when none is
    bool m_ending = false;
    std::thread m_thread;
};

// A name for a file of the walk's pictures: the path's words, lower case,
// joined by dashes.
QString fileName(const QString& path);

} // namespace entrywalk

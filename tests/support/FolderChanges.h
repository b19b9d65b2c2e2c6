#pragma once

// The changes to the files of a folder while a started program runs, in the
// order they happen, for tests that act at a moment of the program's work
// (after its n-th change) rather than after a time.

#include "ProgramRun.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <string>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace shelltest {

class FolderChanges {
public:
    // Only files whose names begin with prefix count; an empty one takes all.
    explicit FolderChanges(const QString& folder, std::string prefix = {})
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_prefix(std::move(prefix))
    {
        inotify_add_watch(m_fd, folder.toLocal8Bit().constData(),
                          IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
    }
    ~FolderChanges() { ::close(m_fd); }
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // The next change while the program runs; false once it has ended with
    // no change left. A change made again before the next other one counts
    // once, as the kernel itself may fold such repeats.
    bool next(QProcess& program, std::string& change)
    {
        for (;;) {
            while (!m_pending.empty()) {
                change = m_pending.front();
                m_pending.pop_front();
                if (change == m_last) continue;
                m_last = change;
                return true;
            }
            const bool ended = program.state() == QProcess::NotRunning || program.waitForFinished(0);
            pollfd pfd{m_fd, POLLIN, 0};
            // The program's end is seen only between polls.
            if (::poll(&pfd, 1, ended ? 0 : 20) > 0) read();
            else if (ended) return false;
        }
    }
    bool next(QProcess& program)
    {
        std::string change;
        return next(program, change);
    }

private:
    void read()
    {
        alignas(inotify_event) char buf[65536];
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            const std::string name = e->len ? std::string(e->name) : std::string();
            if (name.rfind(m_prefix, 0) == 0) m_pending.push_back(std::to_string(e->mask) + " " + name);
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }

    int m_fd;
    std::string m_prefix;
    std::deque<std::string> m_pending;
    std::string m_last;
};

// The catalogue's data folder under a test's roots, made so that it can be
// watched before the program makes anything in it.
inline QString watchedDataFolder(const QTemporaryDir& at)
{
    const QString folder = at.filePath(QStringLiteral("shared/Documents/Wexmora/data"));
    QDir().mkpath(folder);
    return folder;
}

// How many changes a whole first start of the program makes in the data
// folder (names beginning with prefix), and how it ended.
inline int changesOfAWholeFirstStart(const QString& program, const std::string& prefix, int& exitCode)
{
    QTemporaryDir scratch;
    FolderChanges watch(watchedDataFolder(scratch), prefix);
    QProcess p;
    startProgram(p, program, scratch);
    int changes = 0;
    while (watch.next(p)) ++changes;
    exitCode = finishProgram(p).code;
    return changes;
}

} // namespace shelltest

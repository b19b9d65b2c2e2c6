/*
 * A commit on the watched connection reaches committed() through SQLite's log hook, which either
 * wakes the worker loop in run() or checkpoints on the spot. The two threads share the request and
 * state flags under m_mutex, while the worker's connection is used by the worker thread alone.
 * Live objects are also listed process-wide, so that stopAll() can end their workers before the
 * destructors run.
 */
#include "WalCheckpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace bk {

namespace {

std::mutex g_hookMutex;
std::function<void()> g_beforeCheckpoint;

std::mutex g_liveMutex;
std::vector<WalCheckpointer*> g_live;

} // namespace

WalCheckpointer::WalCheckpointer(sqlite3* db, std::string path, int threshold, int limit)
    : m_db(db), m_path(std::move(path)), m_threshold(threshold), m_limit(limit)
{
    sqlite3_wal_hook(m_db, &WalCheckpointer::walHook, this);
    std::lock_guard lock(g_liveMutex);
    g_live.push_back(this);
}

WalCheckpointer::~WalCheckpointer()
{
    // The hook goes first, so that no later commit calls into an object being destroyed.
    sqlite3_wal_hook(m_db, nullptr, nullptr);
    {
        std::lock_guard lock(g_liveMutex);
        std::erase(g_live, this);
    }
    stop();
}

void WalCheckpointer::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // With the worker gone, later commits must checkpoint inline; set under the lock, this
        // also keeps committed() from starting a new thread during the join.
        m_broken = true;
    }
    m_wake.notify_one();
    // A second stop, as when the destructor follows stopAll(), finds nothing left to join.
    if (m_thread.joinable()) m_thread.join();
}

void WalCheckpointer::stopAll()
{
    // Held through the joins: a destructor on another thread waits here to delist itself, so each
    // pointer stays valid.
    std::lock_guard lock(g_liveMutex);
    for (WalCheckpointer* c : g_live) c->stop();
}

void WalCheckpointer::setBeforeCheckpoint(std::function<void()> hook)
{
    std::lock_guard lock(g_hookMutex);
    g_beforeCheckpoint = std::move(hook);
}

int WalCheckpointer::walHook(void* self, sqlite3* db, const char* schema, int frames)
{
    static_cast<WalCheckpointer*>(self)->committed(db, schema, frames);
    return SQLITE_OK;
}

void WalCheckpointer::committed(sqlite3* db, const char* schema, int frames)
{
    if (frames < m_threshold) return;
    const bool mainFile = schema && std::string_view(schema) == "main";
    // With the default limits, 999 frames do nothing, 1000 to 7999 go to the worker and 8000 or
    // more are checkpointed inline.
    bool worker = mainFile && frames < m_limit;
    if (worker) {
        std::lock_guard lock(m_mutex);
        // A worker that could not open the file leaves the checkpoints to
        // the committing connection, as before.
        worker = !m_broken;
        if (worker) {
            m_asked = true;
            if (!m_thread.joinable()) m_thread = std::thread(&WalCheckpointer::run, this);
        }
    }
    if (worker) {
        m_wake.notify_one();
        return;
    }
    ++m_inline;
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void WalCheckpointer::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [&] { return !m_asked && !m_running; });
}

int64_t WalCheckpointer::backgroundCheckpoints() const
{
    std::lock_guard lock(m_mutex);
    return m_background;
}

void WalCheckpointer::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_asked || m_stop; });
        // A request left at the end is the last close's: it checkpoints the
        // whole log itself.
        if (m_stop) break;
        // Cleared before the work starts, so a commit during the checkpoint asks for another
        // round; several such requests merge into one.
        m_asked = false;
        m_running = true;
        lock.unlock();
        const bool made = checkpoint();
        lock.lock();
        m_running = false;
        if (made) ++m_background;
        else m_broken = true;
        m_idle.notify_all();
    }
    // Drops an unserved request, which would otherwise keep waitIdle() blocked forever.
    m_asked = false;
    m_idle.notify_all();
    lock.unlock();
    if (m_own) sqlite3_close_v2(m_own);
    m_own = nullptr;
}

bool WalCheckpointer::checkpoint()
{
    std::function<void()> before;
    {
        std::lock_guard lock(g_hookMutex);
        before = g_beforeCheckpoint;
    }
    if (before) before();
    if (!m_own) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(m_path.c_str(), &m_own, flags, nullptr) != SQLITE_OK) {
            // A failed open can still leave a handle that has to be closed.
            sqlite3_close_v2(m_own);
            m_own = nullptr;
            return false;
        }
        // A connection finds the log at its first read.
        sqlite3_exec(m_own, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    const int rc = sqlite3_wal_checkpoint_v2(m_own, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy means another checkpoint is under way, which does the same work.
    return rc == SQLITE_OK || rc == SQLITE_BUSY;
}

} // namespace bk

#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace bk {

// Copies a connection's write-ahead log back into its database file on a
// thread of its own, over a connection of its own to the same file, so the
// thread that commits never waits for the checkpoint's syncs. Installed as
// the connection's commit hook on the log, it replaces SQLite's automatic
// checkpoint: once the log holds `threshold` frames after a commit the
// worker is asked for a passive checkpoint (one that never waits for a
// reader or a writer); should the log still reach `limit` frames, because
// the worker cannot keep up, the committing connection checkpoints itself as
// SQLite would have. A connection that holds its file exclusively cannot
// share it and keeps SQLite's own checkpoints.
class WalCheckpointer {
public:
    static constexpr int kThreshold = 1000; // SQLite's own automatic checkpoint
    static constexpr int kLimit = 8 * kThreshold;

    WalCheckpointer(sqlite3* db, std::string path, int threshold = kThreshold, int limit = kLimit);
    // Waits for a checkpoint under way; the worker's connection is closed
    // before the caller closes its own, so the last close can remove the log.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Waits until no checkpoint is asked for or under way.
    void waitIdle();
    // Checkpoints made by the worker and by the committing connection.
    int64_t backgroundCheckpoints() const;
    int64_t inlineCheckpoints() const { return m_inline; }

    // Ends every worker of the process, for a process about to end at once:
    // a checkpoint under way would keep the last close from folding the log
    // into the file. Later commits checkpoint on their own connection.
    static void stopAll();

    // Called by the worker before each of its checkpoints (tests hold it).
    static void setBeforeCheckpoint(std::function<void()> hook);

private:
    static int walHook(void* self, sqlite3* db, const char* schema, int frames);
    void committed(sqlite3* db, const char* schema, int frames);
    void run();
    void stop();
    bool checkpoint();

    sqlite3* m_db;
    std::string m_path;
    int m_threshold;
    int m_limit;
    sqlite3* m_own = nullptr;      // the worker's connection, opened on its first checkpoint
    int64_t m_inline = 0;          // touched by the committing thread only
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    bool m_asked = false;
    bool m_running = false;
    bool m_stop = false;
    bool m_broken = false;          // the worker could not checkpoint
    int64_t m_background = 0;
    std::thread m_thread;          // started at the first request
};

} // namespace bk

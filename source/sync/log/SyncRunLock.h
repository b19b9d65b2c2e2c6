#pragma once

#include <QString>

#include <memory>

namespace bk {
class ServerConnection;
}

namespace bk::sync {

// The one-runner lock of the sync engines. Testing the newest sync log and
// then rotating it would let two workstations both pass the test, rotate
// and run; so an engine takes this lock first, tests and rotates only while
// it holds it, and keeps it for its life.
//
// On the native back end it is an exclusive flock on "SyncLog.lck" beside
// the generations (released by the system when the holder dies); the shared
// folder must be on a file system whose locks every workstation sees. With
// the server back end it is a server lock held on a connection of the
// engine's own (pg_try_advisory_lock, sp_getapplock), which the server frees
// with the connection.
class SyncRunLock {
public:
    enum class Holder { Nobody, ThisProcess, Elsewhere };

    // Where the lock lives: the sync log's base path (".../SyncLog") for the
    // file, or the catalogue's connection string when it is on a server.
    struct Place {
        QString logBase;
        bool server = false;
        QString connectionString;
        // The key of the file lock, or of the server lock's resource.
        QString key() const;
    };
    // The place the application's settings name (cDBType, cDBConnectionString).
    static Place current(const QString& logBase);

    ~SyncRunLock();
    SyncRunLock(const SyncRunLock&) = delete;
    SyncRunLock& operator=(const SyncRunLock&) = delete;

    // The lock, or null when someone holds it (this process or another);
    // a failure to reach the lock at all is a bkRuntimeError.
    static std::unique_ptr<SyncRunLock> take(const Place& place);
    // Who holds it now; asking takes nothing that could refuse a start
    // elsewhere for longer than the question.
    static Holder holder(const Place& place);
    // The server lock's key (PostgreSQL's advisory lock), the same on every
    // workstation of a catalogue.
    static qint64 serverKey();

private:
    SyncRunLock() = default;

    QString m_key;
    int m_fd = -1;
    std::unique_ptr<ServerConnection> m_server;
};

} // namespace bk::sync

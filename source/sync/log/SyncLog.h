#pragma once

#include "Value.h"
#include "Schema.h"

#include <QString>

#include <memory>

namespace bk {
class FreeTable;
}

namespace bk::sync {

// The sync log: twenty generations of a free table, base + n + ".db"
// (SyncLog1 the current or last run, SyncLog20 the oldest). A logging run
// rotates them and holds generation 1 open for its life, so generation 1
// that cannot be opened exclusively means a run is going on.
class SyncLog {
public:
    static constexpr int kGenerations = 20;

    // base: the folder and base name (".../SyncLog").
    explicit SyncLog(QString base);
    ~SyncLog();
    SyncLog(const SyncLog&) = delete;
    SyncLog& operator=(const SyncLog&) = delete;

    static const Schema& schema();
    const QString& base() const { return m_base; }
    QString generationPath(int n) const;

    // The exclusive test of generation 1.
    enum class First { Free, Missing, HeldHere, HeldElsewhere, Damaged };
    // A damaged generation 1 (no free table) is deleted with its lock file
    // and answers Damaged; a failure of another kind is thrown on.
    First testFirst();

    // Drops generation 20, moves every other one (table and lock file, each
    // on its own) one up, and creates an empty generation 1. Only for the
    // holder of the run lock.
    void rotate();

    // Generation 1 open shared in this object (opened when it is not).
    void open();
    void close();
    bool isOpen() const { return m_table != nullptr; }

    void append(const DateTime& when, const QString& type, const QString& method, const QString& message,
                const QString& request, const QString& response);

private:
    QString m_base;
    std::unique_ptr<FreeTable> m_table;
};

} // namespace bk::sync

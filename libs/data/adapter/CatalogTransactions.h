#pragma once

#include "ServerBackend.h"
#include "SqliteDatabase.h"
#include "TransactionLevels.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bk {

class DataSession;

// The transactions of one data session over the catalogue files its cursor
// adapters write: one connection per file and session, and one level stack
// shared by all of them (the outermost level BEGIN IMMEDIATE, inner levels
// savepoints). A connection opened while levels are open joins them all, so
// a rollback leaves no file half written.
//
// Server databases (cDBType "sql") join the same levels: the session's
// connection to each is one more participant, the outermost level its
// transaction, inner levels savepoints on it.
//
// A rollback also runs the undo steps that writers registered on the level:
// the cursor adapters use them to put committed rows back as pending, so a
// form can correct the rows and save again.
class CatalogTransactions : public TransactionLevels {
public:
    // The manager of the session, made on first use. Managers of sessions that
    // have ended are dropped here, with their connections.
    static CatalogTransactions& of(DataSession& session);
    // Null when the session has none yet.
    static CatalogTransactions* find(int sessionId);
    // Closes every manager and connection (the catalogue is being closed).
    static void closeAll();

    ~CatalogTransactions() override;

    // The session's connection to the file, opened on first use; the file
    // must exist.
    SqliteDatabase& connection(const std::string& path);
    bool hasConnection(const std::string& path) const;
    // The session's back end for the server database of the connection
    // string, connected on first use; null and the reason in errorText when
    // the server cannot be reached.
    std::shared_ptr<ServerBackend> server(const std::string& connectionString, std::string& errorText);

    void begin();
    // Commits the innermost level; its undo steps pass to the enclosing one.
    // Without an open level it is error 1115.
    void commit();
    // Rolls back the innermost level and runs its undo steps, newest first.
    void rollback() { rollbackLevel(); }

    // Registers an undo step on the innermost level; ignored when none is open.
    void onRollback(std::function<void()> undo);
    // A write inside the innermost level failed (a cascade that stopped
    // half-way): whoever opened the level must not commit it. Ignored when
    // no level is open; passes to the enclosing level on commit.
    void markFailed();
    bool levelFailed() const { return !m_levels.empty() && m_levels.back().failed; }

    // TransactionLevels
    DataSession* session() const override;
    int transactionLevel() const override { return int(m_levels.size()); }
    void rollbackLevel() override;

private:
    explicit CatalogTransactions(int sessionId) : m_sessionId(sessionId) {}
    static std::string key(const std::string& path);

    struct Level {
        std::vector<std::unique_ptr<SqliteDatabase::Transaction>> tx;
        std::vector<ServerConnection*> server;
        std::vector<std::function<void()>> undo;
        bool failed = false;
    };
    static void rollbackServers(Level& l);

    int m_sessionId;
    // Declared before the levels: the transactions end before their connections.
    std::map<std::string, std::unique_ptr<SqliteDatabase>> m_connections;
    // The connection of each path as callers spell it, so the path is made
    // canonical once and not at every read (connections stay for the
    // registry's life).
    std::map<std::string, SqliteDatabase*> m_byPath;
    std::map<std::string, std::shared_ptr<ServerBackend>> m_servers;
    std::vector<Level> m_levels;
};

// One level opened for a write and what belongs with it (a row and its audit
// row), so that a kill keeps both or neither. Rolled back unless finished; a
// level that someone else already rolled back (the error manager on its way
// back to the event loop) is left alone.
class CatalogLevel {
public:
    explicit CatalogLevel(CatalogTransactions& transactions);
    ~CatalogLevel();
    CatalogLevel(const CatalogLevel&) = delete;
    CatalogLevel& operator=(const CatalogLevel&) = delete;

    // Commits when the write succeeded and nothing inside marked the level
    // failed, else rolls it back (a failed mark passes to the enclosing
    // level). Answers whether it committed.
    bool finish(bool ok);

private:
    bool open() const { return !m_done && m_transactions.transactionLevel() >= m_depth; }

    CatalogTransactions& m_transactions;
    int m_depth;
    bool m_done = false;
};

} // namespace bk

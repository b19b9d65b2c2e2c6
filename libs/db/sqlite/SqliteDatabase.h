#pragma once

#include "Cursor.h"
#include "CursorVTable.h"
#include "Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace bk {

class Params;
class SqliteStatement;
class WalCheckpointer;

struct SqliteOptions {
    // How long a statement waits for a database another connection holds
    // before it fails with error 3. The wait keeps the event loop running.
    int busyTimeoutMs = 30000;
    // Holds the file's locks from the first read or write until the close.
    bool exclusive = false;
};

enum class JournalMode { Wal, Delete };

// One connection to the catalogue file, owned for one data session. A select
// runs over the database's tables and, as virtual tables, over the open
// cursors of that session, with the expression language's functions
// available; its result is a typed cursor (see SqlSelect).
class SqliteDatabase {
public:
    // A missing file is error 1 unless create is set; a file that is not a
    // database is error 1705.
    static std::unique_ptr<SqliteDatabase> open(const std::string& path, int sessionId, const SqliteOptions& options = {},
                                                bool create = false);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return m_db; }
    const std::string& path() const { return m_path; }
    int sessionId() const { return m_sessionId; }
    JournalMode journalMode() const { return m_journal; }
    // Makes the write-ahead log's checkpoints off the committing thread;
    // none for a file in DELETE mode or held exclusively.
    WalCheckpointer* checkpointer() const { return m_checkpointer.get(); }
    bool inTransaction() const;

    // Runs one statement with bound values; answers the rows it changed.
    int64_t exec(const std::string& sql, const std::vector<Value>& args = {}, const Params* named = nullptr);
    // Runs statements without parameters (DDL, pragmas).
    void execScript(const std::string& sql);
    // Runs an INSERT of one row (sql without a RETURNING clause) and answers
    // the key column's value of the row it put in, null when none went in.
    // Where that column is the table's row number (an AUTOINCREMENT key) the
    // row number SQLite gave the row is the answer; otherwise the insert
    // returns the column.
    Value insertKey(const std::string& table, const std::string& keyColumn, const std::string& sql,
                    const std::vector<Value>& args);
    // The same with values that lie elsewhere (a cursor row's cells), bound
    // where they are: nothing may change them while the insert runs.
    Value insertKey(const std::string& table, const std::string& keyColumn, const std::string& sql,
                    std::span<const Value* const> args);
    // The first column of the first row; null when there is none.
    Value scalar(const std::string& sql, const std::vector<Value>& args = {}, const Params* named = nullptr);
    // The result as a new cursor named alias (not opened in any session).
    CursorPtr select(const std::string& sql, const std::vector<Value>& args = {}, const Params* named = nullptr,
                     const std::string& alias = {});
    // A read over the database's own tables that the program repeats at
    // every move (a row by its key): the statement is prepared once and kept
    // for the connection's life, and each row's raw values go to visit, with
    // no cursor made. The statement is reset before this returns, also when
    // visit throws, so no read stays open. The session's cursors are not
    // visible to it.
    void eachRow(const std::string& sql, const std::vector<Value>& args,
                 const std::function<void(const std::vector<Value>&)>& visit);

    // Prepares the connection for a statement: the session's cursors and the
    // language's functions are made visible. Called by every entry above.
    void prepareForStatement();
    // A fault raised inside a SQL function of the language during the last
    // statement is thrown again with its own number; otherwise the SQLite fault.
    [[noreturn]] void failStep(int rc, const std::string& sql);
    void setPendingError(int number, std::string message);
    // Statements prepared and kept for their text (see Lease); a change of
    // the schema, of the functions or of a cursor they read drops them.
    std::size_t cachedStatements() const { return m_cache.size(); }
    void clearStatementCache();
    // Makes room: the statements run only once go (texts with values pasted
    // in are never run again), then, when that is not enough, every idle one.
    void trimStatementCache();

    // A number that moves whenever the rows of the table may have changed:
    // a row written on this connection, a rollback (also to a savepoint),
    // a commit by another connection to the file. What was read of the
    // table at one number still holds while the number stays.
    uint64_t tableVersion(const std::string& table);

    // The journal mode fit for a folder: WAL on a local disk, DELETE on a
    // network file system, where WAL's shared memory is not safe.
    static JournalMode journalModeForFolder(const std::string& folder);
    static bool isNetworkFileSystem(long fsType);

    // A transaction of the connection: BEGIN IMMEDIATE at the outermost
    // level, savepoints inside; rolled back unless committed.
    class Transaction {
    public:
        explicit Transaction(SqliteDatabase& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        SqliteDatabase& m_db;
        std::string m_savepoint;
        bool m_done = false;
    };

private:
    SqliteDatabase() = default;
    class Lease;
    struct Cached {
        std::unique_ptr<SqliteStatement> statement;
        bool inUse = false;
        bool reused = false; // run more than once: kept when the cache is full
        std::vector<std::string> names; // the text's identifiers, lower case, sorted; made on first need
        bool stale = false; // dropped while in use: finalized when given back
    };
    // Drops the kept statements that may read one of the cursors whose
    // modules went (a name that is a table of the file reads the table).
    void dropStatementsReading(const std::vector<std::string>& aliases);
    void registerFunctions();
    static int busyHandler(void* self, int count);
    void rowWillChange(const char* schema, const char* table);
    void everyTableChanged() { m_everyTableAt = ++m_writes; }

    sqlite3* m_db = nullptr;
    std::string m_path;
    int m_sessionId = 0;
    SqliteOptions m_options;
    JournalMode m_journal = JournalMode::Wal;
    CursorVTable m_cursors;
    std::size_t m_functionCount = 0;
    int m_depth = 0;
    int64_t m_busySince = 0;
    std::optional<std::pair<int, std::string>> m_pendingError;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> m_kept;
    std::unordered_map<std::string, Cached> m_cache;
    uint64_t m_writes = 0;        // moves at each row written
    uint64_t m_everyTableAt = 0;  // the count at the last change of every table
    int64_t m_dataVersion = -1;   // the file's, as commits by others move it
    // m_dataVersion was read while this connection held the write lock, in
    // the write transaction still open: no other connection can commit
    // until it ends, so the file's version stands until then.
    bool m_dataVersionHeld = false;
    std::unordered_map<std::string, uint64_t> m_tableWrittenAt; // by lower-case name
    std::unique_ptr<WalCheckpointer> m_checkpointer;
};

} // namespace bk

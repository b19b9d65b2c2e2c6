// The pre-update hook sees every row written, also by a DELETE without a
// condition (which the update hook misses); Debian's library has it.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "SqliteDatabase.h"
#include "OpenDatabases.h"
#include "WalCheckpointer.h"

#include "DataSession.h"
#include "Expr.h"
#include "Names.h"
#include "SqlSelect.h"
#include "SqliteStatement.h"
#include "SqliteTypes.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sys/vfs.h>
#include <thread>
#include <vector>

namespace bk {

namespace {

constexpr long kNfsMagic = 0x6969;
constexpr long kSmbMagic = 0x517B;
constexpr long kCifsMagic = 0xFF534D42;
constexpr long kSmb2Magic = 0xFE534D42;

int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct FunctionAux {
    SqliteDatabase* db;
    const FunctionDef* def;
    bool seesFieldWidth = false; // a C field of a cursor comes padded, as the cursor holds it
};

bool isTypeFault(int n)
{
    return n == err::DataTypeMismatch || n == err::InvalidArgument || n == err::OperandTypeMismatch;
}

// Dates travel through SQL as ISO text; a function that refuses a text gets
// such arguments once more as dates.
bool datesFromText(std::vector<Value>& args)
{
    bool changed = false;
    for (Value& a : args) {
        if (!a.isText()) continue;
        if (auto d = SqliteTypes::parseIsoDate(a.text())) {
            a = Value(*d);
            changed = true;
        } else if (auto t = SqliteTypes::parseIsoDateTime(a.text())) {
            a = Value(*t);
            changed = true;
        }
    }
    return changed;
}

// The argument lists of the function calls running on this thread, one for
// each depth (a function may run a statement that calls functions): a
// statement calls its functions for every row, and each call fills the list
// its depth had before instead of making one. A list is emptied when its
// call ends, so no argument outlives the call.
class CallArguments {
public:
    CallArguments()
    {
        if (depth() == lists().size()) lists().push_back(std::make_unique<std::vector<Value>>());
        m_args = lists()[depth()++].get();
    }
    ~CallArguments()
    {
        m_args->clear();
        --depth();
    }
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;
    std::vector<Value>& operator*() { return *m_args; }

private:
    static std::vector<std::unique_ptr<std::vector<Value>>>& lists()
    {
        thread_local std::vector<std::unique_ptr<std::vector<Value>>> all;
        return all;
    }
    static std::size_t& depth()
    {
        thread_local std::size_t running = 0;
        return running;
    }
    std::vector<Value>* m_args;
};

void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* aux = static_cast<FunctionAux*>(sqlite3_user_data(ctx));
    CallArguments list;
    std::vector<Value>& args = *list;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        args.push_back(SqliteTypes::fromSqlite(argv[i]));
        if (!aux->seesFieldWidth) continue;
        if (const int width = SqliteTypes::paddedWidth(argv[i]); width > 0)
            args.back() = Value(padToWidth(args.back().text(), width));
    }
    try {
        try {
            SqliteTypes::resultPlain(ctx, aux->def->fn(args));
        } catch (const bkRuntimeError& e) {
            if (!isTypeFault(e.number()) || !datesFromText(args)) throw;
            SqliteTypes::resultPlain(ctx, aux->def->fn(args));
        }
    } catch (const bkRuntimeError& e) {
        aux->db->setPendingError(e.number(), e.message());
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::exception& e) {
        aux->db->setPendingError(err::InvalidArgument, e.what());
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void destroyFunctionAux(void* p) { delete static_cast<FunctionAux*>(p); }

unsigned char asciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }
unsigned char asciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// A needle of holds_text, made once per statement run: its letters in lower
// case, and the characters a text's candidate places begin with.
struct Needle {
    std::string lower;
    char stop[3] = {0, 0, 0};
};

// The most needles holds_text_mask takes: one bit each of its answer.
constexpr int kMaxNeedles = 62;

// The needle of the call's argument at index, kept from an earlier row, or
// made from the argument; null when it is refused (the call's error is set).
// LIKE '%needle%' reads a needle as plain characters when it is ASCII,
// printable and holds no wildcard.
const Needle* needleOf(sqlite3_context* ctx, int index, sqlite3_value* arg, Needle& local)
{
    if (const auto* kept = static_cast<const Needle*>(sqlite3_get_auxdata(ctx, index))) return kept;
    const auto* text = sqlite3_value_text(arg);
    const int bytes = sqlite3_value_bytes(arg);
    if (bytes + 2 > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return nullptr;
    }
    local.lower.resize(static_cast<std::size_t>(bytes));
    for (int i = 0; i < bytes; ++i) {
        const unsigned char c = text[i];
        if (c < 0x20 || c > 0x7e || c == '%' || c == '_') {
            sqlite3_result_error(ctx, "holds_text takes a needle of plain ASCII characters without % or _", -1);
            return nullptr;
        }
        local.lower[static_cast<std::size_t>(i)] = static_cast<char>(asciiLower(c));
    }
    if (bytes > 0) {
        local.stop[0] = static_cast<char>(asciiUpper(text[0]));
        local.stop[1] = static_cast<char>(asciiLower(text[0]));
    }
    sqlite3_set_auxdata(ctx, index, new Needle(local), [](void* p) { delete static_cast<Needle*>(p); });
    return &local;
}

// Where a text's candidate places for the wanted needles begin: the first
// characters of those needles in either case, worked out once per call.
// When all of them begin with one character that has no case (links begin
// with "@"), that character alone.
struct Starts {
    char set[2 * kMaxNeedles + 1];
    char only = 0;
};

Starts startsOf(const Needle* const* needles, uint64_t want)
{
    Starts s;
    std::size_t n = 0;
    bool one = true;
    for (int k = 0; k < kMaxNeedles && (want >> k); ++k) {
        if (!((want >> k) & 1)) continue;
        const Needle& needle = *needles[k];
        s.set[n++] = needle.stop[0];
        s.set[n++] = needle.stop[1];
        one = one && needle.stop[0] == needle.stop[1] && needle.stop[0] == s.set[0];
    }
    s.set[n] = 0;
    if (one && n > 0) s.only = s.set[0];
    return s;
}

// The wanted needles of no characters: held by any text.
uint64_t emptyNeedles(const Needle* const* needles, uint64_t want)
{
    uint64_t empty = 0;
    for (int k = 0; k < kMaxNeedles && (want >> k); ++k)
        if (((want >> k) & 1) && needles[k]->lower.empty()) empty |= uint64_t{1} << k;
    return empty;
}

// Which of the wanted needles (bit k for needles[k], none of them empty) the
// text, up to its first NUL, holds with ASCII letters of either case, as LIKE
// '%needle%' compares: one pass over the text for all of them. At each place
// where a needle's first character stands in either case (starts, made for
// these needles or more) the rest is compared from there (its last
// character first: links share their beginning). The text's buffer holds
// bytes characters and a NUL.
uint64_t heldNeedles(const unsigned char* text, std::size_t bytes, const Needle* const* needles, uint64_t want,
                     const Starts& starts)
{
    uint64_t held = 0;
    const char* at = reinterpret_cast<const char*>(text);
    const char* const end = at + bytes;
    while (want) {
        // strchr, like strcspn, stops at the NUL.
        at = starts.only ? std::strchr(at, starts.only) : at + std::strcspn(at, starts.set);
        if (!at || *at == 0) break;
        const auto first = static_cast<char>(asciiLower(static_cast<unsigned char>(*at)));
        for (int k = 0; k < kMaxNeedles && (want >> k); ++k) {
            const uint64_t bit = uint64_t{1} << k;
            if (!(want & bit)) continue;
            const std::string& n = needles[k]->lower;
            const std::size_t length = n.size();
            if (n[0] != first || static_cast<std::size_t>(end - at) < length) continue;
            if (asciiLower(static_cast<unsigned char>(at[length - 1])) != static_cast<unsigned char>(n[length - 1]))
                continue;
            std::size_t i = 1;
            while (i < length && asciiLower(static_cast<unsigned char>(at[i])) == static_cast<unsigned char>(n[i])) ++i;
            if (i == length) {
                held |= bit;
                want &= ~bit;
            }
        }
        ++at;
    }
    return held;
}

// holds_text(needle, text, ...): whether one of the texts holds the needle,
// as "text LIKE '%' || needle || '%' OR ..." answers on this library: 1 when
// one holds it, else null when the needle or a text is null, else 0. Only for
// a needle of plain characters (see needleOf); another is refused.
void holdsText(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const bool blobsNeverMatch = sqlite3_user_data(ctx) != nullptr;
    const bool noNeedle = sqlite3_value_type(argv[0]) == SQLITE_NULL;
    Needle local;
    const Needle* needle = nullptr;
    bool unknown = false;
    for (int i = 1; i < argc; ++i) {
        if (blobsNeverMatch && sqlite3_value_type(argv[i]) == SQLITE_BLOB) continue;
        const auto* text = noNeedle ? nullptr : sqlite3_value_text(argv[i]);
        if (!text) {
            unknown = true;
            continue;
        }
        if (!needle && !(needle = needleOf(ctx, 0, argv[0], local))) return;
        // An empty needle is held by any text.
        if (needle->lower.empty() ||
            heldNeedles(text, static_cast<std::size_t>(sqlite3_value_bytes(argv[i])), &needle, 1, startsOf(&needle, 1))) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    }
    if (unknown) sqlite3_result_null(ctx);
    else sqlite3_result_int(ctx, 0);
}

// holds_text_mask(n, needle_1, ..., needle_n, text, ...): the needles one of
// the texts holds, as the bits of a number (needle_1 the lowest): bit k-1 is
// set where holds_text(needle_k, text, ...) answers 1, so a null needle is
// held nowhere. Each text is read once for all the needles.
void holdsTextMask(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const bool blobsNeverMatch = sqlite3_user_data(ctx) != nullptr;
    const sqlite3_int64 n = sqlite3_value_type(argv[0]) == SQLITE_INTEGER ? sqlite3_value_int64(argv[0]) : 0;
    if (n < 1 || n > kMaxNeedles || n >= argc) {
        sqlite3_result_error(ctx, "holds_text_mask takes the number of its needles (1 to 62) and then the needles", -1);
        return;
    }
    const int count = static_cast<int>(n);
    uint64_t want = 0;
    for (int k = 0; k < count; ++k)
        if (sqlite3_value_type(argv[1 + k]) != SQLITE_NULL) want |= uint64_t{1} << k;
    const Needle* needles[kMaxNeedles];
    // The needles not kept from an earlier row are made here, in room set
    // aside first so that none moves.
    std::vector<Needle> made;
    bool ready = false;
    uint64_t empty = 0;
    Starts starts;
    uint64_t held = 0;
    for (int i = 1 + count; i < argc && (want & ~held); ++i) {
        if (blobsNeverMatch && sqlite3_value_type(argv[i]) == SQLITE_BLOB) continue;
        const auto* text = sqlite3_value_text(argv[i]);
        if (!text) continue;
        if (!ready) {
            for (int k = 0; k < count; ++k) {
                if (!(want & (uint64_t{1} << k))) continue;
                if (!(needles[k] = static_cast<const Needle*>(sqlite3_get_auxdata(ctx, 1 + k)))) {
                    if (made.empty()) made.reserve(static_cast<std::size_t>(count));
                    if (!(needles[k] = needleOf(ctx, 1 + k, argv[1 + k], made.emplace_back()))) return;
                }
            }
            empty = emptyNeedles(needles, want);
            starts = startsOf(needles, want & ~empty);
            ready = true;
        }
        held |= empty & want;
        // An empty text holds no needle of characters.
        const auto bytes = static_cast<std::size_t>(sqlite3_value_bytes(argv[i]));
        if (bytes > 0 && (want & ~held)) held |= heldNeedles(text, bytes, needles, want & ~held, starts);
    }
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(held));
}

// Enough for the statements one program runs over and over (a table's
// insert, update and reads by key); past it the idle ones are dropped.
constexpr std::size_t kCachedStatementLimit = 256;

std::string_view firstWord(std::string_view sql)
{
    std::size_t i = 0;
    while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\t' || sql[i] == '\r' || sql[i] == '\n' || sql[i] == '(')) ++i;
    std::size_t j = i;
    while (j < sql.size() && ((sql[j] >= 'A' && sql[j] <= 'Z') || (sql[j] >= 'a' && sql[j] <= 'z'))) ++j;
    return sql.substr(i, j - i);
}

// Statements that read or write rows are kept; those that change the
// schema or the connection (DDL, pragmas, attach) run once, and drop what
// is kept.
bool keepsSchema(std::string_view sql)
{
    const std::string_view w = firstWord(sql);
    for (const char* k : {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "WITH", "VALUES"})
        if (iequals(w, k)) return true;
    return false;
}

bool isTransactionControl(std::string_view sql)
{
    const std::string_view w = firstWord(sql);
    for (const char* k : {"BEGIN", "COMMIT", "END", "SAVEPOINT", "RELEASE", "ROLLBACK"})
        if (iequals(w, k)) return true;
    return false;
}

// The identifiers of a statement's text (bare or quoted), lower case,
// sorted, once each.
std::vector<std::string> identifiers(std::string_view sql)
{
    const auto word = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
    std::vector<std::string> out;
    for (std::size_t i = 0; i < sql.size();) {
        if (!word(sql[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < sql.size() && word(sql[j])) ++j;
        out.push_back(lower(sql.substr(i, j - i)));
        i = j;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

// The statement for one run of a text: the kept one when it is idle, else
// one prepared now and kept (a text that changes the schema is never kept,
// and one asked for while its kept statement runs, from a function inside
// it, gets its own). Given back reset, its values cleared; a statement
// whose run failed is dropped, so the next run prepares it again.
class SqliteDatabase::Lease {
public:
    Lease(SqliteDatabase& db, const std::string& sql)
        : m_db(db), m_exceptions(std::uncaught_exceptions()), m_changesSchema(!keepsSchema(sql))
    {
        if (!m_changesSchema) {
            auto it = db.m_cache.find(sql);
            if (it == db.m_cache.end()) {
                if (db.m_cache.size() >= kCachedStatementLimit) db.trimStatementCache();
                auto st = std::make_unique<SqliteStatement>(db.m_db, sql);
                it = db.m_cache.emplace(sql, Cached{std::move(st)}).first;
            } else {
                it->second.reused = true;
            }
            if (!it->second.inUse) {
                it->second.inUse = true;
                m_key = &it->first;
                m_statement = it->second.statement.get();
                return;
            }
        }
        m_own = std::make_unique<SqliteStatement>(db.m_db, sql);
        m_statement = m_own.get();
    }
    ~Lease()
    {
        if (!m_key) return;
        auto it = m_db.m_cache.find(*m_key);
        if (it == m_db.m_cache.end()) return;
        if (it->second.stale || std::uncaught_exceptions() > m_exceptions) {
            m_db.m_cache.erase(it);
            return;
        }
        it->second.statement->reset();
        it->second.inUse = false;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    SqliteStatement& operator*() const { return *m_statement; }
    SqliteStatement* operator->() const { return m_statement; }
    // After such a text ran nothing kept may stay.
    bool changesSchema() const { return m_changesSchema; }

private:
    SqliteDatabase& m_db;
    int m_exceptions;
    bool m_changesSchema;
    const std::string* m_key = nullptr; // the cache's own copy of the text
    SqliteStatement* m_statement = nullptr;
    std::unique_ptr<SqliteStatement> m_own;
};

void SqliteDatabase::clearStatementCache()
{
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (it->second.inUse) {
            it->second.stale = true;
            ++it;
        } else {
            it = m_cache.erase(it);
        }
    }
}

void SqliteDatabase::trimStatementCache()
{
    for (auto it = m_cache.begin(); it != m_cache.end();)
        it = it->second.inUse || it->second.reused ? std::next(it) : m_cache.erase(it);
    if (m_cache.size() >= kCachedStatementLimit * 3 / 4) clearStatementCache();
}

void SqliteDatabase::dropStatementsReading(const std::vector<std::string>& aliases)
{
    for (const std::string& alias : aliases) {
        // A table of that name is what the statements read, not the cursor.
        if (sqlite3_table_column_metadata(m_db, nullptr, alias.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr) == SQLITE_OK)
            continue;
        const std::string name = lower(alias);
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            if (it->second.names.empty()) it->second.names = identifiers(it->first);
            if (!std::binary_search(it->second.names.begin(), it->second.names.end(), name)) {
                ++it;
            } else if (it->second.inUse) {
                it->second.stale = true;
                ++it;
            } else {
                it = m_cache.erase(it);
            }
        }
    }
}

bool SqliteDatabase::isNetworkFileSystem(long fsType)
{
    const auto t = static_cast<unsigned long>(fsType) & 0xFFFFFFFFul;
    return t == kNfsMagic || t == kSmbMagic || t == static_cast<unsigned long>(kCifsMagic) ||
           t == static_cast<unsigned long>(kSmb2Magic);
}

JournalMode SqliteDatabase::journalModeForFolder(const std::string& folder)
{
    struct statfs st {};
    if (::statfs(folder.c_str(), &st) != 0) return JournalMode::Wal;
    return isNetworkFileSystem(static_cast<long>(st.f_type)) ? JournalMode::Delete : JournalMode::Wal;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path, int sessionId,
                                                     const SqliteOptions& options, bool create)
{
    std::error_code ec;
    if (!create && !std::filesystem::is_regular_file(path, ec))
        throw bkRuntimeError(err::FileNotFound, "File '" + path + "' does not exist.");

    std::unique_ptr<SqliteDatabase> d(new SqliteDatabase);
    d->m_path = path;
    d->m_sessionId = sessionId;
    d->m_options = options;
    // A connection belongs to one data session and is used by one thread at
    // a time, so it takes no lock of its own: every read of a cell would
    // otherwise take and free it.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.c_str(), &d->m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = d->m_db ? sqlite3_errmsg(d->m_db) : sqlite3_errstr(rc);
        throw bkRuntimeError(err::FileAccessDenied, "Cannot open '" + path + "': " + msg);
    }
    OpenDatabases::add(d->m_db);
    sqlite3_extended_result_codes(d->m_db, 1);
    sqlite3_busy_handler(d->m_db, &SqliteDatabase::busyHandler, d.get());
    sqlite3_preupdate_hook(
        d->m_db,
        [](void* self, sqlite3*, int, const char* schema, const char* table, sqlite3_int64, sqlite3_int64) {
            static_cast<SqliteDatabase*>(self)->rowWillChange(schema, table);
        },
        d.get());
    sqlite3_rollback_hook(
        d->m_db,
        [](void* self) {
            auto* db = static_cast<SqliteDatabase*>(self);
            db->m_dataVersionHeld = false;
            db->everyTableChanged();
        },
        d.get());
    sqlite3_commit_hook(
        d->m_db,
        [](void* self) {
            static_cast<SqliteDatabase*>(self)->m_dataVersionHeld = false;
            return 0;
        },
        d.get());

    const std::string folder = std::filesystem::absolute(path, ec).parent_path().string();
    d->m_journal = journalModeForFolder(folder);
    try {
        if (options.exclusive) d->execScript("PRAGMA locking_mode=EXCLUSIVE");
        // Reading the journal mode is also the first read: a file that is
        // not a database fails here.
        const Value mode =
            d->scalar(d->m_journal == JournalMode::Wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
        // With a write-ahead log a commit need not wait for the disk: the
        // log is synced at each checkpoint, and a program that stops loses
        // nothing it committed (only a machine that loses power may lose the
        // last commits, never the file's consistency).
        if (d->m_journal == JournalMode::Wal) d->execScript("PRAGMA synchronous=NORMAL");
        // Up to 64 MB of the file's pages stay in the connection's own cache:
        // a pass over a catalogue's products (tens of thousands of wide rows)
        // finds them there the next time instead of reading each page again
        // from the system. The cache takes memory only for pages read.
        d->execScript("PRAGMA cache_size=-65536");
        // The log's checkpoints sync the log and the file; they are made on
        // a connection of their own so a commit does not wait for them. A
        // file held exclusively admits no second connection.
        if (d->m_journal == JournalMode::Wal && !options.exclusive && lower(mode.toString()) == "wal") {
            const std::string absolute = std::filesystem::absolute(path, ec).string();
            d->m_checkpointer = std::make_unique<WalCheckpointer>(d->m_db, ec ? path : absolute);
        }
    } catch (const bkRuntimeError& e) {
        if (e.number() == err::FileInUse) throw;
        throw bkRuntimeError(err::FileAccessDenied, "'" + path + "' is not a catalogue database: " + e.message());
    }
    d->registerFunctions();
    return d;
}

SqliteDatabase::~SqliteDatabase()
{
    m_kept.clear();
    m_cache.clear();
    if (!m_db) return;
    m_checkpointer.reset();
    OpenDatabases::remove(m_db);
    m_cursors.clear(m_db);
    sqlite3_close_v2(m_db);
}

int SqliteDatabase::busyHandler(void* self, int count)
{
    auto* d = static_cast<SqliteDatabase*>(self);
    if (count == 0) d->m_busySince = nowMs();
    if (nowMs() - d->m_busySince >= d->m_options.busyTimeoutMs) return 0;
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(count < 10 ? 2 : 10));
    return 1;
}

void SqliteDatabase::rowWillChange(const char* schema, const char* table)
{
    // A temporary table is the connection's own and may share a name.
    if (schema && std::string_view(schema) != "main") {
        everyTableChanged();
        return;
    }
    m_tableWrittenAt[lower(table ? table : "")] = ++m_writes;
}

uint64_t SqliteDatabase::tableVersion(const std::string& table)
{
    if (!m_dataVersionHeld) {
        const Value data = [&] {
            Value v;
            eachRow("PRAGMA data_version", {}, [&](const std::vector<Value>& row) { v = row[0]; });
            return v;
        }();
        if (data.toInt() != m_dataVersion) {
            m_dataVersion = data.toInt();
            everyTableChanged();
        }
        m_dataVersionHeld = sqlite3_txn_state(m_db, "main") == SQLITE_TXN_WRITE;
    }
    const auto it = m_tableWrittenAt.find(lower(table));
    return std::max(m_everyTableAt, it == m_tableWrittenAt.end() ? uint64_t{0} : it->second);
}

void SqliteDatabase::registerFunctions()
{
    // SQLite's own aggregates, and its scalar functions at the counts the
    // language's function of the same name refuses, keep their meaning:
    // max(x) stays the aggregate and date('now') SQLite's date.
    std::set<std::pair<std::string, int>> aggregates;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name, narg, type FROM pragma_function_list WHERE builtin = 1", -1, &st,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string type = SqliteTypes::readRaw(st, 2).toString();
            if (type != "a" && type != "w") continue;
            aggregates.emplace(lower(SqliteTypes::readRaw(st, 0).toString()), sqlite3_column_int(st, 1));
        }
    } else {
        // A library built without the list: its aggregates that the language shares a name with.
        aggregates = {{"max", 1}, {"min", 1}};
    }
    sqlite3_finalize(st);
    auto isAggregate = [&](const std::string& name, int n) {
        return aggregates.count({name, n}) > 0 || aggregates.count({name, -1}) > 0;
    };

    clearStatementCache();
    const auto defs = Functions::all();
    m_functionCount = defs.size();
    for (const FunctionDef* def : defs) {
        const std::string name = lower(def->name);
        const bool seesWidth = name == "len";
        const int from = def->minArgs;
        const int to = def->maxArgs < 0 ? std::max(def->minArgs, 2) + 14 : def->maxArgs;
        for (int n = from; n <= to; ++n) {
            if (isAggregate(name, n)) continue;
            if (std::find(def->refusedCounts.begin(), def->refusedCounts.end(), n) != def->refusedCounts.end())
                continue;
            const int flags = SQLITE_UTF8 | (seesWidth ? SQLITE_SUBTYPE : 0) |
                              (def->deterministic ? SQLITE_DETERMINISTIC : 0);
            sqlite3_create_function_v2(m_db, def->name.c_str(), n, flags,
                                       new FunctionAux{this, def, seesWidth}, callFunction, nullptr, nullptr,
                                       destroyFunctionAux);
        }
    }
    // Where the library's LIKE answers 0 for a blob, so do holds_text and
    // holds_text_mask.
    void* blobsNeverMatch = sqlite3_compileoption_used("LIKE_DOESNT_MATCH_BLOBS") ? m_db : nullptr;
    sqlite3_create_function_v2(m_db, "holds_text", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, blobsNeverMatch, holdsText,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "holds_text_mask", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, blobsNeverMatch,
                               holdsTextMask, nullptr, nullptr, nullptr);
}

void SqliteDatabase::prepareForStatement()
{
    m_pendingError.reset();
    if (Functions::count() != m_functionCount) registerFunctions();
    const std::vector<std::string> removed = m_cursors.sync(m_db, DataSession::byId(m_sessionId));
    if (!removed.empty() && !m_cache.empty()) dropStatementsReading(removed);
}

void SqliteDatabase::setPendingError(int number, std::string message)
{
    if (!m_pendingError) m_pendingError.emplace(number, std::move(message));
}

void SqliteDatabase::failStep(int rc, const std::string& sql)
{
    if (m_pendingError) {
        auto e = std::move(*m_pendingError);
        m_pendingError.reset();
        throw bkRuntimeError(e.first, e.second);
    }
    SqliteStatement::fail(m_db, rc, sql);
}

bool SqliteDatabase::inTransaction() const { return !sqlite3_get_autocommit(m_db); }

int64_t SqliteDatabase::exec(const std::string& sql, const std::vector<Value>& args, const Params* named)
{
    prepareForStatement();
    Lease st(*this, sql);
    st->bindAll(args, named);
    const int rc = sqlite3_step(st->get());
    if (st.changesSchema()) clearStatementCache();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) failStep(rc, sql);
    return sqlite3_changes64(m_db);
}

void SqliteDatabase::execScript(const std::string& sql)
{
    prepareForStatement();
    char* msg = nullptr;
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &msg);
    if (!isTransactionControl(sql)) clearStatementCache();
    else if (iequals(firstWord(sql), "ROLLBACK")) everyTableChanged();
    if (rc != SQLITE_OK) {
        sqlite3_free(msg);
        failStep(rc, sql);
    }
}

Value SqliteDatabase::scalar(const std::string& sql, const std::vector<Value>& args, const Params* named)
{
    prepareForStatement();
    Lease st(*this, sql);
    st->bindAll(args, named);
    const int rc = sqlite3_step(st->get());
    if (st.changesSchema()) clearStatementCache();
    if (rc == SQLITE_ROW) return SqliteTypes::readRaw(st->get(), 0);
    if (rc != SQLITE_DONE) failStep(rc, sql);
    return Value();
}

Value SqliteDatabase::insertKey(const std::string& table, const std::string& keyColumn, const std::string& sql,
                                const std::vector<Value>& args)
{
    std::vector<const Value*> at;
    at.reserve(args.size());
    for (const Value& v : args) at.push_back(&v);
    return insertKey(table, keyColumn, sql, std::span<const Value* const>(at));
}

Value SqliteDatabase::insertKey(const std::string& table, const std::string& keyColumn, const std::string& sql,
                                std::span<const Value* const> args)
{
    prepareForStatement();
    // The name resolves as the statement's own does (a temporary table
    // first). AUTOINCREMENT is only allowed on a column that is the row number.
    int autoIncrement = 0;
    const bool rowNumber = sqlite3_table_column_metadata(m_db, nullptr, table.c_str(), keyColumn.c_str(), nullptr,
                                                         nullptr, nullptr, nullptr, &autoIncrement) == SQLITE_OK &&
                           autoIncrement != 0;
    // A returned column costs the insert a table of its own for the answer.
    if (!rowNumber) {
        std::string quoted = "\"";
        for (const char ch : keyColumn) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        std::vector<Value> values;
        values.reserve(args.size());
        for (const Value* v : args) values.push_back(*v);
        return scalar(sql + " RETURNING " + quoted + "\"", values);
    }
    Lease st(*this, sql);
    st->bindAll(args);
    const int rc = sqlite3_step(st->get());
    if (st.changesSchema()) clearStatementCache();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) failStep(rc, sql);
    return sqlite3_changes64(m_db) > 0 ? Value(int64_t(sqlite3_last_insert_rowid(m_db))) : Value();
}

CursorPtr SqliteDatabase::select(const std::string& sql, const std::vector<Value>& args, const Params* named,
                                 const std::string& alias)
{
    prepareForStatement();
    Lease st(*this, sql);
    st->bindAll(args, named);
    CursorPtr out = SqlSelect::fill(*this, *st, sql, alias);
    if (st.changesSchema()) clearStatementCache();
    return out;
}

void SqliteDatabase::eachRow(const std::string& sql, const std::vector<Value>& args,
                             const std::function<void(const std::vector<Value>&)>& visit)
{
    m_pendingError.reset();
    auto it = m_kept.find(sql);
    if (it == m_kept.end()) it = m_kept.emplace(sql, std::make_unique<SqliteStatement>(m_db, sql)).first;
    SqliteStatement& st = *it->second;
    try {
        st.bindAll(args);
        const int columns = sqlite3_column_count(st.get());
        std::vector<Value> row(static_cast<std::size_t>(columns));
        for (int rc; (rc = sqlite3_step(st.get())) != SQLITE_DONE;) {
            if (rc != SQLITE_ROW) failStep(rc, sql);
            for (int i = 0; i < columns; ++i) row[static_cast<std::size_t>(i)] = SqliteTypes::readRaw(st.get(), i);
            visit(row);
        }
    } catch (...) {
        // A failed read is prepared anew next time: its table may be back.
        m_kept.erase(it);
        throw;
    }
    st.reset();
}

SqliteDatabase::Transaction::Transaction(SqliteDatabase& db) : m_db(db)
{
    if (db.m_depth == 0) {
        db.execScript("BEGIN IMMEDIATE");
    } else {
        m_savepoint = "sp" + std::to_string(db.m_depth);
        db.execScript("SAVEPOINT " + m_savepoint);
    }
    ++db.m_depth;
}

SqliteDatabase::Transaction::~Transaction()
{
    if (m_done) return;
    --m_db.m_depth;
    if (m_savepoint.empty()) {
        sqlite3_exec(m_db.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const std::string sql = "ROLLBACK TO " + m_savepoint + "; RELEASE " + m_savepoint;
        sqlite3_exec(m_db.m_db, sql.c_str(), nullptr, nullptr, nullptr);
        // No rollback hook tells of a savepoint's.
        m_db.everyTableChanged();
    }
}

void SqliteDatabase::Transaction::commit()
{
    m_db.execScript(m_savepoint.empty() ? "COMMIT" : "RELEASE " + m_savepoint);
    m_done = true;
    --m_db.m_depth;
}

} // namespace bk

/*
 * Keeps a table in a SQLite file of its own: meta holds the schema text and data holds the rows,
 * with a record number and a deletion mark beside the fields. create() builds the file under a
 * temporary name and moves it into place, and open() takes the lock, reads the schema back and
 * prepares the insert that append() uses. Rows go in through Schema::coerce() and bindValue() and
 * come out through columnValue() into a Cursor. Deleting only marks rows; pack() removes them.
 * Failures of SQLite become runtime errors in sqlFail() or in the opening code.
 */
#include "FreeTable.h"
#include "OpenDatabases.h"

#include "LockFile.h"
#include "Names.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bk {

namespace {

// How long SQLite itself keeps trying when another connection holds the database, before a call
// gives SQLITE_BUSY and sqlFail() reports the file as in use.
constexpr int kBusyTimeoutMs = 5000;

// One hook for the whole process, made on first use and shared by setCreateHook() and reached().
FreeTable::CreateHook& createHook()
{
    static FreeTable::CreateHook hook;
    return hook;
}

void reached(FreeTable::CreateStep step, const std::string& path)
{
    if (const auto& hook = createHook()) hook(step, path);
}

// Needs the primary result code, and has to run before another call on db replaces the message
// that sqlite3_errmsg() gives.
[[noreturn]] void sqlFail(sqlite3* db, const std::string& path, int rc)
{
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) throw bkRuntimeError(err::FileInUse, "File is in use: " + path);
    throw bkRuntimeError(err::FileAccessDenied,
                         "Cannot access '" + path + "': " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// A prepared statement that is finalized when it leaves its scope. It keeps only a reference to
// the path, so the string passed in has to outlive it, and it has to be gone before its database
// is closed.
class Stmt {
public:
    Stmt(sqlite3* db, const std::string& path, const std::string& sql) : m_db(db), m_path(path)
    {
        // When this fails SQLite sets m_s to null, so throwing from the constructor, which skips
        // the destructor, leaks nothing.
        const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &m_s, nullptr);
        if (rc != SQLITE_OK) sqlFail(db, path, rc);
    }
    ~Stmt() { sqlite3_finalize(m_s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    sqlite3_stmt* get() const { return m_s; }
    // True means a row is ready to be read, false that the statement has run to its end; anything
    // else throws.
    bool step()
    {
        const int rc = sqlite3_step(m_s);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        sqlFail(m_db, m_path, rc);
    }

private:
    sqlite3* m_db;
    const std::string& m_path;
    sqlite3_stmt* m_s = nullptr;
};

void exec(sqlite3* db, const std::string& path, const char* sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlFail(db, path, rc);
}

// Rolls back on leaving the scope unless commit() went through. BEGIN IMMEDIATE asks for the write
// lock at once, so a busy database shows up here and not halfway through the changes. Statements
// declared after it are finalized before the rollback.
class Transaction {
public:
    Transaction(sqlite3* db, const std::string& path) : m_db(db), m_path(path) { exec(db, path, "BEGIN IMMEDIATE"); }
    ~Transaction()
    {
        if (!m_done) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        exec(m_db, m_path, "COMMIT");
        // Set only after COMMIT has worked, so that a failed one is still rolled back by the
        // destructor.
        m_done = true;
    }

private:
    sqlite3* m_db;
    const std::string& m_path;
    bool m_done = false;
};

// ASCII letters, digits and underscores, not starting with a digit, 128 at most. create() and
// open() hold the schema's names to this form, which is why sqlName() can put quotes round them
// without doubling any inside.
bool isPlainIdentifier(std::string_view s)
{
    if (s.empty() || s.size() > 128) return false;
    const auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(s[0])) return false;
    for (char c : s)
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

std::string sqlName(std::string_view name) { return "\"" + std::string(name) + "\""; }

void checkSchema(const Schema& schema)
{
    if (schema.empty()) throw bkRuntimeError(err::NoFields, "A free table needs at least one field.");
    for (const Field& f : schema.fields()) {
        if (!isPlainIdentifier(f.name))
            throw bkRuntimeError(err::InvalidArgument, "Invalid field name \"" + f.name + "\".");
        // These two are the table's own columns. The comparison ignores case because SQLite's
        // column names do too, and Schema holds names in capitals.
        if (iequals(f.name, "_recno") || iequals(f.name, "_deleted"))
            throw bkRuntimeError(err::InvalidArgument, "Field name " + f.name + " is reserved.");
    }
}

// Currency is stored as its whole number of units, so no amount passes through a binary fraction.
// Dates are text with the year first and fixed widths, so comparing them as text puts them in
// order of time.
const char* columnType(FieldType t)
{
    switch (t) {
    case FieldType::Numeric: return "REAL";
    case FieldType::Integer:
    case FieldType::Logical:
    case FieldType::Currency: return "INTEGER";
    case FieldType::General: return "BLOB";
    default: return "TEXT";
    }
}

std::string dateText(Date d)
{
    // An empty date is stored as an empty text, which keeps it apart from NULL; columnValue()
    // turns it back into an empty date.
    if (d.isEmpty()) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return buf;
}

std::string dateTimeText(DateTime t)
{
    if (t.isEmpty()) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", dateText(t.date()).c_str(), t.hour(), t.minute(),
                  t.second());
    return buf;
}

// Reads exactly "YYYY-MM-DD" and, with time, " HH:MM:SS" after it.
bool parseStored(std::string_view s, bool withTime, int64_t& outDays, int& outSecs)
{
    const std::size_t want = withTime ? 19 : 10;
    if (s.size() != want) return false;
    // Reads n digits from position at; for "2024-01-31" the three calls read from 0, 5 and 8. The
    // length was checked above, so no position lies outside the text.
    const auto num = [&](std::size_t at, std::size_t n, int& v) {
        v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        return true;
    };
    int y, m, d, hh = 0, mi = 0, ss = 0;
    if (!num(0, 4, y) || s[4] != '-' || !num(5, 2, m) || s[7] != '-' || !num(8, 2, d)) return false;
    if (withTime && (s[10] != ' ' || !num(11, 2, hh) || s[13] != ':' || !num(14, 2, mi) || s[16] != ':' ||
                     !num(17, 2, ss)))
        return false;
    const DateTime t = DateTime::fromParts(y, m, d, hh, mi, ss);
    // The digits may still form no date at all; an empty result from fromParts() is taken as that
    // and refused.
    if (t.isEmpty()) return false;
    outDays = t.date().days;
    outSecs = t.secondsOfDay();
    return true;
}

// The value is already converted to the field's type.
void bindValue(sqlite3_stmt* s, int col, const Field& f, const Value& v)
{
    if (v.isNull()) {
        sqlite3_bind_null(s, col);
        return;
    }
    switch (f.type) {
    case FieldType::Character: {
        // coerce() has padded the text to the field's width, and the padding is not stored: "abc"
        // in a C(10) field takes three bytes. columnValue() pads it again on reading.
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which the local texts further down need as
        // well.
        const std::string_view t = rtrimView(v.text());
        sqlite3_bind_text(s, col, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldType::Memo:
        sqlite3_bind_text(s, col, v.text().data(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
        return;
    case FieldType::General:
        sqlite3_bind_blob(s, col, v.text().data(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
        return;
    case FieldType::Numeric: sqlite3_bind_double(s, col, v.toDouble()); return;
    case FieldType::Integer: sqlite3_bind_int64(s, col, v.toInt()); return;
    case FieldType::Logical: sqlite3_bind_int(s, col, v.logical() ? 1 : 0); return;
    case FieldType::Currency: sqlite3_bind_int64(s, col, v.currency().units); return;
    case FieldType::Date: {
        const std::string t = dateText(v.date());
        sqlite3_bind_text(s, col, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldType::DateTime: {
        const std::string t = dateTimeText(v.dateTime());
        sqlite3_bind_text(s, col, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

std::string columnText(sqlite3_stmt* s, int col)
{
    // The text is asked for before its length, so that the length is that of the UTF-8 form.
    // Building the string by length keeps zero bytes inside it.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

Value columnValue(sqlite3_stmt* s, int col, const Field& f, const std::string& path)
{
    // Comes before the switch, so that a NULL is not read as 0 or as an empty text.
    if (sqlite3_column_type(s, col) == SQLITE_NULL) return Value();
    switch (f.type) {
    case FieldType::Character: return Schema::coerce(f, Value(columnText(s, col)));
    case FieldType::Memo: return Value(columnText(s, col));
    case FieldType::General: {
        // SQLite gives a null pointer for a blob of no bytes. That is an empty text here, as NULL
        // has been dealt with above.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, col));
        return Value(p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string());
    }
    case FieldType::Numeric: return Value(sqlite3_column_double(s, col));
    case FieldType::Integer: return Value(static_cast<int64_t>(sqlite3_column_int64(s, col)));
    case FieldType::Logical: return Value(sqlite3_column_int64(s, col) != 0);
    case FieldType::Currency: return Value(Currency::fromUnits(sqlite3_column_int64(s, col)));
    case FieldType::Date:
    case FieldType::DateTime: {
        const std::string t = columnText(s, col);
        const bool withTime = f.type == FieldType::DateTime;
        if (t.empty()) return withTime ? Value(DateTime{}) : Value(Date{});
        int64_t days;
        int secs;
        if (!parseStored(t, withTime, days, secs))
            throw bkRuntimeError(err::DataTypeMismatch,
                                 "Invalid " + std::string(withTime ? "date-time" : "date") + " '" + t +
                                     "' in field " + f.name + " of '" + path + "'.");
        if (!withTime) return Value(Date{static_cast<int32_t>(days)});
        // days is 64 bits wide, so the product is too and does not overflow for any four-digit
        // year.
        return Value(DateTime{days * 86400 + secs});
    }
    }
    return Value();
}

sqlite3* openDb(const std::string& path, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It carries the message,
        // which is copied before the handle is closed.
        const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw bkRuntimeError(err::FileAccessDenied, "Cannot open '" + path + "': " + msg);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

struct DbCloser {
    sqlite3* db;
    ~DbCloser() { sqlite3_close(db); }
};

// What SQLite keeps beside a table's file. A journal is rolled back into
// whatever file stands at its table's path when that is next opened.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

void removeCompanions(const std::string& path)
{
    std::error_code ec;
    for (const char* suffix : kCompanions) std::filesystem::remove(path + suffix, ec);
}

void removeFileSet(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
    removeCompanions(path);
}

// The schema text the file keeps, or nothing for a file that is no free
// table. Read without the table's lock, which its users may hold.
std::string storedSchema(const std::string& path)
{
    // Anything that goes wrong, such as a missing file, a file of another kind or a database that
    // stays busy, ends in an empty text and no exception. create() then treats the file as being
    // in the way. Finalizing or closing a null handle does nothing.
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = 'schema'", -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW)
            text = columnText(q, 0);
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return text;
}

// A new empty file of its own beside the table: the move into place is
// then a rename within one folder.
std::string makeTempFile(const std::string& path)
{
    static unsigned made = 0;
    const std::filesystem::path table(path);
    for (int attempt = 0;; ++attempt) {
        // For a table "items" in process 4242 the first name is ".items.4242-1.tmp".
        const std::string name = "." + table.filename().string() + "." + std::to_string(::getpid()) + "-" +
                                 std::to_string(++made) + ".tmp";
        const std::string temp = (table.parent_path() / name).string();
        // O_EXCL lets the call succeed only if it makes the file itself. A name left over from a
        // dead process gives EEXIST, and the next number is tried, up to a limit.
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return temp;
        }
        if (errno != EEXIST || attempt >= 100)
            throw bkRuntimeError(err::FileAccessDenied, "Cannot create '" + temp + "': " + std::strerror(errno));
    }
}

// Puts the finished file at the path unless a file stands there already:
// false then, and the finished one is left where it was.
bool moveIntoPlace(const std::string& temp, const std::string& path)
{
    // The test for a standing file and the move are one step for the system, so of two creators at
    // work at once only one can win.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
    int e = errno;
    if (e == EINVAL || e == ENOSYS || e == EOPNOTSUPP) {
        // A file system whose rename cannot refuse: a second name, which can.
        if (::link(temp.c_str(), path.c_str()) == 0) {
            ::unlink(temp.c_str());
            return true;
        }
        // From here on e is the error of link(), which gives EEXIST as well when the path is
        // taken.
        e = errno;
    }
    if (e == EEXIST) return false;
    throw bkRuntimeError(err::FileAccessDenied, "Cannot move '" + temp + "' to '" + path + "': " + std::strerror(e));
}

// Makes a rename survive a power cut as well as a kill.
void syncFolderOf(const std::string& path)
{
    // A folder that cannot be opened or synced is passed over in silence: the table already stands
    // at its path by then.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// Without overwrite, a standing table with the same schema text counts as success and is left
// alone. That is checked twice, before building and again if another creator got there first. Any
// other file there is an error. With overwrite the old table is replaced whatever its fields are.
void FreeTable::create(const std::string& path, const Schema& schema, bool overwrite)
{
    checkSchema(schema);
    const std::string text = schema.schemaText();
    // A table of these very fields that another creator put there first is
    // the table asked for, rows and all; anything else is in the way.
    const auto keepOrRefuse = [&] {
        if (storedSchema(path) != text) throw bkRuntimeError(err::FileAccessDenied, "File '" + path + "' already exists.");
    };
    std::error_code ec;
    if (!overwrite && std::filesystem::exists(path, ec)) {
        keepOrRefuse();
        return;
    }

    // Replacing: no one may open the old table until the new one stands.
    std::optional<LockFile> lock;
    // Declared outside the if, so that the lock is held until the function returns, after the new
    // file is in place.
    if (overwrite) lock.emplace(path, true);

    // Built under a name of its own and moved into place whole: whenever the
    // process dies, the path holds the old table, the new one or nothing.
    const std::string temp = makeTempFile(path);
    bool placed = false;
    try {
        reached(CreateStep::Started, path);
        {
            // The inner scope ends before the file is moved. By then the transaction is over and
            // the database closed, so the temporary file is complete by itself.
            DbCloser db{openDb(temp, SQLITE_OPEN_READWRITE)};
            Transaction tx(db.db, temp);
            exec(db.db, temp, "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
            {
                // In a block of its own, so that the statement is finalized before the commit.
                Stmt ins(db.db, temp, "INSERT INTO meta(key, value) VALUES('schema', ?1)");
                sqlite3_bind_text(ins.get(), 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                ins.step();
            }
            reached(CreateStep::HalfWritten, path);
            // For "NAME C(30), QTY I" the two own columns are followed by "NAME" TEXT and "QTY"
            // INTEGER. AUTOINCREMENT keeps a record number from being given out again after pack()
            // has removed its row.
            std::string sql = "CREATE TABLE data(\"_recno\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "\"_deleted\" INTEGER NOT NULL DEFAULT 0";
            for (const Field& f : schema.fields()) sql += ", " + sqlName(f.name) + " " + columnType(f.type);
            sql += ")";
            exec(db.db, temp, sql.c_str());
            tx.commit();
        }
        reached(CreateStep::Written, path);
        // A journal left at the path would be rolled back into the new table.
        if (overwrite) {
            removeCompanions(path);
            if (::rename(temp.c_str(), path.c_str()) != 0)
                throw bkRuntimeError(err::FileAccessDenied,
                                     "Cannot move '" + temp + "' to '" + path + "': " + std::strerror(errno));
            placed = true;
        } else {
            // Only where no table stands: otherwise the journal belongs to a table that another
            // creator or user may have open.
            if (!std::filesystem::exists(path, ec)) removeCompanions(path);
            placed = moveIntoPlace(temp, path);
        }
    } catch (...) {
        // Covers the hook too: an exception thrown at one of the steps up to here removes the
        // temporary file, and the path keeps what it had. After the move the table stays, whatever
        // the last hook call does.
        removeFileSet(temp);
        throw;
    }
    if (!placed) {
        // Another creator was faster. This file is dropped, and theirs is accepted if its schema
        // text is the same.
        removeFileSet(temp);
        keepOrRefuse();
        return;
    }
    syncFolderOf(path);
    reached(CreateStep::InPlace, path);
}

// Moves a table to another name under the exclusive lock. Returns false when there is no file at
// path, and throws when newPath is taken.
bool FreeTable::setAside(const std::string& path, const std::string& newPath)
{
    LockFile lock(path, true);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    if (std::filesystem::exists(newPath, ec))
        throw bkRuntimeError(err::FileAccessDenied, "File '" + newPath + "' already exists.");
    if (::rename(path.c_str(), newPath.c_str()) != 0)
        throw bkRuntimeError(err::FileAccessDenied,
                             "Cannot move '" + path + "' to '" + newPath + "': " + std::strerror(errno));
    // SQLite finds a journal by the name of its database, so each companion has to take the new
    // name along with the table; a journal left behind would not be applied to it.
    for (const char* suffix : kCompanions) {
        const std::string from = path + suffix;
        if (!std::filesystem::exists(from, ec)) continue;
        // One that cannot go along must not stay to spoil the next table here.
        if (::rename(from.c_str(), (newPath + suffix).c_str()) != 0) std::filesystem::remove(from, ec);
    }
    syncFolderOf(newPath);
    return true;
}

void FreeTable::setCreateHook(CreateHook hook) { createHook() = std::move(hook); }

// Takes the lock first, then opens the database, reads the schema and prepares the insert. Each
// handle is stored in t as soon as it is there, so that the destructor gives it back when a later
// step throws.
std::unique_ptr<FreeTable> FreeTable::open(const std::string& path, bool exclusive)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw bkRuntimeError(err::FileNotFound, "File '" + path + "' does not exist.");

    LockFile lock(path, exclusive);
    std::unique_ptr<FreeTable> t(new FreeTable);
    t->m_path = path;
    t->m_exclusive = exclusive;
    // From here on the table owns the lock, and its destructor ends it.
    t->m_lockFd = lock.release();
    t->m_db = openDb(path, SQLITE_OPEN_READWRITE);
    OpenDatabases::add(t->m_db);

    std::string schemaText;
    try {
        Stmt q(t->m_db, path, "SELECT value FROM meta WHERE key = 'schema'");
        if (q.step()) schemaText = columnText(q.get(), 0);
    } catch (const bkRuntimeError& e) {
        // SQLite notices only at the first statement that a file is no database, so an error here
        // mostly means that, or that meta is absent. A busy file says nothing about its kind and
        // is reported as in use.
        if (e.number() == err::FileInUse) throw;
        schemaText.clear();
    }
    if (schemaText.empty())
        throw bkRuntimeError(err::InvalidOperation, "'" + path + "' is not a free table.");
    t->m_schema = Schema::parse(schemaText);
    // The names come from the file and go into SQL text below, so they are checked again and not
    // only in create().
    checkSchema(t->m_schema);

    std::string cols, params;
    for (std::size_t i = 0; i < t->m_schema.size(); ++i) {
        if (i) {
            cols += ", ";
            params += ", ";
        }
        cols += sqlName(t->m_schema[i].name);
        params += "?" + std::to_string(i + 1);
    }
    // For two fields this gives INSERT INTO data("NAME", "QTY") VALUES(?1, ?2). The own columns
    // are left out, so SQLite hands out the record number and the mark starts at 0.
    const std::string sql = "INSERT INTO data(" + cols + ") VALUES(" + params + ")";
    // Prepared once and used again by each append(). Preparing also shows that data has each
    // column the schema names, before any row is touched.
    const int rc = sqlite3_prepare_v2(t->m_db, sql.c_str(), -1, &t->m_insert, nullptr);
    if (rc != SQLITE_OK) {
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlFail(t->m_db, path, rc);
        throw bkRuntimeError(err::InvalidOperation, "'" + path + "' is not a free table.");
    }
    return t;
}

// The order matters: a statement still alive would keep sqlite3_close() from closing, and the lock
// goes last so that nobody gets the file while this connection is still open.
FreeTable::~FreeTable()
{
    OpenDatabases::remove(m_db);
    sqlite3_finalize(m_insert);
    sqlite3_close(m_db);
    if (m_lockFd >= 0) {
        ::flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
    }
}

// Values are matched to fields by position. Missing ones at the end are filled with the empty
// value of the field's type, not with null, and too many are an error. The result is the new row's
// record number.
int64_t FreeTable::append(const std::vector<Value>& values)
{
    if (values.size() > m_schema.size())
        throw bkRuntimeError(err::InvalidArgument, "More values than fields for '" + m_path + "'.");
    std::vector<Value> row;
    row.reserve(m_schema.size());
    for (std::size_t i = 0; i < m_schema.size(); ++i) {
        const Field& f = m_schema[i];
        // The whole row is converted before anything is bound, so a value that does not fit leaves
        // the table and the statement as they were.
        row.push_back(i < values.size() ? Schema::coerce(f, values[i]) : Value::emptyOf(f.type));
    }
    // Runs on each way out, the throwing one included. Without the reset the statement could not
    // be bound again for the next row, and clearing lets go of the texts it holds.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset()
        {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{m_insert};
    for (std::size_t i = 0; i < row.size(); ++i) bindValue(m_insert, static_cast<int>(i + 1), m_schema[i], row[i]);
    const int rc = sqlite3_step(m_insert);
    if (rc != SQLITE_DONE) sqlFail(m_db, m_path, rc);
    return sqlite3_last_insert_rowid(m_db);
}

// Matches by name: fields the record lacks become empty, and those the table lacks are ignored.
int64_t FreeTable::append(const Record& record)
{
    std::vector<Value> row;
    row.reserve(m_schema.size());
    for (const Field& f : m_schema.fields()) {
        const int i = record.indexOf(f.name);
        row.push_back(i >= 0 ? record.valueAt(static_cast<std::size_t>(i)) : Value::emptyOf(f.type));
    }
    return append(row);
}

std::shared_ptr<Cursor> FreeTable::read(bool includeDeleted) const
{
    std::string sql = "SELECT \"_deleted\"";
    for (const Field& f : m_schema.fields()) sql += ", " + sqlName(f.name);
    sql += " FROM data";
    if (!includeDeleted) sql += " WHERE \"_deleted\" = 0";
    sql += " ORDER BY \"_recno\"";

    // The cursor takes its alias from the file name without folder and extension.
    auto cursor = Cursor::create(m_schema, std::filesystem::path(m_path).stem().string());
    Stmt q(m_db, m_path, sql);
    std::vector<Value> row(m_schema.size());
    while (q.step()) {
        // Column 0 is the deletion mark, so field i stands in column i + 1.
        for (std::size_t i = 0; i < m_schema.size(); ++i)
            row[i] = columnValue(q.get(), static_cast<int>(i + 1), m_schema[i], m_path);
        const RecNo r = cursor->append(row);
        // r is the cursor's own number for the row, which need not equal _recno once pack() has
        // left gaps.
        if (sqlite3_column_int64(q.get(), 0) != 0) cursor->deleteRow(r);
    }
    cursor->goTop();
    return cursor;
}

std::string FreeTable::quoted(std::string_view field) { return sqlName(field); }

namespace {

// The result points into schema, which has to stay alive and unchanged while it is used.
const Field& fieldOf(const Schema& schema, std::string_view name, const std::string& path)
{
    const int idx = schema.indexOf(name);
    if (idx < 0)
        throw bkRuntimeError(err::FieldNotFound, "Field '" + std::string(name) + "' does not exist in '" + path + "'.");
    return schema[static_cast<std::size_t>(idx)];
}

// The first value goes to ?1, the second to ?2 and so on. Each names a field only to settle how it
// is converted, so the same field may appear more than once.
void bindAll(sqlite3_stmt* s, const Schema& schema, const std::vector<FreeTable::Bound>& values, const std::string& path)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Field& f = fieldOf(schema, values[i].field, path);
        // Texts go in whole: cutting one to the field's width would let it
        // equal a stored text it does not equal.
        if ((f.type == FieldType::Character || f.type == FieldType::Memo) && values[i].value.isText()) {
            const std::string& t = values[i].value.text();
            sqlite3_bind_text(s, static_cast<int>(i + 1), t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            continue;
        }
        bindValue(s, static_cast<int>(i + 1), f, Schema::coerce(f, values[i].value));
    }
}

} // namespace

std::shared_ptr<Cursor> FreeTable::select(const std::vector<std::string>& fields, const std::string& condition,
                                          const std::vector<Bound>& values) const
{
    std::vector<Field> chosen;
    // No field names means all fields in the table's order; otherwise the columns come in the
    // order asked for.
    if (fields.empty()) chosen = m_schema.fields();
    for (const std::string& name : fields) chosen.push_back(fieldOf(m_schema, name, m_path));
    std::string sql = "SELECT \"_recno\"";
    for (const Field& f : chosen) sql += ", " + sqlName(f.name);
    sql += " FROM data WHERE \"_deleted\" = 0";
    // The parentheses keep an OR in the condition from reaching past the deletion test: without
    // them, a row marked as deleted could match the second half of "a OR b".
    if (!condition.empty()) sql += " AND (" + condition + ")";
    sql += " ORDER BY \"_recno\"";

    Schema schema;
    // add() refuses a field asked for twice, before the query is prepared.
    for (const Field& f : chosen) schema.add(f);
    auto cursor = Cursor::create(schema, std::filesystem::path(m_path).stem().string());
    Stmt q(m_db, m_path, sql);
    bindAll(q.get(), m_schema, values, m_path);
    std::vector<Value> row(chosen.size());
    while (q.step()) {
        for (std::size_t i = 0; i < chosen.size(); ++i)
            row[i] = columnValue(q.get(), static_cast<int>(i + 1), chosen[i], m_path);
        cursor->append(row);
    }
    cursor->goTop();
    return cursor;
}

// Marks the live rows that meet the condition, or all live rows when it is empty, and returns how
// many were newly marked. Rows marked earlier are not counted again.
int64_t FreeTable::deleteWhere(const std::string& condition, const std::vector<Bound>& values)
{
    Stmt upd(m_db, m_path,
             "UPDATE data SET \"_deleted\" = 1 WHERE \"_deleted\" = 0" +
                 (condition.empty() ? std::string() : " AND (" + condition + ")"));
    bindAll(upd.get(), m_schema, values, m_path);
    upd.step();
    return sqlite3_changes(m_db);
}

std::vector<int64_t> FreeTable::recnos(bool includeDeleted) const
{
    Stmt q(m_db, m_path,
           includeDeleted ? "SELECT \"_recno\" FROM data ORDER BY \"_recno\""
                          : "SELECT \"_recno\" FROM data WHERE \"_deleted\" = 0 ORDER BY \"_recno\"");
    std::vector<int64_t> out;
    while (q.step()) out.push_back(sqlite3_column_int64(q.get(), 0));
    return out;
}

// All marks are set in one transaction, so a failure partway leaves none of them. Numbers that are
// unknown, repeated or already marked add nothing: for 3, 3 and 99 with only 3 a live row the
// result is 1.
int64_t FreeTable::deleteRecords(const std::vector<int64_t>& recnos)
{
    Transaction tx(m_db, m_path);
    Stmt upd(m_db, m_path, "UPDATE data SET \"_deleted\" = 1 WHERE \"_recno\" = ?1 AND \"_deleted\" = 0");
    int64_t n = 0;
    for (int64_t r : recnos) {
        sqlite3_bind_int64(upd.get(), 1, r);
        upd.step();
        n += sqlite3_changes(m_db);
        // SQLite refuses to bind a statement that has run until it is reset, so this has to come
        // before the next number.
        sqlite3_reset(upd.get());
    }
    tx.commit();
    return n;
}

int64_t FreeTable::deleteWhere(std::string_view field, const Value& value)
{
    const int idx = m_schema.indexOf(field);
    if (idx < 0)
        throw bkRuntimeError(err::FieldNotFound, "Field '" + std::string(field) + "' does not exist in '" + m_path + "'.");
    const Field& f = m_schema[static_cast<std::size_t>(idx)];
    // Cutting to the width would make a longer text match a row it does not equal.
    if (f.type == FieldType::Character && value.isText() &&
        static_cast<int>(rtrimView(value.text()).size()) > f.width)
        return 0;
    // Brings the value to the form append() stores, so that a number is rounded to the field's
    // decimals before it is compared.
    const Value v = Schema::coerce(f, value);
    const std::string col = sqlName(f.name);
    Stmt upd(m_db, m_path,
             "UPDATE data SET \"_deleted\" = 1 WHERE \"_deleted\" = 0 AND " +
                 (v.isNull() ? col + " IS NULL" : col + " = ?1"));
    if (!v.isNull()) bindValue(upd.get(), 1, f, v);
    upd.step();
    return sqlite3_changes(m_db);
}

// Removes the marked rows for good; the others keep their record numbers. VACUUM cannot run inside
// a transaction or beside a running statement, so it stands alone, and if it fails the rows are
// gone but the file keeps its size.
void FreeTable::pack()
{
    exec(m_db, m_path, "DELETE FROM data WHERE \"_deleted\" <> 0");
    exec(m_db, m_path, "VACUUM");
}

// Counts marked rows too, until pack() removes them.
int64_t FreeTable::reccount() const
{
    Stmt q(m_db, m_path, "SELECT count(*) FROM data");
    q.step();
    return sqlite3_column_int64(q.get(), 0);
}

} // namespace bk

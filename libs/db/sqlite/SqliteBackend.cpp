/*
 * Runs the work of one SQLite file: tables, fields, tags kept as expression indexes, key counters,
 * transactions, settings, backup and repair. Operations reach the file through connection(), which
 * holds one connection per data session in m_connections and opens it at first use, so what a call
 * sees depends on the current session. Statement text is joined from strings, with quoteName()
 * refusing odd names in methods such as createTable and rebuildTable. Repair goes in steps, from a
 * check through REINDEX to rebuildFile(), and integrityCheck() decides after each step whether the
 * next is needed.
 */
#include "SqliteBackend.h"

#include "DataSession.h"
#include "Names.h"
#include "SqliteStatement.h"
#include "SqliteTypes.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace bk {

namespace {

// Accepts 1 to 128 ASCII letters, digits and underscores with no digit in front: "ORDER_2" passes,
// "2ND" and "A-B" do not. The ranges are written out so that the locale has no say. A name that
// passes holds no quote character, which is why quoteName() needs no escaping.
bool isPlainIdentifier(std::string_view s)
{
    if (s.empty() || s.size() > 128) return false;
    const auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(s[0])) return false;
    return std::all_of(s.begin(), s.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

// Owns a bare SQLite handle until the end of its scope. A failed open usually still leaves a
// handle that has to be closed, and closing null does nothing, so the early returns and throws of
// the users need no cleanup of their own.
struct RawDb {
    sqlite3* db = nullptr;
    ~RawDb() { sqlite3_close_v2(db); }
};

// A value of one field in the form of another, as a structure change
// converts it: what the engine converts stays exact, texts read as numbers,
// numbers and dates write their text, what has no reading is the empty value.
Value convertValue(const Field& to, const Value& v)
{
    // Null stays null here; the empty value at the end is for values that have no reading in the
    // new type.
    if (v.isNull()) return v;
    // The plain coercion goes first, and the switch below is reached only when it throws. The
    // coercions inside the switch stand outside this try, so an error there goes up to the caller;
    // in rebuildTable() it leaves before the commit.
    try {
        return Schema::coerce(to, v);
    } catch (const bkRuntimeError&) {
    }
    switch (to.type) {
    case FieldType::Character:
    case FieldType::Memo:
        return Schema::coerce(to, Value(v.kind() == Value::Kind::Number ? numberToText(v.number()) : rtrim(v.toString())));
    case FieldType::Numeric:
    case FieldType::Integer:
    case FieldType::Currency:
        if (v.isText()) {
            // Locale-independent, as every stored number text is.
            std::string_view t = rtrimView(v.text());
            while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
            // from_chars accepts neither leading blanks nor a plus sign, so both go first. "
            // +12.50" gives 12.5 and "12 pcs" gives 12, as reading stops at the first character
            // that does not belong; text without a number leaves d at 0.
            if (!t.empty() && t.front() == '+') t.remove_prefix(1);
            double d = 0;
            std::from_chars(t.data(), t.data() + t.size(), d);
            return Schema::coerce(to, Value(d));
        }
        if (v.isLogical()) return Schema::coerce(to, Value(v.logical() ? 1.0 : 0.0));
        break;
    case FieldType::Logical:
        if (v.isNumeric()) return Value(v.toDouble() != 0);
        if (v.isText()) {
            const std::string t = upper(rtrim(v.text()));
            // Any other text, the empty one included, becomes false rather than null.
            return Value(t == "T" || t == ".T." || t == "Y" || t == "TRUE" || t == "1");
        }
        break;
    case FieldType::Date:
    case FieldType::DateTime:
        if (v.isText()) {
            const std::string t = rtrim(v.text());
            if (auto d = SqliteTypes::parseIsoDateTime(t)) return Schema::coerce(to, Value(*d));
            if (auto d = SqliteTypes::parseIsoDate(t)) return Schema::coerce(to, Value(*d));
            bool ok = false;
            const Date d = parseDate(t, &ok);
            if (ok) return Schema::coerce(to, Value(d));
        }
        break;
    default: break;
    }
    return Value::emptyOf(to.type);
}

} // namespace

// Only the backend's own extension counts as one, in any case of letters. Another extension is
// taken as part of the name and kExtension is added after it.
std::string SqliteBackend::containerFile(const std::string& container)
{
    if (iequals(fs::path(container).extension().string(), kExtension)) return container;
    return container + kExtension;
}

// The quotes let a name that is also an SQL keyword, such as ORDER, serve as a table or field.
// Some callers drop the result and use only the exception.
std::string SqliteBackend::quoteName(std::string_view name)
{
    if (!isPlainIdentifier(name))
        throw bkRuntimeError(err::InvalidArgument, "Invalid table, field or tag name \"" + std::string(name) + "\".");
    return "\"" + std::string(name) + "\"";
}

// Index names are shared by the whole database, not by one table, so the table is part of the
// name: table Orders with tag CustNo gives ix_orders_custno. An empty tag gives the prefix by
// which tags() knows its own indexes. Changing this form would hide existing tags from tags() and
// dropTag().
std::string SqliteBackend::indexName(const std::string& table, const std::string& tag)
{
    return "ix_" + lower(table) + "_" + lower(tag);
}

SqliteBackend::SqliteBackend(std::string path, SqliteOptions options, bool create)
    : m_path(std::move(path)), m_options(options)
{
    // The error code overload keeps the filesystem library from throwing, so a path that cannot be
    // examined is reported as a missing file too.
    std::error_code ec;
    if (!create && !fs::is_regular_file(m_path, ec))
        throw bkRuntimeError(err::FileNotFound, "File '" + m_path + "' does not exist.");
    // With create the connection is opened at once, so a failure shows in the constructor;
    // otherwise it waits for the first operation.
    if (create) connection();
}

SqliteBackend::~SqliteBackend() { closeAll(); }

SqliteDatabase& SqliteBackend::connection() { return connection(DataSession::current()); }

SqliteDatabase& SqliteBackend::connection(DataSession& session)
{
    // Session ids are never reused, so a connection of an ended session is
    // simply dropped here.
    for (auto it = m_connections.begin(); it != m_connections.end();)
        it = DataSession::byId(it->first) ? std::next(it) : m_connections.erase(it);
    // This puts an empty entry in the map before anything is open. The reference returned below
    // belongs to that entry, so do not hold it across closeSession() or closeAll().
    auto& c = m_connections[session.id()];
    if (!c) {
        try {
            c = SqliteDatabase::open(m_path, session.id(), m_options, true);
        } catch (...) {
            // Without this the empty entry would stay, and sessionIds() would list a session that
            // has no connection.
            m_connections.erase(session.id());
            throw;
        }
    }
    return *c;
}

// Ended sessions can still have an entry until the next connection() call drops it, hence the test
// here.
std::vector<int> SqliteBackend::sessionIds()
{
    std::vector<int> ids;
    for (const auto& [id, c] : m_connections)
        if (DataSession::byId(id)) ids.push_back(id);
    return ids;
}

void SqliteBackend::closeSession(int sessionId) { m_connections.erase(sessionId); }

void SqliteBackend::closeAll()
{
    // Transactions go first, since each was begun on a connection that the next line lets go.
    m_transactions.clear();
    m_connections.clear();
}

// Trouble with the target or the copying comes back as false with errorText set; failure to open
// the source throws from connection().
bool SqliteBackend::backupTo(const std::string& target, std::string& errorText)
{
    SqliteDatabase& src = connection();
    RawDb dst;
    if (sqlite3_open_v2(target.c_str(), &dst.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        errorText = "Cannot write '" + target + "': " + (dst.db ? sqlite3_errmsg(dst.db) : "out of memory");
        return false;
    }
    sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.handle(), "main");
    if (!b) {
        // SQLite leaves the error of a failed init in the destination handle, not in the source.
        errorText = sqlite3_errmsg(dst.db);
        return false;
    }
    int rc;
    const auto start = std::chrono::steady_clock::now();
    // Pages in steps, so a writer elsewhere is let in between; a change by
    // another connection restarts the copy until it is whole.
    while ((rc = sqlite3_backup_step(b, 256)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        // A busy or locked step may be tried again after a short sleep. The time limit counts from
        // the start of the copy, not from the first refusal. After a break rc still holds the busy
        // code, which the test below turns into the error text.
        if (rc != SQLITE_OK) {
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(m_options.busyTimeoutMs)) break;
            sqlite3_sleep(10);
        }
    }
    // Finishing is due whatever the outcome, as it releases the backup object and its hold on the
    // source.
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        errorText = std::string("The backup copy failed: ") + sqlite3_errstr(rc);
        return false;
    }
    // A copy that stands alone in one file, whatever the source's journal.
    sqlite3_exec(dst.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    return true;
}

std::string SqliteBackend::databaseName() const { return fs::path(m_path).stem().string(); }

// The underscore is escaped because LIKE takes a bare one as any character, which would also leave
// out a table named sqliteXdata. The dbMeta table is listed once setMetaValue() has made it.
std::vector<std::string> SqliteBackend::tables()
{
    SqliteDatabase& db = connection();
    SqliteStatement st(db.handle(),
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "ORDER BY name");
    std::vector<std::string> out;
    while (st.step()) out.push_back(SqliteTypes::readRaw(st.get(), 0).text());
    return out;
}

std::optional<std::vector<Field>> SqliteBackend::columns(const std::string& table)
{
    SqliteDatabase& db = connection();
    SqliteStatement st(db.handle(), "SELECT name, type FROM pragma_table_info(?1)");
    st.bind(1, Value(table));
    std::vector<Field> out;
    while (st.step()) {
        const std::string name = SqliteTypes::readRaw(st.get(), 0).text();
        const Value decl = SqliteTypes::readRaw(st.get(), 1);
        auto f = SqliteTypes::fieldFromDeclaredType(decl.isText() ? decl.text() : "", name);
        // A declared type that has no field equivalent is shown as a memo, so the column is not
        // lost from the structure.
        out.push_back(f ? *f : Field{upper(name), FieldType::Memo, 4, 0});
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Reads tags back from the index definitions. Indexes that SQLite makes itself for constraints
// have no sql text and are left out, as are those without the prefix of indexName(). Tag names
// come back in lower case, as they were stored.
std::vector<TagDef> SqliteBackend::tags(const std::string& table)
{
    SqliteDatabase& db = connection();
    SqliteStatement st(db.handle(),
                       "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE "
                       "AND sql IS NOT NULL");
    st.bind(1, Value(table));
    const std::string prefix = indexName(table, "");
    std::vector<TagDef> out;
    while (st.step()) {
        const std::string name = SqliteTypes::readRaw(st.get(), 0).text();
        const std::string sql = SqliteTypes::readRaw(st.get(), 1).text();
        if (!istartsWith(name, prefix)) continue;
        // The expression is what stands in the outermost parentheses.
        const auto open = sql.find('(');
        // Searching from the end keeps inner parentheses: from ("ix_orders_name" ON "orders")
        // followed by (upper(name)) the text upper(name) is meant, so the last closing one has to
        // be taken.
        const auto close = sql.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        out.push_back(TagDef{name.substr(prefix.size()), sql.substr(open + 1, close - open - 1)});
    }
    return out;
}

// The key column is written first for every table, and a field called pk in the list is skipped
// because a column may not be declared twice. AUTOINCREMENT keeps used keys from being given out
// again and brings the sqlite_sequence row that rebuildTable() and setNextKey() work on.
std::string SqliteBackend::createTableSql(const std::string& name, const std::vector<Field>& fields)
{
    std::string sql = "CREATE TABLE " + quoteName(name) + " (\"pk\" INTEGER PRIMARY KEY AUTOINCREMENT";
    for (const Field& f : fields) {
        if (iequals(f.name, "pk")) continue;
        sql += ", " + quoteName(f.name) + " " + SqliteTypes::declaredType(f) + " DEFAULT " +
               SqliteTypes::emptyDefault(f.type);
    }
    return sql + ")";
}

void SqliteBackend::createTable(const TableDef& def)
{
    connection().execScript(createTableSql(def.name, def.fields));
}

void SqliteBackend::addColumn(const std::string& table, const Field& f)
{
    // Rows already there get the empty value of the type, as a new field of
    // a native table would.
    connection().execScript("ALTER TABLE " + quoteName(table) + " ADD COLUMN " + quoteName(f.name) + " " +
                            SqliteTypes::declaredType(f) + " DEFAULT " + SqliteTypes::emptyDefault(f.type));
}

// Changes a structure by copying all rows into a new table that then takes the old name, in one
// transaction, so an error on the way never reaches the commit. Indexes vanish with the dropped
// table and none are made here; tags have to be created again afterwards.
void SqliteBackend::rebuildTable(const TableDef& def, const std::vector<Field>& existing)
{
    SqliteDatabase& db = connection();
    SqliteDatabase::Transaction tx(db);

    const std::vector<Field> target = def.rebuildFields(existing);
    const std::string tmp = def.name + "_rebuild";
    db.execScript("DROP TABLE IF EXISTS " + quoteName(tmp));
    db.execScript(createTableSql(tmp, target));

    std::string cols = "\"pk\"", params = "?1";
    std::vector<int> source; // index into existing for each target column; -1: none
    for (std::size_t i = 0; i < target.size(); ++i) {
        cols += ", " + quoteName(target[i].name);
        // Parameter 1 is the key, so target field 0 is bound as ?2, field 1 as ?3 and so on.
        params += ", ?" + std::to_string(i + 2);
        int idx = -1;
        for (std::size_t k = 0; k < existing.size(); ++k)
            if (iequals(existing[k].name, target[i].name)) idx = static_cast<int>(k);
        // Fields are matched by name alone, in any case of letters. A renamed field therefore
        // counts as new and starts with empty values.
        source.push_back(idx);
    }
    std::string selectCols;
    for (std::size_t k = 0; k < existing.size(); ++k) selectCols += (k ? ", " : "") + quoteName(existing[k].name);
    int pkCol = -1;
    for (std::size_t k = 0; k < existing.size(); ++k)
        if (iequals(existing[k].name, "pk")) pkCol = static_cast<int>(k);

    // The columns are read in the order of existing, so an index into that list is also the column
    // number of the result.
    SqliteStatement read(db.handle(), "SELECT " + selectCols + " FROM " + quoteName(def.name) + " ORDER BY rowid");
    SqliteStatement write(db.handle(), "INSERT INTO " + quoteName(tmp) + " (" + cols + ") VALUES (" + params + ")");
    while (read.step()) {
        // Keys are carried over unchanged so that references to them still hold. A table without
        // pk gets null here, and SQLite then numbers the rows in the order read.
        if (pkCol >= 0) sqlite3_bind_int64(write.get(), 1, sqlite3_column_int64(read.get(), pkCol));
        else sqlite3_bind_null(write.get(), 1);
        for (std::size_t i = 0; i < target.size(); ++i) {
            Value v = source[i] < 0 ? Value::emptyOf(target[i].type)
                                    : convertValue(target[i], SqliteTypes::readField(read.get(), source[i],
                                                                                     existing[static_cast<std::size_t>(source[i])]));
            SqliteTypes::bindField(write.get(), static_cast<int>(i + 2), target[i], v);
        }
        write.step();
        // A statement has to be reset before new values can be bound for the next row.
        write.reset();
    }
    // Has to be read before the DROP, which deletes the table's counter. If the highest keys were
    // deleted, say rows up to 7 remain and the counter stood at 10, the copy alone would set it to
    // 7; the max below restores 10, so the next row gets 11.
    const Value seq = db.scalar("SELECT seq FROM sqlite_sequence WHERE name = ?1", {Value(def.name)});
    db.execScript("DROP TABLE " + quoteName(def.name));
    db.execScript("ALTER TABLE " + quoteName(tmp) + " RENAME TO " + quoteName(def.name));
    if (seq.isNumber())
        db.exec("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2", {seq, Value(def.name)});
    tx.commit();
}

void SqliteBackend::createTag(const std::string& table, const TagDef& tag)
{
    // The text can run as a script, where a semicolon would end the statement, so one is refused
    // even inside a string literal.
    if (tag.expr.find(';') != std::string::npos || tag.expr.empty())
        throw bkRuntimeError(err::InvalidArgument, "Invalid expression of tag " + tag.name + ".");
    // Called for its check alone: the tag name goes into the index name, which is quoted by hand
    // below.
    quoteName(tag.name);
    connection().execScript("CREATE INDEX \"" + indexName(table, tag.name) + "\" ON " + quoteName(table) + " (" +
                            tag.expr + ")");
}

void SqliteBackend::dropTag(const std::string& table, const std::string& tag)
{
    connection().execScript("DROP INDEX IF EXISTS \"" + indexName(table, tag) + "\"");
}

// Transactions form a stack, and commit() and rollback() deal with the one begun last.
void SqliteBackend::begin() { m_transactions.push_back(std::make_unique<SqliteDatabase::Transaction>(connection())); }

void SqliteBackend::commit()
{
    if (m_transactions.empty()) throw bkRuntimeError(err::InvalidOperation, "No transaction to commit.");
    // The entry is removed only after the commit has worked, so if it throws the transaction is
    // still there for rollback().
    m_transactions.back()->commit();
    m_transactions.pop_back();
}

void SqliteBackend::rollback()
{
    // Dropping the object without a commit leaves the undoing to its destructor. With nothing
    // begun this does nothing, unlike commit().
    if (!m_transactions.empty()) m_transactions.pop_back();
}

Value SqliteBackend::metaValue(const std::string& key)
{
    SqliteDatabase& db = connection();
    // Selecting from a missing table is an error, so its presence is tested first. A database that
    // never stored a setting gives an empty Value, and reading does not create the table.
    if (!db.scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'dbMeta'").isNumber()) return Value();
    return db.scalar("SELECT value FROM dbMeta WHERE name = ?1", {Value(key)});
}

void SqliteBackend::setMetaValue(const std::string& key, const std::string& value)
{
    SqliteDatabase& db = connection();
    db.execScript("CREATE TABLE IF NOT EXISTS dbMeta (\"pk\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                  "\"NAME\" TEXT C(60) DEFAULT '', \"VALUE\" TEXT M DEFAULT '')");
    // The table has no unique rule on the name, so the count of updated rows decides: an INSERT
    // without this test would add a second row for the same key.
    if (db.exec("UPDATE dbMeta SET value = ?1 WHERE name = ?2", {Value(value), Value(key)}) == 0)
        db.exec("INSERT INTO dbMeta (name, value) VALUES (?1, ?2)", {Value(key), Value(value)});
}

bool SqliteBackend::reindex(const std::vector<std::string>& tables, bool pack, std::string& errorText)
{
    SqliteDatabase& db = connection();
    try {
        if (tables.empty()) {
            db.execScript("REINDEX");
        } else {
            for (const std::string& t : tables) db.execScript("REINDEX " + quoteName(t));
        }
        db.execScript("ANALYZE");
        // VACUUM rewrites the whole file and cannot run inside a transaction; in that case the
        // error ends up in errorText and the result is false.
        if (pack) db.execScript("VACUUM");
        // The check covers the whole file, even when only some tables were reindexed.
        const std::string check = integrityCheck({});
        if (check != "ok") {
            errorText = check;
            return false;
        }
        return true;
    } catch (const bkRuntimeError& e) {
        errorText = e.message();
        return false;
    }
}

// Gives "ok" or the problems found, one per line. Callers compare with exactly "ok", so that word
// must stay.
std::string SqliteBackend::integrityCheck(const std::string& table)
{
    SqliteDatabase& db = connection();
    std::string out;
    try {
        SqliteStatement st(db.handle(), table.empty() ? "PRAGMA integrity_check" : "PRAGMA integrity_check(" + quoteName(table) + ")");
        while (st.step()) {
            if (!out.empty()) out += "\n";
            out += SqliteTypes::readRaw(st.get(), 0).toString();
        }
    } catch (const bkRuntimeError& e) {
        // A file in use says nothing about damage. Returned as text, the message would make
        // repair() take a locked file for a broken one and rebuild it.
        if (e.number() == err::FileInUse) throw;
        out = e.message();
    }
    return out.empty() ? std::string("ok") : out;
}

RepairResult SqliteBackend::repair(const std::string& table)
{
    RepairResult r;
    const std::string first = integrityCheck(table);
    if (first == "ok") {
        r.ok = true;
        r.report = first;
        return r;
    }
    r.wasDamaged = true;
    r.report = first;
    // Damaged indexes alone are made anew from the rows.
    try {
        connection().execScript(table.empty() ? "REINDEX" : "REINDEX " + quoteName(table));
    } catch (const bkRuntimeError&) {
    }
    // This check looks at the whole file even when one table was named, so damage elsewhere also
    // leads on to the rebuild. A REINDEX that failed above needs no handling, as this result
    // decides.
    if (integrityCheck({}) == "ok") {
        r.ok = true;
        return r;
    }
    RepairResult rebuilt = rebuildFile();
    rebuilt.wasDamaged = true;
    rebuilt.report = first + (rebuilt.report.empty() ? "" : "\n" + rebuilt.report);
    return rebuilt;
}

// Copies every row that can still be read into a new file with the same
// schema, then puts the copy in place through the online backup, so other
// connections to the file stay valid. The damaged file is kept beside the
// backups.
RepairResult SqliteBackend::rebuildFile()
{
    RepairResult r;
    SqliteDatabase& db = connection();
    const fs::path src(m_path);
    const fs::path copyPath = src.parent_path() / (src.stem().string() + ".rebuild" + kExtension);
    std::error_code ec;
    // Tables left in an old copy would make the CREATE statements below fail.
    fs::remove(copyPath, ec);

    struct Entry {
        std::string type, name, sql;
    };
    std::vector<Entry> entries;
    {
        // SQLite's own tables are left out because they cannot be created by hand; sqlite_sequence
        // appears by itself with the first AUTOINCREMENT table and follows the keys inserted.
        SqliteStatement st(db.handle(), "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        while (st.step())
            entries.push_back({SqliteTypes::readRaw(st.get(), 0).text(), SqliteTypes::readRaw(st.get(), 1).text(),
                               SqliteTypes::readRaw(st.get(), 2).text()});
    }
    {
        // The block closes the new file before it is opened again for reading below.
        RawDb out;
        if (sqlite3_open_v2(copyPath.c_str(), &out.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw bkRuntimeError(err::FileAccessDenied, "Cannot write '" + copyPath.string() + "'.");
        sqlite3_exec(out.db, "BEGIN", nullptr, nullptr, nullptr);
        for (const Entry& e : entries)
            if (e.type == "table" && sqlite3_exec(out.db, e.sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                r.report += "Table " + e.name + " could not be made again.\n";
        for (const Entry& e : entries) {
            if (e.type != "table") continue;
            int64_t copied = 0;
            int ncol = 0;
            const std::string q = "\"" + e.name + "\"";
            // Rowids read forward. They arrive in ascending order, which the binary search of the
            // second pass relies on.
            std::vector<int64_t> seen;
            // Reading forward stops at the first damaged page; reading back
            // from the end then recovers what lies behind it.
            for (const bool forward : {true, false}) {
                const std::string sql = "SELECT rowid, * FROM " + q + (forward ? " ORDER BY rowid" : " ORDER BY rowid DESC");
                sqlite3_stmt* rd = nullptr;
                if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &rd, nullptr) != SQLITE_OK) {
                    sqlite3_finalize(rd);
                    break;
                }
                // The rowid is selected in front of the table's own columns, so it is not counted,
                // and column i of the table is column i + 1 of the result.
                ncol = sqlite3_column_count(rd) - 1;
                std::string ins = "INSERT OR IGNORE INTO " + q + " VALUES (";
                for (int i = 0; i < ncol; ++i) ins += i ? ", ?" : "?";
                ins += ")";
                sqlite3_stmt* wr = nullptr;
                sqlite3_prepare_v2(out.db, ins.c_str(), -1, &wr, nullptr);
                int rc;
                // wr is null when the INSERT could not be prepared, for instance because the table
                // could not be made again; the loop then copies nothing.
                while ((rc = sqlite3_step(rd)) == SQLITE_ROW && wr) {
                    const int64_t rowid = sqlite3_column_int64(rd, 0);
                    // With rows 1 to 100 and damage at 41 to 60, the forward pass takes 1 to 40
                    // and this one 100 down to 61. It ends at the damage or, if it gets past, at
                    // the first row already copied.
                    if (!forward && std::binary_search(seen.begin(), seen.end(), rowid)) break;
                    for (int i = 0; i < ncol; ++i) sqlite3_bind_value(wr, i + 1, sqlite3_column_value(rd, i + 1));
                    // A row passed over by OR IGNORE also ends in SQLITE_DONE but changes nothing,
                    // so the second test keeps it out of the count.
                    if (sqlite3_step(wr) == SQLITE_DONE && sqlite3_changes(out.db) > 0) ++copied;
                    sqlite3_reset(wr);
                    if (forward) seen.push_back(rowid);
                }
                sqlite3_finalize(wr);
                sqlite3_finalize(rd);
                if (forward && rc == SQLITE_DONE) break; // read whole
            }
            r.rowsRecovered += copied;
            r.tableRows.emplace_back(e.name, copied);
            r.report += "Table " + e.name + ": " + std::to_string(copied) + " rows recovered.\n";
        }
        // Indexes and the rest come after the rows: triggers would otherwise fire on each copied
        // row, and an index is built in one go from the full table.
        for (const Entry& e : entries)
            if (e.type != "table") sqlite3_exec(out.db, e.sql.c_str(), nullptr, nullptr, nullptr);
        // A failure here throws while the damaged file is still untouched.
        if (sqlite3_exec(out.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw bkRuntimeError(err::FileAccessDenied, std::string("Cannot write the rebuilt copy: ") + sqlite3_errmsg(out.db));
    }

    // Keep the damaged file for whoever wants to look at it.
    const fs::path keep = src.parent_path() / ".backup";
    fs::create_directories(keep, ec);
    // Failing to keep this copy does not stop the repair. The name is fixed, so a later repair
    // overwrites the earlier copy.
    if (!ec) fs::copy_file(src, keep / (src.stem().string() + ".damaged" + kExtension), fs::copy_options::overwrite_existing, ec);

    RawDb copy;
    if (sqlite3_open_v2(copyPath.c_str(), &copy.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw bkRuntimeError(err::FileAccessDenied, "Cannot read '" + copyPath.string() + "'.");
    // The open, damaged database is the destination and the rebuilt copy the source.
    sqlite3_backup* b = sqlite3_backup_init(db.handle(), "main", copy.db, "main");
    // Starts as an error so that a failed init is handled like a failed copy.
    int rc = SQLITE_ERROR;
    if (b) {
        rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
    }
    sqlite3_close_v2(copy.db);
    // The handle is closed early so that the file can be removed; null keeps the destructor from
    // closing it twice.
    copy.db = nullptr;
    fs::remove(copyPath, ec);
    if (rc != SQLITE_DONE) {
        r.report += std::string("The rebuilt copy could not replace the damaged file: ") + sqlite3_errstr(rc);
        return r;
    }
    // rebuilt says that the file was replaced, ok that the new content also passed the check.
    r.rebuilt = true;
    const std::string after = integrityCheck({});
    r.ok = after == "ok";
    if (!r.ok) r.report += after;
    return r;
}

int64_t SqliteBackend::maxKey(const std::string& table)
{
    const Value v = connection().scalar("SELECT max(\"pk\") FROM " + quoteName(table));
    // The max of an empty table is null, which becomes 0.
    return v.isNumber() ? v.toInt() : 0;
}

// SQLite gives out the stored number plus one, so for next = 100 it stores 99. A higher key
// already in the table still wins.
void SqliteBackend::setNextKey(const std::string& table, int64_t next)
{
    SqliteDatabase& db = connection();
    SqliteDatabase::Transaction tx(db);
    quoteName(table);
    // A table that never had a row has no counter yet, so nothing is updated and the row is
    // inserted instead. The parameters are numbered so that both statements take the same list.
    if (db.exec("UPDATE sqlite_sequence SET seq = ?1 WHERE name = ?2", {Value(next - 1), Value(table)}) == 0)
        db.exec("INSERT INTO sqlite_sequence (name, seq) VALUES (?2, ?1)", {Value(next - 1), Value(table)});
    tx.commit();
}

CursorPtr SqliteBackend::select(const std::string& sql, const std::vector<Value>& args, const Params* named,
                                const std::string& alias)
{
    // Runs on the current session's connection, so it sees that session's uncommitted changes.
    return connection().select(sql, args, named, alias);
}

int64_t SqliteBackend::exec(const std::string& sql, const std::vector<Value>& args, const Params* named)
{
    return connection().exec(sql, args, named);
}

} // namespace bk

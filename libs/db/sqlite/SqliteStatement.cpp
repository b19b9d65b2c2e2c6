/*
 * Owns one prepared SQLite statement and turns SQLite's result codes into bkRuntimeError. The
 * constructor compiles the text, bindAll gives the parameters their values, step runs it row by
 * row, and reset readies it for the next round. Names and stamp room are worked out at the first
 * bindAll and serve every later one. Between bindAll and reset SQLite reads texts straight from
 * the caller's values and stamps from m_stamps, so neither may move in that time.
 */
#include "SqliteStatement.h"

#include "Expr.h"
#include "SqliteTypes.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <sqlite3.h>


namespace bk {

// An extended code keeps its primary code in the low byte: 517 (a busy snapshot) & 0xff is 5,
// SQLITE_BUSY, and so counts as file in use. The message is the connection's latest, so this must
// run before another call on db replaces it.
void SqliteStatement::fail(sqlite3* db, int rc, const std::string& context)
{
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw bkRuntimeError(err::FileInUse, "The database is in use: " + msg);
    if (primary == SQLITE_ERROR) throw bkRuntimeError(err::SyntaxError, msg + (context.empty() ? "" : " in: " + context));
    throw bkRuntimeError(err::FileAccessDenied, "Database fault: " + msg);
}

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql) : m_db(db), m_sql(sql)
{
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        // A failed prepare leaves the pointer null, and finalizing null does nothing, so the
        // connection's message is still there for fail to read.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        fail(db, rc, sql);
    }
    // Text that is empty or only a comment prepares without a fault but gives no statement.
    if (!m_stmt) throw bkRuntimeError(err::SyntaxError, "No SQL statement in: " + sql);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(m_db, rc, m_sql);
}

void SqliteStatement::reset()
{
    // The code returned here only repeats a fault of the last step, which step has already thrown.
    sqlite3_reset(m_stmt);
    // Drops the pointers into the caller's values; a parameter not bound again reads as NULL.
    sqlite3_clear_bindings(m_stmt);
}

void SqliteStatement::bind(int index, const Value& v) { bindWith(index, v, SQLITE_TRANSIENT); }

void SqliteStatement::bindWith(int index, const Value& v, void (*keep)(void*))
{
    if (v.isText()) {
        const std::string_view t = rtrimView(v.text());
        sqlite3_bind_text(m_stmt, index, t.data(), static_cast<int>(t.size()), keep);
        return;
    }
    // A stamp's text is written into the parameter's own room and bound
    // there: a wide insert holds several a row, and SQLite's copy of each
    // costs more than writing it.
    const Value::Kind kind = v.kind();
    // m_stamps is empty until the first bindAll; a stamp bound before that goes to bindPlain,
    // which copies it.
    const std::size_t slot = static_cast<std::size_t>(index - 1);
    if ((kind == Value::Kind::Date || kind == Value::Kind::DateTime) && index >= 1 && slot < m_stamps.size()) {
        char* room = m_stamps[slot].data();
        const std::size_t n = kind == Value::Kind::Date ? SqliteTypes::putIsoDate(room, v.date())
                                                        : SqliteTypes::putIsoDateTime(room, v.dateTime());
        sqlite3_bind_text(m_stmt, index, room, static_cast<int>(n), SQLITE_STATIC);
        return;
    }
    SqliteTypes::bindPlain(m_stmt, index, v);
}

// Positional values go by SQLite's parameter number, not by a count of the "?" marks. In "a = ?
// AND b = :x AND c = ?" the last one is number 3 and takes slot 2, so slot 1 is passed over and
// three values are needed. Surplus values are ignored. A throw part way leaves the earlier
// parameters bound until reset.
template <class At> void SqliteStatement::bindEvery(std::size_t count, At at, const Params* named)
{
    // The names are read once a statement: SQLite looks each one up along
    // the whole list, which a wide insert would pay for every parameter.
    if (!m_namesKnown) {
        const int n = sqlite3_bind_parameter_count(m_stmt);
        m_names.assign(static_cast<std::size_t>(n), std::string());
        m_stamps.resize(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i) {
            const char* name = sqlite3_bind_parameter_name(m_stmt, i);
            // SQLite numbers "?" and "?NNN" by their position already: they keep no name here.
            if (name && name[0] != '?') m_names[static_cast<std::size_t>(i - 1)] = name + 1;
        }
        m_namesKnown = true;
    }
    for (int i = 1; i <= static_cast<int>(m_names.size()); ++i) {
        const std::string& name = m_names[static_cast<std::size_t>(i - 1)];
        if (name.empty()) {
            const int slot = i - 1;
            if (slot < 0 || slot >= static_cast<int>(count))
                throw bkRuntimeError(err::VariableNotFound,
                                     "No value for parameter " + std::to_string(slot + 1) + " of: " + m_sql);
            bindWith(i, at(static_cast<std::size_t>(slot)), SQLITE_STATIC);
            continue;
        }
        const Value* v = named ? named->find(name) : nullptr;
        if (!v) throw bkRuntimeError(err::VariableNotFound, "Variable '" + name + "' is not found.");
        bindWith(i, *v, SQLITE_STATIC);
    }
}

void SqliteStatement::bindAll(const std::vector<Value>& positional, const Params* named)
{
    // The return type is spelled out because a plain lambda would return a copy, and the text
    // bound from it would be gone before step reads it.
    bindEvery(positional.size(), [&](std::size_t slot) -> const Value& { return positional[slot]; }, named);
}

void SqliteStatement::bindAll(std::span<const Value* const> positional)
{
    bindEvery(positional.size(), [&](std::size_t slot) -> const Value& { return *positional[slot]; }, nullptr);
}

} // namespace bk

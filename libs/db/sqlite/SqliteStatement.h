#pragma once

#include "Schema.h"
#include "SqliteTypes.h"
#include "Value.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bk {

class Params;

// A prepared statement that is finalized with its owner. Faults (a statement
// that does not prepare, a step that fails) throw bkRuntimeError: 3 when the
// database stayed busy, 1705 for other access faults, 10 for bad SQL text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }
    // True while there is a row; false when done.
    bool step();
    void reset();

    // Binds every parameter of the statement: "?" and "?NNN" from the
    // positional values, ":name", "@name" and "$name" from the named ones. A
    // parameter without a value is error 12. Texts lose their trailing blanks,
    // as character fields are stored without them. Texts are bound where
    // they lie, not copied: the values must stay as they are until the
    // statement is reset (which clears them), bound again or finalized.
    void bindAll(const std::vector<Value>& positional, const Params* named = nullptr);
    // The same for positional values that lie elsewhere (a cursor's cells):
    // they too must stay as they are until the statement is reset.
    void bindAll(std::span<const Value* const> positional);
    void bind(int index, const Value& v);

    // Throws the fault for a result code of this connection.
    [[noreturn]] static void fail(sqlite3* db, int rc, const std::string& context);

    // What a select last learnt of its result's columns, kept with the
    // statement so that one run again (a row read by its key, say) does not
    // work out the same fields each time. Filled and checked by SqlSelect.
    struct Shape {
        bool known = false;
        std::vector<std::string> columnNames;
        std::vector<std::optional<std::string>> declTypes; // of columns with an origin
        std::vector<std::optional<Field>> declared;
        std::vector<std::string> fieldNames;
        Schema schema;
    };
    Shape& shape() { return m_shape; }

private:
    // As bind, a text copied (SQLITE_TRANSIENT) or left in the caller's
    // value (SQLITE_STATIC).
    void bindWith(int index, const Value& v, void (*keep)(void*));
    // Every parameter bound: a numbered one from at(slot) of count values.
    template <class At> void bindEvery(std::size_t count, At at, const Params* named);

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    std::string m_sql;
    Shape m_shape;
    // The parameters' names without their prefix, empty for a numbered one.
    std::vector<std::string> m_names;
    bool m_namesKnown = false;
    // Room for the text of a date or date-time bound to each parameter; it
    // lives as long as the statement, so the text stays where SQLite reads it.
    std::vector<std::array<char, SqliteTypes::kIsoRoom>> m_stamps;
};

} // namespace bk

#pragma once

#include "Schema.h"
#include "Value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace bk {

// How fields live in SQLite. A column's declared type names its affinity and
// then the field's own type ("TEXT C(30)", "REAL N(10,2)", "REAL Y"), so
// the affinity keeps comparisons and joins honest and the field comes back
// from sqlite3_column_decltype with its width. Stored forms: C without
// trailing blanks (padded again in the cursor), M as is, N real, I integer,
// L 0/1, Y real (a value of four decimals is exact there, and SQL arithmetic
// and comparisons see the amount, not its units), D "YYYY-MM-DD" and T
// "YYYY-MM-DD HH:MM:SS" with the empty text for the empty value, G blob;
// null is NULL for every type.
class SqliteTypes {
public:
    static std::string declaredType(const Field& f);
    // The field a declared type stands for; nullopt when the declared type
    // carries no field type (an expression, a column made elsewhere). A
    // plain "INTEGER" is I (the pk column).
    static std::optional<Field> fieldFromDeclaredType(std::string_view decl, std::string_view name);
    // The literal of the field's empty value for a DEFAULT clause.
    static const char* emptyDefault(FieldType t);

    // The stored form of a value already converted to the field's type.
    static void bindField(sqlite3_stmt* s, int index, const Field& f, const Value& v);
    // A bare value (a parameter): dates and date-times as stored, logicals
    // 0/1, currency as its amount.
    static void bindPlain(sqlite3_stmt* s, int index, const Value& v);
    // The column of the current row read back as a value of the field.
    static Value readField(sqlite3_stmt* s, int col, const Field& f);
    // The column as SQLite holds it: integer, number, text or null (blobs as text).
    static Value readRaw(sqlite3_stmt* s, int col);

    // The stored form of a value as a plain SQLite value, for the virtual
    // table over cursors and for function results.
    static void resultPlain(sqlite3_context* ctx, const Value& v);
    // A C field's text goes without its blanks, marked with the field's
    // width (see paddedWidth), so that len() in SQL still sees the field.
    static void resultField(sqlite3_context* ctx, const Field& f, const Value& v);
    // The width of the C field a function argument was read from, or 0 when
    // it is no such field (an expression, a table column).
    static int paddedWidth(sqlite3_value* v);
    static Value fromSqlite(sqlite3_value* v);

    // A raw value (as readRaw gives it) in the form of the field; a value
    // that does not fit the type becomes the field's empty value.
    static Value toField(const Field& f, Value raw);
    // The same, turning the value where it lies.
    static void toFieldInPlace(const Field& f, Value& v);

    static std::string isoDate(Date d);
    static std::string isoDateTime(DateTime t);
    // The same texts written into out, which has room for kIsoRoom
    // characters; their length (a terminator is not promised).
    static constexpr std::size_t kIsoRoom = 32;
    static std::size_t putIsoDate(char* out, Date d);
    static std::size_t putIsoDateTime(char* out, DateTime t);
    // Exactly "YYYY-MM-DD" / "YYYY-MM-DD HH:MM:SS"; nullopt otherwise.
    static std::optional<Date> parseIsoDate(std::string_view s);
    static std::optional<DateTime> parseIsoDateTime(std::string_view s);
};

} // namespace bk

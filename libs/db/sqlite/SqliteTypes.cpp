/*
 * Carries values between the program's typed fields and SQLite's storage classes, in both
 * directions. Values go out by their field (bindField, resultField) or by their own kind
 * (bindPlain, resultPlain); they come back raw through fromSqlite, and toFieldInPlace then
 * restores the field's type, width and decimals. Dates are kept as ISO text, an empty one as empty
 * text, and character fields without their trailing blanks. The column's declared type holds both
 * SQLite's affinity and the field's definition, so a field can be rebuilt from it.
 */
#include "SqliteTypes.h"

#include "Names.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace bk {

namespace {

// The word comes first in the declared type, where SQLite finds the column's affinity. Dates fall
// under TEXT with the character types.
const char* affinityOf(FieldType t)
{
    switch (t) {
    case FieldType::Numeric:
    case FieldType::Currency: return "REAL";
    case FieldType::Integer:
    case FieldType::Logical: return "INTEGER";
    case FieldType::General: return "BLOB";
    default: return "TEXT";
    }
}

std::string typePart(const Field& f)
{
    const std::string def = f.definition(); // "NAME C(30)"
    // Without a space find gives npos, and npos + 1 wraps to 0, so the whole text is returned.
    return def.substr(def.find(' ') + 1);
}

// A text result as SQLite keeps it best: up to its terminator where that is
// where the text ends. SQLite then holds its copy as terminated, so a reader
// asking for the text (sqlite3_value_text) takes it as it is; given a
// length, SQLite reallocates its copy at every such read to add one. A text
// holding a zero byte is given by its length, so it stays whole.
void resultText(sqlite3_context* ctx, const std::string& t)
{
    if (std::memchr(t.data(), '\0', t.size()) == nullptr)
        sqlite3_result_text(ctx, t.c_str(), -1, SQLITE_TRANSIENT);
    else
        sqlite3_result_text(ctx, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

// The text is copied, since callers pass temporaries such as the string from isoDate.
void bindText(sqlite3_stmt* s, int index, std::string_view t)
{
    sqlite3_bind_text(s, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

// The width travels as the value's subtype, which SQLite hands on from a
// column to the function that reads it and to nothing else. Subtypes are
// eight bits and 'J' (74) is SQLite's own mark of JSON text, so the marks
// run 1..73 and 75..255 for the widths 1..254.
constexpr int kJsonSubtype = 74;
constexpr int kMaxMarkedWidth = 254;
// Skips the JSON mark: 73 stays 73, 74 becomes 75 and 254 becomes 255, the highest eight bits
// hold. The caller keeps width within 1..kMaxMarkedWidth.
unsigned widthMark(int width) { return static_cast<unsigned>(width < kJsonSubtype ? width : width + 1); }

} // namespace

// Undoes widthMark: mark 75 gives width 74. The answer 0 means no width is known, as for a value
// that is not text, has no mark or is JSON.
int SqliteTypes::paddedWidth(sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT) return 0;
    const int mark = static_cast<int>(sqlite3_value_subtype(v));
    if (mark == 0 || mark == kJsonSubtype) return 0;
    return mark < kJsonSubtype ? mark : mark - 1;
}

// A field C(30) gives "TEXT C(30)", which fieldFromDeclaredType takes apart again.
std::string SqliteTypes::declaredType(const Field& f) { return std::string(affinityOf(f.type)) + " " + typePart(f); }

std::optional<Field> SqliteTypes::fieldFromDeclaredType(std::string_view decl, std::string_view name)
{
    const std::string d = upper(decl);
    const auto sp = d.find(' ');
    if (sp == std::string::npos) {
        // SQLite makes a key the table's row number only when its type is exactly INTEGER, so this
        // bare word has no field definition behind it.
        if (d == "INTEGER") return Field{upper(name), FieldType::Integer, 4, 0};
        return std::nullopt;
    }
    std::string t = d.substr(sp + 1);
    while (!t.empty() && t[0] == ' ') t.erase(0, 1);
    // Turns away types of other origin before the parser sees them: in "DOUBLE PRECISION" the part
    // after the space goes on with a letter where "(" or the end is due.
    if (t.empty() || !isFieldTypeLetter(t[0]) || (t.size() > 1 && t[1] != '(')) return std::nullopt;
    try {
        // X stands in for the name, so the column's own name never passes through the parser.
        Schema s = Schema::parse("X " + t);
        Field f = s[0];
        f.name = upper(name);
        return f;
    } catch (const bkRuntimeError&) {
        return std::nullopt;
    }
}

// The answer is SQL text for a literal, quotes included. For dates it is the empty text that
// isoDate also gives for an empty date.
const char* SqliteTypes::emptyDefault(FieldType t)
{
    switch (t) {
    case FieldType::Numeric:
    case FieldType::Integer:
    case FieldType::Logical:
    case FieldType::Currency: return "0";
    case FieldType::General: return "X''";
    default: return "''";
    }
}

namespace {
// The parts as "%04d", "%02d" ... would write them, when each fits its
// width (a wide insert writes several stamps a row); false leaves it to
// the formatter.
bool putParts(char* out, std::initializer_list<std::pair<int, int>> parts, const char* separators)
{
    for (const auto& [value, width] : parts) {
        int v = value;
        // A refusal may come after some parts are written; the caller's formatter then writes over
        // them from the start.
        if (v < 0 || v >= (width == 4 ? 10000 : 100)) return false;
        for (int i = width - 1; i >= 0; --i, v /= 10) out[i] = static_cast<char>('0' + v % 10);
        out += width;
        // The separators are one fewer than the parts, so nothing follows the last one. No
        // terminator is written either.
        if (*separators) *out++ = *separators++;
    }
    return true;
}
} // namespace

// Answers the length, 0 for an empty date with nothing written. The quick path leaves no
// terminator, so callers must go by the length. The formatter may use 16 bytes of out.
std::size_t SqliteTypes::putIsoDate(char* out, Date d)
{
    if (d.isEmpty()) return 0;
    if (putParts(out, {{d.year(), 4}, {d.month(), 2}, {d.day(), 2}}, "--")) return 10;
    std::snprintf(out, 16, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    // Measured from the buffer, as snprintf answers the uncut length when the text did not fit.
    return std::strlen(out);
}

std::size_t SqliteTypes::putIsoDateTime(char* out, DateTime t)
{
    if (t.isEmpty()) return 0;
    const Date d = t.date();
    // The third separator is the blank between day and hour; 10 characters of date, the blank and
    // 8 of time make 19.
    if (putParts(out, {{d.year(), 4}, {d.month(), 2}, {d.day(), 2}, {t.hour(), 2}, {t.minute(), 2}, {t.second(), 2}},
                 "-- ::"))
        return 19;
    std::snprintf(out, kIsoRoom, "%s %02d:%02d:%02d", isoDate(d).c_str(), t.hour(), t.minute(), t.second());
    return std::strlen(out);
}

std::string SqliteTypes::isoDate(Date d)
{
    char buf[kIsoRoom];
    return std::string(buf, putIsoDate(buf, d));
}

std::string SqliteTypes::isoDateTime(DateTime t)
{
    char buf[kIsoRoom];
    return std::string(buf, putIsoDateTime(buf, t));
}

namespace {
// Reads exactly n digits, with no sign or blank let through. The caller must have checked that s
// reaches at + n.
bool digits(std::string_view s, std::size_t at, std::size_t n, int& v)
{
    v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    return true;
}
} // namespace

std::optional<Date> SqliteTypes::parseIsoDate(std::string_view s)
{
    int y, m, d;
    // The length is tested first because the tests after it index into s. The form is strict:
    // "2024-1-5" has 8 characters and is refused.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !digits(s, 0, 4, y) || !digits(s, 5, 2, m) ||
        !digits(s, 8, 2, d) || !Date::isValidYmd(y, m, d))
        return std::nullopt;
    return Date::fromYmd(y, m, d);
}

std::optional<DateTime> SqliteTypes::parseIsoDateTime(std::string_view s)
{
    int hh, mi, ss;
    if (s.size() != 19 || s[10] != ' ' || s[13] != ':' || s[16] != ':' || !digits(s, 11, 2, hh) ||
        !digits(s, 14, 2, mi) || !digits(s, 17, 2, ss) || hh > 23 || mi > 59 || ss > 59)
        return std::nullopt;
    const auto d = parseIsoDate(s.substr(0, 10));
    if (!d) return std::nullopt;
    // Seconds are added to the date's midnight: 01:02:03 adds 3600 + 120 + 3 = 3723.
    return DateTime{DateTime::fromDate(*d).secs + hh * 3600 + mi * 60 + ss};
}

// The field, not the value's kind, decides the storage class, so a column stays uniform whatever
// kind is assigned. Texts and blobs are copied, so v may change afterwards. Character loses its
// trailing blanks while Memo keeps them.
void SqliteTypes::bindField(sqlite3_stmt* s, int index, const Field& f, const Value& v)
{
    if (v.isNull()) {
        sqlite3_bind_null(s, index);
        return;
    }
    switch (f.type) {
    case FieldType::Character: bindText(s, index, rtrimView(v.text())); return;
    case FieldType::Memo: bindText(s, index, v.text()); return;
    case FieldType::General:
        sqlite3_bind_blob(s, index, v.text().data(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
        return;
    case FieldType::Numeric: sqlite3_bind_double(s, index, v.toDouble()); return;
    case FieldType::Integer: sqlite3_bind_int64(s, index, v.toInt()); return;
    case FieldType::Logical: sqlite3_bind_int(s, index, v.toBool() ? 1 : 0); return;
    case FieldType::Currency:
        // A plain number passes through Currency first, so it is stored as the amount a currency
        // value would hold.
        sqlite3_bind_double(s, index, v.isCurrency() ? v.currency().toDouble() : Currency::fromDouble(v.toDouble()).toDouble());
        return;
    // A date-time loses its time here; in the DateTime case below, a date becomes its midnight.
    case FieldType::Date: bindText(s, index, isoDate(v.isDateTime() ? v.dateTime().date() : v.date())); return;
    case FieldType::DateTime:
        bindText(s, index, isoDateTime(v.isDate() ? DateTime::fromDate(v.date()) : v.dateTime()));
        return;
    }
}

// Without a field the value's kind decides. Text goes in untrimmed and never as a blob; bindWith
// trims texts itself before it would come here.
void SqliteTypes::bindPlain(sqlite3_stmt* s, int index, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: sqlite3_bind_null(s, index); return;
    case Value::Kind::Logical: sqlite3_bind_int(s, index, v.logical() ? 1 : 0); return;
    case Value::Kind::Integer: sqlite3_bind_int64(s, index, v.integer()); return;
    case Value::Kind::Number: sqlite3_bind_double(s, index, v.number()); return;
    case Value::Kind::Currency: sqlite3_bind_double(s, index, v.currency().toDouble()); return;
    case Value::Kind::Text: bindText(s, index, v.text()); return;
    case Value::Kind::Date: bindText(s, index, isoDate(v.date())); return;
    case Value::Kind::DateTime: bindText(s, index, isoDateTime(v.dateTime())); return;
    case Value::Kind::Object: throw bkRuntimeError(err::DataTypeMismatch, "An object cannot be a SQL value.");
    }
}

Value SqliteTypes::readRaw(sqlite3_stmt* s, int col)
{
    // One call into the statement per cell, not one for its type and more
    // for its value: a wide select reads millions of cells.
    return fromSqlite(sqlite3_column_value(s, col));
}

Value SqliteTypes::readField(sqlite3_stmt* s, int col, const Field& f) { return toField(f, readRaw(s, col)); }

Value SqliteTypes::toField(const Field& f, Value raw)
{
    toFieldInPlace(f, raw);
    return raw;
}

// SQLite may hold any storage class in a column, so each case accepts them all. Null stays null;
// what does not fit a number, logical or date field becomes its empty value, not a fault.
void SqliteTypes::toFieldInPlace(const Field& f, Value& v)
{
    const Value::Kind kind = v.kind();
    if (kind == Value::Kind::Null) return;
    switch (f.type) {
    case FieldType::Character: {
        if (kind != Value::Kind::Text) v = Value(kind == Value::Kind::Number ? numberToText(v.number()) : v.toString());
        std::string& t = v.text();
        // Pads or cuts to the width in bytes: at width 5 "AB" gains three blanks and "ABCDEFG"
        // becomes "ABCDE". A text already that long keeps its buffer.
        if (static_cast<int>(t.size()) != f.width) t.resize(static_cast<std::size_t>(f.width), ' ');
        return;
    }
    case FieldType::Memo:
    case FieldType::General:
        if (kind != Value::Kind::Text) v = Value(kind == Value::Kind::Number ? numberToText(v.number()) : v.toString());
        return;
    case FieldType::Numeric: v = Value(v.isNumber() ? roundDecimal(v.toDouble(), f.decimals) : 0.0); return;
    case FieldType::Integer:
        if (kind == Value::Kind::Integer) return;
        // Fractions are cut toward zero, -2.7 to -2.
        v = Value(kind == Value::Kind::Number ? static_cast<int64_t>(std::trunc(v.number())) : int64_t{0});
        return;
    case FieldType::Logical: v = Value(v.isNumber() && v.toDouble() != 0); return;
    case FieldType::Currency: v = Value(Currency::fromDouble(v.isNumber() ? v.toDouble() : 0.0)); return;
    case FieldType::Date: {
        const auto d = kind == Value::Kind::Text && !v.text().empty() ? parseIsoDate(v.text()) : std::nullopt;
        v = Value(d ? *d : Date{});
        return;
    }
    case FieldType::DateTime: {
        std::optional<DateTime> t;
        if (kind == Value::Kind::Text && !v.text().empty()) {
            t = parseIsoDateTime(v.text());
            if (!t)
                if (const auto d = parseIsoDate(v.text())) t = DateTime::fromDate(*d);
        }
        v = Value(t ? *t : DateTime{});
        return;
    }
    }
}

void SqliteTypes::resultPlain(sqlite3_context* ctx, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: sqlite3_result_null(ctx); return;
    case Value::Kind::Logical: sqlite3_result_int(ctx, v.logical() ? 1 : 0); return;
    case Value::Kind::Integer: sqlite3_result_int64(ctx, v.integer()); return;
    case Value::Kind::Number: sqlite3_result_double(ctx, v.number()); return;
    case Value::Kind::Currency: sqlite3_result_double(ctx, v.currency().toDouble()); return;
    case Value::Kind::Text: resultText(ctx, v.text()); return;
    case Value::Kind::Date: resultText(ctx, isoDate(v.date())); return;
    case Value::Kind::DateTime: resultText(ctx, isoDateTime(v.dateTime())); return;
    // Reported through SQLite instead of thrown as in bindPlain: this runs inside a call from
    // SQLite, and an exception must not unwind through its C code.
    case Value::Kind::Object: sqlite3_result_error(ctx, "An object cannot be a SQL value.", -1); return;
    }
}

void SqliteTypes::resultField(sqlite3_context* ctx, const Field& f, const Value& v)
{
    if (v.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (f.type) {
    case FieldType::Character: {
        // The cursor pads; the database and so every comparison in SQL does not.
        const std::string_view t = rtrimView(v.text());
        if (t.size() == v.text().size()) {
            resultText(ctx, v.text());
        } else {
            // Keeps its room from call to call, so trimming a cell seldom allocates; resultText
            // has SQLite copy it, so the next call may overwrite it.
            thread_local std::string cut;
            cut.assign(t);
            resultText(ctx, cut);
        }
        // Other widths go unmarked, and paddedWidth then answers 0 for them.
        if (f.width >= 1 && f.width <= kMaxMarkedWidth) sqlite3_result_subtype(ctx, widthMark(f.width));
        return;
    }
    case FieldType::General:
        sqlite3_result_blob(ctx, v.text().data(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
        return;
    default: resultPlain(ctx, v);
    }
}

// The bytes are copied, so the result outlives the statement's next step. Text and blob both
// become a text value, taken by length so that zero bytes survive.
Value SqliteTypes::fromSqlite(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Value(static_cast<int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Value(sqlite3_value_double(v));
    case SQLITE_NULL: return Value();
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        // SQLite gives a null pointer for a blob of no length; that is an empty text here, not a
        // null value.
        return Value(p ? std::string(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string());
    }
    default: {
        // The text is asked for before its length, because this call may convert the value and the
        // length must be that of the converted form.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return Value(p ? std::string(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string());
    }
    }
}

} // namespace bk

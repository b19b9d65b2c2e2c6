#include "SqliteTypes.h"

#include "Names.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>

namespace bk {

namespace {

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
    return def.substr(def.find(' ') + 1);
}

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
unsigned widthMark(int width) { return static_cast<unsigned>(width < kJsonSubtype ? width : width + 1); }

} // namespace

int SqliteTypes::paddedWidth(sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT) return 0;
    const int mark = static_cast<int>(sqlite3_value_subtype(v));
    if (mark == 0 || mark == kJsonSubtype) return 0;
    return mark < kJsonSubtype ? mark : mark - 1;
}

std::string SqliteTypes::declaredType(const Field& f) { return std::string(affinityOf(f.type)) + " " + typePart(f); }

std::optional<Field> SqliteTypes::fieldFromDeclaredType(std::string_view decl, std::string_view name)
{
    const std::string d = upper(decl);
    const auto sp = d.find(' ');
    if (sp == std::string::npos) {
        if (d == "INTEGER") return Field{upper(name), FieldType::Integer, 4, 0};
        return std::nullopt;
    }
    std::string t = d.substr(sp + 1);
    while (!t.empty() && t[0] == ' ') t.erase(0, 1);
    if (t.empty() || !isFieldTypeLetter(t[0]) || (t.size() > 1 && t[1] != '(')) return std::nullopt;
    try {
        Schema s = Schema::parse("X " + t);
        Field f = s[0];
        f.name = upper(name);
        return f;
    } catch (const bkRuntimeError&) {
        return std::nullopt;
    }
}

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
// Writes v as n digits, with leading zeros.
char* putDigits(char* at, int v, int n)
{
    for (int i = n - 1; i >= 0; --i, v /= 10) at[i] = char('0' + v % 10);
    return at + n;
}

// The date as yyyy-mm-dd; years outside 0..9999 as printf's %04d writes them.
char* putIsoDate(char* at, std::size_t room, Date d)
{
    int y, m, day;
    d.toYmd(y, m, day);
    if (y < 0 || y > 9999) return at + std::snprintf(at, room, "%04d-%02d-%02d", y, m, day);
    at = putDigits(at, y, 4);
    *at++ = '-';
    at = putDigits(at, m, 2);
    *at++ = '-';
    return putDigits(at, day, 2);
}
} // namespace

// Stamps are bound at every save: the texts are written digit by digit.
std::string SqliteTypes::isoDate(Date d)
{
    if (d.isEmpty()) return {};
    char buf[24];
    return std::string(buf, putIsoDate(buf, sizeof buf, d));
}

std::string SqliteTypes::isoDateTime(DateTime t)
{
    if (t.isEmpty()) return {};
    char buf[40];
    char* at = putIsoDate(buf, 24, t.date());
    const int s = t.secondsOfDay();
    *at++ = ' ';
    at = putDigits(at, s / 3600, 2);
    *at++ = ':';
    at = putDigits(at, s / 60 % 60, 2);
    *at++ = ':';
    at = putDigits(at, s % 60, 2);
    return std::string(buf, at);
}

namespace {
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
    return DateTime{DateTime::fromDate(*d).secs + hh * 3600 + mi * 60 + ss};
}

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
        sqlite3_bind_double(s, index, v.isCurrency() ? v.currency().toDouble() : Currency::fromDouble(v.toDouble()).toDouble());
        return;
    case FieldType::Date: bindText(s, index, isoDate(v.isDateTime() ? v.dateTime().date() : v.date())); return;
    case FieldType::DateTime:
        bindText(s, index, isoDateTime(v.isDate() ? DateTime::fromDate(v.date()) : v.dateTime()));
        return;
    }
}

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
    if (raw.isNull()) return raw;
    switch (f.type) {
    case FieldType::Character: {
        if (!raw.isText()) raw = Value(raw.kind() == Value::Kind::Number ? numberToText(raw.number()) : raw.toString());
        std::string& t = raw.text();
        if (static_cast<int>(t.size()) != f.width) t.resize(static_cast<std::size_t>(f.width), ' ');
        return raw;
    }
    case FieldType::Memo:
    case FieldType::General:
        if (!raw.isText()) return Value(raw.kind() == Value::Kind::Number ? numberToText(raw.number()) : raw.toString());
        return raw;
    case FieldType::Numeric:
        if (!raw.isNumber()) return Value(0.0);
        return Value(roundDecimal(raw.toDouble(), f.decimals));
    case FieldType::Integer:
        if (raw.kind() == Value::Kind::Integer) return raw;
        return Value(raw.isNumber() ? static_cast<int64_t>(std::trunc(raw.number())) : int64_t{0});
    case FieldType::Logical: return Value(raw.isNumber() && raw.toDouble() != 0);
    case FieldType::Currency:
        return Value(Currency::fromDouble(raw.isNumber() ? raw.toDouble() : 0.0));
    case FieldType::Date: {
        if (!raw.isText() || raw.text().empty()) return Value(Date{});
        const auto d = parseIsoDate(raw.text());
        return Value(d ? *d : Date{});
    }
    case FieldType::DateTime: {
        if (!raw.isText() || raw.text().empty()) return Value(DateTime{});
        if (auto t = parseIsoDateTime(raw.text())) return Value(*t);
        if (auto d = parseIsoDate(raw.text())) return Value(DateTime::fromDate(*d));
        return Value(DateTime{});
    }
    }
    return raw;
}

void SqliteTypes::resultPlain(sqlite3_context* ctx, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: sqlite3_result_null(ctx); return;
    case Value::Kind::Logical: sqlite3_result_int(ctx, v.logical() ? 1 : 0); return;
    case Value::Kind::Integer: sqlite3_result_int64(ctx, v.integer()); return;
    case Value::Kind::Number: sqlite3_result_double(ctx, v.number()); return;
    case Value::Kind::Currency: sqlite3_result_double(ctx, v.currency().toDouble()); return;
    case Value::Kind::Text:
        sqlite3_result_text(ctx, v.text().data(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
        return;
    case Value::Kind::Date: {
        const std::string t = isoDate(v.date());
        sqlite3_result_text(ctx, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case Value::Kind::DateTime: {
        const std::string t = isoDateTime(v.dateTime());
        sqlite3_result_text(ctx, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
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
        sqlite3_result_text(ctx, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        if (f.width >= 1 && f.width <= kMaxMarkedWidth) sqlite3_result_subtype(ctx, widthMark(f.width));
        return;
    }
    case FieldType::General:
        sqlite3_result_blob(ctx, v.text().data(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
        return;
    default: resultPlain(ctx, v);
    }
}

Value SqliteTypes::fromSqlite(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Value(static_cast<int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Value(sqlite3_value_double(v));
    case SQLITE_NULL: return Value();
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        return Value(p ? std::string(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string());
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return Value(p ? std::string(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string());
    }
    }
}

} // namespace bk

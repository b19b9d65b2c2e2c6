#include "SqlSelect.h"

#include "Names.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "SqliteTypes.h"
#include "bkRuntimeError.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>

namespace bk {

namespace {

constexpr int kMaxCharWidth = 254;
constexpr int kMaxNumericWidth = 20;
constexpr int kMaxDecimals = 9;

int digitsOf(double v)
{
    double a = std::fabs(std::trunc(v));
    int n = 1;
    while (a >= 10.0 && n < 400) {
        a /= 10.0;
        ++n;
    }
    return n + (v < 0 ? 1 : 0);
}

Field textField(const std::string& name, int len)
{
    if (len > kMaxCharWidth) return Field{name, FieldType::Memo, 4, 0};
    return Field{name, FieldType::Character, std::max(1, len), 0};
}

Field numericField(const std::string& name, int intDigits, int decimals)
{
    decimals = std::min(decimals, kMaxDecimals);
    int width = intDigits + (decimals ? decimals + 1 : 0);
    if (width > kMaxNumericWidth) {
        decimals = std::max(0, kMaxNumericWidth - intDigits - 1);
        width = std::min(kMaxNumericWidth, intDigits + (decimals ? decimals + 1 : 0));
    }
    return Field{name, FieldType::Numeric, std::max(width, 1), decimals};
}

bool validName(const std::string& n)
{
    if (n.empty() || n.size() > 128 || (n[0] >= '0' && n[0] <= '9')) return false;
    return std::all_of(n.begin(), n.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

// The length of the integer's decimal text, its sign included.
int decimalLength(int64_t v)
{
    uint64_t a = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    int n = 1;
    while (a >= 10) {
        a /= 10;
        ++n;
    }
    return n + (v < 0 ? 1 : 0);
}

// A text's place in the stats of its column: only its kind and length when
// the column's declared field asks no more of it.
template <bool CountedOnly>
void countText(SqlSelect::ColumnStats& stats, std::string_view t)
{
    if constexpr (CountedOnly) {
        ++stats.texts;
        stats.maxTextLen = std::max(stats.maxTextLen, static_cast<int>(t.size()));
        if (!t.empty()) stats.nonEmptyText = true;
    } else {
        stats.addText(t);
    }
}

// The text of a text cell. Most texts of a wide row are empty, and the
// length alone tells so.
[[gnu::always_inline]] inline std::string_view textOf(sqlite3_value* v)
{
    if (sqlite3_value_bytes(v) == 0) return {};
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

// The cell of the current row as SQLite holds it (as readRaw reads it: a
// blob as text), made in its place at the end of the row and counted. For a
// column of a declared text, memo, number, integer or general field,
// CountedOnly counts only what that field asks of its values (the kinds, the
// longest text, the digits before the point); a column whose values turn out
// not to keep its declared field is counted anew from its cells. Inlined in
// the loop over the cells: a wide select reads millions of them.
template <bool CountedOnly>
[[gnu::always_inline]] inline void readCell(sqlite3_value* v, int type, SqlSelect::ColumnStats& stats,
                                            std::vector<Value>& row)
{
    switch (type) {
    case SQLITE_INTEGER: {
        const auto i = static_cast<int64_t>(sqlite3_value_int64(v));
        stats.addInteger(i);
        row.emplace_back(i);
        return;
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        if constexpr (CountedOnly) {
            ++stats.reals;
            if (d != 0 && std::isfinite(d)) stats.intDigits = std::max(stats.intDigits, digitsOf(d));
        } else {
            stats.addReal(d);
        }
        row.emplace_back(d);
        return;
    }
    case SQLITE_NULL:
        stats.addNull();
        row.emplace_back();
        return;
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        const std::string_view t = p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
        countText<CountedOnly>(stats, t);
        row.emplace_back(t);
        return;
    }
    default: {
        const std::string_view t = textOf(v);
        countText<CountedOnly>(stats, t);
        // The commonest text of a wide row: made from a view known to be
        // empty, the text needs no copy and no length.
        if (t.empty()) row.emplace_back(std::string_view());
        else row.emplace_back(t);
        return;
    }
    }
}

// A declared logical, currency, date or date-time column is read straight
// into the form of its field while each cell read can be given back exactly
// as SQLite answered it: logicals from 0 and 1, amounts whose double or
// integer the currency holds to the last bit, and dates and stamps in their
// one ISO form. The first cell that cannot be, and a column whose values
// turn out not to keep the declared type, are given back as read, and the
// column goes the common way. While a column is read so, its counts are
// kept but not what only the typing by values asks (the digits of amounts,
// which texts are dates): given back, its cells are counted anew.
enum class Early : uint8_t { None, Logical, Currency, Date, DateTime };

Early earlyOf(const std::optional<Field>& declared)
{
    if (!declared) return Early::None;
    switch (declared->type) {
    case FieldType::Logical: return Early::Logical;
    case FieldType::Currency: return Early::Currency;
    case FieldType::Date: return Early::Date;
    case FieldType::DateTime: return Early::DateTime;
    default: return Early::None;
    }
}

struct EarlyColumn {
    EarlyColumn(std::size_t c, Early k) : column(c), kind(k) {}
    std::size_t column;
    Early kind;
    std::vector<std::size_t> integers; // currency: the rows SQLite answered with an integer, in order
    // Currency: the last number taken and its amount; a column of amounts
    // holds a few prices many times, each worked out once.
    bool amountKnown = false;
    double number = 0;
    Currency amount;
    // Dates and stamps: the last text read and what it stands for; rows
    // written together share their stamps.
    std::string text;
    Date date;
    DateTime dateTime;
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

[[gnu::always_inline]] inline bool readEarly(sqlite3_value* v, int type, EarlyColumn& e, SqlSelect::ColumnStats& stats,
                                             std::vector<Value>& row, std::size_t rowIndex)
{
    switch (type) {
    case SQLITE_NULL:
        stats.addNull();
        row.emplace_back();
        return true;
    case SQLITE_INTEGER: {
        const auto i = static_cast<int64_t>(sqlite3_value_int64(v));
        if (e.kind == Early::Logical) {
            if (i != 0 && i != 1) return false;
            stats.addInteger(i);
            row.emplace_back(i != 0);
            return true;
        }
        if (e.kind != Early::Currency || i > 1000000000000 || i < -1000000000000) return false;
        const Currency c = Currency::fromDouble(static_cast<double>(i));
        if (c.units != i * 10000) return false;
        stats.addInteger(i);
        row.emplace_back(c);
        e.integers.push_back(rowIndex);
        return true;
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        if (e.kind != Early::Currency) return false;
        if (!e.amountKnown || !sameBits(d, e.number)) {
            if (!std::isfinite(d) || std::fabs(d) >= 1e14 || (d == 0 && std::signbit(d))) return false;
            const Currency c = Currency::fromDouble(d);
            if (c.toDouble() != d) return false;
            e.amountKnown = true;
            e.number = d;
            e.amount = c;
        }
        ++stats.reals;
        row.emplace_back(e.amount);
        return true;
    }
    case SQLITE_TEXT: {
        if (e.kind != Early::Date && e.kind != Early::DateTime) return false;
        const std::string_view t = textOf(v);
        if (t.empty()) {
            if (e.kind == Early::Date) row.emplace_back(Date{});
            else row.emplace_back(DateTime{});
        } else if (t == e.text) {
            if (e.kind == Early::Date) row.emplace_back(e.date);
            else row.emplace_back(e.dateTime);
        } else if (e.kind == Early::Date) {
            const auto d = SqliteTypes::parseIsoDate(t);
            if (!d) return false;
            e.text.assign(t);
            e.date = *d;
            row.emplace_back(*d);
        } else {
            const auto at = SqliteTypes::parseIsoDateTime(t);
            if (!at) return false;
            e.text.assign(t);
            e.dateTime = *at;
            row.emplace_back(*at);
        }
        ++stats.texts;
        stats.maxTextLen = std::max(stats.maxTextLen, static_cast<int>(t.size()));
        if (!t.empty()) {
            stats.nonEmptyText = true;
            (e.kind == Early::Date ? stats.textsAreDateTimes : stats.textsAreDates) = false;
        }
        return true;
    }
    default: return false;
    }
}

// The column's cells of the first rows back as SQLite answered them, and
// counted as they are.
void giveBack(std::vector<std::vector<Value>>& rows, std::size_t count, EarlyColumn& e, SqlSelect::ColumnStats& stats)
{
    stats = SqlSelect::ColumnStats();
    auto integer = e.integers.begin();
    for (std::size_t r = 0; r < count; ++r) {
        Value& v = rows[r][e.column];
        if (v.isNull()) {
            stats.addNull();
            continue;
        }
        switch (e.kind) {
        case Early::Logical: v = Value(static_cast<int64_t>(v.logical() ? 1 : 0)); break;
        case Early::Currency:
            if (integer != e.integers.end() && *integer == r) {
                v = Value(v.currency().units / 10000);
                ++integer;
            } else {
                v = Value(v.currency().toDouble());
            }
            break;
        case Early::Date: v = Value(SqliteTypes::isoDate(v.date())); break;
        case Early::DateTime: v = Value(SqliteTypes::isoDateTime(v.dateTime())); break;
        case Early::None: break;
        }
        stats.add(v);
    }
    e.kind = Early::None;
    e.integers = {};
}

// Whether the declared field of a column read with its values only counted stands
// with what was counted.
bool declaredStands(const Field& declared, const SqlSelect::ColumnStats& s)
{
    switch (declared.type) {
    case FieldType::Character: return s.ints + s.reals + s.blobs == 0;
    case FieldType::Memo: return s.blobs == 0;
    case FieldType::Numeric: return s.texts + s.blobs == 0;
    case FieldType::Integer: return s.reals + s.texts + s.blobs == 0 && s.intsFitInteger;
    case FieldType::General: return true;
    default: return false;
    }
}

bool countedOnly(const std::optional<Field>& declared)
{
    if (!declared) return false;
    switch (declared->type) {
    case FieldType::Character:
    case FieldType::Memo:
    case FieldType::Numeric:
    case FieldType::Integer:
    case FieldType::General: return true;
    default: return false;
    }
}

// How the cells of one column are put in the form of its field, worked out
// once from what the column holds. Every step but Cell leaves each cell as
// the cursor holds it, so the cursor takes those cells as they are.
enum class CellStep : uint8_t {
    AsRead,  // nulls, texts of a text field that fit it, integers of an integer field
    Convert, // integers into a logical field, numbers into currency, texts into dates
    Numeric, // integers and numbers, rounded and judged as the cursor does
    Cell,    // anything else: each cell on its own, and checked by the cursor
};

CellStep stepOf(const Field& f, const SqlSelect::ColumnStats& s)
{
    const int64_t numbers = s.ints + s.reals;
    const int64_t texts = s.texts + s.blobs;
    if (numbers + texts == 0) return CellStep::AsRead;
    switch (f.type) {
    case FieldType::Character:
        if (numbers == 0 && s.maxTextLen <= f.width) return CellStep::AsRead;
        break;
    case FieldType::Memo:
    case FieldType::General:
        if (numbers == 0) return CellStep::AsRead;
        break;
    case FieldType::Integer:
        if (s.reals + texts == 0 && s.intsFitInteger) return CellStep::AsRead;
        break;
    case FieldType::Logical:
        if (s.reals + texts == 0) return CellStep::Convert;
        break;
    case FieldType::Numeric:
        if (texts == 0) return CellStep::Numeric;
        break;
    case FieldType::Currency:
        if (texts == 0) return CellStep::Convert;
        break;
    case FieldType::Date:
        if (numbers == 0) return CellStep::Convert;
        break;
    case FieldType::DateTime:
        if (numbers == 0) return CellStep::Convert;
        break;
    }
    return CellStep::Cell;
}

// The cell in the form of its field, as SqliteTypes::toField makes it,
// except that a text of a character field goes in as read: the cursor pads
// it when it is read.
void convertCell(CellStep step, const Field& f, Value& v)
{
    if (v.isNull() || step == CellStep::AsRead) return;
    if (step == CellStep::Cell && v.isText() &&
        (f.type == FieldType::Character || f.type == FieldType::Memo || f.type == FieldType::General))
        return;
    SqliteTypes::toFieldInPlace(f, v);
    // As the cursor's append would take the converted number: rounded again,
    // refused when it does not fit.
    if (step == CellStep::Numeric) v = Schema::coerce(f, std::move(v));
}

// The last cell a numeric column converted and what it became: a column
// mostly holds a few values (zero above all), each converted once.
struct NumericMemo {
    Value::Kind kind = Value::Kind::Null;
    int64_t in = 0; // the integer, or the bits of the number
    double out = 0;
};

void convertNumeric(const Field& f, Value& v, NumericMemo& memo)
{
    const Value::Kind kind = v.kind();
    int64_t in = 0;
    if (kind == Value::Kind::Integer) {
        in = v.integer();
    } else if (kind == Value::Kind::Number) {
        const double d = v.number();
        std::memcpy(&in, &d, sizeof d);
    } else {
        convertCell(CellStep::Numeric, f, v);
        return;
    }
    if (kind != memo.kind || in != memo.in) {
        convertCell(CellStep::Numeric, f, v);
        memo = {kind, in, v.number()};
        return;
    }
    if (kind == Value::Kind::Number && std::memcmp(&in, &memo.out, sizeof in) == 0) return;
    v = Value(memo.out);
}

} // namespace

void SqlSelect::ColumnStats::add(const Value& raw)
{
    switch (raw.kind()) {
    case Value::Kind::Null: addNull(); return;
    case Value::Kind::Integer: addInteger(raw.integer()); return;
    case Value::Kind::Number: addReal(raw.number()); return;
    case Value::Kind::Text: addText(raw.text()); return;
    default: ++blobs; return;
    }
}

void SqlSelect::ColumnStats::addWiderInteger(int64_t v)
{
    ++ints;
    if (v < Schema::kMinInteger || v > Schema::kMaxInteger) intsFitInteger = false;
    uint64_t& wider = v < 0 ? widerNegative : widerPositive;
    const uint64_t magnitude = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    if (magnitude < wider) return;
    intDigits = std::max(intDigits, digitsOf(static_cast<double>(v)));
    const int len = decimalLength(v);
    maxNumberTextLen = std::max(maxNumberTextLen, len);
    // Counted on a double, digits are exact only below 2^53: from there
    // on every integer is looked at.
    constexpr uint64_t exact = uint64_t(1) << 53;
    uint64_t next = 1;
    for (int d = len - (v < 0 ? 1 : 0); d > 0 && next < exact; --d) next *= 10;
    wider = std::min(next, exact);
}

void SqlSelect::ColumnStats::addReal(double v)
{
    ++reals;
    // Zero, the value of most numeric cells, is "0": one digit, no decimals.
    if (v == 0) maxNumberTextLen = std::max(maxNumberTextLen, 1);
    else if (std::isfinite(v)) addNumber(v);
}

void SqlSelect::ColumnStats::addText(std::string_view t)
{
    ++texts;
    maxTextLen = std::max(maxTextLen, static_cast<int>(t.size()));
    if (t.empty()) return;
    nonEmptyText = true;
    if (textsAreDates && !SqliteTypes::parseIsoDate(t)) textsAreDates = false;
    if (textsAreDateTimes && !SqliteTypes::parseIsoDateTime(t)) textsAreDateTimes = false;
}

void SqlSelect::ColumnStats::addNumber(double v)
{
    intDigits = std::max(intDigits, digitsOf(v));
    const std::string t = numberToText(v);
    maxNumberTextLen = std::max(maxNumberTextLen, static_cast<int>(t.size()));
    const auto dot = t.find('.');
    if (t.find_first_of("eE") != std::string::npos) decimals = kMaxDecimals;
    else if (dot != std::string::npos) decimals = std::max(decimals, static_cast<int>(t.size() - dot - 1));
}

Field SqlSelect::typeColumn(const std::string& name, const std::optional<Field>& declared, const ColumnStats& s)
{
    const int64_t numbers = s.ints + s.reals;
    if (declared) {
        Field f = *declared;
        f.name = name;
        switch (f.type) {
        case FieldType::Character:
            if (numbers + s.blobs == 0) return s.maxTextLen > f.width ? textField(name, s.maxTextLen) : f;
            break;
        case FieldType::Memo:
            if (s.blobs == 0) return f;
            break;
        case FieldType::Numeric:
            if (s.texts + s.blobs == 0) {
                const int needed = s.intDigits + (f.decimals ? f.decimals + 1 : 0);
                if (needed > f.width) f.width = std::min(needed, kMaxNumericWidth);
                return f;
            }
            break;
        case FieldType::Integer:
            if (s.reals + s.texts + s.blobs == 0 && s.intsFitInteger) return f;
            break;
        case FieldType::Logical:
            if (s.reals + s.texts + s.blobs == 0) return f;
            break;
        case FieldType::Currency:
            if (s.texts + s.blobs == 0) return f;
            break;
        case FieldType::Date:
            if (numbers + s.blobs == 0 && (!s.nonEmptyText || s.textsAreDates)) return f;
            break;
        case FieldType::DateTime:
            if (numbers + s.blobs == 0 && (!s.nonEmptyText || s.textsAreDateTimes || s.textsAreDates)) return f;
            break;
        case FieldType::General: return f;
        }
    }
    if (s.blobs > 0) return Field{name, s.texts + numbers ? FieldType::Memo : FieldType::General, 4, 0};
    if (s.texts == 0) {
        if (s.reals > 0) return numericField(name, s.intDigits, s.decimals);
        if (s.ints > 0 && !s.intsFitInteger) return numericField(name, s.intDigits, 0);
        if (s.ints > 0) return Field{name, FieldType::Integer, 4, 0};
        return textField(name, 1);
    }
    if (numbers == 0 && s.nonEmptyText) {
        if (s.textsAreDates) return Field{name, FieldType::Date, 8, 0};
        if (s.textsAreDateTimes) return Field{name, FieldType::DateTime, 8, 0};
    }
    return textField(name, std::max(s.maxTextLen, s.maxNumberTextLen));
}

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The parts of a compound select at its top level: the texts between UNION
// [ALL], INTERSECT and EXCEPT outside quotes, comments and parentheses.
std::vector<std::string> compoundParts(const std::string& sql)
{
    std::vector<std::string> parts;
    std::size_t start = 0, i = 0;
    int depth = 0;
    const std::size_t n = sql.size();
    auto wordAt = [&](std::size_t at, const char* w) {
        const std::size_t len = std::strlen(w);
        if (at + len > n || (at > 0 && isWordChar(sql[at - 1]))) return std::size_t{0};
        for (std::size_t k = 0; k < len; ++k)
            if (std::toupper(static_cast<unsigned char>(sql[at + k])) != w[k]) return std::size_t{0};
        if (at + len < n && isWordChar(sql[at + len])) return std::size_t{0};
        return len;
    };
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const std::size_t end = sql.find(close, i + 1);
            i = end == std::string::npos ? n : end + 1;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const std::size_t end = sql.find('\n', i);
            i = end == std::string::npos ? n : end + 1;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '(') {
            ++depth, ++i;
        } else if (c == ')') {
            --depth, ++i;
        } else if (depth == 0 && isWordChar(c)) {
            std::size_t len = 0;
            for (const char* w : {"UNION", "INTERSECT", "EXCEPT"})
                if ((len = wordAt(i, w)) != 0) break;
            if (len == 0) {
                while (i < n && isWordChar(sql[i])) ++i;
                continue;
            }
            parts.push_back(sql.substr(start, i - start));
            i += len;
            while (i < n && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
            if (const std::size_t all = wordAt(i, "ALL")) i += all;
            start = i;
        } else {
            ++i;
        }
    }
    parts.push_back(sql.substr(start));
    return parts;
}

} // namespace

void SqlSelect::mergeCompoundParts(SqliteDatabase& db, const std::string& sql,
                                   std::vector<std::optional<Field>>& declared)
{
    const std::vector<std::string> parts = compoundParts(sql);
    for (std::size_t p = 1; p < parts.size(); ++p) {
        sqlite3_stmt* st = nullptr;
        // A part that does not stand alone (it names a common table of the
        // first, say) tells nothing; its values still widen the column.
        if (sqlite3_prepare_v2(db.handle(), parts[p].c_str(), -1, &st, nullptr) != SQLITE_OK || !st) {
            sqlite3_finalize(st);
            continue;
        }
        const int n = std::min(sqlite3_column_count(st), static_cast<int>(declared.size()));
        for (int i = 0; i < n; ++i) {
            auto& d = declared[static_cast<std::size_t>(i)];
            const char* origin = sqlite3_column_origin_name(st, i);
            const char* decl = sqlite3_column_decltype(st, i);
            if (!d || !origin || !decl) continue;
            const auto f = SqliteTypes::fieldFromDeclaredType(decl, "");
            if (!f || f->type != d->type) continue;
            if (d->type != FieldType::Character && d->type != FieldType::Numeric) continue;
            const int whole = std::max(d->width - (d->decimals ? d->decimals + 1 : 0),
                                       f->width - (f->decimals ? f->decimals + 1 : 0));
            d->decimals = std::max(d->decimals, f->decimals);
            d->width = std::max({d->width, f->width, whole + (d->decimals ? d->decimals + 1 : 0)});
            if (d->type == FieldType::Numeric) d->width = std::min(d->width, kMaxNumericWidth);
        }
        sqlite3_finalize(st);
    }
}

std::vector<std::string> SqlSelect::fieldNames(const std::vector<std::string>& columnNames)
{
    std::vector<std::string> out;
    std::set<std::string> used;
    for (std::size_t i = 0; i < columnNames.size(); ++i) {
        std::string n = upper(columnNames[i]);
        // "t.sku" names a column by its table in some front ends.
        if (const auto dot = n.rfind('.'); dot != std::string::npos) n = n.substr(dot + 1);
        if (!validName(n)) n = "EXP_" + std::to_string(i + 1);
        std::string candidate = n;
        for (int k = 2; used.count(candidate); ++k) candidate = n + "_" + std::to_string(k);
        used.insert(candidate);
        out.push_back(candidate);
    }
    return out;
}

CursorPtr SqlSelect::fill(SqliteDatabase& db, SqliteStatement& st, const std::string& sql, const std::string& alias)
{
    sqlite3_stmt* s = st.get();
    if (sqlite3_column_count(s) == 0)
        throw bkRuntimeError(err::InvalidOperation, "The statement selects no columns: " + sql);
    // The columns are read after the first step: a schema changed by another
    // connection is seen only when the step prepares the statement again.
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) db.failStep(rc, sql);
    const int n = sqlite3_column_count(s);
    const auto columns = static_cast<std::size_t>(n);

    // The columns as the statement now has them; a statement prepared again
    // under a changed table may answer others than last time.
    SqliteStatement::Shape& shape = st.shape();
    bool same = shape.known && shape.columnNames.size() == columns;
    for (std::size_t i = 0; same && i < columns; ++i) {
        const char* name = sqlite3_column_name(s, int(i));
        const char* origin = sqlite3_column_origin_name(s, int(i));
        const char* decl = sqlite3_column_decltype(s, int(i));
        const auto& known = shape.declTypes[i];
        same = shape.columnNames[i] == (name ? name : "") &&
               (origin && decl ? known && *known == decl : !known);
    }
    if (!same) {
        shape.known = false;
        shape.columnNames.clear();
        shape.declTypes.assign(columns, std::nullopt);
        shape.declared.assign(columns, std::nullopt);
        for (int i = 0; i < n; ++i) {
            const char* name = sqlite3_column_name(s, i);
            shape.columnNames.emplace_back(name ? name : "");
            // Only a column read straight from a table or cursor has an origin;
            // its declared type carries the field.
            const char* origin = sqlite3_column_origin_name(s, i);
            const char* decl = sqlite3_column_decltype(s, i);
            if (origin && decl) {
                shape.declTypes[std::size_t(i)] = decl;
                shape.declared[std::size_t(i)] = SqliteTypes::fieldFromDeclaredType(decl, "");
            }
        }
        mergeCompoundParts(db, sql, shape.declared);
        shape.fieldNames = fieldNames(shape.columnNames);
        // The other parts of a compound select are not checked again: it is
        // worked out anew at each run.
        shape.known = compoundParts(sql).size() == 1;
        shape.schema = Schema();
    }
    const std::vector<std::optional<Field>>& declared = shape.declared;
    const std::vector<std::string>& names = shape.fieldNames;

    // How each column's cells are read, decided once: an early column that
    // meets a cell it cannot take is read the common way from then on.
    enum class Read : uint8_t { Counted, Typed, Early };
    std::vector<EarlyColumn> early;
    std::vector<Read> plan(columns, Read::Typed);
    std::vector<std::size_t> earlyAt(columns, 0);
    for (std::size_t i = 0; i < columns; ++i) {
        if (const Early kind = earlyOf(declared[i]); kind != Early::None) {
            earlyAt[i] = early.size();
            early.emplace_back(i, kind);
            plan[i] = Read::Early;
        } else if (countedOnly(declared[i])) {
            plan[i] = Read::Counted;
        }
    }

    // Row by row, so that a growing result moves rows, not every value.
    std::vector<std::vector<Value>> raw;
    std::vector<ColumnStats> stats(static_cast<std::size_t>(n));
    for (; rc != SQLITE_DONE; rc = sqlite3_step(s)) {
        if (rc != SQLITE_ROW) db.failStep(rc, sql);
        std::vector<Value>& row = raw.emplace_back();
        row.reserve(columns);
        for (std::size_t k = 0; k < columns; ++k) {
            sqlite3_value* v = sqlite3_column_value(s, static_cast<int>(k));
            const int type = sqlite3_value_type(v);
            ColumnStats& cs = stats[k];
            switch (plan[k]) {
            case Read::Counted: readCell<true>(v, type, cs, row); break;
            case Read::Typed: readCell<false>(v, type, cs, row); break;
            case Read::Early: {
                EarlyColumn& e = early[earlyAt[k]];
                if (readEarly(v, type, e, cs, row, raw.size() - 1)) break;
                giveBack(raw, raw.size() - 1, e, cs);
                plan[k] = Read::Typed;
                readCell<false>(v, type, cs, row);
                break;
            }
            }
        }
    }

    // A column read in the form of its declared field keeps it when its
    // values keep that type; otherwise it goes the common way.
    std::vector<bool> converted(columns, false);
    for (EarlyColumn& e : early) {
        if (e.kind == Early::None) continue;
        const Field f = typeColumn(names[e.column], declared[e.column], stats[e.column]);
        const CellStep step = stepOf(f, stats[e.column]);
        if (step == CellStep::AsRead || (step == CellStep::Convert && f.type == declared[e.column]->type))
            converted[e.column] = true;
        else
            giveBack(raw, raw.size(), e, stats[e.column]);
    }
    for (std::size_t i = 0; i < columns; ++i) {
        if (plan[i] != Read::Counted || declaredStands(*declared[i], stats[i])) continue;
        stats[i] = ColumnStats();
        for (const std::vector<Value>& row : raw) stats[i].add(row[i]);
    }
    std::vector<Field> fields;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        fields.push_back(typeColumn(names[k], declared[k], stats[k]));
    }
    // The values decide a field only where the declared type leaves it open:
    // a result typed as the last one reuses its schema.
    if (shape.schema.fields().size() != fields.size() ||
        !std::equal(fields.begin(), fields.end(), shape.schema.fields().begin(), [](const Field& a, const Field& b) {
            return a.name == b.name && a.type == b.type && a.width == b.width && a.decimals == b.decimals &&
                   a.nullable == b.nullable;
        }))
        shape.schema = Schema(fields);
    auto cursor = Cursor::create(shape.schema, alias);
    // Each column's conversion is worked out once; only the columns that need
    // one are visited in each row, and only the cells of mixed columns are
    // left for the cursor to check.
    struct Work {
        std::size_t column;
        CellStep step;
        NumericMemo memo;
    };
    std::vector<Work> work;
    std::vector<bool> settled(columns, true);
    for (std::size_t i = 0; i < columns; ++i) {
        const CellStep step = stepOf(fields[i], stats[i]);
        if (step != CellStep::AsRead && !converted[i]) work.push_back({i, step, {}});
        if (step == CellStep::Cell) settled[i] = false;
    }
    // All rows at once: the row pointer moves once, not at every row.
    if (!raw.empty()) {
        std::function<void(std::vector<Value>&)> prepare;
        if (!work.empty())
            prepare = [&](std::vector<Value>& row) {
                for (Work& w : work) {
                    if (w.step == CellStep::Numeric) convertNumeric(fields[w.column], row[w.column], w.memo);
                    else convertCell(w.step, fields[w.column], row[w.column]);
                }
            };
        cursor->appendRows(std::move(raw), prepare, settled);
    }
    cursor->goTop();
    return cursor;
}

} // namespace bk

/*
 * Turns the text form of a field list into fields and back, finds fields by name in any case, and
 * converts values to the form a field holds. parse() cuts the text into entries, parseEntry()
 * reads each one and add() takes it in. Names are kept in capitals in m_fields, while m_slots is a
 * hash table of indexes into that list, so each change to the fields has to go through place() or
 * rehash() to keep the two in step. coerce() uses neither of them and depends only on the field
 * and the value it is given.
 */
#include "Schema.h"

#include "Names.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>

namespace bk {

namespace {

// Widths for an entry without parentheses: "qty I" gets 4 and "price N" gets 10 with no decimals.
// The 10 for Character does not last, as parseEntry() refuses a C entry that gives no width.
int defaultWidth(FieldType t)
{
    switch (t) {
    case FieldType::Character: return 10;
    case FieldType::Numeric: return 10;
    case FieldType::Integer: return 4;
    case FieldType::Logical: return 1;
    case FieldType::Date: return 8;
    case FieldType::DateTime: return 8;
    case FieldType::Currency: return 8;
    case FieldType::Memo: return 4;
    case FieldType::General: return 4;
    }
    return 0;
}

[[noreturn]] void badSchema(std::string_view text, const std::string& why)
{
    throw bkRuntimeError(err::SyntaxError, "Invalid field list \"" + std::string(text) + "\": " + why);
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads an unsigned whole number with blanks allowed round it; a sign or a decimal point is
// refused like any other character. text is the whole field list and serves only the error
// message.
int parseInt(std::string_view text, std::string_view s)
{
    s = trimBlanks(s);
    if (s.empty()) badSchema(text, "missing number");
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') badSchema(text, "bad number \"" + std::string(s) + "\"");
        v = v * 10 + (c - '0');
        // Tested after each digit, so v is at most 1000000 when the next digit comes and v * 10 +
        // 9 still fits an int.
        if (v > 1000000) badSchema(text, "width too large");
    }
    return v;
}

// For "price N(10, 2)" the name scan stops at the blank and gives PRICE, the next letter gives the
// type, and the parentheses give width 10 and decimals 2. What is left after them may only be one
// of the null clauses below.
Field parseEntry(std::string_view text, std::string_view entry)
{
    entry = trimBlanks(entry);
    std::size_t i = 0;
    while (i < entry.size() && isNameChar(entry[i])) ++i;
    if (i == 0) badSchema(text, "missing field name");
    Field f;
    f.name = upper(entry.substr(0, i));
    std::string_view rest = trimBlanks(entry.substr(i));
    if (rest.empty()) badSchema(text, "missing type of " + f.name);
    f.type = fieldTypeFromLetter(rest[0]);
    rest = trimBlanks(rest.substr(1));
    f.width = defaultWidth(f.type);
    if (!rest.empty() && rest[0] == '(') {
        const auto close = rest.find(')');
        if (close == std::string_view::npos) badSchema(text, "missing \")\" after " + f.name);
        std::string_view inner = rest.substr(1, close - 1);
        const auto comma = inner.find(',');
        // Without a comma, comma is npos, so substr(0, comma) takes all that stands between the
        // parentheses and decimals stays 0.
        f.width = parseInt(text, inner.substr(0, comma));
        if (comma != std::string_view::npos) f.decimals = parseInt(text, inner.substr(comma + 1));
        rest = trimBlanks(rest.substr(close + 1));
    } else if (f.type == FieldType::Character) {
        badSchema(text, "missing width of " + f.name);
    }
    // "NULL" / "NOT NULL" may follow, as the runtime's CREATE CURSOR allowed.
    if (!rest.empty()) {
        const std::string r = upper(rest);
        if (r == "NULL")
            f.nullable = true;
        else if (r == "NOT NULL" || r == "NOCPTRANS")
            f.nullable = r != "NOT NULL";
        else
            badSchema(text, "unexpected \"" + std::string(rest) + "\" after " + f.name);
    }
    if (f.type == FieldType::Character && f.width < 1) badSchema(text, "width of " + f.name + " must be at least 1");
    // One place at least must remain for the decimal point: N(3,2) passes and can hold .99, while
    // N(2,2) is refused.
    if (f.type == FieldType::Numeric && (f.width < 1 || f.decimals >= f.width))
        badSchema(text, "bad width or decimals of " + f.name);
    if (f.type != FieldType::Numeric) f.decimals = 0;
    return f;
}

} // namespace

std::string Field::definition() const
{
    std::string s = name + " " + typeLetter();
    if (type == FieldType::Character)
        s += "(" + std::to_string(width) + ")";
    else if (type == FieldType::Numeric)
        s += "(" + std::to_string(width) + "," + std::to_string(decimals) + ")";
    return s;
}

namespace {

constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHigh = 0x8080808080808080ull;
constexpr uint64_t kOnes = 0x0101010101010101ull;

// Eight bytes at once with their ASCII letters in capitals: a lane's top bit
// tells whether its byte lies in 'a'..'z' (bytes from 0x80 on stay).
uint64_t upper8(uint64_t w)
{
    // The top bit of each byte is cleared first, so the additions below cannot carry into the next
    // byte: the largest sum is 0x7F + 0x1F = 0x9E. For 'b' (0x62) fromA gives 0x81 and pastZ gives
    // 0x67, so only fromA has its top bit set and the byte counts as a small letter. That 0x80
    // shifted right by two is 0x20, and 0x62 - 0x20 is 'B'.
    const uint64_t x = w & kLow7;
    const uint64_t fromA = x + (0x80 - 'a') * kOnes;
    const uint64_t pastZ = x + (0x80 - 'z' - 1) * kOnes;
    const uint64_t lower = fromA & ~pastZ & ~w & kHigh;
    return w - (lower >> 2);
}

uint64_t mix(uint64_t h, uint64_t w) { return (h ^ w) * 0x9E3779B97F4A7C15ull; }

// The hash of a name in capitals, eight bytes at a time; folded, when
// given, receives the name in capitals (name.size() rounded up to eight).
std::size_t foldHash(std::string_view name, unsigned char* folded)
{
    // The length goes in first, because the last piece is filled up with zero bytes and would
    // otherwise hash like a name that really ends in them.
    uint64_t h = mix(0, name.size());
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, name.data() + i, 8);
        w = upper8(w);
        if (folded) std::memcpy(folded + i, &w, 8);
        h = mix(h, w);
    }
    if (i < name.size()) {
        uint64_t w = 0;
        std::memcpy(&w, name.data() + i, name.size() - i);
        w = upper8(w);
        if (folded) std::memcpy(folded + i, &w, 8);
        h = mix(h, w);
    }
    return static_cast<std::size_t>(h ^ (h >> 31));
}

} // namespace

Schema::Schema(std::vector<Field> fields)
{
    // Checked in one sort at the end: a wide result (a table of some hundred
    // columns, read row by row) would otherwise search the names at each add.
    m_fields = std::move(fields);
    std::vector<std::pair<std::string, int>> sorted;
    sorted.reserve(m_fields.size());
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        Field& f = m_fields[i];
        f.name = upper(f.name);
        if (f.name.empty()) throw bkRuntimeError(err::SyntaxError, "A field needs a name.");
        sorted.emplace_back(f.name, static_cast<int>(i));
    }
    std::sort(sorted.begin(), sorted.end());
    // After the sort equal names are neighbours, so one pass finds a duplicate. "qty" and "QTY"
    // clash as well, since both are in capitals by now.
    const auto twice = std::adjacent_find(sorted.begin(), sorted.end(),
                                          [](const auto& a, const auto& b) { return a.first == b.first; });
    if (twice != sorted.end()) throw bkRuntimeError(err::SyntaxError, "Field " + twice->first + " is defined twice.");
    rehash();
}

// The name is put in capitals and checked before the push, so a refused field leaves the schema as
// it was. The first field finds no slots and makes rehash() create 8; the fifth (5 * 2 > 8) makes
// it grow to 16.
void Schema::add(Field f)
{
    f.name = upper(f.name);
    if (f.name.empty()) throw bkRuntimeError(err::SyntaxError, "A field needs a name.");
    if (has(f.name)) throw bkRuntimeError(err::SyntaxError, "Field " + f.name + " is defined twice.");
    m_fields.push_back(std::move(f));
    if (m_fields.size() * 2 > m_slots.size()) rehash();
    else place(static_cast<int>(m_fields.size() - 1));
}

void Schema::rehash()
{
    // At most half the slots in use, so that a search ends after a probe or two.
    std::size_t n = 8;
    while (n < m_fields.size() * 2) n *= 2;
    // n is a power of two, which lets n - 1 serve as the mask in place() and indexOf(). Growing
    // drops the old slots and places each field anew, because its slot depends on the mask.
    m_slots.assign(n, Slot{});
    for (std::size_t i = 0; i < m_fields.size(); ++i) place(static_cast<int>(i));
}

// Enters one field at the first free slot from its hash onward, wrapping at the end. It does not
// look for duplicates, which the callers have ruled out, and it needs a free slot to stop at,
// which the half-empty table gives.
void Schema::place(int field)
{
    const std::size_t mask = m_slots.size() - 1;
    const std::size_t h = foldHash(m_fields[static_cast<std::size_t>(field)].name, nullptr);
    std::size_t at = h & mask;
    while (m_slots[at].field >= 0) at = (at + 1) & mask;
    m_slots[at] = Slot{field, static_cast<uint32_t>(h)};
}

Schema Schema::parse(std::string_view text, char delimiter)
{
    // Split at delimiters outside parentheses: "N(10, 2)" holds a comma of its own.
    Schema s;
    int depth = 0;
    std::size_t start = 0;
    // Runs one step past the text and acts as if a delimiter stood there, so that the last entry
    // is closed by the same branch as the others.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char c = end ? delimiter : text[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == delimiter && depth <= 0) {
            std::string_view entry = trimBlanks(text.substr(start, i - start));
            // Only the piece after the last delimiter may be blank: "a I," gives one field, while
            // "a I,,b I" is refused.
            if (!entry.empty())
                s.add(parseEntry(text, entry));
            else if (!end)
                badSchema(text, "empty entry");
            start = i + 1;
            depth = 0;
        }
    }
    if (s.empty()) badSchema(text, "no fields");
    return s;
}

std::string Schema::fieldList(std::string_view delimiter) const
{
    std::string r;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (i) r += delimiter;
        r += m_fields[i].definition();
    }
    return r;
}

// Differs from fieldList() in the blank after each comma. FreeTable keeps this text in the table's
// file and compares it character for character, so a change of format here makes a table with the
// same fields look like another one.
std::string Schema::schemaText() const
{
    std::string r;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const Field& f = m_fields[i];
        if (i) r += ", ";
        r += f.name + " " + f.typeLetter();
        if (f.type == FieldType::Character)
            r += "(" + std::to_string(f.width) + ")";
        else if (f.type == FieldType::Numeric)
            r += "(" + std::to_string(f.width) + ", " + std::to_string(f.decimals) + ")";
    }
    return r;
}

int Schema::indexOf(std::string_view name) const
{
    if (m_slots.empty()) return -1;
    // The name in capitals and its hash in one pass, then compared with the
    // held names byte for byte; a name longer than any usual one is
    // compared letter by letter.
    unsigned char folded[72];
    // foldHash() writes whole pieces of eight bytes, so a name of up to 64 bytes stays within
    // folded.
    const bool fits = name.size() <= 64;
    const std::size_t h = foldHash(name, fits ? folded : nullptr);
    const std::size_t mask = m_slots.size() - 1;
    // The search ends at the first free slot, and there is one because at most half are in use.
    // The held part of the hash and the length weed out nearly all other names before any text is
    // compared; equal hashes alone prove nothing.
    for (std::size_t at = h & mask; m_slots[at].field >= 0; at = (at + 1) & mask) {
        const Slot& s = m_slots[at];
        if (s.hash != static_cast<uint32_t>(h)) continue;
        const std::string& held = m_fields[static_cast<std::size_t>(s.field)].name;
        if (held.size() != name.size()) continue;
        if (fits ? std::memcmp(held.data(), folded, name.size()) == 0 : iequals(held, name)) return s.field;
    }
    return -1;
}

// Order counts: the same fields in another order are a different structure. Nullability is not
// compared, nor are the slots, which follow from the names.
bool operator==(const Schema& a, const Schema& b)
{
    if (a.m_fields.size() != b.m_fields.size()) return false;
    for (std::size_t i = 0; i < a.m_fields.size(); ++i) {
        const Field& x = a.m_fields[i];
        const Field& y = b.m_fields[i];
        if (x.name != y.name || x.type != y.type || x.width != y.width || x.decimals != y.decimals) return false;
    }
    return true;
}

namespace {

[[noreturn]] void mismatch(const Field& f, const Value& v)
{
    throw bkRuntimeError(err::DataTypeMismatch, std::string("Data type mismatch: field ") + f.name + " (" +
                                                   f.typeLetter() + ") cannot hold a value of type " +
                                                   v.typeLetter() + ".");
}

[[noreturn]] void overflow(const Field& f)
{
    // definition() gives "PRICE N(10,2)"; cutting off the name and the blank leaves "N(10,2)" for
    // the message.
    throw bkRuntimeError(err::NumericOverflow, "Numeric overflow: the value does not fit field " + f.name + " (" +
                                                   f.definition().substr(f.name.size() + 1) + ").");
}

// Whether a rounded number, written with the field's decimals, fits its
// width: sign, whole digits (none for a zero whole part) and ".dd".
bool fitsWidth(double v, const Field& f)
{
    if (f.width <= 0) return true;
    double whole = std::trunc(std::fabs(v));
    int digits = 0;
    // The cap on digits is a stop for the loop; a finite double has 309 whole digits at most. The
    // callers refuse infinities and NaN first.
    while (whole >= 1.0 && digits < 400) {
        whole = std::trunc(whole / 10.0);
        ++digits;
    }
    // In N(5,2) the value 99.99 needs 2 + 3 = 5 places and -9.99 needs 1 + 1 + 3 = 5, so both fit,
    // while 100 needs 6 and does not. A plain 0 counts one digit only where the field has no
    // decimals.
    const int needed = (v < 0 ? 1 : 0) + std::max(digits, f.decimals ? 0 : 1) + (f.decimals ? f.decimals + 1 : 0);
    return needed <= f.width;
}

constexpr double kMaxCurrency = 922337203685477.5807;

} // namespace

// Serves the common cases without copying the text: a C value no longer than its field is padded
// in place, and memo and general texts move through. What it does not settle, errors of type
// included, goes on to the other overload.
Value Schema::coerce(const Field& f, Value&& v)
{
    if (v.isNull()) return std::move(v);
    switch (f.type) {
    case FieldType::Character:
        if (v.isText() && static_cast<int>(v.text().size()) <= f.width) {
            v.text().resize(static_cast<std::size_t>(f.width), ' ');
            return std::move(v);
        }
        break;
    case FieldType::Memo:
    case FieldType::General:
        if (v.isText()) return std::move(v);
        break;
    case FieldType::Numeric:
        // A number its rounding leaves as it is stays the value it is.
        if (v.kind() == Value::Kind::Number) {
            const double d = v.number();
            if (!std::isfinite(d)) overflow(f);
            const double r = roundDecimal(d, f.decimals);
            if (!fitsWidth(r, f)) overflow(f);
            // Compares bits, not values, so that -0.0 rounded to 0.0 would count as changed.
            if (std::memcmp(&r, &d, sizeof d) == 0) return std::move(v);
            return Value(r);
        }
        break;
    default: break;
    }
    // The cast picks the const overload; without it a named rvalue reference might still leave the
    // choice unclear to a reader.
    return coerce(f, static_cast<const Value&>(v));
}

Value Schema::coerce(const Field& f, const Value& v)
{
    if (v.isNull()) return v;
    switch (f.type) {
    case FieldType::Character:
        if (!v.isText()) mismatch(f, v);
        // Widths are counted in bytes of the text, here and in the overload above.
        if (static_cast<int>(v.text().size()) == f.width) return v;
        return Value(padToWidth(v.text(), f.width));
    case FieldType::Memo:
    case FieldType::General:
        if (!v.isText()) mismatch(f, v);
        return v;
    // A number that does not fit is refused rather than cut, so that no
    // row ever holds a value other than the one written.
    case FieldType::Numeric: {
        if (!v.isNumeric()) mismatch(f, v);
        const double d = v.toDouble();
        if (!std::isfinite(d)) overflow(f);
        const double r = roundDecimal(d, f.decimals);
        if (!fitsWidth(r, f)) overflow(f);
        return Value(r);
    }
    case FieldType::Integer: {
        if (!v.isNumeric()) mismatch(f, v);
        if (v.kind() == Value::Kind::Integer) {
            if (v.integer() < kMinInteger || v.integer() > kMaxInteger) overflow(f);
            return v;
        }
        // Cut toward zero before the range test: 2.9 gives 2, -2.9 gives -2, and 2147483647.9
        // still fits. The test has to come before the cast, as casting a double beyond the range
        // of int64_t is undefined.
        const double d = std::trunc(v.toDouble());
        if (!std::isfinite(d) || d < kMinInteger || d > kMaxInteger) overflow(f);
        return Value(static_cast<int64_t>(d));
    }
    case FieldType::Currency: {
        if (v.isCurrency()) return v;
        if (!v.isNumber()) mismatch(f, v);
        const double d = v.toDouble();
        // The bound itself is refused too. The test is made on the amount rounded to four
        // decimals, before it becomes a Currency.
        if (!std::isfinite(d) || std::fabs(roundDecimal(d, 4)) >= kMaxCurrency) overflow(f);
        return Value(Currency::fromDouble(d));
    }
    case FieldType::Logical:
        if (!v.isLogical()) mismatch(f, v);
        return v;
    case FieldType::Date:
        if (v.isDate()) return v;
        // The time of day is lost here. mismatch() does not return, so the case cannot run on into
        // the next one.
        if (v.isDateTime()) return Value(v.dateTime().date());
        mismatch(f, v);
    case FieldType::DateTime:
        if (v.isDateTime()) return v;
        if (v.isDate()) return Value(DateTime::fromDate(v.date()));
        mismatch(f, v);
    }
    mismatch(f, v);
}

} // namespace bk

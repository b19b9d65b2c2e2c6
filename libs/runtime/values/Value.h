#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace bk {

class Object;

// Field types of cursors and tables.
enum class FieldType : char {
    Character = 'C', // fixed width text, padded with blanks in the cursor
    Memo = 'M',      // text of any length
    Numeric = 'N',   // width and decimals
    Integer = 'I',
    Logical = 'L',
    Date = 'D',
    DateTime = 'T',
    Currency = 'Y',  // fixed point, four decimals
    General = 'G',   // binary content
};

bool isFieldTypeLetter(char c);
FieldType fieldTypeFromLetter(char c); // throws on an unknown letter

// A calendar date; the empty date is a value of its own, distinct from null.
struct Date {
    static constexpr int32_t kEmpty = INT32_MIN;
    int32_t days = kEmpty; // days since 1970-01-01

    bool isEmpty() const { return days == kEmpty; }
    static Date fromYmd(int year, int month, int day); // invalid parts give the empty date
    static bool isValidYmd(int year, int month, int day);
    void toYmd(int& year, int& month, int& day) const;
    int year() const;
    int month() const;
    int day() const;
    int dayOfWeek() const; // 1 = Sunday ... 7 = Saturday
    static Date today();

    friend bool operator==(Date a, Date b) { return a.days == b.days; }
    friend auto operator<=>(Date a, Date b) { return a.days <=> b.days; }
};

// A date and time of day to the second; the empty date-time is distinct from null.
struct DateTime {
    static constexpr int64_t kEmpty = INT64_MIN;
    int64_t secs = kEmpty; // seconds since 1970-01-01 00:00:00, local wall time

    bool isEmpty() const { return secs == kEmpty; }
    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime fromDate(Date d); // midnight; empty stays empty
    Date date() const;
    int secondsOfDay() const;
    int hour() const;
    int minute() const;
    int second() const;
    static DateTime now();

    friend bool operator==(DateTime a, DateTime b) { return a.secs == b.secs; }
    friend auto operator<=>(DateTime a, DateTime b) { return a.secs <=> b.secs; }
};

// Fixed-point currency with four decimals.
struct Currency {
    int64_t units = 0; // value * 10000

    static Currency fromDouble(double v);
    static Currency fromUnits(int64_t u) { return Currency{u}; }
    double toDouble() const { return static_cast<double>(units) / 10000.0; }
    std::string toString() const; // shortest form: 12.5, 0.0001, -3

    friend bool operator==(Currency a, Currency b) { return a.units == b.units; }
    friend auto operator<=>(Currency a, Currency b) { return a.units <=> b.units; }
};

class Value {
public:
    enum class Kind : uint8_t { Null, Logical, Integer, Number, Currency, Text, Date, DateTime, Object };

    Value() = default; // null
    Value(std::nullptr_t) {}
    Value(bool b) : m_v(b) {}
    Value(int i) : m_v(static_cast<int64_t>(i)) {}
    Value(int64_t i) : m_v(i) {}
    Value(double d) : m_v(d) {}
    Value(bk::Currency c) : m_v(c) {}
    Value(const char* s) : m_v(std::string(s)) {}
    Value(std::string s) : m_v(std::move(s)) {}
    Value(std::string_view s) : m_v(std::string(s)) {}
    Value(bk::Date d) : m_v(d) {}
    Value(bk::DateTime t) : m_v(t) {}
    Value(std::shared_ptr<Object> o);

    static Value null() { return Value(); }
    static Value emptyOf(FieldType t); // the empty value of a field type

    Kind kind() const { return static_cast<Kind>(m_v.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isLogical() const { return kind() == Kind::Logical; }
    bool isText() const { return kind() == Kind::Text; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isDateTime() const { return kind() == Kind::DateTime; }
    bool isCurrency() const { return kind() == Kind::Currency; }
    bool isObject() const { return kind() == Kind::Object; }
    // Integer and Number: both are "N" in expressions.
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Number; }
    // Integer, Number or Currency.
    bool isNumeric() const { return isNumber() || isCurrency(); }

    // Strict accessors: the value must be of that kind.
    bool logical() const { return std::get<bool>(m_v); }
    int64_t integer() const { return std::get<int64_t>(m_v); }
    double number() const { return std::get<double>(m_v); }
    bk::Currency currency() const { return std::get<bk::Currency>(m_v); }
    const std::string& text() const { return std::get<std::string>(m_v); }
    std::string& text() { return std::get<std::string>(m_v); }
    bk::Date date() const { return std::get<bk::Date>(m_v); }
    bk::DateTime dateTime() const { return std::get<bk::DateTime>(m_v); }
    const std::shared_ptr<Object>& object() const { return std::get<std::shared_ptr<Object>>(m_v); }

    // Converting accessors for numeric values (Integer, Number, Currency;
    // a logical counts 1 or 0); other kinds give 0.
    double toDouble() const;
    int64_t toInt() const; // truncates toward zero
    bool toBool() const;   // logical as is; numbers: non-zero; others false

    // The runtime's type letter: C, N, Y, D, T, L, O, X (null).
    char typeLetter() const;

    // Blank or missing: empty text or only blanks, 0, .F., empty date or
    // date-time, and null. The language's empty() differs for null, which it
    // does not count as empty.
    bool isEmpty() const;

    // The value's text form as the data session writes it: numbers as digits,
    // dates mm/dd/yyyy (yy without century), date-times with the 12-hour clock,
    // logicals .T. and .F., null as .NULL.
    std::string toString() const;

    // Identity: same kind and same value (not the language's "=").
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, bool, int64_t, double, bk::Currency, std::string, bk::Date,
                 bk::DateTime, std::shared_ptr<Object>>
        m_v;
};

// Text settings of the current data session that value formatting needs.
// The data layer sets them per thread when it switches sessions.
struct TextSettings {
    bool century = false; // four-digit years in date texts (off until a session says so)
};
const TextSettings& textSettings();
void setTextSettings(const TextSettings& s);

// Formatting and reading of dates and date-times in the session form
// (month/day/year, hh:mm:ss AM|PM). Empty values give blanks of that width
// ("  /  /    "); reading an empty or blank text gives the empty value and a
// malformed one the empty value too, with ok set false.
std::string formatDate(Date d, bool century);
std::string formatDateTime(DateTime t, bool century);
Date parseDate(std::string_view text, bool* ok = nullptr);
DateTime parseDateTime(std::string_view text, bool* ok = nullptr);

// dtos(): yyyymmdd, eight blanks for the empty date.
std::string dtos(Date d);
// ttos(): yyyymmddhhmmss, fourteen blanks for the empty date-time.
std::string ttos(DateTime t);

// Number text: integers without decimals, others with up to 'decimals' digits
// (trailing zeros kept when fixed is true).
std::string formatNumber(double v, int decimals, bool fixed);
// Rounds half away from zero at the given decimals, judged on the value's
// 15 significant digits so that 2.345 rounds to 2.35 as a person expects.
double roundDecimal(double v, int decimals);
// The shortest text that reads back as the same double ("12.5", "0.1", "3").
std::string numberToText(double v);

} // namespace bk

/*
 * Turns dates, date-times, currency and numbers into text and back, and gives the variant Value
 * its conversions, emptiness test and identity. Calendar work rests on two inverse helpers that
 * map year, month and day to a day count; DateTime counts seconds on the same base and gets its
 * date and time parts by floor division. Value switches on its kind and hands the formatting to
 * the functions for that type. The readers return the empty value for blank and for malformed text
 * alike, so only the ok flag tells the two apart. The century setting is the one piece of shared
 * state; it is kept per thread and read each time a date value is turned into text.
 */
#include "Value.h"

#include "Record.h"
#include "bkRuntimeError.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace bk {

// Upper case only: 'c' gives false here. The letters must stay the same as the enumerators of
// FieldType, because fieldTypeFromLetter casts a letter that passes this test straight to the
// enum.
bool isFieldTypeLetter(char c)
{
    switch (c) {
    case 'C': case 'M': case 'N': case 'I': case 'L': case 'D': case 'T': case 'Y': case 'G':
        return true;
    default:
        return false;
    }
}

FieldType fieldTypeFromLetter(char c)
{
    // Lower case is folded first, so 'n' and 'N' give the same type, and the error text shows the
    // folded letter.
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    if (!isFieldTypeLetter(c))
        throw bkRuntimeError(err::SyntaxError, std::string("Unknown field type \"") + c + "\".");
    return static_cast<FieldType>(c);
}

// ---- calendar arithmetic (proleptic Gregorian, days since 1970-01-01) ----

namespace {

// Counts in years that start in March, so that the leap day is the last day of a year and never
// shifts a later month. For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe
// 135080; 4 * 146097 + 135080 - 719468 is 0. The parts are not checked here; callers validate them
// first.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    // Rounds the 400-year era down for negative years as well, which keeps yoe within 0 to 399 and
    // makes the unsigned cast valid.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same March-based year. Day 0 gives doe 135080, yoe 369,
// doy 306 and mp 10, which is January 1 of the year after 1969.
void civilFromDays(int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that the division by 365 does not slip into the
    // next year near the end of a cycle.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March = 0, so 10 and 11 are January and February; they belong to the
    // next calendar year, which the following line adds.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be within 1 to 12, as it indexes the table unchecked.
int daysInMonth(int y, int m)
{
    static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : k[m - 1];
}

// Rounds toward negative infinity where plain division rounds toward zero. One second before 1970
// is -1, which must fall on day -1 at 23:59:59 and not on day 0. The divisor must not be zero.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

bool Date::isValidYmd(int year, int month, int day)
{
    // The month is tested before daysInMonth is called, since that call indexes a table with it.
    // The year limits also keep day counts far from the number that marks an empty date.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

Date Date::fromYmd(int year, int month, int day)
{
    if (!isValidYmd(year, month, day)) return Date{};
    return Date{static_cast<int32_t>(daysFromCivil(year, month, day))};
}

void Date::toYmd(int& year, int& month, int& day) const
{
    // The marker for the empty date must not reach the calendar arithmetic. Zeros come out
    // instead, so year(), month() and day() of an empty date are 0.
    if (isEmpty()) {
        year = month = day = 0;
        return;
    }
    civilFromDays(days, year, month, day);
}

int Date::year() const { int y, m, d; toYmd(y, m, d); return y; }
int Date::month() const { int y, m, d; toYmd(y, m, d); return m; }
int Date::day() const { int y, m, d; toYmd(y, m, d); return d; }

int Date::dayOfWeek() const
{
    if (isEmpty()) return 0;
    // 1970-01-01 was a Thursday (5 when Sunday is 1).
    const int64_t w = ((static_cast<int64_t>(days) % 7) + 7 + 4) % 7; // 0 = Sunday
    // The result is 1 to 7, and 0 is left for the empty date. The + 7 above keeps the remainder
    // from going negative before 1970: day -1 gives 3 and so 4, a Wednesday.
    return static_cast<int>(w) + 1;
}

Date Date::today() { return DateTime::now().date(); }

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second)
{
    if (!Date::isValidYmd(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return DateTime{};
    return DateTime{daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second};
}

DateTime DateTime::fromDate(Date d)
{
    if (d.isEmpty()) return DateTime{};
    return DateTime{static_cast<int64_t>(d.days) * 86400};
}

Date DateTime::date() const
{
    if (isEmpty()) return Date{};
    return Date{static_cast<int32_t>(floorDiv(secs, 86400))};
}

int DateTime::secondsOfDay() const
{
    if (isEmpty()) return 0;
    return static_cast<int>(secs - floorDiv(secs, 86400) * 86400);
}

int DateTime::hour() const { return secondsOfDay() / 3600; }
int DateTime::minute() const { return secondsOfDay() / 60 % 60; }
int DateTime::second() const { return secondsOfDay() % 60; }

DateTime DateTime::now()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0. The parts are local time and are stored as they
    // read on the clock, so today() is the local date too.
    return fromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// ---- currency ----

Currency Currency::fromDouble(double v) { return Currency{static_cast<int64_t>(std::llround(roundDecimal(v, 4) * 10000.0))}; }

std::string Currency::toString() const
{
    const bool neg = units < 0;
    // The smallest int64_t has no positive counterpart, so the code adds 1 before negating and
    // puts it back in unsigned arithmetic.
    const uint64_t a = neg ? static_cast<uint64_t>(-(units + 1)) + 1 : static_cast<uint64_t>(units);
    std::string s = std::to_string(a / 10000);
    uint64_t frac = a % 10000;
    if (frac) {
        char buf[8];
        // The fraction needs its leading zeros: 5 units become "0005" and the text "0.0005".
        // Trailing zeros then go, so 125000 units give "12.5".
        std::snprintf(buf, sizeof buf, "%04llu", static_cast<unsigned long long>(frac));
        std::string f(buf);
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += "." + f;
    }
    // The sign is added last because the whole part may be 0: -5000 units must give "-0.5".
    return neg ? "-" + s : s;
}

// ---- Value ----

Value::Value(std::shared_ptr<Object> o)
{
    // A null pointer leaves the value null, so its kind is Null and not Object.
    if (o) m_v = std::move(o);
}

Value Value::emptyOf(FieldType t)
{
    switch (t) {
    case FieldType::Character:
    case FieldType::Memo:
    case FieldType::General:
        return Value(std::string());
    case FieldType::Numeric:
        return Value(0.0);
    case FieldType::Integer:
        return Value(int64_t{0});
    case FieldType::Logical:
        return Value(false);
    case FieldType::Date:
        return Value(bk::Date{});
    case FieldType::DateTime:
        return Value(bk::DateTime{});
    case FieldType::Currency:
        return Value(bk::Currency{});
    }
    // Reached only when the argument is none of the declared field types; the result is null.
    return Value();
}

double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Integer: return static_cast<double>(integer());
    case Kind::Number: return number();
    case Kind::Currency: return currency().toDouble();
    case Kind::Logical: return logical() ? 1.0 : 0.0;
    default: return 0.0;
    }
}

int64_t Value::toInt() const
{
    switch (kind()) {
    case Kind::Integer: return integer();
    case Kind::Number: {
        const double d = number();
        if (!std::isfinite(d)) return 0;
        return static_cast<int64_t>(d);
    }
    // Integer division drops the fraction toward zero, as the cast does for a Number: -15000 units
    // (-1.5) give -1.
    case Kind::Currency: return currency().units / 10000;
    case Kind::Logical: return logical() ? 1 : 0;
    default: return 0;
    }
}

bool Value::toBool() const
{
    switch (kind()) {
    case Kind::Logical: return logical();
    case Kind::Integer: return integer() != 0;
    case Kind::Number: return number() != 0.0;
    case Kind::Currency: return currency().units != 0;
    default: return false;
    }
}

char Value::typeLetter() const
{
    switch (kind()) {
    case Kind::Null: return 'X';
    case Kind::Logical: return 'L';
    case Kind::Integer:
    case Kind::Number: return 'N';
    case Kind::Currency: return 'Y';
    case Kind::Text: return 'C';
    case Kind::Date: return 'D';
    case Kind::DateTime: return 'T';
    case Kind::Object: return 'O';
    }
    return 'U';
}

bool Value::isEmpty() const
{
    switch (kind()) {
    case Kind::Null: return true;
    case Kind::Logical: return !logical();
    case Kind::Integer: return integer() == 0;
    case Kind::Number: return number() == 0.0;
    case Kind::Currency: return currency().units == 0;
    case Kind::Text:
        // Tabs and line ends count as blank here, unlike in rtrimView, which strips spaces only.
        // Text of length zero passes the loop and is empty.
        for (char c : text())
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
        return true;
    case Kind::Date: return date().isEmpty();
    case Kind::DateTime: return dateTime().isEmpty();
    case Kind::Object: return false;
    }
    return true;
}

std::string Value::toString() const
{
    switch (kind()) {
    case Kind::Null: return ".NULL.";
    case Kind::Logical: return logical() ? ".T." : ".F.";
    case Kind::Integer: return std::to_string(integer());
    case Kind::Number: return numberToText(number());
    case Kind::Currency: return currency().toString();
    case Kind::Text: return text();
    // The text depends on the calling thread's settings, so the same date can read differently on
    // two threads.
    case Kind::Date: return formatDate(date(), textSettings().century);
    case Kind::DateTime: return formatDateTime(dateTime(), textSettings().century);
    case Kind::Object: return "(Object)";
    }
    return {};
}

// The variant compares the kind first, so integer 1 and number 1.0 differ. Texts compare with
// their trailing blanks, objects by pointer, and a NaN is not equal even to itself.
bool operator==(const Value& a, const Value& b) { return a.m_v == b.m_v; }

// ---- session text settings ----

namespace {
// A new thread starts with the defaults, whatever other threads have set.
thread_local TextSettings t_textSettings;
}

const TextSettings& textSettings() { return t_textSettings; }
void setTextSettings(const TextSettings& s) { t_textSettings = s; }

// ---- date texts ----

std::string formatDate(Date d, bool century)
{
    if (d.isEmpty()) return century ? "  /  /    " : "  /  /  ";
    int y, m, dd;
    d.toYmd(y, m, dd);
    char buf[16];
    if (century)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, dd, y);
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", m, dd, y % 100);
    return buf;
}

std::string formatDateTime(DateTime t, bool century)
{
    if (t.isEmpty()) return century ? "  /  /       :  :   " : "  /  /     :  :   ";
    const int h = t.hour();
    // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM is taken from the 24-hour value.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d %s", h12, t.minute(), t.second(), h < 12 ? "AM" : "PM");
    return formatDate(t.date(), century) + buf;
}

namespace {

// Separators count as blank so that the text formatDate writes for an empty date, "  /  /  ",
// reads back as empty and not as an error.
bool isBlank(std::string_view s)
{
    for (char c : s)
        if (c != ' ' && c != '/' && c != ':' && c != '-' && c != '.') return false;
    return true;
}

// Reads up to maxDigits digits; false when none.
bool readInt(std::string_view s, std::size_t& i, int& out, int maxDigits = 4)
{
    int n = 0, v = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    // The digit limit keeps v from overflowing. Digits beyond it stay unread at i, so "20240115"
    // yields 2024 and the date reader then fails on the missing separator.
    while (i < s.size() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
        v = v * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    out = v;
    return n > 0;
}

// Two-digit years cover 1950 to 2049: 49 gives 2049 and 50 gives 1950.
int expandYear(int y, int digits)
{
    if (digits > 2) return y;
    return y < 50 ? 2000 + y : 1900 + y;
}

// Reads the date part at i: mm/dd/yyyy (or yy) or yyyy-mm-dd.
bool readDatePart(std::string_view s, std::size_t& i, Date& out)
{
    std::size_t start = i;
    int a, b, c;
    if (!readInt(s, i, a)) return false;
    const std::size_t aDigits = i - start;
    if (i >= s.size()) return false;
    const char sep = s[i];
    if (sep != '/' && sep != '-' && sep != '.') return false;
    ++i;
    if (!readInt(s, i, b, 2)) return false;
    // Both separators must be the same character, so "01/15-2024" is refused.
    if (i >= s.size() || s[i] != sep) return false;
    ++i;
    std::size_t cStart = i;
    if (!readInt(s, i, c)) return false;
    const std::size_t cDigits = i - cStart;
    // The length of the first number decides the order, not the separator: "2024-01-15" and
    // "2024/01/15" are both read year first, while "01-15-2024" is read month first.
    if (aDigits == 4) {
        out = Date::fromYmd(a, b, c);
    } else {
        out = Date::fromYmd(expandYear(c, static_cast<int>(cDigits)), a, b);
    }
    // fromYmd gives the empty date for an impossible day such as 02/30/2024, which is reported
    // here as a failure.
    return !out.isEmpty();
}

bool onlyBlanksFrom(std::string_view s, std::size_t i)
{
    for (; i < s.size(); ++i)
        if (s[i] != ' ') return false;
    return true;
}

} // namespace

Date parseDate(std::string_view text, bool* ok)
{
    if (ok) *ok = true;
    if (isBlank(text)) return Date{};
    std::size_t i = 0;
    Date d;
    if (!readDatePart(text, i, d)) {
        if (ok) *ok = false;
        return Date{};
    }
    // A trailing time of day is allowed and ignored, as for a date-time text.
    return d;
}

DateTime parseDateTime(std::string_view text, bool* ok)
{
    if (ok) *ok = true;
    if (isBlank(text)) return DateTime{};
    std::size_t i = 0;
    Date d;
    auto fail = [&] {
        if (ok) *ok = false;
        return DateTime{};
    };
    if (!readDatePart(text, i, d)) return fail();
    while (i < text.size() && (text[i] == ' ' || text[i] == 'T')) ++i;
    int h = 0, m = 0, sec = 0;
    // A date with no time after it is accepted and means midnight. Minutes and seconds are
    // optional too: "01/15/2024 2 PM" gives 14:00:00.
    if (i < text.size()) {
        if (!readInt(text, i, h, 2)) return fail();
        if (i < text.size() && text[i] == ':') {
            ++i;
            if (!readInt(text, i, m, 2)) return fail();
            if (i < text.size() && text[i] == ':') {
                ++i;
                if (!readInt(text, i, sec, 2)) return fail();
            }
        }
        while (i < text.size() && text[i] == ' ') ++i;
        if (i + 1 < text.size() + 1 && i < text.size()) {
            // Clearing bit 0x20 turns an ASCII lower-case letter into upper case, so "pm" and "PM"
            // are both accepted.
            const char a = static_cast<char>(text[i] & ~0x20);
            if ((a == 'A' || a == 'P') && i + 1 < text.size() && (text[i + 1] & ~0x20) == 'M') {
                // With AM or PM the hour must be on the 12-hour clock, so "13:00 PM" fails. 12 AM
                // becomes 0 and 12 PM stays 12.
                if (h < 1 || h > 12) return fail();
                if (a == 'A' && h == 12) h = 0;
                if (a == 'P' && h != 12) h += 12;
                i += 2;
            }
        }
        // Stricter than parseDate: other text left after the time makes the whole reading fail.
        if (!onlyBlanksFrom(text, i)) return fail();
    }
    DateTime t = DateTime::fromParts(d.year(), d.month(), d.day(), h, m, sec);
    // The ranges of hour, minute and second are checked only by fromParts, whose empty result for
    // a time such as 25:00 becomes a failure here.
    if (t.isEmpty()) return fail();
    return t;
}

std::string dtos(Date d)
{
    if (d.isEmpty()) return std::string(8, ' ');
    char buf[16];
    // Zero-padded parts from year to day make byte order the same as date order, and the blanks of
    // an empty date sort before every digit.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year(), d.month(), d.day());
    return buf;
}

std::string ttos(DateTime t)
{
    if (t.isEmpty()) return std::string(14, ' ');
    char buf[24];
    std::snprintf(buf, sizeof buf, "%s%02d%02d%02d", dtos(t.date()).c_str(), t.hour(), t.minute(), t.second());
    return buf;
}

// ---- numbers ----

// Number texts never follow the process locale: a Qt application sets it
// from the environment, and a decimal comma would corrupt stored texts.
double roundDecimal(double v, int decimals)
{
    if (!std::isfinite(v) || v == 0) return v;
    if (decimals > 15) return v;
    // A whole number is its own rounding at any number of decimals.
    if (decimals >= 0 && v == std::trunc(v)) return v;
    // Negative decimals round to the left of the point: 1250 at -2 scales to 12.5, rounds to 13
    // and gives 1300. That is why the whole-number shortcut above excludes them.
    const double p = std::pow(10.0, decimals);
    const double scaled = v * p;
    // At this size the 15 significant digits are used up before the point, so there is no fraction
    // left to judge.
    if (std::fabs(scaled) >= 1e15) return v;
    // Its 15 significant digits lie within a few units of the 15th digit of
    // the scaled value: one well away from a half rounds as they would.
    const double whole = std::floor(std::fabs(scaled));
    const double fraction = std::fabs(scaled) - whole;
    // Only values close to a half go on to the slower text step. 1.23456 at two decimals scales to
    // 123.456, clearly below a half, and gives 1.23 here.
    if (std::fabs(fraction - 0.5) > std::fabs(scaled) * 1e-14 + 1e-9) {
        const double r = fraction > 0.5 ? whole + 1 : whole;
        return (v < 0 ? -r : r) / p;
    }
    // The scaled value as 15 significant digits decides the tie, not the
    // binary rounding error of the multiplication.
    char buf[48];
    // 1.005 at two decimals scales to 100.49999999999999, which would round down. Written with 15
    // digits it is 100.5, so the result is 1.01. The magnitude is rounded and the sign restored
    // after, so halves move away from zero.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(scaled), std::chars_format::general, 15);
    double clean = 0;
    std::from_chars(buf, res.ptr, clean);
    const double r = std::floor(clean + 0.5);
    return (v < 0 ? -r : r) / p;
}

std::string formatNumber(double v, int decimals, bool fixed)
{
    if (decimals < 0) decimals = 0;
    if (decimals > 30) decimals = 30;
    if (!std::isfinite(v)) return numberToText(v);
    // Room for the longest case: 309 digits before the point, 30 after it, the point and a sign.
    char buf[400];
    // Rounding comes first because to_chars judges the exact binary value and would write 1.005 at
    // two decimals as "1.00".
    auto res = std::to_chars(buf, buf + sizeof buf, roundDecimal(v, decimals), std::chars_format::fixed, decimals);
    std::string s(buf, res.ptr);
    // Zeros are stripped only behind a decimal point; without this test "100" would shrink to "1".
    if (!fixed && s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative value can round to minus zero: -0.001 at two decimals, with fixed off, is
    // stripped to "-0".
    if (s == "-0") s = "0";
    return s;
}

std::string numberToText(double v)
{
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
    // Catches minus zero as well, which to_chars would write as "-0".
    if (v == 0) return "0";
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, res.ptr);
    // Avoid the exponent form for ordinary magnitudes.
    if (s.find('e') != std::string::npos && std::fabs(v) < 1e15 && std::fabs(v) >= 1e-6) {
        // Without a format to_chars picks the shorter form, so 100000 comes out as "1e+05" and is
        // written again here as "100000". Values such as 1e+20 keep the exponent.
        res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        s.assign(buf, res.ptr);
    }
    return s;
}

} // namespace bk

/*
 * Reads dates and times from typed values and several text layouts, holds one moment in m_value,
 * and writes it out as text or Unix seconds. load picks a reader by format or by the look of the
 * text; the readers share a digit scanner and end in makeDateTime, which refuses impossible parts.
 * setValue takes wall times and assignInstant takes known GMT instants, and both refresh the
 * cached offset text that toISO_8601 appends. m_value is GMT when m_convertToGMT is set and local
 * wall time otherwise, so the GMT writers check that flag first. The ISO week functions at the end
 * work on plain dates and all rest on dayOne, the Monday that starts week 1.
 */
#include "bkDate.h"

#include "QObjectAdapter.h"
#include "textutils.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

using bk::Date;
using bk::DateTime;

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Indexed by dayOfWeek() - 1, so Sunday, which is day 1, has to come first.
constexpr const char* kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Only A-Z change. Other bytes pass untouched, so the result does not depend on the locale.
std::string lowerAscii(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return r;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The numeric value of the start of a text, as the language's val() reads it.
double numericValue(std::string_view s)
{
    return bk::val(trim(s));
}

// Reads at most maxN digits from i and leaves i on the first character not taken, so "12345" with
// maxN 4 gives 1234 and stops at the 5. On failure i and out may already have changed.
bool digits(std::string_view s, std::size_t& i, int minN, int maxN, int& out)
{
    out = 0;
    int n = 0;
    while (i < s.size() && n < maxN && isDigit(s[i])) {
        out = out * 10 + (s[i++] - '0');
        ++n;
    }
    return n >= minN;
}

void skipBlanks(std::string_view s, std::size_t& i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

// The number of digits written decides, not the value: "49" becomes 2049, while "0049" has four
// digits and stays 49.
int fullYear(int y, int nDigits)
{
    // Two-digit years: 00-49 are this century, 50-99 the last.
    if (nDigits <= 2) return y < 50 ? 2000 + y : 1900 + y;
    return y;
}

// The readers check only the shape of a text; the ranges are checked here. Hour 24 and second 60
// are refused.
std::optional<DateTime> makeDateTime(int y, int mo, int d, int h, int mi, int se)
{
    if (!Date::isValidYmd(y, mo, d) || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59)
        return std::nullopt;
    return DateTime::fromParts(y, mo, d, h, mi, se);
}

// "hh:mm[:ss]" then an optional AM/PM, from i; the whole rest must be used.
bool readClock(std::string_view s, std::size_t i, int& h, int& mi, int& se)
{
    h = mi = se = 0;
    if (!digits(s, i, 1, 2, h) || i >= s.size() || s[i] != ':') return false;
    ++i;
    if (!digits(s, i, 2, 2, mi)) return false;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!digits(s, i, 2, 2, se)) return false;
    }
    skipBlanks(s, i);
    if (i < s.size()) {
        const std::string ap = lowerAscii(s.substr(i));
        if (ap != "am" && ap != "pm") return false;
        // With AM or PM the hour must be 1-12, so "13:00 PM" fails. 12 AM becomes 0, 12 PM stays
        // 12 and 1 PM becomes 13. Without them an hour such as 25 passes here and is refused later
        // by makeDateTime.
        if (h < 1 || h > 12) return false;
        if (ap == "pm" && h < 12) h += 12;
        if (ap == "am" && h == 12) h = 0;
    }
    return true;
}

// mm/dd/yyyy with an optional time (24-hour, or 12-hour with AM/PM).
std::optional<DateTime> readMDY(std::string_view s)
{
    s = trim(s);
    std::size_t i = 0;
    int mo, d, y;
    // The length is tested before s[i++] reads the slash, and the increment leaves i on the next
    // field.
    if (!digits(s, i, 1, 2, mo) || i >= s.size() || s[i++] != '/') return std::nullopt;
    if (!digits(s, i, 1, 2, d) || i >= s.size() || s[i++] != '/') return std::nullopt;
    const std::size_t yStart = i;
    if (!digits(s, i, 2, 4, y)) return std::nullopt;
    const int yDigits = static_cast<int>(i - yStart);
    // Years have two or four digits. A fifth digit is left unread and then fails the test for a
    // blank below.
    if (yDigits == 3) return std::nullopt;
    y = fullYear(y, yDigits);
    int h = 0, mi = 0, se = 0;
    if (i < s.size()) {
        if (s[i] != ' ') return std::nullopt;
        skipBlanks(s, i);
        if (!readClock(s, i, h, mi, se)) return std::nullopt;
    }
    return makeDateTime(y, mo, d, h, mi, se);
}

// Exactly yyyy-mm-ddThh:mm:ss.
std::optional<DateTime> readIsoStrict(std::string_view s)
{
    s = trim(s);
    // The length test comes first, as it makes all the fixed positions used here valid.
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return std::nullopt;
    std::size_t i = 0;
    int y, mo, d, h, mi, se;
    if (!digits(s, i, 4, 4, y)) return std::nullopt;
    // digits leaves i on the separator, so i is set to the start of each next field.
    i = 5;
    if (!digits(s, i, 2, 2, mo)) return std::nullopt;
    i = 8;
    if (!digits(s, i, 2, 2, d)) return std::nullopt;
    i = 11;
    if (!digits(s, i, 2, 2, h)) return std::nullopt;
    i = 14;
    if (!digits(s, i, 2, 2, mi)) return std::nullopt;
    i = 17;
    if (!digits(s, i, 2, 2, se)) return std::nullopt;
    return makeDateTime(y, mo, d, h, mi, se);
}

// t is not shifted by the offset. The GMT instant is t less offsetMin minutes, which load works
// out when zoned is true.
struct Zoned {
    DateTime t;         // the wall time written in the text
    bool zoned = false; // the text names its offset
    int offsetMin = 0;  // minutes east of GMT of that wall time
};

// "Z", "+hh:mm", "+hhmm" or "+hh" at i (after blanks); i moves past it.
bool readZone(std::string_view s, std::size_t& i, int& offsetMin)
{
    // Works on a copy of the position, so i and offsetMin keep their values when no zone is found.
    std::size_t j = i;
    skipBlanks(s, j);
    if (j >= s.size()) return false;
    if (s[j] == 'Z' || s[j] == 'z') {
        offsetMin = 0;
        i = j + 1;
        return true;
    }
    if (s[j] != '+' && s[j] != '-') return false;
    const int sign = s[j] == '-' ? -1 : 1;
    ++j;
    int hh, mm = 0;
    if (!digits(s, j, 2, 2, hh)) return false;
    if (j < s.size() && s[j] == ':') ++j;
    if (j < s.size() && isDigit(s[j]) && !digits(s, j, 2, 2, mm)) return false;
    if (hh > 23 || mm > 59) return false;
    // The sign covers the minutes too: "-03:30" gives -210, and "+0530" gives 330.
    offsetMin = sign * (hh * 60 + mm);
    i = j;
    return true;
}

// A text whose fifth character is the first "-": yyyy-mm-dd, then an optional
// time with seconds, fraction, AM/PM and zone.
std::optional<Zoned> readIsoLoose(std::string_view s)
{
    s = trim(s);
    std::size_t i = 0;
    int y, mo, d;
    if (!digits(s, i, 4, 4, y) || i >= s.size() || s[i++] != '-') return std::nullopt;
    if (!digits(s, i, 1, 2, mo) || i >= s.size() || s[i++] != '-') return std::nullopt;
    if (!digits(s, i, 1, 2, d)) return std::nullopt;
    Zoned z;
    int h = 0, mi = 0, se = 0;
    // The time is found from its first colon, walking back over at most two digits for the hour.
    // Whatever stands between day and hour is passed over, so "2024-03-05T9:07:30" and "2024-03-05
    // 09:07:30" read alike.
    const std::size_t colon = s.find(':', i);
    if (s.size() > 10 && colon != std::string_view::npos) {
        std::size_t j = colon;
        while (j > i && isDigit(s[j - 1]) && colon - j < 2) --j;
        std::size_t k = j;
        if (!digits(s, k, 1, 2, h) || s[k++] != ':' || !digits(s, k, 2, 2, mi)) return std::nullopt;
        if (k < s.size() && s[k] == ':') {
            ++k;
            if (!digits(s, k, 2, 2, se)) return std::nullopt;
            // The fraction is passed over, not kept, so that a zone after it can still be read.
            if (k < s.size() && (s[k] == '.' || s[k] == ',')) {
                ++k;
                while (k < s.size() && isDigit(s[k])) ++k;
            }
        }
        const std::string low = lowerAscii(s);
        if (low.find("pm") != std::string::npos && h < 12) h += 12;
        else if (low.find("am") != std::string::npos && h == 12) h = 0;
        z.zoned = readZone(s, k, z.offsetMin);
    }
    const auto t = makeDateTime(y, mo, d, h, mi, se);
    if (!t) return std::nullopt;
    z.t = *t;
    return z;
}

// The first three letters decide, so "March" gives 3. Shorter or unknown names give 0.
int monthOf(std::string_view name)
{
    if (name.size() < 3) return 0;
    const std::string m = lowerAscii(name.substr(0, 3));
    for (int k = 0; k < 12; ++k)
        if (m == lowerAscii(kMonthNames[k])) return k + 1;
    return 0;
}

struct Rfc {
    Zoned z;
    bool endsGMT = false;
};

// Ddd, d Mon yyyy hh:mm[:ss] zone. The day may have one or two digits: this
// program writes it without a leading zero.
std::optional<Rfc> readRfc1123(std::string_view s)
{
    s = trim(s);
    Rfc r;
    // Kept apart from z.zoned because load copies it into lConvertFromGMT. "UTC" sets zoned but
    // not this.
    r.endsGMT = s.size() >= 3 && lowerAscii(s.substr(s.size() - 3)) == "gmt";
    std::size_t i = s.find(',');
    // Without a comma the day is looked for right after a three-letter day name, as in "Tue 5 Mar
    // 2024". The length test that follows keeps the later substr calls in range for very short
    // texts.
    i = i == std::string_view::npos ? 3 : i + 1;
    if (i > s.size()) return std::nullopt;
    skipBlanks(s, i);
    int d, y;
    if (!digits(s, i, 1, 2, d)) return std::nullopt;
    if (i < s.size() && (s[i] == ' ' || s[i] == '-')) ++i;
    skipBlanks(s, i);
    // monthOf looks at three letters; the loop below then skips to the next blank or hyphen, so a
    // full month name works as well.
    const int mo = monthOf(s.substr(i));
    if (mo == 0) return std::nullopt;
    while (i < s.size() && s[i] != ' ' && s[i] != '-') ++i;
    if (i < s.size()) ++i;
    skipBlanks(s, i);
    const std::size_t yStart = i;
    if (!digits(s, i, 2, 4, y)) return std::nullopt;
    y = fullYear(y, static_cast<int>(i - yStart));
    skipBlanks(s, i);
    int h = 0, mi = 0, se = 0;
    if (i < s.size() && isDigit(s[i])) {
        if (!digits(s, i, 1, 2, h) || i >= s.size() || s[i++] != ':' || !digits(s, i, 2, 2, mi)) return std::nullopt;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!digits(s, i, 2, 2, se)) return std::nullopt;
        }
    }
    std::size_t k = i;
    skipBlanks(s, k);
    // A zone name other than these, apart from "Z", leaves zoned false, and the time is then
    // handled as one without a zone.
    const std::string rest = lowerAscii(s.substr(k));
    if (rest == "gmt" || rest == "ut" || rest == "utc") {
        r.z.zoned = true;
        r.z.offsetMin = 0;
    } else if (!rest.empty()) {
        r.z.zoned = readZone(s, k, r.z.offsetMin);
    }
    const auto t = makeDateTime(y, mo, d, h, mi, se);
    if (!t) return std::nullopt;
    r.z.t = *t;
    return r;
}

std::string two(int v)
{
    // The width is a minimum: 5 gives "05" and 123 stays "123".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string ymd(Date d, std::string_view delim)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", d.year());
    return buf + std::string(delim) + two(d.month()) + std::string(delim) + two(d.day());
}

// hh:mm:ss on the 12-hour clock and AM or PM.
void clock12(DateTime t, int& h12, bool& pm)
{
    const int h = t.hour();
    pm = h >= 12;
    // Hour 0 gives 12 AM, 12 gives 12 PM and 13 gives 1 PM.
    h12 = h % 12 == 0 ? 12 : h % 12;
}

// An empty time has to stay empty; adding an offset to it could make it look like a real one.
DateTime shifted(DateTime t, int64_t secs)
{
    return t.isEmpty() ? t : DateTime{t.secs + secs};
}

} // namespace

namespace {
// localtime_r does not look at TZ again by itself; tzset does, but with TZ
// unset it reads /etc/localtime on every call. Only a changed TZ needs it.
// The answer counts the zones read so far: what was worked out under an
// earlier count belongs to another zone.
unsigned refreshZoneIfChanged()
{
    // Each thread keeps its own record. zone is 0 until the first call has run tzset, so returned
    // counts start at 1.
    thread_local std::string lastTz;
    thread_local bool lastSet = false;
    thread_local unsigned zone = 0;
    const char* tz = std::getenv("TZ");
    // Set and unset are compared as well as the text, because an unset TZ and an empty one are
    // different states.
    if (zone != 0 && (tz != nullptr) == lastSet && (!tz || lastTz == tz)) return zone;
    tzset();
    lastSet = tz != nullptr;
    lastTz = tz ? tz : "";
    return ++zone;
}
} // namespace

// Minutes east of GMT at a GMT instant, with odd seconds of an offset dropped. An instant
// localtime_r cannot convert gives 0.
int bkDate::offsetAtGMT(int64_t gmtSecs)
{
    refreshZoneIfChanged();
    const std::time_t t = static_cast<std::time_t>(gmtSecs);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return static_cast<int>(tm.tm_gmtoff / 60);
}

int bkDate::offsetAtLocal(int64_t localSecs)
{
    // A file of dates asks for the same few wall times row after row, and
    // each answer costs three passes through the zone rules: the last ones
    // are kept, for the zone they were worked out in.
    struct Kept {
        int64_t secs = 0;
        // 0 marks an unused slot. No real zone count is 0, so an unused slot cannot answer for
        // localSecs 0.
        unsigned zone = 0;
        int minutes = 0;
    };
    thread_local std::array<Kept, 64> kept{};
    const unsigned zone = refreshZoneIfChanged();
    // The top six bits of the product give an index from 0 to 63, so the shift and the array size
    // must change together. Two times that share a slot just overwrite each other.
    Kept& k = kept[(static_cast<uint64_t>(localSecs) * 0x9E3779B97F4A7C15ULL) >> 58];
    if (k.zone == zone && k.secs == localSecs) return k.minutes;
    // The GMT instant whose local wall time this is: guess with the offset at
    // the wall time read as GMT, then correct once. A wall time that occurs
    // twice (clocks set back) takes the earlier instant; one skipped by
    // clocks set forward takes the offset before the change.
    const int o1 = offsetAtGMT(localSecs - int64_t(offsetAtGMT(localSecs)) * 60);
    // Take 02:30 on a day when New York goes from -300 to -240 at 07:00 GMT. The first guess is
    // -300; 07:30 GMT then gives -240, and 06:30 GMT gives -300, the offset before the change. For
    // 04:00 the steps give -300, -240 and -240.
    const int o2 = offsetAtGMT(localSecs - int64_t(o1) * 60);
    k = Kept{localSecs, zone, o2};
    return o2;
}

// The sign is taken before the split into hours and minutes, so -30 gives "-00:30" and -210 gives
// "-03:30".
std::string bkDate::offsetText(int minutes)
{
    const char sign = minutes < 0 ? '-' : '+';
    const int m = std::abs(minutes);
    const int h = m / 60, mm = m % 60;
    return std::string{sign, char('0' + h / 10), char('0' + h % 10), ':', char('0' + mm / 10), char('0' + mm % 10)};
}

void bkDate::updateOffsetText()
{
    if (m_convertToGMT) {
        cTimeStampOffset = "Z";
        return;
    }
    // With no value held, the text shows the offset in force now.
    const int64_t at = m_value.isEmpty() ? DateTime::now().secs : m_value.secs;
    cTimeStampOffset = offsetText(offsetAtLocal(at));
}

// Changes how m_value is understood but does not shift a value already held, so the flag should be
// set before a date is loaded.
void bkDate::setConvertToGMT(bool on)
{
    m_convertToGMT = on;
    updateOffsetText();
}

bkDate::bkDate(QObject* parent) : bkCustom(parent)
{
    m_name = QStringLiteral("bkDate");
    init();
}

bkDate::bkDate(const bk::Value& initial, QObject* parent) : bkCustom(parent)
{
    m_name = QStringLiteral("bkDate");
    init(initial);
}

// Only the first value counts. An empty list loads nothing, and the answer is true in either case.
bool bkDate::init(const QVariantList& values)
{
    init(values.isEmpty() ? bk::Value() : bk::QObjectAdapter::toValue(values.front()));
    return true;
}

void bkDate::init(const bk::Value& initial)
{
    updateOffsetText();
    if (!initial.isEmpty()) load(initial);
}

// At +02:00, 12:00 is stored as 10:00 with m_convertToGMT and as 14:00 with lConvertFromGMT. With
// both set the two shifts cancel out, which lets fromUnix keep GMT seconds as they are when GMT is
// the stored form.
void bkDate::setValue(DateTime t)
{
    if (!t.isEmpty()) {
        if (m_convertToGMT) t = shifted(t, -int64_t(offsetAtLocal(t.secs)) * 60);
        if (lConvertFromGMT) t = shifted(t, int64_t(offsetAtGMT(t.secs)) * 60);
    }
    m_value = t;
    updateOffsetText();
}

// For instants already known in GMT. It passes by setValue, so lConvertFromGMT has no say here.
void bkDate::assignInstant(int64_t gmtSecs)
{
    m_value = DateTime{m_convertToGMT ? gmtSecs : gmtSecs + int64_t(offsetAtGMT(gmtSecs)) * 60};
    updateOffsetText();
}

// Only a value of an unsuitable type gives false. A text that cannot be read gives true and leaves
// the value empty, so callers must look at the value itself.
bool bkDate::load(const bk::Value& v, std::string_view format)
{
    const std::string fmt = lowerAscii(format);
    std::string text;
    if (v.isText()) {
        text = std::string(trim(v.text()));
    } else if (fmt == "yyyymmdd" && v.isNumeric()) {
        // A number such as 20240305 becomes text here, so that it goes through the same steps as a
        // written date.
        text = std::to_string(v.toInt());
    } else if (v.isDate()) {
        setValue(DateTime::fromDate(v.date()));
        return true;
    } else if (v.isDateTime()) {
        setValue(v.dateTime());
        return true;
    } else {
        m_value = DateTime{};
        return false;
    }

    // A text that names its offset fixes an instant; one without is a wall time and follows the
    // conversion flags.
    const auto assignZoned = [this](const Zoned& z) {
        if (z.zoned) assignInstant(z.t.secs - int64_t(z.offsetMin) * 60);
        else setValue(z.t);
    };

    // Rewritten as mm/dd/yyyy for readMDY below: "20240305" becomes "03/05/2024". Shorter texts go
    // on unchanged to the general readers.
    if (fmt == "yyyymmdd") {
        if (text.size() >= 8) text = text.substr(4, 2) + "/" + text.substr(text.size() - 2) + "/" + text.substr(0, 4);
    } else if (fmt == "dd-mon-yyyy") {
        // "05-Mar-2024" becomes "3/05/2024". An unknown month gives 0, which makeDateTime refuses.
        if (text.size() >= 11)
            text = std::to_string(nMonth(text.substr(3, 3))) + "/" + text.substr(0, 2) + "/" + text.substr(7, 4);
    } else if (fmt == "rfc1123" || isRFC1123(bk::Value(text))) {
        const auto r = readRfc1123(text);
        // The flag outlasts this call, so it also governs later values that pass through setValue.
        lConvertFromGMT = r ? r->endsGMT : lowerAscii(text).ends_with("gmt");
        if (r) assignZoned(r->z);
        else m_value = DateTime{};
        return true;
    }

    // The readers are tried in turn, and each needs its own separators, so a text that fails one
    // falls through to the next.
    if (auto t = readMDY(text)) {
        setValue(*t);
        return true;
    }
    if (auto t = readIsoStrict(text)) {
        setValue(*t);
        return true;
    }
    if (text.find('-') == 4) {
        if (const auto z = readIsoLoose(text)) {
            assignZoned(*z);
            return true;
        }
    } else if (numericValue(text) > 9999 && text.size() >= 8) {
        int y = 0, mo = 0, d = 0;
        std::size_t i = 0;
        const std::string ys = text.substr(0, 4), ms = text.substr(4, 2), ds = text.substr(text.size() - 2);
        // digits moves i, so i goes back to 0 for each of the three pieces.
        if (digits(ys, i, 4, 4, y) && (i = 0, digits(ms, i, 2, 2, mo)) && (i = 0, digits(ds, i, 2, 2, d))) {
            if (const auto t = makeDateTime(y, mo, d, 0, 0, 0)) {
                setValue(*t);
                return true;
            }
        }
    }
    m_value = DateTime{};
    updateOffsetText();
    return true;
}

void bkDate::fromD(Date d)
{
    setValue(DateTime::fromDate(d));
}

void bkDate::fromT(DateTime t)
{
    setValue(t);
}

// Leaves lConvertFromGMT set. Texts are cut toward zero, and 0 means no date, so the first second
// of 1970 cannot be loaded this way. Texts without a number and values of other types end up empty
// too.
void bkDate::fromUnix(const bk::Value& seconds)
{
    lConvertFromGMT = true;
    int64_t secs = 0;
    if (seconds.isText()) secs = static_cast<int64_t>(std::trunc(numericValue(seconds.text())));
    else if (seconds.isNumeric()) secs = seconds.toInt();
    if (secs == 0) {
        m_value = DateTime{};
        updateOffsetText();
        return;
    }
    setValue(DateTime{secs});
}

std::string bkDate::toC() const
{
    if (m_value.isEmpty()) return {};
    const Date d = m_value.date();
    int h12;
    bool pm;
    clock12(m_value, h12, pm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d %s", d.month(), d.day(), d.year(), h12,
                  m_value.minute(), m_value.second(), pm ? "PM" : "AM");
    return buf;
}

std::string bkDate::toISO_8601() const
{
    if (m_value.isEmpty()) return {};
    std::string s = ymd(m_value.date(), "-");
    // A date alone carries no offset, so this returns before one is added.
    if (lExcludeTimeStamp) return s;
    s += "T" + two(m_value.hour()) + ":" + two(m_value.minute()) + ":" + two(m_value.second());
    // The value holds whole seconds, so the milliseconds are a fixed text.
    if (lIncludeMS) s += ".000";
    return s + cTimeStampOffset;
}

std::string bkDate::toRFC1123() const
{
    if (m_value.isEmpty()) return {};
    // The date is taken after the shift because the day can change: 01:00 on 1 March at +02:00 is
    // 23:00 GMT on the last day of February.
    const DateTime g = m_convertToGMT ? m_value : shifted(m_value, -int64_t(offsetAtLocal(m_value.secs)) * 60);
    const Date d = g.date();
    return std::string(kDayNames[d.dayOfWeek() - 1]) + ", " + std::to_string(d.day()) + " " + kMonthNames[d.month() - 1] +
           " " + std::to_string(d.year()) + " " + two(g.hour()) + ":" + two(g.minute()) + ":" + two(g.second()) + " GMT";
}

// 0 stands for no date, matching what fromUnix does with 0.
int64_t bkDate::toUnix() const
{
    if (m_value.isEmpty()) return 0;
    return m_convertToGMT ? m_value.secs : m_value.secs - int64_t(offsetAtLocal(m_value.secs)) * 60;
}

std::string bkDate::toYYYYMMDD(std::string_view delimiter) const
{
    // Unlike the other text forms, an empty value gives zeros here, such as "0000-00-00" with "-".
    if (m_value.isEmpty()) return "0000" + std::string(delimiter) + "00" + std::string(delimiter) + "00";
    return ymd(m_value.date(), delimiter);
}

std::string bkDate::toTSimple() const
{
    if (m_value.isEmpty()) return {};
    const Date d = m_value.date();
    // 24-hour clock without padding, as in "2024-3-5 9:7:0".
    return std::to_string(d.year()) + "-" + std::to_string(d.month()) + "-" + std::to_string(d.day()) + " " +
           std::to_string(m_value.hour()) + ":" + std::to_string(m_value.minute()) + ":" +
           std::to_string(m_value.second());
}

// Sunday is 1 and Saturday 7. An empty date or an unknown day name gives 0, while blank text and
// values of other types ask for the day of the held date.
int bkDate::nDOW(const bk::Value& v) const
{
    if (v.isDate()) return v.date().isEmpty() ? 0 : v.date().dayOfWeek();
    if (v.isDateTime()) return v.dateTime().isEmpty() ? 0 : v.dateTime().date().dayOfWeek();
    if (v.isText() && !trim(v.text()).empty()) {
        const std::string t = lowerAscii(trim(v.text()));
        if (t.size() < 2) return 0;
        for (int k = 0; k < 7; ++k)
            if (aDays[static_cast<std::size_t>(k)].compare(0, 2, t, 0, 2) == 0) return k + 1;
        return 0;
    }
    return m_value.isEmpty() ? 0 : m_value.date().dayOfWeek();
}

int bkDate::nDOY() const
{
    if (m_value.isEmpty()) return 0;
    const Date d = m_value.date();
    // Counts from 1: 5 March 2024 gives 31 + 29 + 5 = 65.
    return d.days - Date::fromYmd(d.year(), 1, 1).days + 1;
}

int bkDate::nMonth(std::string_view name) const
{
    // The text is lowered before the comparison, so aMonths has to hold lower-case abbreviations.
    const std::string m = lowerAscii(trim(name).substr(0, 3));
    if (m.size() < 3) return 0;
    for (int k = 0; k < 12; ++k)
        if (aMonths[static_cast<std::size_t>(k)] == m) return k + 1;
    return 0;
}

// A quick test of the first two letters, without trimming. Any text that starts like a day name
// passes, and readRfc1123 then decides whether it is a date.
bool bkDate::isRFC1123(const bk::Value& v) const
{
    if (!v.isText() || v.text().size() < 2) return false;
    const std::string t = lowerAscii(v.text().substr(0, 2));
    for (const auto& d : aDays)
        if (d.compare(0, 2, t) == 0) return true;
    return false;
}

// The first day of the month meant by ref: null or a logical means the current month, and a number
// from 1 to 12 a month of this year. Texts must be mm/dd/yyyy. What cannot be used gives an empty
// date.
Date bkDate::monthRef(const bk::Value& ref) const
{
    const Date today = Date::today();
    if (ref.isNull() || ref.isLogical()) return Date::fromYmd(today.year(), today.month(), 1);
    if (ref.isDate()) return ref.date().isEmpty() ? Date{} : Date::fromYmd(ref.date().year(), ref.date().month(), 1);
    if (ref.isDateTime()) {
        if (ref.dateTime().isEmpty()) return Date{};
        const Date d = ref.dateTime().date();
        return Date::fromYmd(d.year(), d.month(), 1);
    }
    if (ref.isText()) {
        const auto t = readMDY(ref.text());
        if (!t) return Date{};
        const Date d = t->date();
        return Date::fromYmd(d.year(), d.month(), 1);
    }
    if (ref.isNumeric()) {
        const double n = ref.toDouble();
        // Fractions fail the floor test, and so does NaN, before the cast to int.
        if (n != std::floor(n) || n < 1 || n > 12) return Date{};
        return Date::fromYmd(today.year(), static_cast<int>(n), 1);
    }
    return Date{};
}

Date bkDate::fdom(const bk::Value& ref) const
{
    return monthRef(ref);
}

Date bkDate::ldom(const bk::Value& ref) const
{
    const Date first = monthRef(ref);
    if (first.isEmpty()) return first;
    // One day before the first of the next month, so month lengths and leap years need no table.
    // December has to roll over into January of the next year.
    const int y = first.month() == 12 ? first.year() + 1 : first.year();
    const int m = first.month() == 12 ? 1 : first.month() + 1;
    return Date{Date::fromYmd(y, m, 1).days - 1};
}

namespace bk::dates {

namespace {

Date orToday(Date d)
{
    return d.isEmpty() ? Date::today() : d;
}

Date dayOne(int year)
{
    if (year == 0) return Date{};
    const Date jan1 = Date::fromYmd(year, 1, 1);
    if (jan1.isEmpty()) return Date{};
    const int w = jan1.dayOfWeek();
    // With Sunday as 1, Monday to Thursday go back to that week's Monday, and Friday and Saturday
    // go on to the next one; Sunday moves one day on. 1 January 2021 was a Friday (6), so -6 + 9
    // gives 4 January.
    return Date{jan1.days - w + (w < 6 ? 2 : 9)};
}

} // namespace

Date isodayone(const Value& year)
{
    // A year of 0 makes dayOne return an empty date, so 0 serves for input that cannot be used.
    int y = 0;
    if (year.isNull() || (year.isText() && trim(year.text()).empty())) {
        y = Date::today().year();
    } else if (year.isNumeric()) {
        y = static_cast<int>(year.toInt());
    } else if (year.isDate()) {
        y = year.date().isEmpty() ? 0 : year.date().year();
    } else if (year.isDateTime()) {
        y = year.dateTime().isEmpty() ? 0 : year.dateTime().date().year();
    } else if (year.isText()) {
        const std::string& t = year.text();
        if (t.find(':') != std::string::npos) {
            bkDate d;
            d.load(year);
            y = d.value().isEmpty() ? 0 : d.toD().year();
        } else if (t.find('/') != std::string::npos) {
            const auto dt = readMDY(t);
            y = dt ? dt->date().year() : 0;
        } else {
            // Without a colon or slash, the number at the start of the text is the year.
            y = static_cast<int>(std::trunc(numericValue(t)));
        }
    }
    return dayOne(y);
}

int isoweek(Date d)
{
    d = orToday(d);
    const int y = d.year();
    int diff = d.days - dayOne(y).days;
    // Days before the first Monday belong to the last week of the year before. For 1 January 2021
    // the difference is -3, then 368 from 30 December 2019, which makes week 53.
    if (diff < 0) diff = d.days - dayOne(y - 1).days;
    const int w = diff / 7;
    if (w < 52) return w + 1;
    // A 53rd week counts as week 1 when the next ISO year has already begun in December. 30
    // December 2024 is 364 days after day one, and day one of 2025 is that same day, so the answer
    // is 1.
    return dayOne(y + 1).year() == y ? 1 : 53;
}

int isoday(Date d)
{
    d = orToday(d);
    // ISO weeks end on Sunday, so Sunday moves from 1 to 7 and the other days go down by one.
    const int isoWeekday = d.dayOfWeek() == 1 ? 7 : d.dayOfWeek() - 1;
    return (isoweek(d) - 1) * 7 + isoWeekday;
}

int isoquarter(Date d)
{
    // Quarters have 13 weeks; the minimum keeps week 53 in the fourth.
    return std::min(4, (isoweek(orToday(d)) - 1) / 13 + 1);
}

int isomonth(Date d)
{
    d = orToday(d);
    const int q = isoquarter(d);
    const int k = isoweek(d) - (q - 1) * 13;
    // The months of a quarter take 4, 4 and 5 weeks. Week 13 would give 4 and is held at 3, as is
    // the extra week 53.
    const int m = std::min(3, (k + 3) / 4);
    return (q - 1) * 3 + m;
}

int isoyear(Date d)
{
    d = orToday(d);
    const int q = isoquarter(d);
    // The calendar year and the ISO year differ only around New Year: 30 December 2024 lies in
    // quarter 1 and gives 2025, and 1 January 2021 lies in quarter 4 and gives 2020.
    if (d.month() == 12 && q == 1) return d.year() + 1;
    if (d.month() == 1 && q == 4) return d.year() - 1;
    return d.year();
}

// Both times are in seconds: a difference of 3725.5 gives "01:02:05.50" with decimals and
// "01:02:05" without. From 100 hours on, the hours show as "**".
std::string difftime(double start, double end, bool decimals)
{
    double e = end - start;
    const double h = std::floor(e / 3600);
    std::string out = h >= 100 ? std::string("**") : two(static_cast<int>(h));
    e -= h * 3600;
    const double m = std::floor(e / 60);
    out += ":" + two(static_cast<int>(m)) + ":";
    e -= m * 60;
    char buf[32];
    if (decimals) std::snprintf(buf, sizeof buf, "%05.2f", std::round(e * 100) / 100);
    else std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(std::floor(e)));
    return out + buf;
}

std::string ttos(DateTime t)
{
    if (t.isEmpty()) return {};
    int h12;
    bool pm;
    clock12(t, h12, pm);
    // On the 12-hour clock, so 00:07:30 on 5 March 2024 gives "20240305120730AM".
    return ymd(t.date(), "") + two(h12) + two(t.minute()) + two(t.second()) + (pm ? "PM" : "AM");
}

} // namespace bk::dates

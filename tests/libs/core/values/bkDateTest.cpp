/*
 * Checks how bkDate reads dates and times, shifts them between local time and GMT and writes them
 * out, along with the bk::dates functions for ISO weeks and elapsed time. Results with an offset
 * depend on the process time zone, so those tests hold a ZoneScope while they run. A bkDate
 * carries state from one load to the next, above all its GMT flag, so the order of calls inside a
 * test matters.
 */
#include "bkDate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

using bk::Date;
using bk::DateTime;
using bk::Value;

// Sets the process time zone for one test and puts the previous one back.
class ZoneScope {
public:
    // The old value is copied into a string before setenv runs, since setenv may overwrite or free
    // the text getenv points to. tzset then makes the C library read the new zone.
    explicit ZoneScope(const char* tz)
    {
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_old) setenv("TZ", m_old->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, which differs from being set to an empty text; the
    // destructor then removes the variable.
    std::optional<std::string> m_old;
};

constexpr const char* kNewYork = "America/New_York";

DateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime::fromParts(y, mo, d, h, mi, s); }

std::string iso(DateTime t)
{
    if (t.isEmpty()) return "empty";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.date().year(), t.date().month(), t.date().day(),
                  t.hour(), t.minute(), t.second());
    return buf;
}

// result is what load returns and held is the value afterwards. The two are separate: plain words
// return true yet leave the date empty, while a bare number without a format returns false.
struct LoadCase {
    Value value;
    const char* format;
    bool result;
    const char* held;
};

TEST(bkDate, ReadingRules)
{
    ZoneScope zone(kNewYork);
    // New York is five hours behind GMT in winter and four in summer. The +05:30 row: 08:49:37
    // less 5:30 is 03:19:37 GMT, and five hours less again is 22:19:37 on the day before. The
    // -0400 row in January: 12:49:37 GMT, so 07:49:37 local, with the fraction dropped.
    const LoadCase cases[] = {
        {Value("Sun, 06 Nov 1994 08:49:37 GMT"), "", true, "1994-11-06 03:49:37"},
        {Value("Sun, 6 Nov 1994 08:49:37 GMT"), "", true, "1994-11-06 03:49:37"},     // our own output form
        {Value("Sun, 06 Nov 1994 08:49:37 +0000"), "", true, "1994-11-06 03:49:37"},   // +0000 is GMT too
        {Value("Wed, 12 Jul 2023 08:00:00 -0400"), "", true, "2023-07-12 08:00:00"},
        {Value("20230115"), "", true, "2023-01-15 00:00:00"},
        {Value(int64_t(20230115)), "YYYYMMDD", true, "2023-01-15 00:00:00"},
        {Value("15-Jan-2023"), "DD-Mon-YYYY", true, "2023-01-15 00:00:00"},
        {Value("2023-01-15T08:49:37"), "", true, "2023-01-15 08:49:37"},
        {Value("2023-01-15T08:49:37Z"), "", true, "2023-01-15 03:49:37"},              // seconds kept, Z honoured
        {Value("2023-07-15T08:49:37Z"), "", true, "2023-07-15 04:49:37"},              // summer offset on a summer date
        {Value("2023-01-15T08:49:37+05:30"), "", true, "2023-01-14 22:19:37"},
        {Value("2023-01-15T08:49:37-05:00"), "", true, "2023-01-15 08:49:37"},
        {Value("2023-01-15T08:49:37.123-0400"), "", true, "2023-01-15 07:49:37"},
        {Value("2023-03-12T07:30:00Z"), "", true, "2023-03-12 03:30:00"},              // just after clocks go forward
        {Value("2023-01-15 8:49 PM"), "", true, "2023-01-15 20:49:00"},
        {Value("2023-01-15 12:30 pm"), "", true, "2023-01-15 12:30:00"},
        {Value("2023-01-15 12:30 am"), "", true, "2023-01-15 00:30:00"},
        {Value("2023-01-15"), "", true, "2023-01-15 00:00:00"},
        {Value("01/15/2023 10:05:07 PM"), "", true, "2023-01-15 22:05:07"},
        {Value("1/5/2023 8:04"), "", true, "2023-01-05 08:04:00"},
        {Value("01/15/23"), "", true, "2023-01-15 00:00:00"},
        {Value(Date::fromYmd(2023, 1, 15)), "", true, "2023-01-15 00:00:00"},
        {Value(dt(2023, 1, 15, 9, 1, 2)), "", true, "2023-01-15 09:01:02"},
        {Value("plain words"), "", true, "empty"},
        {Value("13/45/2023"), "", true, "empty"},
        {Value("2023-02-30"), "", true, "empty"},
        {Value(int64_t(20230115)), "", false, "empty"},
        {Value(true), "", false, "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString() + " / " + c.format);
        // A new object for each case, because a GMT suffix would leave its flag set for the rows
        // that follow.
        bkDate d;
        d.fromT(dt(2000, 1, 1)); // loading must replace a value already held
        EXPECT_EQ(d.load(c.value, c.format), c.result);
        EXPECT_EQ(iso(d.toT()), c.held);
    }
}

TEST(bkDate, GmtFlagFollowsTheRfcSuffixAndSticks)
{
    ZoneScope zone(kNewYork);
    bkDate d;
    d.load(Value("Sun, 06 Nov 1994 08:49:37 GMT"));
    EXPECT_TRUE(d.lConvertFromGMT);
    d.load(Value("11/06/1994 08:49:37"));          // a later local text is taken as GMT
    EXPECT_EQ(iso(d.toT()), "1994-11-06 03:49:37");
    // The numeric form of GMT is converted like the word, but it clears the flag that the word had
    // set.
    d.load(Value("Sun, 06 Nov 1994 08:49:37 +0000"));
    EXPECT_FALSE(d.lConvertFromGMT);
}

TEST(bkDate, FromUnix)
{
    ZoneScope zone("UTC");
    bkDate d;
    d.fromUnix(Value("86400"));
    EXPECT_EQ(iso(d.toT()), "1970-01-02 00:00:00");
    EXPECT_TRUE(d.lConvertFromGMT);
    // Zero counts as no date, not as midnight on 1 January 1970.
    d.fromUnix(Value(0));
    EXPECT_TRUE(d.toT().isEmpty());
    // 90061 is 86400 + 3600 + 60 + 1: one day, one hour, one minute and one second. The fraction
    // and the word after it are ignored.
    d.fromUnix(Value("90061.9 seconds"));
    EXPECT_EQ(iso(d.toT()), "1970-01-02 01:01:01");
    {
        // fromUnix left the GMT flag set, so the plain text loaded here loses New York's five
        // winter hours.
        ZoneScope ny(kNewYork);
        d.load(Value("01/15/2023 10:00:00"));      // shifted as if it were GMT
        EXPECT_EQ(iso(d.toT()), "2023-01-15 05:00:00");
    }
}

TEST(bkDate, UnixConversionIsSymmetricAcrossDaylightSaving)
{
    ZoneScope zone(kNewYork);
    // Times around the two clock changes of 2023; 01:30 on 5 November happens twice there. The
    // last value is one second after the start of 1970 in GMT, because 19:00:00 would convert to 0
    // and come back empty.
    const DateTime values[] = {
        dt(2023, 3, 12, 1, 30), dt(2023, 3, 12, 3, 30), dt(2023, 3, 11, 23, 59, 59),
        dt(2023, 11, 5, 0, 30), dt(2023, 11, 5, 1, 30), dt(2023, 11, 5, 2, 30), dt(1969, 12, 31, 19, 0, 1),
    };
    for (const DateTime t : values) {
        SCOPED_TRACE(iso(t));
        bkDate a;
        a.fromT(t);
        bkDate b;
        b.fromUnix(Value(a.toUnix()));
        EXPECT_EQ(b.toT(), t);
    }
    bkDate a;
    a.fromT(dt(2023, 3, 12, 1, 30));
    // The two wall times are two hours apart but the results differ by 3600 seconds, since the
    // hour from 02:00 to 03:00 does not exist on that day.
    EXPECT_EQ(a.toUnix(), 1678602600);  // 06:30 GMT, before the change
    a.fromT(dt(2023, 3, 12, 3, 30));
    EXPECT_EQ(a.toUnix(), 1678606200);  // 07:30 GMT, after it
    bkDate empty;
    EXPECT_EQ(empty.toUnix(), 0);
}

TEST(bkDate, OffsetsAreInMinutesAndPerDate)
{
    {
        ZoneScope zone("Asia/Kolkata");
        bkDate d;
        EXPECT_EQ(d.cTimeStampOffset, "+05:30");
        d.fromT(dt(2023, 1, 15, 10));
        EXPECT_EQ(d.toISO_8601(), "2023-01-15T10:00:00+05:30");
        EXPECT_EQ(d.toRFC1123(), "Sun, 15 Jan 2023 04:30:00 GMT");
        // 05:30 in India is midnight GMT, so this is exactly one day after the start of 1970.
        d.fromT(dt(1970, 1, 2, 5, 30));
        EXPECT_EQ(d.toUnix(), 86400);
    }
    {
        ZoneScope zone(kNewYork);
        bkDate d;
        // The offset belongs to the date held and not to today: July gives -04:00 and January
        // -05:00 whatever day the test runs.
        d.fromT(dt(2023, 7, 4, 12));
        EXPECT_EQ(d.toISO_8601(), "2023-07-04T12:00:00-04:00");
        d.fromT(dt(2023, 1, 4, 12));
        EXPECT_EQ(d.toISO_8601(), "2023-01-04T12:00:00-05:00");
        // 150 minutes are 2 hours 30. The sign is for the whole offset, so the hours must not be
        // rounded down to -03.
        EXPECT_EQ(bkDate::offsetText(-150), "-02:30");
    }
}

TEST(bkDate, TheSameWallTimeTakesTheOffsetOfTheZoneInForce)
{
    // Read again and again, then under another zone, then back: each answer
    // is the zone's own, never one kept from the other.
    for (const char* tz : {"Asia/Kolkata", kNewYork, "Asia/Kolkata"}) {
        ZoneScope zone(tz);
        // Compared as std::string, because == on two const char pointers would compare addresses.
        const std::string want = std::string(tz) == kNewYork ? "-05:00" : "+05:30";
        for (int i = 0; i < 3; ++i) {
            bkDate d;
            d.fromT(dt(2023, 1, 15, 10));
            EXPECT_EQ(d.cTimeStampOffset, want) << tz;
        }
    }
}

TEST(bkDate, ConvertToGMTBeforeLoading)
{
    ZoneScope zone(kNewYork);
    bkDate d;
    // Set before load, which then does the shift: 10:00 in New York in January becomes 15:00Z.
    d.setConvertToGMT(true);
    EXPECT_EQ(d.cTimeStampOffset, "Z");
    d.load(Value("01/15/2023 10:00:00"));
    EXPECT_EQ(d.toISO_8601(), "2023-01-15T15:00:00Z");
    EXPECT_EQ(d.toRFC1123(), "Sun, 15 Jan 2023 15:00:00 GMT");
    d.load(Value("2023-07-15T08:49:37Z"));         // already GMT: kept as it stands
    EXPECT_EQ(d.toISO_8601(), "2023-07-15T08:49:37Z");
    d.setConvertToGMT(false);
    EXPECT_NE(d.cTimeStampOffset, "Z");
}

TEST(bkDate, OutputForms)
{
    ZoneScope zone("UTC");
    bkDate d;
    d.fromT(dt(2023, 1, 15, 22, 5, 7));
    EXPECT_EQ(d.toC(), "01/15/2023 10:05:07 PM");
    EXPECT_EQ(d.toYYYYMMDD(), "20230115");
    EXPECT_EQ(d.toYYYYMMDD("-"), "2023-01-15");
    EXPECT_EQ(d.toISO_8601(), "2023-01-15T22:05:07+00:00");
    d.lIncludeMS = true;
    EXPECT_EQ(d.toISO_8601(), "2023-01-15T22:05:07.000+00:00");
    // lIncludeMS is still on here, so the next check shows that leaving out the time wins over it
    // and drops the offset as well.
    d.lExcludeTimeStamp = true;
    EXPECT_EQ(d.toISO_8601(), "2023-01-15");
    EXPECT_EQ(bk::dates::ttos(d.toT()), "20230115100507PM");
    EXPECT_EQ(d.toD(), Date::fromYmd(2023, 1, 15));
    d.fromT(dt(2023, 1, 5, 8, 4, 3));
    EXPECT_EQ(d.toTSimple(), "2023-1-5 8:4:3");
    d.fromT(dt(2023, 1, 5, 0, 4, 3));
    EXPECT_EQ(d.toC(), "01/05/2023 12:04:03 AM");
    d.fromT(dt(2023, 1, 15, 12));
    EXPECT_EQ(d.toRFC1123(), "Sun, 15 Jan 2023 12:00:00 GMT");
    d.fromT(dt(2023, 1, 15, 0));
    EXPECT_EQ(d.toRFC1123(), "Sun, 15 Jan 2023 00:00:00 GMT");

    bkDate empty;
    EXPECT_EQ(empty.toYYYYMMDD(), "00000000");
    EXPECT_EQ(empty.toRFC1123(), "");
    EXPECT_EQ(empty.toISO_8601(), "");
    EXPECT_EQ(empty.toC(), "");
    EXPECT_EQ(bk::dates::ttos(DateTime{}), "");
}

TEST(bkDate, DayAndMonthNames)
{
    bkDate d;
    d.fromT(dt(2024, 12, 31, 9));
    // 2024 is a leap year, so its last day is number 366. Weekdays count from Sunday as 1, so this
    // Tuesday is 3, and an unknown name gives 0.
    EXPECT_EQ(d.nDOY(), 366);
    EXPECT_EQ(d.nDOW(), 3);
    EXPECT_EQ(d.nDOW(Value("Th")), 5);
    EXPECT_EQ(d.nDOW(Value("SUNDAY")), 1);
    EXPECT_EQ(d.nDOW(Value("xx")), 0);
    EXPECT_EQ(d.nDOW(Value(Date::fromYmd(2023, 1, 15))), 1);
    EXPECT_EQ(d.nMonth("September"), 9);
    EXPECT_EQ(d.nMonth("Sep"), 9);
    EXPECT_EQ(d.nMonth("foo"), 0);
    EXPECT_TRUE(d.isRFC1123(Value("tue, 1 Jan 2030")));
    EXPECT_FALSE(d.isRFC1123(Value("hello")));
    EXPECT_FALSE(d.isRFC1123(Value(5)));
}

TEST(bkDate, FirstAndLastDayOfMonth)
{
    bkDate d;
    // A number passed to fdom or ldom is a month of the current year, so the expected year is
    // taken from today.
    const int year = Date::today().year();
    EXPECT_EQ(d.ldom(Value(Date::fromYmd(2024, 2, 10))), Date::fromYmd(2024, 2, 29));
    EXPECT_EQ(d.ldom(Value(12)), Date::fromYmd(year, 12, 31));
    EXPECT_EQ(d.fdom(Value("03/15/2022")), Date::fromYmd(2022, 3, 1));
    EXPECT_EQ(d.fdom(Value(3)), Date::fromYmd(year, 3, 1));
    EXPECT_EQ(d.fdom(), Date::fromYmd(year, Date::today().month(), 1));
    EXPECT_TRUE(d.fdom(Value(13)).isEmpty());
    EXPECT_TRUE(d.ldom(Value("junk")).isEmpty());
}

// y, m and d are the input, the rest the expected ISO result. day counts from the Monday of week
// 1: 1 January 2021 is the Friday of week 53 of 2020, so 52 * 7 + 5 = 369.
struct WeekCase {
    int y, m, d;
    int week, year, quarter, month, day;
};
// Months are groups of whole weeks: weeks 1 and 4 fall in month 1, 5 in month 2, 9 and 13 in month
// 3, and 14 is in month 4 and quarter 2. Week 53 stays in month 12.
const WeekCase kWeekCases[] = {
    {2021, 1, 1, 53, 2020, 4, 12, 369},
    {2021, 1, 4, 1, 2021, 1, 1, 1},
    {2024, 12, 30, 1, 2025, 1, 1, 1},
    {2023, 12, 31, 52, 2023, 4, 12, 364},
    {2023, 1, 23, 4, 2023, 1, 1, 22},    // week 4
    {2023, 1, 30, 5, 2023, 1, 2, 29},    // week 5
    {2023, 2, 27, 9, 2023, 1, 3, 57},    // week 9
    {2023, 3, 27, 13, 2023, 1, 3, 85},   // week 13
    {2023, 4, 3, 14, 2023, 2, 4, 92},    // week 14
    {2020, 12, 31, 53, 2020, 4, 12, 368},
};

TEST(isoweek, WeekDates)
{
    // isodayone gives the Monday of ISO week 1. 1 January 2021 was a Friday and still belongs to
    // 2020, so the ISO year starts on the 4th. A text or date counts by its year.
    EXPECT_EQ(bk::dates::isodayone(Value(2021)), Date::fromYmd(2021, 1, 4));
    EXPECT_EQ(bk::dates::isodayone(Value("2026-06-01 10:00:00")), Date::fromYmd(2025, 12, 29));
    EXPECT_EQ(bk::dates::isodayone(Value("06/01/2020")), Date::fromYmd(2019, 12, 30));
    EXPECT_EQ(bk::dates::isodayone(Value(Date::fromYmd(2015, 5, 5))), Date::fromYmd(2014, 12, 29));
    EXPECT_TRUE(bk::dates::isodayone(Value("abc")).isEmpty());
    EXPECT_TRUE(bk::dates::isodayone(Value(0)).isEmpty());
    for (const auto& c : kWeekCases) {
        const Date d = Date::fromYmd(c.y, c.m, c.d);
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        EXPECT_EQ(bk::dates::isoweek(d), c.week);
        EXPECT_EQ(bk::dates::isoyear(d), c.year);
        EXPECT_EQ(bk::dates::isoquarter(d), c.quarter);
        EXPECT_EQ(bk::dates::isomonth(d), c.month);
        EXPECT_EQ(bk::dates::isoday(d), c.day);
    }
}

TEST(difftime, ElapsedText)
{
    EXPECT_EQ(bk::dates::difftime(100, 100 + 3723), "01:02:03");
    EXPECT_EQ(bk::dates::difftime(0, 3723.456, true), "01:02:03.46");
    EXPECT_EQ(bk::dates::difftime(0, 3.4, true), "00:00:03.40");
    // 360000 seconds are 100 hours, which do not fit two digits, so the hours show as asterisks.
    EXPECT_EQ(bk::dates::difftime(0, 360000), "**:00:00");
}

} // namespace

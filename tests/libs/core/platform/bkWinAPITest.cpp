/*
 * Checks time zone offsets, the daylight bias read from a raw structure, the mapping of exit codes
 * and the reuse of the cast object. The offset tests set both zone and clock on the object, so the
 * machine's own date and zone play no part.
 */
#include "bkWinAPI.h"

#include "bkCast.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <cstring>

namespace {

struct ZoneCase {
    const char* zone;
    QDateTime at;
    int hours;
    const char* text;
    const char* withColon;
};

} // namespace

TEST(bkWinAPIOffset, WholeHoursFromTheTimeZone)
{
    // Both moments are fixed in UTC, so New York gives -4 for the first and -5 for the second
    // through daylight time alone.
    const QDateTime summer(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC);
    const QDateTime winter(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);
    const ZoneCase cases[] = {
        {"UTC", summer, 0, "+0000", "+00:00"},
        {"America/New_York", summer, -4, "-0400", "-04:00"}, // daylight time
        {"America/New_York", winter, -5, "-0500", "-05:00"},
        {"Europe/Berlin", summer, 2, "+0200", "+02:00"},
        {"Asia/Kolkata", summer, 5, "+0500", "+05:00"},       // the half hour is lost
        {"America/St_Johns", winter, -3, "-0300", "-03:00"},  // -3:30 truncates toward zero
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.zone);
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid()) << "time zone data missing";
        bkWinAPI api;
        api.setTimeZone(zone);
        api.setClock([&] { return c.at; });
        EXPECT_EQ(api.getTimestampOffset().toInt(), c.hours);
        EXPECT_EQ(api.getTimestampOffset(true).toString(), QString::fromUtf8(c.text));
        EXPECT_EQ(api.getTimestampOffset(true, true).toString(), QString::fromUtf8(c.withColon));
    }
}

TEST(bkWinAPIOffset, DaylightBiasOfTheStructure)
{
    QByteArray tzi(256, '\0');
    const int32_t bias = -60;
    // The bias is a 32-bit integer in the machine's byte order at offset 168. An array of 100
    // bytes ends before that and yields 0.
    std::memcpy(tzi.data() + 168, &bias, 4);
    EXPECT_EQ(bkWinAPI::getDaylightBias(tzi), -60);
    EXPECT_EQ(bkWinAPI::getDaylightBias(QByteArray(100, '\0')), 0);
}

TEST(bkWinAPIExit, DocumentedCodesBecomeExitStatuses)
{
    // 9002 to 9004 and 9008 map to 90 plus their last digit. The pattern does not extend to 9009,
    // which ends as 1 like the other errors.
    const std::pair<int, int> cases[] = {{0, 0}, {9002, 92}, {9003, 93}, {9004, 94}, {9008, 98}, {11, 1}, {1429, 1}, {9009, 1}};
    for (auto [documented, status] : cases) {
        SCOPED_TRACE(documented);
        EXPECT_EQ(bkWinAPI::exitCodeFor(documented), status);
    }
}

TEST(bkWinAPIExitDeathTest, EndsAtOnceWithTheMappedStatus)
{
    // exitProcess ends the process, so it runs in a child; this style starts the test program anew
    // for it instead of going on from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(bkWinAPI().exitProcess(9003), testing::ExitedWithCode(93), "Exit code 9003");
}

TEST(bkWinAPIMembers, CastMadeOnce)
{
    bkWinAPI api;
    bkCast* cast = api.getCast();
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(api.getCast(), cast);
}

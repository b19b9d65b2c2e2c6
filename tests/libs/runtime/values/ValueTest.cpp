/*
 * Pins down how the runtime compares, trims and pads text, and how it stores, reads, rounds and
 * prints dates, currency and numbers. The table-driven tests loop over local cases and open a
 * SCOPED_TRACE per row, so a failure names its row and EXPECT lets the later rows still run. The
 * text rules work on plain strings, with a flag that switches between prefix matching and exact
 * comparison. The value tests build dates, currency amounts and typed values, then check both
 * their parts and their text forms. No state is shared, so the tests can run in any order.
 */
#include "TextCompare.h"
#include "Value.h"

#include <gtest/gtest.h>

using namespace bk;

// With exact off the right side sets the length to compare: the left side has to begin with all of
// it, blanks included. With exact on, trailing blanks on both sides are ignored and the rest has
// to agree. Swapping the arguments can therefore change the result while exact is off, as the
// first two rows show.
TEST(TextRules, EqualsWithAndWithoutExact)
{
    // exactOff and exactOn hold the expected results under each setting, not the flag itself.
    struct Case { const char* left; const char* right; bool exactOff; bool exactOn; };
    const Case cases[] = {
        {"ABCD", "AB", true, false},        // prefix while exact is off
        {"AB", "ABCD", false, false},       // the right side is longer
        {"AB   ", "AB", true, true},        // trailing blanks of the left side
        {"AB", "AB   ", false, true},       // the right side's blanks count while exact is off
        {"ab", "ab ", false, true},
        {"", "   ", false, true},
        {"ABC       ", "AB        ", false, false}, // two C(10) values
        {"ABC", "", true, false},           // an empty right side matches with exact off
        {"", "", true, true},
        {"ab", "AB", false, false},         // case counts
        {" AB", "AB", false, false},        // leading blanks count
        {"AB C", "AB ", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " = " + c.right);
        EXPECT_EQ(textEquals(c.left, c.right, false), c.exactOff);
        EXPECT_EQ(textEquals(c.left, c.right, true), c.exactOn);
    }
    // Stricter than both modes above: trailing blanks on the left make the texts differ here,
    // although textEquals accepts such a pair with either flag.
    EXPECT_FALSE(textIdentical("AB  ", "AB"));
    EXPECT_TRUE(textIdentical("AB", "AB"));
}

TEST(TextRules, OrderIgnoresTrailingBlanks)
{
    EXPECT_EQ(textCompare("AB", "AB    "), 0);
    EXPECT_LT(textCompare("AB", "ABC"), 0);
    // The byte 0x01 sorts below a blank, so filling the shorter text with blanks before comparing
    // would reverse this result. The shorter text has to count as smaller because it ends first.
    EXPECT_LT(textCompare("AB", "AB\x01"), 0);
    EXPECT_GT(textCompare("B", "ABC"), 0);
    EXPECT_LT(textCompare("", "A"), 0);
}

TEST(TextRules, TrailingBlanksGoWhateverTheirCount)
{
    // Texts of every length around the eight-byte steps, with a blank or
    // another character just before the padding.
    for (const std::string body : {"", "a", "a b", "abcdefg", "abcdefgh", "a        b", "x\t"}) {
        // Up to 17 blanks covers two full eight-byte steps and one blank more, and the bodies of
        // different lengths shift where those steps fall.
        for (std::size_t pad = 0; pad <= 17; ++pad) {
            const std::string text = body + std::string(pad, ' ');
            SCOPED_TRACE("'" + text + "'");
            // Only blanks at the end may go: the tab in "x\t" stays, and so does the run of eight
            // blanks inside "a        b".
            EXPECT_EQ(rtrimView(text), body);
        }
    }
}

// The key acts like a padded index entry and the value like the text searched for. Unlike
// textEquals, trailing blanks of the value can run past the key's end and still match with exact
// off, and an empty value matches nothing under either flag.
TEST(TextRules, KeyMatches)
{
    struct Case { const char* key; const char* value; bool exactOff; bool exactOn; };
    const Case cases[] = {
        {"ABCD      ", "ABC", true, false},
        {"ABC       ", "ABC", true, true},
        {"ABC       ", "ABC  ", true, true},
        {"AB C      ", "AB ", true, false},
        {"AB", "AB      ", true, true}, // value longer than the key by blanks only
        {"AB", "ABC", false, false},
        {"ABC       ", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "|" + c.value);
        EXPECT_EQ(keyMatches(c.key, c.value, false), c.exactOff);
        EXPECT_EQ(keyMatches(c.key, c.value, true), c.exactOn);
    }
}

TEST(TextRules, PaddingFillsOrCutsToTheWidth)
{
    // The texts are std::string because one row has a NUL inside; built from a plain pointer it
    // would end after "A". The explicit length of 3 keeps all its bytes.
    struct Case { std::string text; int width; std::string padded; };
    const Case cases[] = {
        {"AB", 5, "AB   "},
        {"", 3, "   "},
        {"ABCDE", 5, "ABCDE"},
        {"ABCDEFG", 4, "ABCD"},                       // cut, not widened
        {"AB", 0, ""},
        {"AB", -2, ""},                               // no width at all
        {std::string("A\0B", 3), 4, std::string("A\0B ", 4)}, // bytes kept as they are
        {"x", 40, "x" + std::string(39, ' ')},        // past the short-text room
        {std::string(30, 'y'), 20, std::string(20, 'y')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "' to " + std::to_string(c.width));
        EXPECT_EQ(padToWidth(c.text, c.width), c.padded);
    }
}

// Empty and null are separate states. An empty date keeps its type and its letter D, while a
// default Value is null, reports X and does not compare equal to it.
TEST(Values, EmptyDateIsNotNull)
{
    const Value empty = Value::emptyOf(FieldType::Date);
    EXPECT_TRUE(empty.isDate());
    EXPECT_TRUE(empty.date().isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty == Value());
    EXPECT_EQ(empty.typeLetter(), 'D');
    EXPECT_EQ(Value().typeLetter(), 'X');
    EXPECT_TRUE(Value::emptyOf(FieldType::DateTime).dateTime().isEmpty());
}

// Field types share letters: Memo and General report C like Character, and Integer reports N like
// Numeric. The field type therefore cannot be recovered from the letter.
TEST(Values, EmptyValuePerType)
{
    struct Case { FieldType type; char letter; };
    const Case cases[] = {
        {FieldType::Character, 'C'}, {FieldType::Memo, 'C'},     {FieldType::Numeric, 'N'},
        {FieldType::Integer, 'N'},   {FieldType::Logical, 'L'},  {FieldType::Date, 'D'},
        {FieldType::DateTime, 'T'},  {FieldType::Currency, 'Y'}, {FieldType::General, 'C'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.type));
        const Value v = Value::emptyOf(c.type);
        EXPECT_EQ(v.typeLetter(), c.letter);
        EXPECT_TRUE(v.isEmpty());
    }
}

TEST(Values, CalendarRoundTripsAndRejectsBadDates)
{
    // Day 28 exists in every month, so each combination is a valid date. The years include 1900,
    // which is no leap year, and 2000, which is one.
    for (int y : {1, 1899, 1900, 1970, 2000, 2024, 9999}) {
        for (int m = 1; m <= 12; ++m) {
            const Date d = Date::fromYmd(y, m, 28);
            int yy, mm, dd;
            d.toYmd(yy, mm, dd);
            // ASSERT ends the test at the first mismatch, since one broken conversion could
            // otherwise report up to 84 combinations.
            ASSERT_EQ(yy, y);
            ASSERT_EQ(mm, m);
            ASSERT_EQ(dd, 28);
        }
    }
    // An impossible date gives the empty date and does not roll over into March. 1900 is divisible
    // by 100 but not by 400, so it has no 29 February.
    EXPECT_TRUE(Date::fromYmd(2023, 2, 29).isEmpty());
    EXPECT_FALSE(Date::fromYmd(2024, 2, 29).isEmpty());
    EXPECT_TRUE(Date::fromYmd(1900, 2, 29).isEmpty());
    EXPECT_EQ(Date::fromYmd(2024, 3, 1).days - Date::fromYmd(2024, 2, 28).days, 2);
    EXPECT_EQ(Date::fromYmd(2024, 1, 7).dayOfWeek(), 1); // a Sunday
    // One second before the start of 1970. In a count from that point this is -1, and a division
    // that cuts toward zero would land on 1 January 1970, hour 0.
    EXPECT_EQ(DateTime::fromParts(1969, 12, 31, 23, 59, 59).date(), Date::fromYmd(1969, 12, 31));
    EXPECT_EQ(DateTime::fromParts(1969, 12, 31, 23, 59, 59).hour(), 23);
}

// The flag selects a four-digit year. Hours print on a twelve-hour clock, so 15 becomes 03 PM, 0
// becomes 12 AM and 12 stays 12 PM.
TEST(Values, SessionTextForm)
{
    const DateTime t = DateTime::fromParts(2024, 7, 4, 15, 5, 9);
    EXPECT_EQ(formatDateTime(t, true), "07/04/2024 03:05:09 PM");
    EXPECT_EQ(formatDateTime(t, false), "07/04/24 03:05:09 PM");
    EXPECT_EQ(formatDateTime(DateTime::fromParts(2024, 7, 4, 0, 0, 0), true), "07/04/2024 12:00:00 AM");
    EXPECT_EQ(formatDateTime(DateTime::fromParts(2024, 7, 4, 12, 0, 1), true), "07/04/2024 12:00:01 PM");
    // An empty date keeps its slashes and the full ten characters, so it lines up with real dates.
    EXPECT_EQ(formatDate(Date{}, true), "  /  /    ");
    EXPECT_EQ(dtos(Date::fromYmd(2024, 7, 4)), "20240704");
    EXPECT_EQ(ttos(t), "20240704150509");
    // Eight blanks, as wide as a real result; a blank sorts below a digit, so empty dates come
    // before real ones in text order.
    EXPECT_EQ(dtos(Date{}), "        ");
}

// Month-first and year-first texts are both read. Missing time parts become zero and the two-digit
// year 24 becomes 2024. Text left over, a time without a date, or hour 13 with PM makes the whole
// text fail, giving an empty result.
TEST(Values, ReadingDateTexts)
{
    struct Case { const char* text; int y, m, d, h, mi, s; bool ok; };
    const Case cases[] = {
        {"07/04/2024 03:05:09 PM", 2024, 7, 4, 15, 5, 9, true},
        {"07/04/2024 12:00:00 AM", 2024, 7, 4, 0, 0, 0, true},
        {"2024-07-04 15:05:09", 2024, 7, 4, 15, 5, 9, true},
        {"2024-07-04T15:05", 2024, 7, 4, 15, 5, 0, true},
        {"07/04/24", 2024, 7, 4, 0, 0, 0, true},
        {"02/30/2024", 0, 0, 0, 0, 0, 0, false},
        {"13:00", 0, 0, 0, 0, 0, 0, false},
        {"07/04/2024 13:00 PM", 0, 0, 0, 0, 0, 0, false},
        {"07/04/2024 junk", 0, 0, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        const DateTime t = parseDateTime(c.text, &ok);
        EXPECT_EQ(ok, c.ok);
        if (c.ok)
            EXPECT_EQ(t, DateTime::fromParts(c.y, c.m, c.d, c.h, c.mi, c.s));
        else
            EXPECT_TRUE(t.isEmpty());
    }
    bool ok = false;
    // The blank form that formatDate prints reads back as a success with an empty date. Only the
    // ok flag tells this apart from malformed text, which also gives an empty date.
    EXPECT_TRUE(parseDate("  /  /    ", &ok).isEmpty());
    EXPECT_TRUE(ok);
}

TEST(Values, CurrencyIsFixedPoint)
{
    const Currency c = Currency::fromDouble(0.1);
    // One unit is a ten-thousandth, so 0.1 is 1000 units. Ten of them add up to exactly 10000,
    // printed as "1", whereas adding the double 0.1 ten times ends just below 1.
    EXPECT_EQ(c.units, 1000);
    Currency sum{};
    for (int i = 0; i < 10; ++i) sum.units += c.units;
    EXPECT_EQ(sum.toString(), "1");
    EXPECT_EQ(Currency::fromDouble(-12.34567).toString(), "-12.3457");
    EXPECT_EQ(Currency::fromUnits(1).toString(), "0.0001");
    EXPECT_EQ(Value(Currency::fromDouble(2.5)).typeLetter(), 'Y');
}

TEST(Values, RoundingTakesHalvesAwayFromZeroByFifteenDigits)
{
    // Ties that the binary value misses by a hair (2.345 is 2.34499...),
    // near-halves that fifteen digits make halves, and values well away
    // from a half, at positive, zero and negative decimals.
    const struct {
        // Negative decimals round to the left of the point: 12350 at -2 is 123.5 hundreds, which
        // goes to 124 and so to 12400. At 0 decimals, 0.49999999999999994 becomes 0.5 at fifteen
        // digits and rounds to 1, while 0.4999999 stays below the half.
        double v;
        int decimals;
        double rounded;
    } cases[] = {
        {2.345, 2, 2.35},       {-2.345, 2, -2.35},  {1.005, 2, 1.01},         {0.285, 2, 0.29},
        {8.345, 2, 8.35},       {4.35, 1, 4.4},      {1.00005, 4, 1.0001},     {2.5, 0, 3},
        {-2.5, 0, -3},          {0.5, 0, 1},         {0.49999999999999994, 0, 1}, {0.4999999, 0, 0},
        {10.99, 4, 10.99},      {9.5, 4, 9.5},       {-12.34567, 4, -12.3457}, {1234.5649, 2, 1234.56},
        {1234.5651, 2, 1234.57}, {12350, -2, 12400}, {12349.9, -2, 12300},     {1e-20, 4, 0},
        {123456789012.34567, 4, 123456789012.34567},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " at " << c.decimals);
        EXPECT_DOUBLE_EQ(roundDecimal(c.v, c.decimals), c.rounded);
    }
    EXPECT_EQ(Currency::fromDouble(10.99).units, 109900);
    // This is half a unit below zero, so the conversion to currency also takes halves away from
    // zero.
    EXPECT_EQ(Currency::fromDouble(-0.00005).units, -1);
}

TEST(Values, NumberText)
{
    EXPECT_EQ(numberToText(12.5), "12.5");
    EXPECT_EQ(numberToText(0.1), "0.1");
    EXPECT_EQ(numberToText(3), "3");
    EXPECT_EQ(numberToText(-0.000123), "-0.000123");
    EXPECT_EQ(formatNumber(2.345, 2, true), "2.35");
    // With the flag false, three decimals are a limit and not a width: the result is not filled up
    // to "2.500".
    EXPECT_EQ(formatNumber(2.5, 3, false), "2.5");
    EXPECT_EQ(Value(int64_t{42}).toString(), "42");
    EXPECT_EQ(Value(true).toString(), ".T.");
}

/*
 * Checks the bkCast conversions between text, bytes, numbers, hex, Base64, colors and file names,
 * mostly through tables of input and expected result. Refusals take two forms: some conversions
 * return an empty or zero result, others raise a runtime error whose number errorNumber hands
 * back. Strings are handled as bytes, so values with embedded zero bytes are built with an
 * explicit length. The fixture gives each test a new bkCast.
 */
#include "bkCast.h"

#include "bkRuntimeError.h"

#include "errorNumber.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class BkCastTest : public ::testing::Test {
protected:
    bkCast cast;

};

TEST_F(BkCastTest, Base64MatchesTheStandardAlphabetAndPadding)
{
    struct Case {
        std::string bytes;
        std::string base64;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xFF\xFE", 3), "AP/+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base64);
        EXPECT_EQ(cast.charToBase64(c.bytes), c.base64);
        EXPECT_EQ(cast.base64toChar(c.base64), c.bytes);
    }
    // Line breaks inside the text are skipped, as in wrapped Base64.
    EXPECT_EQ(cast.base64toChar("Zm9v\r\nYmFy"), "foobar");
}

TEST_F(BkCastTest, MalformedBase64GivesNothing)
{
    // One fault voids the whole result: "Zm9v!" does not give "foo". A single left-over character
    // holds 6 bits, too few for a byte, and padding must have the exact count and place.
    for (const char* bad : {"Zm9v!", "Z", "Zm9vY", "Zg=", "Zg===", "Z=g=", "=", "Zm\x80v"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(cast.base64toChar(bad), "");
    }
}

TEST_F(BkCastTest, HexOfBytes)
{
    // Trailing blanks are cut before the conversion; the second argument true reverses the byte
    // order.
    EXPECT_EQ(cast.charToHex("AB  "), "4142");
    EXPECT_EQ(cast.charToHex("AB  ", true), "4241");
    EXPECT_EQ(cast.charToHex(std::string("\x00\xFF", 2)), "00FF");
    EXPECT_EQ(cast.charToHex(""), "");
    EXPECT_EQ(cast.hexToChar("4142"), "AB");
    EXPECT_EQ(cast.hexToChar("00ff"), std::string("\x00\xFF", 2));
    EXPECT_EQ(cast.hexToChar(""), "");
    EXPECT_EQ(bk::test::errorNumber([&] { cast.hexToChar("4G"); }), bk::err::InvalidArgument);
    // Two digits make a byte, so an odd count is refused.
    EXPECT_EQ(bk::test::errorNumber([&] { cast.hexToChar("414"); }), bk::err::InvalidArgument);
}

TEST_F(BkCastTest, HexToInt)
{
    EXPECT_EQ(cast.hexToInt("FFFFFFFF"), 4294967295u);
    EXPECT_EQ(cast.hexToInt("ff"), 255u);
    EXPECT_EQ(cast.hexToInt("0100"), 256u);
    EXPECT_EQ(cast.hexToInt(""), 0u);
    // 16 digits fill 64 bits. The 17 digits further down overflow, which is a different error from
    // a bad digit.
    EXPECT_EQ(cast.hexToInt("FFFFFFFFFFFFFFFF"), UINT64_MAX);
    EXPECT_EQ(bk::test::errorNumber([&] { cast.hexToInt("12G4"); }), bk::err::InvalidArgument);
    EXPECT_EQ(bk::test::errorNumber([&] { cast.hexToInt("0x10"); }), bk::err::InvalidArgument);
    EXPECT_EQ(bk::test::errorNumber([&] { cast.hexToInt("10000000000000000"); }), bk::err::NumericOverflow);
}

TEST_F(BkCastTest, IntToHexDropsLeadingPairsOfZeros)
{
    struct Case {
        int64_t n;
        const char* hex;
    } cases[] = {
        {255, "FF"},   {256, "0100"},     {-1, "FFFFFFFF"},     {0, ""},
        {65535, "FFFF"}, {65536, "010000"}, {2147942402, "80070002"}, {0x100000000LL + 5, "05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(cast.intToHex(c.n), c.hex);
    }
}

TEST_F(BkCastTest, WebColorPutsRedFirst)
{
    EXPECT_EQ(cast.intToWebColor(255), "#FF0000");
    EXPECT_EQ(cast.intToWebColor(0), "#000000");
    EXPECT_EQ(cast.intToWebColor(16777215), "#FFFFFF");
    // The low byte is red: 0x56, 0x34, 0x12 come out in that order.
    EXPECT_EQ(cast.intToWebColor(0x123456), "#563412");
}

TEST_F(BkCastTest, CharToUnicodeUsesTheWindowsTable)
{
    EXPECT_EQ(cast.charToUnicode("A"), "0041");
    // Bytes 80 to 9F differ from Latin-1 here: 80 is the euro sign at 20AC, whereas E9 keeps its
    // own value.
    EXPECT_EQ(cast.charToUnicode("\x80"), "20AC");
    EXPECT_EQ(cast.charToUnicode("\x9F"), "0178");
    EXPECT_EQ(cast.charToUnicode("\xE9"), "00E9");
    EXPECT_EQ(bk::test::errorNumber([&] { cast.charToUnicode(""); }), bk::err::InvalidArgument);
}

TEST_F(BkCastTest, NumbersFromValues)
{
    struct Case {
        bk::Value v;
        double n;
    } cases[] = {
        {"$1,234.50", 1234.5},
        {" -12.25 ", -12.25},
        {"42abc", 42},
        {".5", 0.5},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"inf", 0},
        {"0x1A", 0},
        {bk::Value(7), 7},
        {bk::Value(2.5), 2.5},
        {bk::Value(bk::Currency::fromDouble(3.25)), 3.25},
        {bk::Value(true), 1},
        {bk::Value(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v.toString());
        EXPECT_DOUBLE_EQ(cast.toN(c.v), c.n);
    }
    // Currency counts in ten-thousandths, so 1234.5678 is 12345678 units.
    EXPECT_EQ(cast.toY("$1,234.5678"), bk::Currency::fromUnits(12345678));
    EXPECT_EQ(cast.toY(bk::Value(bk::Currency::fromUnits(1))), bk::Currency::fromUnits(1));
    // The fraction is cut off, not rounded.
    EXPECT_EQ(cast.toI("-7.9"), -7);
    // This is 2^53 + 1, which a double cannot hold; going through one would lose the last unit.
    EXPECT_EQ(cast.toI(bk::Value(int64_t{9007199254740993})), 9007199254740993);
    EXPECT_EQ(bk::test::errorNumber([&] { cast.toI(bk::Value(1e30)); }), bk::err::NumericOverflow);
}

TEST_F(BkCastTest, IsBinaryOfText)
{
    EXPECT_FALSE(cast.isBinary(""));
    EXPECT_FALSE(cast.isBinary("plain text\r\n\t~"));
    EXPECT_TRUE(cast.isBinary(std::string("a\0b", 3)));
    EXPECT_TRUE(cast.isBinary("caf\xE9"));
}

TEST_F(BkCastTest, IsBinaryOfFile)
{
    const std::string dir = WEXMORA_TEST_BINARY_DIR;
    const std::string textFile = dir + "/bkcast_text.txt";
    const std::string binFile = dir + "/bkcast_bin.dat";
    {
        std::ofstream(textFile, std::ios::binary) << std::string(20000, 'x');
        // The one zero byte sits after 10000 plain ones, so a check of just the start of the file
        // would miss it. Leaving the block closes the stream and gets the data to the file before
        // it is read.
        std::ofstream bin(binFile, std::ios::binary);
        bin << std::string(10000, 'x');
        bin.put('\0');
    }
    EXPECT_FALSE(cast.isBinary(textFile, true));
    EXPECT_TRUE(cast.isBinary(binFile, true));
    std::remove(textFile.c_str());
    std::remove(binFile.c_str());

    try {
        cast.isBinary(dir + "/no_such_file.txt", true);
        // Reached only if nothing was thrown; without it a missing file that raises no error would
        // pass.
        FAIL() << "missing file accepted";
    } catch (const bkRuntimeError& e) {
        EXPECT_EQ(e.number(), bk::err::FileNotFound);
        EXPECT_STREQ(e.what(), "File does not exist.");
    }
}

TEST_F(BkCastTest, IsHex)
{
    EXPECT_TRUE(cast.isHex(""));
    EXPECT_TRUE(cast.isHex("00aFfF"));
    // An odd number of digits is not hex here, as whole bytes are expected; empty text is
    // accepted.
    EXPECT_FALSE(cast.isHex("ABC"));
    EXPECT_FALSE(cast.isHex("0G"));
}

TEST_F(BkCastTest, NMonthNeedsAWholeMonthAbbreviation)
{
    struct Case {
        const char* text;
        int month;
    } cases[] = {
        {"jan", 1}, {"dec", 12}, {"Sep", 9}, {"Sept", 0}, {"", 0},
        {"ANF", 0}, {"NFE", 0},  {"DECEMBER", 0}, {"xyz", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cast.nMonth(c.text), c.month);
    }
}

TEST_F(BkCastTest, HashMD5)
{
    EXPECT_EQ(cast.HashMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(cast.HashMD5("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // A single zero byte must hash differently from empty text.
    EXPECT_EQ(cast.HashMD5(std::string("\0", 1)), "93b885adfe0da089cdf634904fd59f71");
}

TEST_F(BkCastTest, EncryptFollowsTheScrambleRule)
{
    // base64("hello") is "aGVsbG8="; key "xG" swaps every "G" for "7847".
    EXPECT_EQ(cast.encrypt("hello", "xG"), cast.charToBase64("a7847Vsb78478="));
    EXPECT_NE(cast.encrypt("hello", "xG"), cast.charToBase64("hello"));
}

TEST_F(BkCastTest, EncryptAndDecryptRoundTrip)
{
    const std::string texts[] = {"", "a", "secret password", "Caf\xE9 \x80 5", std::string("\0\x01\xFF", 3),
                                 std::string(300, 'Z')};
    // The keys include a doubled character, the Base64 signs "/" and "+", and one longer than two
    // characters.
    const std::string keys[] = {"xG", "key", "zz", "a/", "Q+secret"};
    for (const auto& key : keys)
        for (const auto& text : texts) {
            SCOPED_TRACE(key + " / " + text);
            const std::string scrambled = cast.encrypt(text, key);
            EXPECT_EQ(cast.decrypt(scrambled, key), text);
        }
}

TEST_F(BkCastTest, EncryptRefusesWhatItCouldNotReverse)
{
    // A key needs at least two characters, in both directions.
    EXPECT_EQ(bk::test::errorNumber([&] { cast.encrypt("x", "k"); }), bk::err::InvalidArgument);
    EXPECT_EQ(bk::test::errorNumber([&] { cast.decrypt("x", ""); }), bk::err::InvalidArgument);
    // Key "AA" turns the plain base64 "41AA" into "4141414141", which would
    // read back as "AA41".
    EXPECT_EQ(bk::test::errorNumber([&] { cast.encrypt(cast.base64toChar("41AA"), "AA"); }), bk::err::InvalidArgument);
    // The key's hex already in the plain base64: "4142" with key "AB".
    EXPECT_EQ(bk::test::errorNumber([&] { cast.encrypt(cast.base64toChar("4142"), "AB"); }), bk::err::InvalidArgument);
}

TEST_F(BkCastTest, WindowsFileNames)
{
    struct Case {
        const char* name;
        bool special;
        const char* expected;
    } cases[] = {
        {"My  Photo_01 (red).jpg", false, "My-Photo-01-(red).jpg"},
        {"My  Photo_01 (red).jpg", true, "My-Photo-01-red-.jpg"},
        {"report.txt   ", false, "report.txt"},
        {"a--b__c", false, "a-b-c"},
        {"C:\\temp/x:y*z?.txt", false, "Ctempxyz.txt"},
        {"C:\\temp/x:y*z?.txt", true, "C-temp-x-y-z-.txt"},
        {"price$=10!", false, "price$=10!"},
        {"caf\xE9", false, "caf"},
        {"..", false, ""},
        {".", true, ""},
        {"/../", false, ""},
        {"...", false, "..."},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.special ? " (special)" : ""));
        EXPECT_EQ(cast.toWindowsFileName(c.name, c.special), c.expected);
    }
}

TEST_F(BkCastTest, SchedulerResultCarriesTheWin32Code)
{
    struct Case {
        bk::Value code;
        int64_t expected;
    } cases[] = {
        {bk::Value(int64_t{2147942402}), 2},
        {bk::Value(int64_t{-2147024894}), 2},
        {bk::Value(2147942405.7), 5},
        {"2147942402", 2},
        {bk::Value(int64_t{0x8007FFFF}), 0xFFFF},
        {bk::Value(0), 0},
        {bk::Value(int64_t{0x80040002}), 0},
        {bk::Value(int64_t{0x70002}), 0},
        {"abc", 0},
        {bk::Value(), 0},
        {bk::Value(bk::Date::fromYmd(2024, 1, 1)), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toString());
        EXPECT_EQ(cast.schedulerRCtoNATIVEerror(c.code), c.expected);
    }
}

} // namespace

/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions, and the UTF-8
 * validity test. A table fixes single byte and character pairs, then all 256 byte values go out
 * and back in one string. The other cases cover text without a Windows-1252 byte and malformed
 * UTF-8, which are replaced rather than reported as errors.
 */
#include "Win1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The five bytes without an assigned character map to the control character of the same number:
// 0x81 becomes U+0081, written here as its UTF-8 bytes C2 81. That keeps every byte reversible.
struct ByteCase {
    unsigned char byte;
    const char* utf8;
};

// The whole irregular 0x80-0x9F half plus the edges of the regular ranges.
const ByteCase kBytes[] = {
    {0x41, "A"},                {0x7F, "\x7F"},
    {0x80, "\u20AC"},           {0x81, "\xC2\x81"},         {0x82, "\u201A"},  {0x83, "\u0192"},
    {0x84, "\u201E"},           {0x85, "\u2026"},           {0x86, "\u2020"},  {0x87, "\u2021"},
    {0x88, "\u02C6"},           {0x89, "\u2030"},           {0x8A, "\u0160"},  {0x8B, "\u2039"},
    {0x8C, "\u0152"},           {0x8D, "\xC2\x8D"},         {0x8E, "\u017D"},  {0x8F, "\xC2\x8F"},
    {0x90, "\xC2\x90"},         {0x91, "\u2018"},           {0x92, "\u2019"},  {0x93, "\u201C"},
    {0x94, "\u201D"},           {0x95, "\u2022"},           {0x96, "\u2013"},  {0x97, "\u2014"},
    {0x98, "\u02DC"},           {0x99, "\u2122"},           {0x9A, "\u0161"},  {0x9B, "\u203A"},
    {0x9C, "\u0153"},           {0x9D, "\xC2\x9D"},         {0x9E, "\u017E"},  {0x9F, "\u0178"},
    {0xA0, "\u00A0"},           {0xE9, "\u00E9"},           {0xFF, "\u00FF"},
};

TEST(Win1252, MapsEachByteToItsCharacterAndBack)
{
    for (const auto& c : kBytes) {
        // The cast prints the byte as a number; as a character it could be unreadable in the
        // trace.
        SCOPED_TRACE(static_cast<int>(c.byte));
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(bk::win1252ToUtf8(byte), c.utf8);
        EXPECT_EQ(bk::utf8ToWin1252(c.utf8), byte);
    }
}

TEST(Win1252, EveryByteSurvivesARoundTrip)
{
    // The string includes the NUL byte, so both conversions have to go by length and not stop at a
    // terminator.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = bk::win1252ToUtf8(all);
    EXPECT_TRUE(bk::isValidUtf8(utf8));
    EXPECT_EQ(bk::utf8ToWin1252(utf8), all);
}

TEST(Win1252, MixedTextConvertsInPlace)
{
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
    // so the 5 would become part of it.
    EXPECT_EQ(bk::win1252ToUtf8("Caf\xE9 \x80" "5"), "Caf\u00E9 \u20AC5");
    EXPECT_EQ(bk::utf8ToWin1252("Caf\u00E9 \u20AC5"), "Caf\xE9 \x80" "5");
    EXPECT_EQ(bk::win1252ToUtf8(""), "");
}

TEST(Win1252, CharactersWithoutAByteAndMalformedBytesBecomeTheReplacement)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string expected;
    } cases[] = {
        {"CJK character", "a\u65E5b", "a?b"},
        {"emoji", "\U0001F600", "?"},
        // 0x80 is the euro sign, so U+0080 itself has no byte.
        {"C1 control with an assigned byte", "\xC2\x80", "?"},
        {"lone continuation byte", "a\x80z", "a?z"},
        {"invalid lead byte", "a\xFFz", "a?z"},
        {"cut-off sequence at the end", "ab\xE2\x82", "ab??"},
        {"cut-off sequence before ASCII", "\xC3" "A", "?A"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"surrogate half", "\xED\xA0\x80", "???"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bk::utf8ToWin1252(c.utf8), c.expected);
    }
    // The second argument takes the place of "?" for both kinds of input.
    EXPECT_EQ(bk::utf8ToWin1252("x\u4E00y\xFF", '_'), "x_y_");
}

TEST(Win1252, ValidatesUtf8)
{
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\u00E9\u20AC\U0001F600", true},
        {"\xF4\x8F\xBF\xBF", true}, // U+10FFFF
        {"\xE9", false},            // a Windows-1252 byte
        {"\xC0\x80", false},        // overlong NUL
        {"\xE0\x9F\xBF", false},    // overlong three-byte form
        {"\xED\xBF\xBF", false},    // surrogate
        {"\xF4\x90\x80\x80", false},
        {"\xE2\x82", false},
        {"\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bk::isValidUtf8(c.text), c.valid);
    }
}

} // namespace

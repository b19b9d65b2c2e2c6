/*
 * Checks how bkXMLBuilder turns typed values into element text, and how its encoders and decoders
 * treat characters outside plain ASCII. Text elements are compared by content or by their printed
 * form, and the encoders by exact strings, including malformed input and a round trip.
 */
#include "bkXMLBuilder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Raw format adds no indentation or line breaks, so the result can be compared exactly.
std::string printed(pugi::xml_node n)
{
    std::ostringstream os;
    n.print(os, "", pugi::format_raw);
    return os.str();
}

struct TextCase {
    bk::Value value;
    const char* text;
};

TEST(bkXMLBuilder, TextElementsByValueType)
{
    // Trailing blanks are trimmed, currency has four decimals and no grouping, and times use a
    // twelve-hour clock, so 22:05:07 reads 10:05:07 PM.
    const TextCase cases[] = {
        {bk::Value(false), "false"},
        {bk::Value(true), "true"},
        {bk::Value("padded   "), "padded"},
        {bk::Value(0), "0"},
        {bk::Value(2.25), "2.25"},
        {bk::Value(bk::Currency::fromDouble(12.5)), "12.5000"},
        {bk::Value(bk::Currency::fromDouble(1234567.5)), "1234567.5000"},
        {bk::Value(bk::Date::fromYmd(2023, 1, 5)), "01/05/2023"},
        {bk::Value(bk::DateTime::fromParts(2023, 1, 5, 22, 5, 7)), "01/05/2023 10:05:07 PM"},
        {bk::Value(), ""},
    };
    bkXMLBuilder b;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(b.getTextElement("v", c.value).text().as_string(), std::string(c.text));
    }
    EXPECT_EQ(printed(b.getTextElement("Memo", bk::Value("a<b & c"))), "<Memo>a&lt;b &amp; c</Memo>");
}

TEST(bkXMLBuilder, CharacterEncoders)
{
    bkXMLBuilder b;
    EXPECT_EQ(b.unicodeEncode("a{\xE2\x82\xAC\xC3\xA9z"), "a&#x007B;&#x20AC;&#x00E9;z");
    EXPECT_EQ(b.utf8encode("plain 100% text"), "plain 100% text");
    // The accented letter becomes the single byte E9, not its UTF-8 pair; decoding has to accept
    // both forms.
    EXPECT_EQ(b.utf8encode("caf\xC3\xA9~"), "caf%E9%7E");
    EXPECT_EQ(b.utf8Decode("%41%42"), "AB");
    EXPECT_EQ(b.utf8Decode("caf%E9"), "caf\xC3\xA9");
    EXPECT_EQ(b.utf8Decode("caf%C3%A9"), "caf\xC3\xA9");   // percent-encoded UTF-8
    EXPECT_EQ(b.utf8Decode("50%"), "50%");
    // A percent sign without two hexadecimal digits after it stays as text.
    EXPECT_EQ(b.utf8Decode("50%zz and %4"), "50%zz and %4");
    EXPECT_EQ(b.utf8Decode("%2541"), "A");                  // encoded twice
    const std::string odd = "x\xC4\x81y";                   // a character the code page lacks
    EXPECT_EQ(b.utf8Decode(b.utf8encode(odd)), odd);
}

TEST(bkXMLBuilder, EscapingGoesThroughTheHtmlHelper)
{
    bkXMLBuilder b;
    // The flag selects the decimal number over the name; htmlEncode gives the name.
    EXPECT_EQ(b.escape("\xC3\xA9", true), "&#233;");
    EXPECT_EQ(b.htmlEncode("\xC3\xA9"), "&eacute;");
    EXPECT_EQ(b.htmlDecode("&eacute;"), "\xC3\xA9");
    EXPECT_EQ(b.unEscape("&amp;lt;"), "<");
}

} // namespace

/*
 * Checks bkHTML in both directions: turning characters into references and back, and removing or
 * reducing tags. Most tests run a table of inputs and exact outputs through one helper object, so
 * a setting that belongs to a case is assigned again before each call. The tables also pin the odd
 * inputs, such as unknown names, stray brackets and bytes that are not UTF-8.
 */
#include "bkHTML.h"

#include <gtest/gtest.h>

namespace {

// With noMnemonics set, a character becomes its decimal number instead of its name. Characters
// listed in doNotEscape pass through unchanged.
struct EscapeCase {
    const char* in;
    bool noMnemonics;
    const char* doNotEscape;
    const char* out;
};
// The bytes C3 A9 are U+00E9, decimal 233, hence &#233; or &eacute;. One literal is split after
// \x1D because the letter b following it would be read as another hexadecimal digit.
const EscapeCase kEscapeCases[] = {
    {"<img alt=\xC3\xBC>\xC3\xBC", false, "", "<img alt=\xC3\xBC>&uuml;"},   // inside a tag stays
    {"<a title=x;\xC3\xBC>", false, "", "<a title=x;&uuml;>"},               // ";" ends the protection
    {"caf\xC3\xA9", true, "", "caf&#233;"},
    {"caf\xC3\xA9", false, "", "caf&eacute;"},
    {"\xE2\x82\xAC", true, "", "&#8364;"},                                  // by the table's decimal
    {"\xE2\x82\xAC", false, "", "&euro;"},
    {"caf\xE9", false, "", "caf&eacute;"},                                  // a Windows-1252 byte
    {"\xC4\x81", false, "", "&#257;"},                                      // outside the code page
    {"a &amp; \xC3\xA9", false, "", "a &amp; &eacute;"},
    {"R&D \xC3\xA9;", false, "", "R&D &eacute;;"},                          // no known name after "&"
    {"{|}~", false, "", "&#123;&#124;&#125;&#126;"},
    {"{|}~", false, "{~", "{&#124;&#125;~"},
    {"a\x1D" "b<x\x1Dy>", false, "", "ab<xy>"},                            // group separator dropped
    {"\"quoted\" & <b>", false, "", "\"quoted\" & <b>"},
};

TEST(bkHTML, EscapeTurnsHighCharactersOutsideMarkup)
{
    bkHTML h;
    for (const auto& c : kEscapeCases) {
        SCOPED_TRACE(c.in);
        // The setting stays on the shared object, so each case has to assign its own.
        h.cDoNotEscape = c.doNotEscape;
        EXPECT_EQ(h.escape(c.in, c.noMnemonics), c.out);
    }
}

struct UnescapeCase {
    const char* in;
    const char* out;
};
// Decoding repeats on its own result: &amp;lt; turns into &lt; and then into <. Numbers below 256
// are taken as bytes of the code page, which is why 128 gives the euro sign.
const UnescapeCase kUnescapeCases[] = {
    {"&#65;&#66;", "AB"},
    {"&amp;lt;", "<"},                       // decoded in passes
    {"&amp;amp;amp;", "&"},
    {"&#8364;", "&#8364;"},                  // 256 and above stay
    {"&#x41;", "&#x41;"},                    // hexadecimal stays
    {"&#128;", "\xE2\x82\xAC"},              // the code page's byte 128
    {"&euro; &eacute;", "\xE2\x82\xAC \xC3\xA9"},
    {"AT&T; x", "AT&T; x"},
    {"a &b &lt; c", "a &b < c"},             // "&" inside a reference restarts it
    {"Tom & 3 friends; fine", "Tom & 3 friends; fine"}, // a digit is not a reference
    {"no refs", "no refs"},
};

TEST(bkHTML, UnEscapeDecodesKnownReferencesOnly)
{
    bkHTML h;
    for (const auto& c : kUnescapeCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(h.unEscape(c.in), c.out);
    }
}

TEST(bkHTML, EscapedTextComesBack)
{
    bkHTML h;
    // The e is written as \x65 and the literal is broken before the 5, since either character
    // would otherwise extend the hexadecimal escape in front of it.
    const std::string text = "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65 \xE2\x82\xAC" "5 {x}";
    EXPECT_EQ(h.unEscape(h.escape(text)), text);
}

TEST(bkHTML, GetCharacterAndGetEscape)
{
    bkHTML h;
    EXPECT_EQ(h.getCharacter("amp"), "&");
    // A name that is not known comes back with its ampersand and semicolon put around it.
    EXPECT_EQ(h.getCharacter("nosuch"), "&nosuch;");
    EXPECT_EQ(h.getEscape("\xC3\xA9", false), "&eacute;");
    EXPECT_EQ(h.getEscape("\xC3\xA9", true), "&#233;");
}

TEST(bkHTML, HtmlToTextSwitchStripsAndDecodes)
{
    bkHTML h;
    // With this switch on, unEscape also strips the tags, and the opening paragraph becomes two
    // line breaks.
    h.lUseChilkatHTMLtoText = true;
    EXPECT_EQ(h.unEscape("<p>Fish &amp; chips</p>"), "\r\n\r\nFish & chips");
}

// With htmlBreaks set, breaks come out as <P> and <BR> tags instead of CRLF.
struct StripCase {
    const char* in;
    bool htmlBreaks;
    const char* out;
};
// Anything between "<" and the next ">" goes, even in plain text: "5 < 6 and 7 > 3" keeps only "5
// " and " 3". References are decoded only when the text contains a "<".
const StripCase kStripCases[] = {
    {"<p class=a>One</p><p>Two<br>Three</p>", false, "\r\n\r\nOne\r\n\r\nTwo\r\nThree"},
    {"a<br/>b<br />c", false, "abc"},                      // only "br" exactly is a break
    {"<li>x</li>", true, "<P>x</P>"},
    {"<P>x<BR>y</P>", true, "<P>x<BR>y</P>"},
    {"5 < 6 and 7 > 3", false, "5  3"},
    {"no tags&nbsp;here &lt;", false, "no tags&nbsp;here &lt;"},  // untouched without "<"
    {"a&nbsp;<b>b</b> &lt;c&gt;", false, "a b <c>"},
    {"<b>x</b><>more<i>y</i>", false, "x<>more<i>y</i>"},  // an empty tag stops stripping
};

TEST(bkHTML, StripHTML)
{
    bkHTML h;
    for (const auto& c : kStripCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(h.stripHTML(c.in, c.htmlBreaks), c.out);
    }
    // The last two arguments replace the angle brackets as tag delimiters.
    EXPECT_EQ(h.stripHTML("[b]x[/b] [br]", false, "[", "]"), "x \r\n");
}

TEST(bkHTML, StripHTMLnBitKeepsTheShortList)
{
    bkHTML h;
    // One input shows the four treatments: B is renamed to strong, td loses its attributes, a
    // keeps them, and span is dropped while its text stays.
    EXPECT_EQ(h.stripHTMLnBit("<B>x</B><td colspan=2>y</td><a href=z>w</a><span>v</span><br />"),
              "<strong>x</strong><td>y</td><a href=z>w</a>v<br>");
    EXPECT_EQ(h.stripHTMLnBit("a<br/>b<TABLE border=1>"), "ab<TABLE border=1>");
    const bk::CursorPtr tags = h.getNBitTagsCursor();
    EXPECT_EQ(tags->reccount(), 26);
    EXPECT_TRUE(tags->isTag("htmltag"));
}

TEST(bkHTML, FlattenHTML)
{
    bkHTML h;
    // Line breaks of each style are removed without a space in their place, so words on adjoining
    // lines run together.
    EXPECT_EQ(h.flattenHTML("a\r\nb\nc\rd"), "abcd");
    EXPECT_EQ(h.flattenHTML("plain"), "plain");
}

} // namespace

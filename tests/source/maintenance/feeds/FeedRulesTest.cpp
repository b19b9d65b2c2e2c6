/*
 * Checks the text and amount rules for product feeds as plain function calls, with no job or
 * database behind them. The tests run small tables of inputs through the functions and compare
 * exact results, padding and cut-offs included. The last test turns to two static helpers of the
 * Microsoft job, which make single-line plain text out of tabs, line breaks and HTML.
 */
#include "FeedRules.h"
#include "bkwMaintMicrosoftFeed.h"

#include <gtest/gtest.h>

namespace {

using namespace bk::feeds;

TEST(FeedRules, AmountsAndSalePriceTexts)
{
    struct Case {
        double amount;
        const char* standard;
        const char* sale;
    };
    // The standard text groups thousands, the sale text does not: 1234567.891 becomes 1234567.8910
    // and keeps its first 8 characters, ending in the point. Zero and negative amounts give eight
    // blanks, while 19.9900 stays at 7 characters, unpadded.
    const Case cases[] = {
        {1234.5, "1,234.5000", "1234.500"}, // the sale text is cut to 8 characters
        {19.99, "19.9900", "19.9900"},
        {1234567.891, "1,234,567.8910", "1234567."},
        {0, "0.0000", "        "},
        {-3, "-3.0000", "        "},
        {999, "999.0000", "999.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(amountText(c.amount), c.standard);
        EXPECT_EQ(salePriceText(c.amount), c.sale);
    }
}

TEST(FeedRules, GtinOfUpc)
{
    struct Case {
        const char* upc;
        const char* gtin;
    };
    const Case cases[] = {
        {"012345678905", "012345678905"},   // 12 digits, leading zero kept
        {"0123456789012", "0123456789012"}, // 13 digits
        {"412345678905", ""},               // begins with 4 and not 13 long
        {"4123456789012", "4123456789012"}, // begins with 4, 13 long
        {"12345678901", ""},                // 11 digits
        {"12345678901234", ""},             // 14 digits
        {"01234567890A", ""},               // a letter
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upc);
        EXPECT_EQ(gtinOf(QString::fromLatin1(c.upc)), c.gtin);
    }
}

TEST(FeedRules, ShippingTakesExclusionThenCostThenGoogleAmount)
{
    struct Case {
        bool excluded;
        double cost, google, amount;
    };
    // An exclusion beats any amount and ships at 0. Otherwise the first positive amount counts,
    // cost before Google; with neither, -1 says that there is no amount, which keeps it apart from
    // free shipping.
    const Case cases[] = {
        {true, 4.95, 3.5, 0}, {false, 4.95, 3.5, 4.95}, {false, 0, 3.5, 3.5}, {false, 0, 0, -1}, {false, -2, -1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(shippingAmount(c.excluded, c.cost, c.google), c.amount);
}

TEST(FeedRules, SizeLooksAtTwoFirstAndColourAtOne)
{
    const QString texts[3] = {"Red", "L", "Cotton"};
    struct Case {
        const char* label;
        QString names[3];
        const char* size;
        const char* color;
    };
    // Names and texts pair up by position, so "Size" in second place picks "L". No matching name
    // gives an empty text.
    const Case cases[] = {
        {"both named", {"Color", "Size", ""}, "L", "Red"},
        {"size named twice: the second wins", {"Size", "Size", ""}, "L", ""},
        {"colour named twice: the first wins", {"Color", "Color", "Size"}, "Cotton", "Red"},
        {"third only", {"", "", "Size"}, "Cotton", ""},
        {"letter case counts", {"color", "size", ""}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sizeOf(texts, c.names), c.size);
        EXPECT_EQ(colorOf(texts, c.names), c.color);
    }
}

TEST(FeedRules, WeightAndImages)
{
    EXPECT_EQ(weightText(2.5), "           2.50");
    EXPECT_EQ(weightText(0), "           0.00");
    EXPECT_EQ(productImage("", false, "https://i/1.jpg"), "https://i/1.jpg");
    EXPECT_EQ(productImage("https://i/t.jpg", true, "https://i/1.jpg"), "https://i/t.jpg");
    const QString shop = "https://shop.example";
    EXPECT_EQ(memberImage("", "", shop, "A-1", "https://i/fam.jpg"), "https://i/fam.jpg");
    // An address with a scheme is kept as it is, and the scheme is recognised in capitals too.
    EXPECT_EQ(memberImage("a.jpg", "HTTPS://cdn/a.jpg", shop, "A-1", "f"), "HTTPS://cdn/a.jpg");
    // A bare file name only signals that a picture exists: the address is built from the shop and
    // the SKU, whose trailing blanks are dropped.
    EXPECT_EQ(memberImage("a.jpg", "a.jpg", shop, "A-1  ", "f"), "https://shop.example/content/sku_images/A-1_SKU.jpg");
    // The finished address is cut at 254 characters, here already inside the 300 of the shop part.
    EXPECT_EQ(memberImage("a.jpg", "a.jpg", QString(300, 'x'), "A-1", "f").size(), 254);
}

TEST(MicrosoftFeedText, CellsNeverBreakTheirLine)
{
    // Each control character becomes one blank, so the CR LF pair leaves two.
    EXPECT_EQ(bkwMaintMicrosoftFeed::cell("a\tb\r\nc"), "a b  c");
    struct Case {
        const char* html;
        const char* plain;
    };
    // Tags have to go before entities are decoded, or the <b> made from &lt;b&gt; would vanish as
    // a tag. Decimal 233 and hexadecimal E9 are the same letter, and an unknown entity stays as
    // written.
    const Case cases[] = {
        {"<p>Sleeps four.</p><p>Air dry &amp; fold.</p>", "Sleeps four. Air dry & fold."},
        {"Line<br>two &lt;b&gt; &#233;t&#xE9;", "Line two <b> été"},
        {"plain &unknown; text", "plain &unknown; text"},
    };
    for (const Case& c : cases) EXPECT_EQ(bkwMaintMicrosoftFeed::plainText(QString::fromUtf8(c.html)), QString::fromUtf8(c.plain));
}

} // namespace

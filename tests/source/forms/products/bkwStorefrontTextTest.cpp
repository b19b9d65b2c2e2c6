// The storefront address and the search-description count that the
// product, family and category pages share.

#include "bkwStorefrontText.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

using bk::forms::characterCount;
using bk::forms::storefrontAddress;

TEST(StorefrontText, TheCountLeavesOutTrailingBlanksAndTakesItsColourFromTheLength)
{
    const QColor black(0, 0, 0), amber(216, 153, 7), green(0, 170, 0), red(255, 0, 0);
    // The lengths sit on both sides of each change of colour: 0 is black, 49 amber, 50 to 149
    // green, 150 to 160 amber, and 161 red. Trailing blanks are not counted, so 149 letters and
    // four blanks stay at 149 and green. Leading blanks are: 2 + 148 gives 150 and amber.
    struct Case {
        QString text;
        int count;
        QColor colour;
    } cases[] = {
        {QString(), 0, black},
        {QStringLiteral("   "), 0, black},
        {QString(49, QLatin1Char('a')), 49, amber},
        {QString(50, QLatin1Char('a')), 50, green},
        {QString(149, QLatin1Char('a')), 149, green},
        {QString(149, QLatin1Char('a')) + QStringLiteral("    "), 149, green},
        {QString(150, QLatin1Char('a')), 150, amber},
        {QString(160, QLatin1Char('a')), 160, amber},
        {QString(161, QLatin1Char('a')), 161, red},
        {QStringLiteral("  ") + QString(148, QLatin1Char('a')), 150, amber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        const bk::forms::CharacterCount got = characterCount(c.text);
        EXPECT_EQ(got.count, c.count);
        EXPECT_EQ(got.colour, c.colour);
    }
}

TEST(StorefrontText, TheBoxShowsTheCountInItsColour)
{
    QLineEdit box;
    // The trailing blank makes the text 162 long, yet the box must show 161. The colour is read
    // from the palette, where it is set for the text.
    bk::forms::showCharacterCount(&box, QString(161, QLatin1Char('x')) + QStringLiteral(" "));
    EXPECT_EQ(box.text(), QStringLiteral("161"));
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST(StorefrontText, APagePathBecomesAnAddressOnTheStorefront)
{
    const QString front = QStringLiteral("https://shop.test");
    // Blanks around the path are dropped, and "/widgets", "widgets/" and "/widgets/" all end as
    // the same address with a closing slash. A full address is returned unchanged, and an empty or
    // blank path gives an empty text instead of the bare storefront.
    struct Case {
        const char* url;
        const char* shown;
    } cases[] = {
        {"/widgets", "https://shop.test/widgets/"},
        {"widgets/", "https://shop.test/widgets/"},
        {"/widgets/", "https://shop.test/widgets/"},
        {"widgets", "https://shop.testwidgets"},
        {"  /widgets  ", "https://shop.test/widgets/"},
        {"https://x.test/a", "https://x.test/a"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(storefrontAddress(QString::fromLatin1(c.url), front), QString::fromLatin1(c.shown));
    }
}

} // namespace

#include "bcCategory.h"

#include <gtest/gtest.h>

namespace {

const QString kShort = QStringLiteral("Short");
const QString kLong = QStringLiteral("Long");
const QString kCategories = QStringLiteral("/categories/%parent%/%categoryname%/");
const QString kParent = QStringLiteral("/%parent%/%categoryname%/");

TEST(CategoryPaths, NamePathsInEveryShape)
{
    const struct {
        const char* names;
        QString shape;
        const char* path;
    } cases[] = {
        {"Shoes:Boots", kShort, "/boots/"},
        {"Shoes:Boots", kLong, "/categories/shoes/boots.html"},
        {"Shoes:Boots", kCategories, "/categories/shoes/boots/"},
        {"Shoes:Boots", kParent, "/shoes/boots/"},
        {"Men's Shoes:Boots", kShort, "/boots/"},
        // An apostrophe after a letter is dropped.
        {"Men's Shoes:Boots", kParent, "/mens-shoes/boots/"},
        {"12' Ladders", kShort, "/12ft-ladders/"},
        {"Pipes:3\" Pipe", kShort, "/3in-pipe/"},
        {"**DELETE**Boots", kShort, "/boots/"},
        {"  Boots - Winter  ", kShort, "/boots-winter/"},
        {"Boots, +Socks = Set;Two.Three\\Four", kShort, "/boots-socks-set-two-three-four/"},
        {"Shoes:Boots", QStringLiteral("short"), ""},
        {"Shoes:Boots", QString(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.names) + " / " + c.shape.toStdString());
        EXPECT_EQ(bcCategoryPaths::makeURL(QString::fromUtf8(c.names), c.shape), QString::fromUtf8(c.path));
    }
}

TEST(CategoryPaths, TheCharacterFilter)
{
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {
        {"a-z/0-9", "a-z/0-9"},
        {"a\t b", "a-b"},
        {"6\"", "6in"},
        {"x\"", "x"},
        {"8'", "8ft"},
        {"caf\xc3\xa9 & bar!", "caf-bar"},
        {"-a", "-a"},
        {"UPPER", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bcCategoryPaths::stripNonChar(QString::fromUtf8(c.text)), QString::fromUtf8(c.kept));
    }
}

} // namespace

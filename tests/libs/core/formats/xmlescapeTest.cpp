#include "xmlescape.h"

#include <gtest/gtest.h>

TEST(xmlescape, ReplacesTheThreeBasicEntities)
{
    EXPECT_EQ(bk::xmlescape("a<b>&c"), "a&lt;b&gt;&amp;c");
    EXPECT_EQ(bk::xmlescape("&lt;"), "&amp;lt;");
    EXPECT_EQ(bk::xmlescape("\"it's\""), "\"it's\"");
}

#include "VersionCompare.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase { const char* a; const char* b; int expected; };
const VersionCase kVersionCases[] = {
    {"3.5.0012", "3.10.0001", -1},  // number by number, not as text
    {"3.10.7.1", "3.5.12.0", 1},
    {"3.5.12.0", "3.5.12", 0},      // missing parts are zero
    {"3.5.0012", "3.5.12", 0},      // leading zeros do not count
    {"1.0", "1.0.0.1", -1},
    {"", "0.0", 0},
    {"2.0", "10.0", -1},
    {"99999999999999999999.1", "99999999999999999998.9", 1}, // longer than any integer type
    {"3.5.beta", "3.5.1", 1},       // a word after the numbers of its place
    {" 3.5 ", "3.5", 0},
};

TEST(VersionCompare, NumberByNumber)
{
    for (const auto& c : kVersionCases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(bk::compareVersions(c.a, c.b), c.expected);
        EXPECT_EQ(bk::compareVersions(c.b, c.a), -c.expected);
    }
}

} // namespace

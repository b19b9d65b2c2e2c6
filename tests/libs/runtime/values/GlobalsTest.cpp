#include "Globals.h"

#include <gtest/gtest.h>

#include <string>

using bk::Globals;
using bk::Value;

namespace {

class GlobalsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const char* name : {"gTestFirst", "gTestSecond", "gTestThird"}) Globals::release(name);
    }
};

} // namespace

// A variable read again and again is read as it is now after every kind of
// change: replaced, released, made anew, cleared away, set for a scope, and
// under any spelling of its name.
TEST_F(GlobalsTest, AVariableReadAgainIsReadAsItIsNowAfterEveryChange)
{
    const auto read = [](const char* name) { return Globals::get(name); };
    EXPECT_TRUE(read("gTestFirst").isNull());
    Globals::set("gTestFirst", Value("one"));
    EXPECT_EQ(read("gTestFirst"), Value("one"));
    EXPECT_EQ(read("GTESTFIRST"), Value("one"));
    EXPECT_EQ(read("gtestfirst"), Value("one"));

    Globals::set("GTestFirst", Value(int64_t{2}));
    EXPECT_EQ(read("gTestFirst"), Value(int64_t{2}));
    EXPECT_EQ(read("GTESTFIRST"), Value(int64_t{2}));

    // Many names read in turn, more than are kept at hand.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 20; ++i) {
            const std::string name = "gTestMany" + std::to_string(i);
            if (round == 0) Globals::set(name, Value(int64_t{i}));
            EXPECT_EQ(Globals::get(name), Value(int64_t{i})) << name;
        }
    for (int i = 0; i < 20; ++i) Globals::release("gTestMany" + std::to_string(i));
    EXPECT_TRUE(read("gTestMany3").isNull());

    EXPECT_TRUE(read("gTestSecond").isNull());
    Globals::set("gTestSecond", Value(true));
    EXPECT_EQ(read("gTestSecond"), Value(true));

    EXPECT_EQ(read("GTESTFIRST"), Value(int64_t{2}));
    EXPECT_TRUE(Globals::release("gTestFirst"));
    EXPECT_TRUE(read("gTestFirst").isNull());
    EXPECT_TRUE(read("GTESTFIRST").isNull());
    Globals::set("gTestFirst", Value("again"));
    EXPECT_EQ(read("gTestFirst"), Value("again"));

    {
        bk::GlobalScope scope("gTestFirst", Value("scoped"));
        EXPECT_EQ(read("gTestFirst"), Value("scoped"));
        bk::GlobalScope fresh("gTestThird", Value("new"));
        EXPECT_EQ(read("gTestThird"), Value("new"));
    }
    EXPECT_EQ(read("gTestFirst"), Value("again"));
    EXPECT_TRUE(read("gTestThird").isNull());

    const std::vector<std::string> before = Globals::names();
    std::vector<std::pair<std::string, Value>> kept;
    for (const std::string& n : before) kept.emplace_back(n, Globals::get(n));
    Globals::clear();
    EXPECT_TRUE(read("gTestFirst").isNull());
    EXPECT_TRUE(read("gTestSecond").isNull());
    for (const auto& [n, v] : kept) Globals::set(n, v);
    EXPECT_EQ(read("gTestSecond"), Value(true));
}

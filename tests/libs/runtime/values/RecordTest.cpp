#include "Record.h"

#include <gtest/gtest.h>

using namespace bk;

namespace {

// Members are found by name in any case of the ASCII letters, and only by
// their whole name.
TEST(RecordNames, FindsAMemberByItsWholeNameInAnyCase)
{
    Record r;
    for (const char* name : {"productId", "webOption1", "webOption2", "", "x", "Größe", "qtyCommitted"})
        r.appendDistinct(name, Value(std::string(name) + "!"));
    struct Case { const char* asked; int found; };
    const Case cases[] = {
        {"productId", 0},     {"PRODUCTID", 0},   {"productid", 0},     {"webOption2", 2},
        {"WEBOPTION1", 1},    {"webOption3", -1}, {"webOption", -1},    {"webOption12", -1},
        {"", 3},              {"X", 4},           {"y", -1},            {"GRÖßE", -1}, // beyond ASCII the bytes count
        {"grÖße", -1},        {"größe", 5},       {"Größe", 5},         {"QTYcommitted", 6},
        {"productId ", -1},   {" productId", -1}, {"qtyCommitteD", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.asked + "'");
        EXPECT_EQ(r.indexOf(c.asked), c.found);
        EXPECT_EQ(r.hasProperty(c.asked), c.found >= 0);
    }
    EXPECT_EQ(r.indexOf(std::string_view("x\0", 2)), -1);
    r.set("WEBOPTION2", Value("new"));
    EXPECT_EQ(r.nameAt(2), "webOption2") << "the stored spelling stays";
    EXPECT_EQ(r.get("weboption2"), Value("new"));
    EXPECT_EQ(r.size(), 7u);
}

} // namespace

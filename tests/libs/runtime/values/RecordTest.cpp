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

// Removing many names at once removes each that is there, in any case,
// whole names only, and keeps the others in their order.
TEST(RecordNames, RemovingManyNamesKeepsTheRestInOrder)
{
    struct Case {
        std::vector<std::string_view> names;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{}, {"sku", "name", "basePrice", "weight", "width"}},
        {{"NAME", "weight"}, {"sku", "basePrice", "width"}},
        {{"nam", "names", "Weight ", "height"}, {"sku", "name", "basePrice", "weight", "width"}},
        {{"width", "sku", "sku", "BASEPRICE"}, {"name", "weight"}},
        {{"sku", "name", "basePrice", "weight", "width"}, {}},
    };
    for (const auto& c : cases) {
        Record r;
        for (const char* name : {"sku", "name", "basePrice", "weight", "width"}) r.set(name, Value(std::string(name)));
        const std::size_t gone = r.removeAll(c.names);
        std::vector<std::string> left;
        for (std::size_t i = 0; i < r.size(); ++i) {
            left.push_back(r.nameAt(i));
            EXPECT_EQ(r.valueAt(i), Value(r.nameAt(i))) << "a value stays with its name";
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(gone, 5 - c.left.size());
    }
}

} // namespace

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

namespace {

// Removing a list of names at once leaves exactly what removing them one
// after the other leaves: names in any case, a name asked twice, a record
// holding one name twice, names it does not hold, and long lists.
TEST(RecordNames, RemovingManyNamesLeavesWhatRemovingEachInTurnLeaves)
{
    const std::vector<std::string> fields = {"sku", "Name", "brief", "weight", "name", "", "SKU", "x", "Größe", "height"};
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i) many.push_back("f" + std::to_string(i % 37));
    many.push_back("NAME");
    struct Case { const char* what; std::vector<std::string> names; };
    const std::vector<Case> cases = {
        {"none", {}},
        {"one", {"brief"}},
        {"other case", {"WEIGHT", "BrIeF"}},
        {"first of a name held twice", {"name"}},
        {"both of a name held twice", {"name", "NAME"}},
        {"a name asked three times", {"sku", "sku", "sku"}},
        {"missing names", {"description", "keywords", "skus", "na"}},
        {"empty name", {""}},
        {"beyond ASCII by bytes", {"GRÖßE", "größe"}},
        {"every field and more", {"height", "x", "Größe", "SKU", "", "name", "weight", "brief", "Name", "sku", "sku"}},
        {"a long list", many},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record once;
        Record each;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            once.appendDistinct(fields[i], Value(int64_t(i)));
            each.appendDistinct(fields[i], Value(int64_t(i)));
        }
        for (int i = 0; i < 37; ++i) {
            once.appendDistinct("F" + std::to_string(i), Value("v" + std::to_string(i)));
            each.appendDistinct("F" + std::to_string(i), Value("v" + std::to_string(i)));
        }
        std::size_t removed = 0;
        for (const std::string& n : c.names) removed += each.remove(n) ? 1 : 0;
        const std::vector<std::string_view> views(c.names.begin(), c.names.end());
        EXPECT_EQ(once.removeEach(views), removed);
        ASSERT_EQ(once.size(), each.size());
        for (std::size_t i = 0; i < once.size(); ++i) {
            EXPECT_EQ(once.nameAt(i), each.nameAt(i)) << i;
            EXPECT_TRUE(once.valueAt(i) == each.valueAt(i)) << i;
        }
    }
}

} // namespace

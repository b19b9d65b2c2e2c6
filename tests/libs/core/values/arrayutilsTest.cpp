/*
 * Checks the array helpers on small VArray values, the trip from array to cursor and back, and the
 * sorting of comma lists. Cells are addressed from 1 and stored row by row. Most size tests use a
 * fixed table, so they do not depend on the shipped one, which has its own test at the end.
 */
#include "DataSession.h"
#include "arrayutils.h"

#include <gtest/gtest.h>

using namespace bk;

namespace {
const SizeList kSizes = {{"XS", 1}, {"S", 2}, {"M", 3}, {"L", 4}, {"XL", 5}};
VArray sample3x2()
{
    return VArray::twoDim(3, 2, {Value("a"), Value(1), Value("b"), Value(2), Value("c"), Value(3)});
}
} // namespace

TEST(arrayutils, JoinAddRemove)
{
    const VArray one = VArray::oneDim({Value(1), Value(2), Value(3)});
    EXPECT_EQ(a2lines(one), "1,2,3");
    EXPECT_EQ(a2lines(one, "|"), "1|2|3");
    EXPECT_EQ(a2lines(sample3x2()), "a,b,c");

    VArray added = one;
    aaddcol(added);
    // A list of three becomes 3 x 2: the old values form column 1 and the new cells are false.
    EXPECT_EQ(added.cols, 2);
    EXPECT_EQ(added.at(2, 1), Value(2));
    EXPECT_EQ(added.at(3, 2), Value(false));

    VArray rows = sample3x2();
    aremoverow(rows, 2);
    EXPECT_EQ(rows.rows, 2);
    // The rows below move up, so "c" is now in row 2.
    EXPECT_EQ(rows.at(2, 1), Value("c"));
    VArray single = VArray::twoDim(1, 3, {Value(1), Value(2), Value(3)});
    aremoverow(single, 1);
    // The last row is not removed; its cells are set to false instead.
    EXPECT_EQ(single.rows, 1);
    EXPECT_EQ(single.at(1, 3), Value(false));

    VArray cols = VArray::twoDim(2, 3, {Value(1), Value(2), Value(3), Value(4), Value(5), Value(6)});
    aremovecol(cols, 1);
    EXPECT_EQ(cols.cols, 2);
    // Rows 1,2,3 and 4,5,6 become 2,3 and 5,6.
    EXPECT_EQ(cols.at(2, 1), Value(5));
    VArray flat = one;
    aremovecol(flat, 1);
    // A one-dimensional array has no column to give up and stays as it is.
    EXPECT_EQ(flat.data.size(), 3u);
}

TEST(arrayutils, SumSkipsTextsAndLogicals)
{
    EXPECT_DOUBLE_EQ(asum(VArray::oneDim({Value(1), Value("x"), Value(2.5), Value(true)})), 3.5);
    EXPECT_DOUBLE_EQ(asum(sample3x2(), 2), 6.0);
}

TEST(arrayutils, CursorRoundTrip)
{
    DataSession s;
    SessionScope scope(s);
    auto c = a2cursor(VArray::twoDim(2, 2, {Value("ab"), Value(1.5), Value("c"), Value(12.25)}), "arr");
    // Widths come from the data: "ab" needs 2 characters, and "12.25" needs 5 with 2 decimals.
    EXPECT_EQ(c->schema().fieldList(), "COLUMN1 C(2),COLUMN2 N(5,2)");
    EXPECT_EQ(c->reccount(), 2);
    EXPECT_EQ(c->recno(), 1);
    VArray back;
    EXPECT_TRUE(acursor(back, *c));
    EXPECT_EQ(back.rows, 2);
    EXPECT_DOUBLE_EQ(back.at(2, 2).toDouble(), 12.25);
}

struct SortCase {
    const char* list;
    bool force;
    const char* sorted;
};
// Size order applies only if all items are known sizes: "Blue" makes the list alphabetical, and so
// does force. Blanks around items go, letter case is ignored in comparing but kept in the result.
const SortCase kSort[] = {
    {"b, A, c", false, "A,b,c"},
    {"XL, S, M", false, "S,M,XL"},
    {"XL, S, Blue", false, "Blue,S,XL"},
    {"XL, S, M", true, "M,S,XL"},
    {"xl,s", false, "s,xl"},
};

TEST(arrayutils, SortCsvList)
{
    for (const auto& c : kSort) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(sortcsvlist(c.list, c.force, kSizes), c.sorted);
    }
    EXPECT_FALSE(issizelist({"S", ""}, kSizes));
}

// The shipped table itself, as the sort of a size list reads it.
TEST(arrayutils, ShippedSizesTableGivesNamesInOrder)
{
    const SizeList sizes = getsizearray();
    // Must stop the test on a short table, as front() on an empty one is undefined.
    ASSERT_GE(sizes.size(), 5u);
    EXPECT_EQ(sizes.front().first, "XXS");
    EXPECT_EQ(sizes.front().second, 10);
    EXPECT_EQ(sortcsvlist("XL,S,M", false, sizes), "S,M,XL");
}

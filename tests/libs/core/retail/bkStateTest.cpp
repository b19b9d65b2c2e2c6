/*
 * Looks up states by code and by full name through bkState, which opens its "states" table in
 * init, and checks which row a lookup leaves current.
 */
#include "bkState.h"

#include <gtest/gtest.h>

namespace {

struct StateCase {
    const char* in;
    const char* out;
};

TEST(bkState, CodeAndFullName)
{
    bkState s;
    ASSERT_TRUE(s.init());
    // Whole names and codes match in any case; text that is not found comes back as given, so
    // "New" does not become "NY".
    const StateCase codes[] = {
        {"massachusetts", "MA"}, {"New York", "NY"}, {"ma", "MA"}, {"Ontario", "Ontario"},
        {"New", "New"},  // a whole name, not a prefix
        {"", ""},
    };
    for (const auto& c : codes) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(s.getStateCode(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    }
    const StateCase names[] = {{"ny", "New York"}, {"XX", "XX"}, {"N", "N"}, {"", ""}};
    for (const auto& c : names) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(s.getStateFullname(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    }
}

TEST(bkState, FoundRowStaysCurrent)
{
    bkState s;
    ASSERT_TRUE(s.init());
    ASSERT_TRUE(s.dataSession().used("states"));
    // The lookup moves the table's record pointer, and callers can read other fields of the found
    // row.
    s.getStateFullname(QStringLiteral("tx"));
    EXPECT_EQ(s.cursor()->get("cState").text(), "TX");
}

} // namespace

/*
 * Feeds phone numbers to bkPhone through init and compares both output layouts, dashes and
 * parentheses, then checks that an empty number does not erase a stored one.
 */
#include "bkPhone.h"

#include <gtest/gtest.h>

namespace {

struct PhoneCase {
    const char* in;
    const char* dashes;
    const char* parens;
};

// Outer blanks are trimmed and known layouts reformatted; other text comes back as it was.
// "201.555.0142" is as long as the dashed form, but length alone must not make it match.
const PhoneCase kPhoneCases[] = {
    {"(201)555-0142", "201-555-0142", "(201) 555-0142"},
    {"2015550142", "201-555-0142", "(201) 555-0142"},
    {"  201-555-0142 ", "201-555-0142", "(201) 555-0142"},
    {"5550142", "555-0142", "555-0142"},
    {"201 555 0142", "201 555 0142", "201 555 0142"},   // inner blanks stay
    {"+1 201 555 0142", "+1 201 555 0142", "+1 201 555 0142"},
    {"201.555.0142", "201.555.0142", "201.555.0142"},   // 12 characters
    {"", "", ""},
};

TEST(bkPhone, Formats)
{
    for (const auto& c : kPhoneCases) {
        SCOPED_TRACE(c.in);
        bkPhone p;
        ASSERT_TRUE(p.init({QString::fromLatin1(c.in)}));
        EXPECT_EQ(p.withDashes(), QString::fromLatin1(c.dashes));
        EXPECT_EQ(p.withParens(), QString::fromLatin1(c.parens));
    }
}

TEST(bkPhone, EmptyNumberAtCreationKeepsStoredOne)
{
    bkPhone p;
    p.setCPhone(QStringLiteral("5550142"));
    ASSERT_TRUE(p.init({QString()}));
    EXPECT_EQ(p.cPhone(), QStringLiteral("5550142"));
}

} // namespace

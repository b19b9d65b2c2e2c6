/*
 * Exercises the small text, type-test and expression helpers, along with helpers that look up or
 * release globals by name. The plain text helpers run through tables of input and expected output.
 * The type tests take values of several kinds, because the answer depends on the kind as well as
 * on the content. The tests for globals create their own named entries first, and the last group
 * does so through a fixture, because its calls remove them.
 */
#include "textutils.h"

#include "Globals.h"
#include "Record.h"
#include "bkRuntimeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

// Shared by the tests of helpers that take one text and return one.
struct TextCase {
    std::string input;
    std::string expected;
};

// Empty or blank text comes back unchanged, and a comma already at the end is not doubled. A list
// can so be extended without first checking whether it has items.
TEST(TextUtils, AddcommaAppendsOnlyWhereAListContinues)
{
    const TextCase cases[] = {
        {"", ""}, {"   ", "   "}, {"a", "a,"}, {"a,b", "a,b,"}, {"a,", "a,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(bk::addcomma(c.input), c.expected);
    }
}

// Letters after the first of a word are lowered, so "mcLEAN's" becomes "Mclean's". A tab and a
// line break also start a word, while an apostrophe and a hyphen do not.
TEST(TextUtils, ProperUpperCasesTheFirstLetterOfEachWordOnly)
{
    const TextCase cases[] = {
        {"", ""},
        {"RED TRAIL helmet", "Red Trail Helmet"},
        {"mcLEAN's o'neil", "Mclean's O'neil"}, // only a blank starts a word
        {"  two\tlines\r\nend", "  Two\tLines\r\nEnd"},
        {"54cm-frame x2", "54cm-frame X2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(bk::proper(c.input), c.expected);
    }
}

// An empty path becomes "/", so a name appended to the result is then absolute, not relative.
TEST(TextUtils, AddfsEndsWithOneSlash)
{
    const TextCase cases[] = {{"", "/"}, {"a/b", "a/b/"}, {"a/b/", "a/b/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(bk::addfs(c.input), c.expected);
    }
}

// Text counts as wrapped when its first and its last character are quotes. A quote on one side
// only still gets both added, and a lone quote is first and last at once, so it stays as it is.
TEST(TextUtils, AddquotesWrapsUnlessAlreadyWrapped)
{
    const TextCase cases[] = {
        {"x", "\"x\""}, {"", "\"\""}, {"\"x\"", "\"x\""}, {"\"x", "\"\"x\""}, {"x\"", "\"x\"\""}, {"\"", "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(bk::addquotes(c.input), c.expected);
    }
}

// The second argument is a set of single characters, not a text to search for; an empty set
// removes nothing.
TEST(TextUtils, StripcharsRemovesEveryListedCharacter)
{
    EXPECT_EQ(bk::stripchars("(555) 123-4567", "()- "), "5551234567");
    EXPECT_EQ(bk::stripchars("abc", ""), "abc");
    EXPECT_EQ(bk::stripchars("aaa", "a"), "");
}

// Trailing blanks go first, then line breaks, and then the trimming stops. "abc\r\n  " therefore
// loses both, while in "abc \r\n\r\n" the blank before the breaks stays.
TEST(TextUtils, StriplastcrlfKeepsBlanksBeforeTheLineBreaks)
{
    const TextCase cases[] = {
        {"abc \r\n\r\n", "abc "}, {"abc   ", "abc"},   {"abc\r\n  ", "abc"},
        {"a\r\nb\n", "a\r\nb"},   {"\r\n\n\r", ""},    {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(bk::striplastcrlf(c.input), c.expected);
    }
}

// The last dot of the whole text counts, even when a slash follows it: "/var/data.d/readme" gives
// "d/readme". Callers with full paths or web addresses have to expect this. The case of the result
// is kept, and text without a dot gives an empty result.
TEST(TextUtils, Justext2TakesEverythingAfterTheLastDot)
{
    const TextCase cases[] = {
        {"a.b.c", "c"},
        {"abc", ""},
        {"photo.JPG", "JPG"},
        {"name.", ""},
        {"/var/data.d/readme", "d/readme"},
        {"https://shop.example.com", "com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(bk::justext2(c.input), c.expected);
    }
}

// The words may stand in any order. A hyphen on its own and repeated blanks do not count as words.
// When no word is left the answer is false, not true for lack of a mismatch.
TEST(TextUtils, WordsoccurNeedsEveryWord)
{
    struct Case {
        const char* words;
        const char* target;
        bool caseSensitive;
        bool expected;
    } cases[] = {
        {"red - shirt", "Red Shirt", false, true},
        {"red - shirt", "Red Shirt", true, false},
        {"Red Shirt", "Red Shirt", true, true},
        {"shirt red", "red cotton shirt", false, true},
        {"red  blue", "red shirt", false, false},
        {"red  shirt", "red shirt", false, true},
        {"", "anything", false, false},
        {" - ", "anything", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.words) + " in " + c.target);
        EXPECT_EQ(bk::wordsoccur(c.words, c.target, c.caseSensitive), c.expected);
    }
}

// The new clause is the first argument and the expression so far the second, yet the result puts
// the old expression first. With nothing so far, the clause comes back alone.
TEST(TextUtils, ExpressionsJoinClauseByClause)
{
    EXPECT_EQ(bk::andtoexpr("not completed", ""), "not completed");
    EXPECT_EQ(bk::andtoexpr("qty > 0", "active"), "active and qty > 0");
    EXPECT_EQ(bk::ortoexpr("completed", ""), "completed");
    EXPECT_EQ(bk::ortoexpr("completed", "x"), "(x) or completed");
    // Each call wraps all that came before: "a" becomes "(a) or b", which is wrapped again before
    // "or c" is added.
    EXPECT_EQ(bk::ortoexpr("c", bk::ortoexpr("b", "a")), "((a) or b) or c");
}

// Commas have to part groups of three, so "1,234,567" passes and "1234,567" does not. A sign, a
// dollar sign or a point alone also passes, so true does not promise a digit. For values that are
// not text the kind decides: integers and doubles pass, currency does not.
TEST(TextUtils, IsnumericReadsTextsByTheNumberRules)
{
    struct Case {
        bk::Value value;
        bool expected;
    } cases[] = {
        {"12", true},
        {"-12.5", true},
        {"+3", true},
        {"$1,234.00", true},
        {"1,234", true},
        {"1,234,567", true},
        {"0", true},
        {"0.5", true},
        {" 12 ", true},
        {"-", true},
        {"$", true},
        {".", true},
        {"007", false},
        {"1.2.3", false},
        {"12a", false},
        {"1-2", false},
        {"$-1", false},
        {"1 2", false},
        {"", false},
        {"   ", false},
        {"12,34,56", false},
        {"1,2,3", false},
        {"1234,567", false},
        {",123", false},
        {"1,23", false},
        {"1,2345", false},
        {"1.234,5", false},
        {bk::Value(42), true},
        {bk::Value(2.5), true},
        {bk::Value(bk::Currency::fromDouble(1.5)), false},
        {bk::Value(bk::Date::fromYmd(2024, 1, 2)), false},
        {bk::Value(true), false},
        {bk::Value(), false},
    };
    for (const auto& c : cases) {
        // The std::string in the middle makes this a concatenation; a char plus a plain literal
        // would be pointer arithmetic.
        SCOPED_TRACE(c.value.typeLetter() + std::string(":") + c.value.toString());
        EXPECT_EQ(bk::isnumeric(c.value), c.expected);
    }
}

// The second argument allows leading zeros and the third refuses blanks at either end. isdigitstr
// follows the defaults: it accepts " 42 " and refuses "042".
TEST(TextUtils, IsnumericFlagsForLeadingZerosAndBlanks)
{
    EXPECT_TRUE(bk::isnumeric("007", true));
    EXPECT_TRUE(bk::isnumeric("0,123", true));
    EXPECT_FALSE(bk::isnumeric(" 12", false, true));
    EXPECT_FALSE(bk::isnumeric("12 ", false, true));
    EXPECT_TRUE(bk::isnumeric("12", false, true));
    EXPECT_TRUE(bk::isdigitstr(" 42 "));
    EXPECT_FALSE(bk::isdigitstr("042"));
    EXPECT_FALSE(bk::isdigitstr("12,34,56"));
}

// True means that the value can be read as a yes or no, not that it is a yes: " no " and "f" pass
// too. Of the numbers, only 0 and 1 qualify, so 2 and 0.5 fail.
TEST(TextUtils, IsbooleanAcceptsTheUsualSpellings)
{
    struct Case {
        bk::Value value;
        bool expected;
    } cases[] = {
        {"Yes", true},   {" no ", true},  {".T.", true},          {"1", true},
        {"f", true},     {"FALSE", true}, {"2", false},           {"yes please", false},
        {"", false},     {bk::Value(true), true},                 {bk::Value(0), true},
        {bk::Value(1.0), true},           {bk::Value(2), false},  {bk::Value(0.5), false},
        {bk::Value(bk::Date::fromYmd(2024, 1, 2)), false},        {bk::Value(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.typeLetter() + std::string(":") + c.value.toString());
        EXPECT_EQ(bk::isboolean(c.value), c.expected);
    }
}

// The empty text passes and so does a leading digit, while an underscore fails. A caller that
// needs a non-empty name has to check that separately.
TEST(TextUtils, IsvalidvarnameAllowsLettersAndDigitsOnly)
{
    EXPECT_TRUE(bk::isvalidvarname("oApp"));
    EXPECT_TRUE(bk::isvalidvarname("1abc"));
    EXPECT_TRUE(bk::isvalidvarname(""));
    EXPECT_FALSE(bk::isvalidvarname("lo_obj"));
    EXPECT_FALSE(bk::isvalidvarname("o.x"));
    EXPECT_FALSE(bk::isvalidvarname("a b"));
}

// A text argument is taken as the name of a global, in any letter case, and the answer is about
// what that global holds. A name holding text or null gives false, just like a name that does not
// exist.
TEST(TextUtils, IsobjectLooksUpGlobalsByName)
{
    bk::GlobalScope app("oApp", bk::Value(bk::Record::make()));
    bk::GlobalScope text("cNotAnObject", bk::Value("x"));
    bk::GlobalScope nothing("oNothing", bk::Value());

    EXPECT_TRUE(bk::isobject("oApp"));
    EXPECT_TRUE(bk::isobject("OAPP"));
    EXPECT_FALSE(bk::isobject("cNotAnObject"));
    EXPECT_FALSE(bk::isobject("oNothing"));
    EXPECT_FALSE(bk::isobject("oMissing"));
    EXPECT_FALSE(bk::isobject("o.x"));
    EXPECT_FALSE(bk::isobject(""));
    // A value that is not text is judged itself, without a lookup.
    EXPECT_TRUE(bk::isobject(bk::Value(bk::Record::make())));
    EXPECT_FALSE(bk::isobject(bk::Value()));
    EXPECT_FALSE(bk::isobject(bk::Value(5)));
}

// The remainder of -3 by 2 is -1 in C++, so a check for a remainder of 1 would miss negative odd
// numbers. Fractions, infinity and NaN are not whole numbers and give false.
TEST(TextUtils, IsevenForWholeNumbersOnly)
{
    struct Case {
        double n;
        bool expected;
    } cases[] = {{-4, true}, {0, true}, {10, true}, {3, false}, {-3, false}, {2.5, false}, {std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(bk::iseven(c.n), c.expected);
    }
}

// Null stays null, and an object also becomes null. The other kinds give the empty value of their
// own type, so a currency stays a currency and a date stays a date.
TEST(TextUtils, EmptyvalKeepsTheKind)
{
    struct Case {
        bk::Value value;
        bk::Value expected;
    } cases[] = {
        {bk::Value(), bk::Value()},
        {bk::Value(bk::Record::make()), bk::Value()},
        {bk::Value("abc"), bk::Value("")},
        {bk::Value(true), bk::Value(false)},
        {bk::Value(7), bk::Value(0)},
        {bk::Value(7.5), bk::Value(0.0)},
        {bk::Value(bk::Currency::fromDouble(3)), bk::Value(bk::Currency{})},
        {bk::Value(bk::Date::fromYmd(2024, 1, 2)), bk::Value(bk::Date{})},
        {bk::Value(bk::DateTime::fromParts(2024, 1, 2, 3)), bk::Value(bk::DateTime{})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.typeLetter());
        EXPECT_EQ(bk::emptyval(c.value), c.expected);
    }
}

TEST(TextUtils, LeastFindsTheSmallest)
{
    EXPECT_EQ(bk::least({9, 3, 7}), bk::Value(3));
    EXPECT_EQ(bk::least({bk::Value(2.5)}), bk::Value(2.5));
    // With no values the result is the logical false, so the caller cannot count on getting a
    // number.
    EXPECT_EQ(bk::least({}), bk::Value(false));
    // Integers, doubles and currency are compared by amount: -1.5 is below the currency value -1
    // and is returned as it was given.
    EXPECT_EQ(bk::least({4, bk::Value(-1.5), bk::Value(bk::Currency::fromDouble(-1))}), bk::Value(-1.5));

    // Ten values are still accepted. The smallest stands last and, after the reversal, first, so
    // the result cannot depend on its position.
    std::vector<bk::Value> ten{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(bk::least(ten), bk::Value(1));
    std::reverse(ten.begin(), ten.end());
    EXPECT_EQ(bk::least(ten), bk::Value(1));
}

TEST(TextUtils, LeastRefusesWhatItCannotCompare)
{
    try {
        bk::least({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
        // Reached only if the call returns; without it, a call that throws nothing would let the
        // test pass.
        FAIL() << "eleven values accepted";
    } catch (const bkRuntimeError& e) {
        EXPECT_EQ(e.number(), bk::err::TooManyArguments);
    }
    try {
        // The text "0" is not converted to a number, so a mix of kinds is refused even where the
        // text looks numeric.
        bk::least({1, bk::Value("0")});
        FAIL() << "a text compared with a number";
    } catch (const bkRuntimeError& e) {
        EXPECT_EQ(e.number(), bk::err::DataTypeMismatch);
    }
}

TEST(TextUtils, RoundupGoesToTheNextWholeNumber)
{
    EXPECT_EQ(bk::roundup(2.1), 3);
    EXPECT_EQ(bk::roundup(2), 2);
    // Goes toward the larger number, not away from zero, so -2.5 becomes -2 and not -3.
    EXPECT_EQ(bk::roundup(-2.5), -2);
}

// GoogleTest builds a new fixture object for each test, so all four globals exist again even after
// an earlier test released some of them. The names differ in case and in where the shared part
// stands.
class RelelikeTest : public ::testing::Test {
protected:
    bk::GlobalScope a{"lcTmpOne", bk::Value(1)};
    bk::GlobalScope b{"LCTMPTWO", bk::Value(2)};
    bk::GlobalScope c{"lcKeep", bk::Value(3)};
    bk::GlobalScope d{"xlcTmp", bk::Value(4)};
};

TEST_F(RelelikeTest, ReleasesMatchingNamesOnly)
{
    // The pattern is matched from the start of the name, without regard to case, and may end
    // before the name does. "lcTmpOne" therefore goes, while "xlcTmp" stays because it begins with
    // another letter.
    bk::relelike("lctmp");
    EXPECT_FALSE(bk::Globals::exists("lcTmpOne"));
    EXPECT_FALSE(bk::Globals::exists("lcTmpTwo"));
    EXPECT_TRUE(bk::Globals::exists("lcKeep"));
    EXPECT_TRUE(bk::Globals::exists("xlcTmp"));
}

TEST_F(RelelikeTest, StarMatchesInsideTheName)
{
    // A leading star lets the rest match anywhere, so "xlcTmp" is now released as well.
    bk::relelike("*tmp*");
    EXPECT_FALSE(bk::Globals::exists("lcTmpOne"));
    EXPECT_FALSE(bk::Globals::exists("xlcTmp"));
    EXPECT_TRUE(bk::Globals::exists("lcKeep"));

    bk::relelike("l*p");
    EXPECT_FALSE(bk::Globals::exists("lcKeep"));
}

TEST_F(RelelikeTest, BlankPatternReleasesNothing)
{
    // Taken after the fixture has made its globals. An empty pattern read as the start of a name
    // would fit every name and release them all.
    const auto before = bk::Globals::names();
    bk::relelike("");
    bk::relelike("  ");
    EXPECT_EQ(bk::Globals::names(), before);
}

} // namespace

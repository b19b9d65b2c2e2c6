/*
 * Checks the bkUPC conversions on plain digit strings: adding a check digit, expanding the short
 * UPC-E form to UPC-A and compressing it back. Input that cannot be converted gives an empty
 * string, while addCheckDigit returns input of the wrong length unchanged.
 */
#include "bkUPC.h"

#include <gtest/gtest.h>

namespace {

struct CodeCase {
    const char* in;
    bool check;
    const char* out;
};

TEST(bkUPC, CheckDigit)
{
    bkUPC u;
    const CodeCase add[] = {
        {"03600029145", false, "036000291452"},
        {"036000291452", false, "036000291452"}, // no second check digit
        {"03600029145   ", false, "036000291452"},
        {"0360002914", false, "0360002914"},     // too short: unchanged
        {"0360002914523", false, "0360002914523"},
    };
    for (const auto& c : add) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(u.addCheckDigit(c.in), c.out);
    }
    // The weighted sum is 3 * 11 + 7 = 40, so the digit is 0 and not 10. For "123" it is 3 * 4 + 2
    // = 14, hence 6.
    EXPECT_EQ(u.calcCheckDigit("07200000009"), "0");
    EXPECT_EQ(u.calcCheckDigit("123"), "6");
    // A character that is no digit counts as 0.
    EXPECT_EQ(u.calcCheckDigit("0360002914X"), u.calcCheckDigit("03600029140"));
}

TEST(bkUPC, ExpandUpcE)
{
    bkUPC u;
    // The last digit picks the layout: "0425261" ends in 1, so 0, 42, 1, 0000 and 526 make
    // "04210000526".
    const CodeCase cases[] = {
        {"0425261", true, "042100005264"},   // d6 = 1
        {"04252614", false, "04210000526"},  // eighth character dropped
        {"0763453", false, "07630000045"},   // d6 = 3
        {"0760453", false, "07600000045"},
        {"0123454", false, "01234000005"},   // d6 = 4
        {"0123457", false, "01234500007"},   // d6 = 5..9
        {" 0425261 ", false, "04210000526"},
        {"042526", false, ""},
        {"042526141", false, ""},
        {"042526X", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(u.convertE2A(c.in, c.check), c.out);
    }
}

TEST(bkUPC, CompressUpcA)
{
    bkUPC u;
    // Rules are tried in order and the first that fits wins: "07600000045" becomes "0760450",
    // although "0760453" expands to the same code.
    const CodeCase cases[] = {
        {"042100005264", true, "04252614"},
        {"076543000058", false, "0765435"},  // last rule; given check digit replaced
        {"076543000058", true, "07654350"},
        {"076543000018", false, ""},         // product below 00005
        {"07630000045", false, "0763453"},
        {"07600000045", false, "0760450"},   // first rule fits first
        {"01234000005", false, "0123454"},
        {"04210001526", false, ""},          // product above 00999
        {"0421000052", false, ""},
        {"0421000052640", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(u.convertA2E(c.in, c.check), c.out);
    }
}

TEST(bkUPC, RoundTripThroughBothForms)
{
    bkUPC u;
    // Short codes such as "0760453" cannot be listed here, because compressing gives the earlier
    // rule's form.
    for (const char* e : {"0425261", "0763453", "0123454", "0123457", "1987659"}) {
        SCOPED_TRACE(e);
        const std::string a = u.convertE2A(e, true);
        ASSERT_EQ(a.size(), 12u);
        EXPECT_EQ(a, u.addCheckDigit(a.substr(0, 11)));
        EXPECT_EQ(u.convertA2E(a, false), e);
    }
}

} // namespace

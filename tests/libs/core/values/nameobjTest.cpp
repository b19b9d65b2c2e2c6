/*
 * Checks the functions that copy records and change the copy, and those that list a record's
 * properties as text. The copying functions return a new record and leave their argument as it
 * was, so the tests look at both the result and the source afterwards. Property names are matched
 * without regard to case, and the listings print them in upper case.
 */
#include "nameobj.h"

#include "bkRuntimeError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// src holds a text, a number and another object, child. The tests keep their own pointer to child,
// so they can tell a shared object from a copied one.
class NameObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        child = bk::Record::make();
        child->set("city", "Dayton");
        src = bk::Record::make();
        src->set("fullName", "Ann Lee");
        src->set("qty", 3);
        src->set("address", bk::Value(child));
    }

    bk::RecordPtr child;
    bk::RecordPtr src;
};

TEST_F(NameObjTest, CloneIsShallowAndIndependent)
{
    bk::RecordPtr copy = bk::clonenameobj(src);
    ASSERT_NE(copy, src);
    EXPECT_EQ(copy->propertyNames(), src->propertyNames());
    EXPECT_EQ(copy->get("fullName"), bk::Value("Ann Lee"));

    copy->set("fullName", "Bob");
    copy->set("extra", 1);
    EXPECT_EQ(src->get("fullName"), bk::Value("Ann Lee"));
    EXPECT_FALSE(src->hasProperty("extra"));

    // Both records point at the same child, so a change made to it through the copy would show in
    // src too.
    EXPECT_EQ(copy->get("address").object(), child);
}

TEST_F(NameObjTest, CloneOfSomethingElseIsEmpty)
{
    for (const bk::Value& v : {bk::Value(), bk::Value(5), bk::Value("oApp")}) {
        SCOPED_TRACE(v.toString());
        bk::RecordPtr r = bk::clonenameobj(v);
        // A value that is not an object gives an empty record and not a null pointer.
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->empty());
    }
}

TEST_F(NameObjTest, CloneReadsOtherObjectsThroughTheirProperties)
{
    auto list = bk::Collection::make();
    const bk::Value item("x");
    list->add(item);
    list->add(item);
    bk::RecordPtr r = bk::clonenameobj(list);
    EXPECT_EQ(r->get("Count"), bk::Value(2));
}

TEST_F(NameObjTest, AddPropToNothingStartsANewObject)
{
    bk::RecordPtr r = bk::addproptonameobj(bk::Value(), "id", 5);
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ(r->nameAt(0), "id");
    EXPECT_EQ(r->get("id"), bk::Value(5));
}

TEST_F(NameObjTest, AddPropKeepsAnExistingValue)
{
    // FULLNAME finds fullName; its value is kept and no fourth property appears.
    bk::RecordPtr r = bk::addproptonameobj(src, "FULLNAME", "Other");
    EXPECT_EQ(r->get("fullName"), bk::Value("Ann Lee"));
    EXPECT_EQ(r->size(), src->size());

    bk::RecordPtr added = bk::addproptonameobj(src, "email", "ann@example.com");
    EXPECT_EQ(added->get("email"), bk::Value("ann@example.com"));
    EXPECT_FALSE(src->hasProperty("email"));
    EXPECT_EQ(src->size(), 3u);

    // Caught by hand because the error number is checked too; FAIL reports a call that returns
    // without throwing.
    try {
        bk::addproptonameobj(src, "", 1);
        FAIL() << "empty property name accepted";
    } catch (const bkRuntimeError& e) {
        EXPECT_EQ(e.number(), bk::err::InvalidArgument);
    }
}

TEST_F(NameObjTest, RemovePropLeavesTheSourceAlone)
{
    bk::RecordPtr r = bk::removepropfromnameobj(src, "QTY");
    EXPECT_FALSE(r->hasProperty("qty"));
    EXPECT_EQ(r->size(), 2u);
    EXPECT_TRUE(src->hasProperty("qty"));

    // Even with nothing to remove, the result is a new record, so changing it would leave src
    // alone.
    bk::RecordPtr same = bk::removepropfromnameobj(src, "missing");
    EXPECT_NE(same, src);
    EXPECT_EQ(same->propertyNames(), src->propertyNames());
}

TEST_F(NameObjTest, TrimTouchesTextsOnly)
{
    auto rec = bk::Record::make();
    rec->set("sku", "AB  ");
    rec->set("lead", "  x ");
    rec->set("qty", 3);
    bk::RecordPtr r = bk::trimnameobj(rec);
    EXPECT_EQ(r->get("sku"), bk::Value("AB"));
    EXPECT_EQ(r->get("lead"), bk::Value("  x"));
    EXPECT_EQ(r->get("qty"), bk::Value(3));
    EXPECT_EQ(rec->get("sku"), bk::Value("AB  "));
}

TEST(ListProps, LinesFollowTheTabRule)
{
    // The text settings outlive the test, so they are saved here and put back at the end; a failed
    // EXPECT does not leave the function and still gets there. century gives the date its
    // four-digit year.
    const bk::TextSettings saved = bk::textSettings();
    bk::setTextSettings(bk::TextSettings{.century = true});
    struct Case {
        const char* name;
        bk::Value value;
        // Eight tabs follow the name, less one for each full four characters: PK gets 8, NAME and
        // PADDED 7, a name of 31 characters 1, and from 32 on none, so the value follows directly.
        // The leading tab comes from the second argument and is not counted.
        std::string line;
    } cases[] = {
        {"name", "ABC", "\tNAME" + std::string(7, '\t') + "\"ABC\"\r\n"},
        {"pk", 12, "\tPK" + std::string(8, '\t') + "12\r\n"},
        {"a", 1.5, "\tA" + std::string(8, '\t') + "1.5\r\n"},
        {"flag", true, "\tFLAG" + std::string(7, '\t') + ".T.\r\n"},
        {"padded", "x   ", "\tPADDED" + std::string(7, '\t') + "\"x\"\r\n"},
        {"due", bk::Value(bk::Date::fromYmd(2024, 3, 5)), "\tDUE" + std::string(8, '\t') + "03/05/2024\r\n"},
        {"n2345678901234567890123456789012", 0, "\tN2345678901234567890123456789012" "0\r\n"},
        {"n23456789012345678901234567890123456789", 0,
         "\tN23456789012345678901234567890123456789" "0\r\n"},
        {"n234567890123456789012345678901", 0, "\tN234567890123456789012345678901\t0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = bk::Record::make();
        rec->set(c.name, c.value);
        EXPECT_EQ(bk::listprops(rec, "\t"), c.line);
    }
    bk::setTextSettings(saved);
}

TEST(ListProps, SortsByNameWithoutCase)
{
    auto rec = bk::Record::make();
    rec->set("zeta", 1);
    rec->set("Alpha", 2);
    rec->set("beta", 3);
    EXPECT_EQ(bk::listprops(rec),
              "ALPHA" + std::string(7, '\t') + "2\r\n" + "BETA" + std::string(7, '\t') + "3\r\n" + "ZETA" +
                  std::string(7, '\t') + "1\r\n");
    EXPECT_EQ(bk::listprops(bk::Value()), "");
}

TEST(ListProps, LongTextsShowAsMemoUnlessAsked)
{
    auto rec = bk::Record::make();
    const std::string longText(300, 'x');
    const std::string edge(254, 'y');
    rec->set("notes", longText);
    // 257 characters as stored but 254 once trimmed. The length is judged after trimming, so this
    // text shows in full, while the 300 characters of longText are replaced by the memo mark
    // unless the third argument asks for them.
    rec->set("body", edge + "   ");
    const std::string tabs(7, '\t');
    EXPECT_EQ(bk::listprops(rec), "BODY" + tabs + "\"" + edge + "\"\r\nNOTES" + tabs + "\"<Memo>\"\r\n");
    EXPECT_EQ(bk::listprops(rec, "", true),
              "BODY" + tabs + "\"" + edge + "\"\r\nNOTES" + tabs + "\"" + longText + "\"\r\n");
}

TEST_F(NameObjTest, ObjectToStrNamesTheClassAndEveryProperty)
{
    const std::string s = bk::objecttostr(src);
    EXPECT_EQ(s.substr(0, s.find("\r\n")), "Empty");
    EXPECT_NE(s.find("FULLNAME = \"Ann Lee\""), std::string::npos);
    EXPECT_NE(s.find("QTY = 3"), std::string::npos);
    // A nested object is named but not opened, so nothing of child, such as Dayton, appears.
    EXPECT_NE(s.find("ADDRESS = (Object)"), std::string::npos);
    EXPECT_EQ(s.find("Dayton"), std::string::npos);
    EXPECT_EQ(bk::objecttostr(bk::Value()), "");
}

} // namespace

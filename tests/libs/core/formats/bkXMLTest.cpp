/*
 * Compares path lookup in two XML wrappers on one sample document: bkXML walks the path from the
 * root's children, one step at a time, while bkChilkatXML looks below its node for the last step's
 * tag. Both return false from loadxml on malformed text and an empty pointer when nothing matches.
 */
#include "bkChilkatXML.h"
#include "bkXML.h"

#include <gtest/gtest.h>

namespace {

// The tag c occurs twice, and its id tells which of the two a lookup has hit.
const char* kDoc = "<root><a><b><c id=\"1\">x</c></b></a><other><c id=\"2\">y</c></other></root>";

TEST(bkXML, SelectFollowsThePathStepByStep)
{
    bkXML x;
    ASSERT_TRUE(x.loadxml(kDoc));
    auto c = x.selectSingleNode("/a / b/c");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->xml(), "<c id=\"1\">x</c>");
    EXPECT_FALSE(x.selectSingleNode("a/c"));       // middle step missing
    EXPECT_FALSE(x.selectSingleNode("root/a"));    // own tag is not part of the path
}

TEST(bkXML, FoundNodesAreCopies)
{
    bkXML x;
    ASSERT_TRUE(x.loadxml(kDoc));
    auto a = x.selectSingleNode("a");
    a->appendChild(*x.createElement("added"));
    EXPECT_EQ(a->xml(), "<a><b><c id=\"1\">x</c></b><added/></a>");
    EXPECT_EQ(x.xml().find("added"), std::string::npos);
}

TEST(bkXML, MalformedTextIsNotLoaded)
{
    bkXML x;
    EXPECT_FALSE(x.loadxml("<a><b></a>"));
    EXPECT_FALSE(x.cErrorText.empty());
    EXPECT_FALSE(x.selectSingleNode("b"));
}

TEST(bkChilkatXML, SelectSearchesTheWholeTreeForTheLastStep)
{
    bkChilkatXML x;
    ASSERT_TRUE(x.loadxml(kDoc));
    auto c = x.selectSingleNode("a/c");            // bkXML gives null here
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getAttribute("id"), "1");
    EXPECT_EQ(c->getAttribute("missing"), "");
    auto other = x.selectSingleNode("other");
    ASSERT_TRUE(other);
    // The search stays below the node it starts from: it gives id 2 here, although the c with id 1
    // comes first in the document.
    EXPECT_EQ(other->selectSingleNode("c")->getAttribute("id"), "2");
    EXPECT_FALSE(x.selectSingleNode("x/none"));
    EXPECT_FALSE(x.wrapNode(pugi::xml_node()));
    EXPECT_FALSE(x.loadxml("<unclosed>"));
}

} // namespace

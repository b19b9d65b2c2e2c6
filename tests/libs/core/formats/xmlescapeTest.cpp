#include "xmlescape.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>

TEST(xmlescape, ReplacesTheThreeBasicEntities)
{
    EXPECT_EQ(bk::xmlescape("a<b>&c"), "a&lt;b&gt;&amp;c");
    EXPECT_EQ(bk::xmlescape("&lt;"), "&amp;lt;");
    EXPECT_EQ(bk::xmlescape("\"it's\""), "\"it's\"");
}

// A parsed text replaces what the document held, with every node, attribute
// and blank-only text of it; a text that does not parse, or has no root,
// leaves the document and the node as they were and says why.
TEST(xmlescape, AParsedTextReplacesTheDocumentAndAFailedOneLeavesItAsItWas)
{
    pugi::xml_document doc;
    std::string error;
    ASSERT_TRUE(bk::parseXmlDocument("<old><a/></old>", doc, error));
    ASSERT_TRUE(bk::parseXmlDocument("<r n=\"1\"><i>x &amp; y</i><i> </i><j/></r>", doc, error)) << error;
    EXPECT_STREQ(doc.document_element().name(), "r");
    EXPECT_EQ(doc.document_element().attribute("n").as_int(), 1);
    EXPECT_STREQ(doc.document_element().child("i").text().get(), "x & y");
    EXPECT_STREQ(doc.document_element().child("i").next_sibling("i").text().get(), " ");
    EXPECT_TRUE(doc.document_element().child("j"));
    EXPECT_FALSE(doc.child("old"));

    for (const char* bad : {"<r><i></r>", "", "just text"}) {
        error.clear();
        EXPECT_FALSE(bk::parseXmlDocument(bad, doc, error)) << bad;
        EXPECT_EQ(error.rfind("XML parse error: ", 0), 0u) << bad;
        EXPECT_STREQ(doc.document_element().name(), "r") << bad;
    }

    auto shared = std::make_shared<pugi::xml_document>();
    pugi::xml_node root;
    ASSERT_TRUE(bk::loadXmlRoot("<a><b>1</b></a>", shared, root, error));
    const auto first = shared;
    EXPECT_STREQ(root.child("b").text().get(), "1");
    EXPECT_FALSE(bk::loadXmlRoot("<a>", shared, root, error));
    EXPECT_EQ(shared, first);
    EXPECT_STREQ(root.child("b").text().get(), "1");
}

/*
 * Checks how XML becomes a tree of values by two ways of one serializer. deserializeXML takes text
 * and lets the first two children decide between a list and an object, dropping some wrapper tags;
 * deserializeNode takes a parsed pugi node and keeps child tags. Trees are compared as the compact
 * text that shape gives, so one string covers values and member order. The error text and the
 * option flags stay in the serializer between calls, which is why several tests reuse one object.
 */
#include "bkXMLSerializer.h"

#include "ValueShape.h"

#include <gtest/gtest.h>

namespace {

using bk::test::shape;

struct TreeCase {
    const char* xml;
    const char* tree;
};
// Orders with two Order children gives a list, but with a single one the Order tag drops out and
// its members move up, so the shape depends on the number of rows. A single child that is a leaf,
// like only, keeps its name.
const TreeCase kTreeCases[] = {
    {"<Orders><Order><id>1</id><total>9.5</total></Order><Order><id>2</id><total>3</total></Order></Orders>",
     "{Orders:[{id:'1',total:'9.5'},{id:'2',total:'3'}]}"},
    {"<Orders><Order><id>1</id><total>9.5</total></Order></Orders>", "{Orders:{id:'1',total:'9.5'}}"}, // collapse
    {"<r><a>1</a><b>2</b><c>3</c></r>", "{r:{a:'1',b:'2',c:'3'}}"},
    {"<my-root><a>1</a><b/></my-root>", "{myroot:{a:'1',b:''}}"},
    {"<r><x>1</x><x>2</x><y>3</y></r>", "{r:['1','2','3']}"},              // first two tags decide
    {"<r><x>1</x><y>2</y><x>3</x></r>", "{r:{x:'3',y:'2'}}"},              // a later x overwrites
    {"<r><only>1</only></r>", "{r:{only:'1'}}"},
    {"<r><w><a>1</a><b>2</b></w></r>", "{r:{a:'1',b:'2'}}"},               // wrapper's tag vanishes
    {"<r>leaf</r>", "{r:null}"},
    {"<r><A>1</A><a>2</a></r>", "{r:{A:'2'}}"},                             // names compare without case
    {"<r><n attr=\"x\">5 &amp; 6</n><m><![CDATA[<b>]]></m></r>", "{r:{n:'5 & 6',m:'<b>'}}"},
};

TEST(bkXMLSerializer, ListAndCollapseRules)
{
    bkXMLSerializer s;
    for (const auto& c : kTreeCases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(shape(s.deserializeXML(c.xml)), c.tree);
        EXPECT_TRUE(s.cErrorText.empty());
    }
}

TEST(bkXMLSerializer, StartTagAndRootProperty)
{
    bkXMLSerializer s;
    const char* xml = "<resp><meta><n>2</n></meta><items><item><id>7</id></item><item><id>8</id></item></items></resp>";
    EXPECT_EQ(shape(s.deserializeXML(xml, "items")), "{items:[{id:'7'},{id:'8'}]}");
    // A start tag that is not found gives null with cErrorText still empty; the error text is what
    // tells this apart from malformed XML.
    EXPECT_TRUE(s.deserializeXML(xml, "nothere").isNull());
    EXPECT_TRUE(s.cErrorText.empty());
    EXPECT_TRUE(s.deserializeXML(xml, "resp").isNull()); // the root itself is not a candidate
    // Without the root property the content comes back bare, {n:'2'} with no meta around it.
    s.lIncludeRootTagAsProperty = false;
    EXPECT_EQ(shape(s.deserializeXML(xml, "meta")), "{n:'2'}");
}

TEST(bkXMLSerializer, MalformedXmlIsAnErrorNotAnEmptyTree)
{
    bkXMLSerializer s;
    for (const char* bad : {"<a><b>1</a>", "", "not xml at all", "<a>"}) {
        SCOPED_TRACE(bad);
        const bk::Value v = s.deserializeXML(bad);
        EXPECT_TRUE(v.isNull());
        EXPECT_FALSE(s.cErrorText.empty());
    }
    // A good read after a failure has to clear cErrorText, or the old message would make it look
    // failed.
    s.deserializeXML("<a><b>1</b></a>");
    EXPECT_TRUE(s.cErrorText.empty());
}

TEST(bkXMLSerializer, OlderRulesKeepEveryTagAndCanReadAttributes)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<r><w><a>1</a></w><e/><x k=\"1\" j=\"2\">t</x></r>"));
    bkXMLSerializer s;
    const pugi::xml_node r = doc.document_element();
    // The tag of the node passed in does not appear in the result.
    EXPECT_EQ(shape(bk::Value(std::shared_ptr<bk::Object>(s.deserializeNode(r)))), "{w:{a:'1'},e:'',x:'t'}");
    // With attributes on, just the element that has some changes form; w and e stay as they were.
    s.lIgnoreAttributes = false;
    EXPECT_EQ(shape(bk::Value(std::shared_ptr<bk::Object>(s.deserializeNode(r)))),
              "{w:{a:'1'},e:'',x:{Content:'t',Attributes:{k:'1',j:'2'}}}");

    ASSERT_TRUE(doc.load_string("<r><i>1</i><i>2</i><j>3</j></r>"));
    // The merged list is stored under j, the tag of the last child, not under i.
    EXPECT_EQ(shape(bk::Value(std::shared_ptr<bk::Object>(s.deserializeNode(doc.document_element())))),
              "{j:['1','2','3']}");
    // A leaf gives an empty object and not null, as the result is dereferenced here.
    EXPECT_TRUE(s.deserializeNode(doc.document_element().first_child())->empty());
}

TEST(bkXMLSerializer, OlderRulesTraceEveryThousandthChild)
{
    std::string xml = "<feed>";
    for (int i = 0; i < 2001; ++i) xml += "<p>" + std::to_string(i) + "</p>";
    xml += "</feed>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    bkXMLSerializer s;
    std::vector<std::string> traces;
    s.onTrace = [&](const std::string& t) { traces.push_back(t); };
    s.deserializeNode(doc.document_element());
    EXPECT_EQ(traces, (std::vector<std::string>{"Processing node 1000 of feed", "Processing node 2000 of feed"}));
}

} // namespace

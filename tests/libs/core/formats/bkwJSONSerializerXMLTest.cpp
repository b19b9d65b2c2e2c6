/*
 * Runs deserializeXML of the JSON serializer over a table of texts and compares the trees, printed
 * by shape, with the expected strings. Children with the same tag gather in a collection under
 * that tag wherever they stand, and wrapper tags stay in the tree, unlike in bkXMLSerializer,
 * where the first two children decide.
 */
#include "bkwJSONSerializer.h"

#include "ValueShape.h"

#include <gtest/gtest.h>

namespace {

using bk::test::shape;

struct XmlCase {
    const char* title;
    const char* xml;
    const char* tree;
};
// A tag that occurs once gives a plain member and a repeated one a list, so code that walks the
// tree must handle both forms of InvoiceDetail. For x, y, x the list takes the place of the first
// x. The last case keeps a raw CR LF, which standard XML line-end handling would reduce to a line
// feed.
const XmlCase kCases[] = {
    {"a one-line Invoice: its line a plain object",
     "<Invoice><InvoiceNumber>1001</InvoiceNumber><Details><InvoiceDetail><SKU>A1</SKU><Quantity>2</Quantity>"
     "</InvoiceDetail></Details></Invoice>",
     "{Invoice:{InvoiceNumber:'1001',Details:{InvoiceDetail:{SKU:'A1',Quantity:'2'}}}}"},
    {"a three-line Invoice: its lines a collection",
     "<Invoice><InvoiceNumber>1002</InvoiceNumber><Details>"
     "<InvoiceDetail><SKU>A1</SKU></InvoiceDetail><InvoiceDetail><SKU>B2</SKU></InvoiceDetail>"
     "<InvoiceDetail><SKU>C3</SKU><Product><ProductNumber>7</ProductNumber></Product></InvoiceDetail>"
     "</Details><Notes/></Invoice>",
     "{Invoice:{InvoiceNumber:'1002',Details:{InvoiceDetail:[{SKU:'A1'},{SKU:'B2'},{SKU:'C3',Product:{ProductNumber:'7'}}]},"
     "Notes:''}}"},
    {"repeats that are not the first two children",
     "<r><y>0</y><x>1</x><x>2</x></r>", "{r:{y:'0',x:['1','2']}}"},
    {"repeats apart from each other", "<r><x>1</x><y>2</y><x>3</x></r>", "{r:{x:['1','3'],y:'2'}}"},
    {"text and CDATA of a leaf", "<r><n a=\"x\">5 &amp; 6</n><m><![CDATA[<b>]]></m></r>", "{r:{n:'5 & 6',m:'<b>'}}"},
    {"a root without children", "<r>leaf</r>", "{r:'leaf'}"},
    {"line ends as written", "<r><n>a&#13;&#10;b\r\nc</n></r>", "{r:{n:'a\r\nb\r\nc'}}"},
};

TEST(bkwJSONSerializer, DeserializeXMLNamesTheRootAndKeepsRepeatedChildrenAsCollections)
{
    bkwJSONSerializer s;
    for (const XmlCase& c : kCases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(shape(s.deserializeXML(c.xml)), c.tree);
        EXPECT_TRUE(s.cErrorText.empty());
    }
}

TEST(bkwJSONSerializer, DeserializeXMLOfMalformedTextIsNullWithTheReason)
{
    bkwJSONSerializer s;
    // Empty text is an error here, whereas deserializeJSON turns it into an empty record.
    for (const char* bad : {"<Invoice><SKU>A1</Invoice>", "", "just text"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(s.deserializeXML(bad).isNull());
        EXPECT_FALSE(s.cErrorText.empty());
    }
}

} // namespace

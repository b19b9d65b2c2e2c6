/*
 * Checks the XML and JSON components that bkObjectFactory creates by key: reading, building,
 * printing and refusing input. The fixture sets the table folder and initialises a factory, and
 * component() turns a key into an object of the expected type that the test owns. The XML tests
 * feed the output of one document into another, so printing and parsing check each other.
 */
#include "ObjectKitTestSupport.h"

#include "bkChilkatJSON.h"
#include "bkChilkatXML.h"

#include <memory>

using namespace kit;

namespace {

// The component library's XML document and JSON object as the application
// gets them: by the component keys through the shipped name table.
class ComponentDocuments : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Set before the factory is initialised, so that keys are looked up in the shipped tables.
        bk::ReferenceTables::setFolder(WEXMORA_TABLES_DIR);
        shipped = std::make_unique<bkObjectFactory>();
        shipped->init();
    }
    void TearDown() override
    {
        // Released before the base class tears down, the reverse of the order in SetUp.
        shipped.reset();
        KitTest::TearDown();
    }
    template <typename T>
    std::unique_ptr<T> component(const char* key)
    {
        // The object stays owned here until the cast has succeeded. An object of another type is
        // deleted on return and the caller gets null; only a match is released into the typed
        // pointer.
        std::unique_ptr<QObject> o(shipped->make(QString::fromLatin1(key)));
        T* t = qobject_cast<T*>(o.get());
        EXPECT_NE(t, nullptr) << key;
        if (t) o.release();
        return std::unique_ptr<T>(t);
    }
    std::unique_ptr<bkObjectFactory> shipped;
};

TEST_F(ComponentDocuments, XmlReadsTheRootTextOfAWrappedDocument)
{
    auto outer = component<bkChilkatXML>("chilkatXml");
    ASSERT_TRUE(outer);
    // A document carried as the escaped text of another one's root.
    ASSERT_TRUE(outer->loadxml("<?xml version=\"1.0\"?><string xmlns=\"urn:x\">&lt;a&gt;&lt;b&gt;1 &amp;amp; 2&lt;/b&gt;&lt;/a&gt;</string>"));
    EXPECT_EQ(outer->tag(), "string");
    // Reading the text undoes one level of escaping, so &amp;amp; becomes &amp; and the result is
    // itself well-formed XML. The second parse undoes the next level.
    EXPECT_EQ(outer->content(), "<a><b>1 &amp; 2</b></a>");
    auto inner = component<bkChilkatXML>("chilkatXml");
    ASSERT_TRUE(inner->loadxml(outer->content()));
    ASSERT_EQ(inner->numChildren(), 1);
    EXPECT_EQ(inner->firstChild()->content(), "1 & 2");
    EXPECT_FALSE(inner->loadxml("not xml"));
    EXPECT_FALSE(inner->cErrorText.empty());
}

TEST_F(ComponentDocuments, XmlBuildsADocumentWithItsDeclaration)
{
    auto doc = component<bkChilkatXML>("chilkatXml");
    ASSERT_TRUE(doc);
    doc->clear();
    EXPECT_EQ(doc->numChildren(), 0);
    doc->setTag("Order");
    auto line = doc->newChild("Line", "a<b");
    ASSERT_TRUE(line);
    // A child handle writes into the same document.
    line->newChild("Qty", "2");
    EXPECT_EQ(doc->newChild("", "x"), nullptr);
    auto other = component<bkChilkatXML>("chilkatXml");
    ASSERT_TRUE(other->loadxml("<Note kind=\"x\"><T>hi</T></Note>"));
    EXPECT_TRUE(doc->addChildTree(*other));
    // Only direct children count: Line and Note, but not Qty, which sits inside Line.
    EXPECT_EQ(doc->numChildren(), 2);
    EXPECT_EQ(doc->firstChild()->tag(), "Line");
    const std::string text = doc->getXml();
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << text;
    // Unlike getXml(), xml() gives the tree without the declaration.
    EXPECT_EQ(doc->xml(), "<Order><Line>a&lt;b<Qty>2</Qty></Line><Note kind=\"x\"><T>hi</T></Note></Order>");
    // The printed document reads back as the same tree.
    auto again = component<bkChilkatXML>("chilkatXml");
    ASSERT_TRUE(again->loadxml(text));
    EXPECT_EQ(again->numChildren(), 2);
}

TEST_F(ComponentDocuments, JsonKeepsTheMembersInTheOrderOfTheText)
{
    auto json = component<bkChilkatJSON>("chilkatJson");
    ASSERT_TRUE(json);
    ASSERT_TRUE(json->load(R"({"Zeta":"last letter","Alpha":12.5,"Mid":true,"Nil":null,"List":[1,"a"]})"));
    ASSERT_EQ(json->size(), 5);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Zeta", "last letter"}, {"Alpha", "12.5"}, {"Mid", "true"}, {"Nil", ""}, {"List", "[1,\"a\"]"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(json->nameAt(i), expected[i].first);
        EXPECT_EQ(json->stringAt(i), expected[i].second);
    }
    // Positions run from 0 to 4 here; one past either end must be answered, not fail.
    EXPECT_EQ(json->nameAt(5), "");
    EXPECT_EQ(json->stringAt(-1), "");
}

TEST_F(ComponentDocuments, JsonRefusesTextThatIsNotOneObject)
{
    auto json = component<bkChilkatJSON>("chilkatJson");
    ASSERT_TRUE(json);
    // A valid object is loaded first, so a size of 0 afterwards shows that a refused text also
    // drops the earlier members.
    ASSERT_TRUE(json->load(R"({"a":"1"})"));
    for (const char* text : {"", "[1,2]", "\"text\"", "{\"a\":", "12"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(json->load(text));
        EXPECT_EQ(json->size(), 0);
    }
}

} // namespace

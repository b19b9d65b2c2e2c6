/*
 * Gets the format helpers from the object factory by key and gives each a short job, so a wrong
 * row in the lookup tables shows as a wrong class or a wrong result. The fixture points the tables
 * at their folder and creates the factory; its make method checks the class of what comes back and
 * passes ownership to the test. Options are set by property name through QObjectAdapter. Further
 * tests pin how the XML and JSON documents load, build and refuse content.
 */
#include "ObjectKitTestSupport.h"

#include "Cursor.h"
#include "TextCompare.h"
#include "bkChilkatCSV.h"
#include "bkChilkatJSON.h"
#include "bkChilkatXML.h"
#include "bkDate.h"
#include "bkHTML.h"
#include "bkXML.h"
#include "bkXMLBuilder.h"
#include "bkXMLSerializer.h"
#include "bkwJSONSerializer.h"

#include <memory>

using namespace kit;

namespace {

// The text helpers as the application gets them: by key, through the
// shipped class-lookup tables, with the error manager of the kit in place.
class TextFormatsFactory : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Set before the factory exists, so that it cannot look up a key in tables from another
        // folder.
        bk::ReferenceTables::setFolder(WEXMORA_TABLES_DIR);
        shipped = std::make_unique<bkObjectFactory>();
        shipped->init();
    }
    void TearDown() override
    {
        // Runs in the reverse order of SetUp: the factory goes first, while the kit's surroundings
        // still stand.
        shipped.reset();
        KitTest::TearDown();
    }

    template <typename T>
    std::unique_ptr<T> make(const QString& key, const QVariantList& values = {})
    {
        // o owns the new object until its class is confirmed. If the class is wrong, o deletes the
        // object on return and the caller gets null.
        std::unique_ptr<QObject> o(shipped->make(key, {}, {}, values));
        T* t = qobject_cast<T*>(o.get());
        // An ASSERT macro cannot be used in a function that returns a value, so the failure is
        // recorded here and callers assert on the pointer.
        EXPECT_NE(t, nullptr) << key.toStdString() << " gave " << (o ? o->metaObject()->className() : "null");
        // Without the release both pointers would own the object and delete it twice.
        if (t) o.release();
        return std::unique_ptr<T>(t);
    }

    std::unique_ptr<bkObjectFactory> shipped;
};

TEST_F(TextFormatsFactory, HtmlKeyGivesTheHtmlHelper)
{
    for (const char* key : {"html", "HTML"}) { // the XML builder's member key
        SCOPED_TRACE(key);
        auto h = make<bkHTML>(QString::fromLatin1(key));
        ASSERT_TRUE(h);
        EXPECT_EQ(h->escape("caf\xC3\xA9"), "caf&eacute;");
        // With this option unEscape removes the tags as well as decoding the entity, so the b
        // element leaves just its text.
        ASSERT_TRUE(bk::QObjectAdapter::writeProperty(h.get(), "lUseChilkatHTMLtoText", true));
        EXPECT_EQ(h->unEscape("<b>caf&eacute;</b>"), "caf\xC3\xA9");
    }
}

TEST_F(TextFormatsFactory, XmlKeysGiveTheXmlHelpers)
{
    auto s = make<bkXMLSerializer>(QStringLiteral("xml"));
    ASSERT_TRUE(s);
    const char* doc = "<resp><meta><n>2</n></meta></resp>";
    // Leaves out the meta level, so n can be read straight from the returned object.
    ASSERT_TRUE(bk::QObjectAdapter::writeProperty(s.get(), "lIncludeRootTagAsProperty", false));
    const bk::Value meta = s->deserializeXML(doc, "meta");
    ASSERT_TRUE(meta.isObject());
    EXPECT_EQ(meta.object()->getProperty("n").text(), "2");

    auto b = make<bkXMLBuilder>(QStringLiteral("xmlBuilder"));
    ASSERT_TRUE(b);
    EXPECT_EQ(std::string(b->getTextElement("qty", bk::Value(3)).text().as_string()), "3");
    // The letter is code point 233 and is written as a number here, while the HTML helper above
    // writes the named form.
    EXPECT_EQ(b->htmlEncode("\xC3\xA9", true), "&#233;");

    // No row: the key is the class name.
    auto x = make<bkXML>(QStringLiteral("bkXML"));
    ASSERT_TRUE(x);
    ASSERT_TRUE(x->loadxml(doc));
    EXPECT_EQ(x->selectSingleNode("meta/n")->xml(), "<n>2</n>");

    // The word chilkat sends the key to the component sub-factory.
    auto c = make<bkChilkatXML>(QStringLiteral("bkChilkatXML"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "chilkat.bkxml");
    ASSERT_TRUE(c->loadxml("<a><b id=\"7\"/></a>"));
    EXPECT_EQ(c->selectSingleNode("b")->getAttribute("id"), "7");
}

TEST_F(TextFormatsFactory, JsonKeyInAnyCaseGivesTheSerializer)
{
    bk::DataSession session;
    bk::SessionScope scope(session);
    auto stock = bk::Cursor::create("SKU C(2),QTY I", "stock");
    stock->append({bk::Value("A"), bk::Value(1)});
    session.open(stock);

    for (const char* key : {"json", "JSON"}) {
        SCOPED_TRACE(key);
        auto j = make<bkwJSONSerializer>(QString::fromLatin1(key));
        ASSERT_TRUE(j);
        // The alias is the caller's, although the object has a session of its own.
        EXPECT_EQ(j->serializeCursor("stock"), R"([{"sku":"A ","qty":1}])");
        const bk::Value v = j->deserializeJSON(R"({"Id":5})");
        ASSERT_TRUE(v.isObject());
        EXPECT_EQ(j->serialize(v), R"({"id":5})");
    }
}

TEST_F(TextFormatsFactory, JsonCursorFaultGoesToTheErrorManager)
{
    auto j = make<bkwJSONSerializer>(QStringLiteral("json"));
    ASSERT_TRUE(j);
    // With the error manager in place the fault is logged and control leaves by ReturnToMaster,
    // not by the bkRuntimeError that the bare serializer throws.
    EXPECT_THROW(j->serializeCursor("missing"), bk::ReturnToMaster);
    auto rows = logRows();
    ASSERT_EQ(rows->reccount(), 1);
    // The full name has 33 characters, so the row is expected to end in serializeCur.
    rows->goTop();
    // The log's procedure field holds 30 characters.
    EXPECT_EQ(bk::rtrim(rows->get("procedure").text()), std::string("bkwJSONSerializer:serializeCursor").substr(0, 30));
}

TEST_F(TextFormatsFactory, DateKeyTakesTheInitialValue)
{
    auto d = make<bkDate>(QStringLiteral("date"), {QStringLiteral("2023-01-15T08:49:37")});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->toYYYYMMDD("-"), "2023-01-15");
    ASSERT_TRUE(bk::QObjectAdapter::writeProperty(d.get(), "lIncludeMS", true));
    // rfind from position 0 can match at the start alone, so this tests a prefix; what follows the
    // milliseconds is not pinned.
    EXPECT_EQ(d->toISO_8601().rfind("2023-01-15T08:49:37.000", 0), 0u);
    ASSERT_TRUE(bk::QObjectAdapter::writeProperty(d.get(), "lConvertToGMT", true));
    // Writing the property is enough to change the offset; no conversion call comes in between.
    EXPECT_EQ(d->cTimeStampOffset, "Z");

    auto empty = make<bkDate>(QStringLiteral("date"));
    ASSERT_TRUE(empty);
    // Without an initial value the object holds an empty date, not the current one.
    EXPECT_TRUE(empty->toT().isEmpty());
}

// The component library's XML document and JSON object.
TEST_F(TextFormatsFactory, XmlReadsTheRootTextOfAWrappedDocument)
{
    auto outer = make<bkChilkatXML>(QStringLiteral("chilkatXml"));
    ASSERT_TRUE(outer);
    // A document carried as the escaped text of another one's root.
    ASSERT_TRUE(outer->loadxml("<?xml version=\"1.0\"?><string xmlns=\"urn:x\">&lt;a&gt;&lt;b&gt;1 &amp;amp; 2&lt;/b&gt;&lt;/a&gt;</string>"));
    EXPECT_EQ(outer->tag(), "string");
    // Loading takes off one level of escaping: the doubly escaped ampersand is still escaped here,
    // as the inner document needs it. The second load below turns it into a bare one.
    EXPECT_EQ(outer->content(), "<a><b>1 &amp; 2</b></a>");
    auto inner = make<bkChilkatXML>(QStringLiteral("chilkatXml"));
    ASSERT_TRUE(inner->loadxml(outer->content()));
    ASSERT_EQ(inner->numChildren(), 1);
    EXPECT_EQ(inner->firstChild()->content(), "1 & 2");
    EXPECT_FALSE(inner->loadxml("not xml"));
    EXPECT_FALSE(inner->cErrorText.empty());
}

TEST_F(TextFormatsFactory, XmlBuildsADocumentWithItsDeclaration)
{
    auto doc = make<bkChilkatXML>(QStringLiteral("chilkatXml"));
    ASSERT_TRUE(doc);
    doc->clear();
    EXPECT_EQ(doc->numChildren(), 0);
    doc->setTag("Order");
    // The text is given unescaped; the markup character in it is escaped when the document is
    // printed.
    auto line = doc->newChild("Line", "a<b");
    ASSERT_TRUE(line);
    // A child handle writes into the same document.
    line->newChild("Qty", "2");
    // A child without a tag is refused with null, and the count below shows that nothing was
    // added.
    EXPECT_EQ(doc->newChild("", "x"), nullptr);
    auto other = make<bkChilkatXML>(QStringLiteral("chilkatXml"));
    ASSERT_TRUE(other->loadxml("<Note kind=\"x\"><T>hi</T></Note>"));
    EXPECT_TRUE(doc->addChildTree(*other));
    // Line and Note are counted; Qty sits below Line and is not.
    EXPECT_EQ(doc->numChildren(), 2);
    EXPECT_EQ(doc->firstChild()->tag(), "Line");
    // getXml puts the declaration in front, while xml further down gives the tree alone.
    const std::string text = doc->getXml();
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << text;
    EXPECT_EQ(doc->xml(), "<Order><Line>a&lt;b<Qty>2</Qty></Line><Note kind=\"x\"><T>hi</T></Note></Order>");
    // The printed document reads back as the same tree.
    auto again = make<bkChilkatXML>(QStringLiteral("chilkatXml"));
    ASSERT_TRUE(again->loadxml(text));
    EXPECT_EQ(again->numChildren(), 2);
}

TEST_F(TextFormatsFactory, JsonKeepsTheMembersInTheOrderOfTheText)
{
    auto json = make<bkChilkatJSON>(QStringLiteral("chilkatJson"));
    ASSERT_TRUE(json);
    // The names are not in alphabetical order, so an object that sorted its members would fail.
    // Values are of different kinds because stringAt gives them all as text, a list as compact
    // JSON.
    ASSERT_TRUE(json->load(R"({"Zeta":"last letter","Alpha":12.5,"Mid":true,"Nil":null,"List":[1,"a"]})"));
    ASSERT_EQ(json->size(), 5);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Zeta", "last letter"}, {"Alpha", "12.5"}, {"Mid", "true"}, {"Nil", ""}, {"List", "[1,\"a\"]"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(json->nameAt(i), expected[i].first);
        EXPECT_EQ(json->stringAt(i), expected[i].second);
    }
    // An index out of range gives empty text, just as a null value does, so size is what tells the
    // two apart.
    EXPECT_EQ(json->nameAt(5), "");
    EXPECT_EQ(json->stringAt(-1), "");
}

TEST_F(TextFormatsFactory, JsonRefusesTextThatIsNotOneObject)
{
    auto json = make<bkChilkatJSON>(QStringLiteral("chilkatJson"));
    ASSERT_TRUE(json);
    // Loads something first, so that the sizes below show that a failed load also drops the
    // earlier content.
    ASSERT_TRUE(json->load(R"({"a":"1"})"));
    // The list, the quoted text and the number are valid JSON, but the document has to be an
    // object.
    for (const char* text : {"", "[1,2]", "\"text\"", "{\"a\":", "12"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(json->load(text));
        EXPECT_EQ(json->size(), 0);
    }
}

} // namespace

TEST_F(TextFormatsFactory, CsvKeyGivesTheCsvDocument)
{
    auto csv = make<bkChilkatCSV>(QStringLiteral("chilkatCSV"));
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->name(), "chilkat.csv");
    EXPECT_TRUE(csv->loadFromString("A\n1\n"));
    // The first line gives the column names, so row 0 is the line holding 1, and the column A is
    // found as a.
    EXPECT_EQ(csv->getCellByName(0, "a"), "1");
}

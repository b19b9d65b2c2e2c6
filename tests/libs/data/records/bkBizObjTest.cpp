/*
 * Checks the business object from field specs to files: specs give the cursor its fields, XML
 * elements or records fill its rows, and defaults, filters, tags and deletions decide what is then
 * seen. Customers supplies the specs and a counting hook for most tests, and OrderedCustomers adds
 * tags for the file tests. Many checks rest on the record pointer, so the order of inserts, moves
 * and deletes within a test matters. Tests that touch the disk work in a temporary folder.
 */
#include "DataTestSupport.h"
#include "bkBizObj.h"
#include "bkObjectFactory.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "FreeTable.h"

using namespace bk;

namespace {

using datatest::ensureApp;

// A subclass the way the service layers write them: specs, a default, and a
// hook that sees every incoming record.
class Customers : public bkBizObj {
public:
    Customers()
    {
        ensureApp();
        setAlias(QStringLiteral("customers"));
        // Each spec is an element path, a type and an optional star for read-only, separated by
        // bars. The third one becomes the field Account.
        setupFieldArray(QStringLiteral("ListID C(10)|Name C(31)|SalesOrPurchase/AccountRef/FullName C(20)|"
                                       "Balance N(12,2)*|Status C(8)|Active L|"));
        init();
    }
    void setFieldDefaults() override { setFieldDefault(QStringLiteral("Status"), Value("NEW")); }
    // Counts the records that passed through the hook below, which tells a fill that goes through
    // setRecord from one that writes the row directly.
    int seenBySetRecord = 0;

protected:
    void beforeSetRecord(const RecordPtr&) override { ++seenBySetRecord; }
};

// A value of another type becomes a marker string, so a comparison fails with a readable message.
std::string text(const Value& v) { return v.isText() ? v.text() : std::string("<not text>"); }

} // namespace

struct NamingCase {
    const char* spec;
    const char* field;
    const char* type;
    bool readOnly;
};
// The name comes from the path: a "Ref/FullName" ending shrinks to the part before Ref, address
// parts join their parent ("BillAddress/City" gives BillAddressCity), and otherwise the last
// element counts. The star moves from the type into the read-only flag.
const NamingCase kNaming[] = {
    {"ListID C(30)", "ListID", "C(30)", false},
    {"TimeModified T*", "TimeModified", "T", true},
    {"BillAddress/City C(31)", "BillAddressCity", "C(31)", false},
    {"ShipAddressBlock/Addr1 C(41)", "ShipAddressAddr1", "C(41)", false},
    {"CustomerTypeRef/FullName C(30)", "CustomerType", "C(30)", false},
    {"SalesOrPurchase/Desc M", "Desc", "M", false},
    {"SalesOrPurchase/AccountRef/FullName C(159)", "Account", "C(159)", false},
    {"QuantityOnHand N(12,2)*", "QuantityOnHand", "N(12,2)", true},
    {"Line/Item/Amount Y", "Amount", "Y", false},
    {"Item~id C(10)", "Itemid", "C(10)", false},
};

TEST(bkBizObjFieldSpecs, NamingRules)
{
    for (const auto& c : kNaming) {
        SCOPED_TRACE(c.spec);
        const auto s = bkBizObj::parseFieldSpec(c.spec);
        EXPECT_EQ(s.name, c.field);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.readOnly, c.readOnly);
    }
    // The part after the tilde is an attribute of the element, so it is kept apart from the path
    // although the field name joins the two.
    const auto attr = bkBizObj::parseFieldSpec("Item~id C(10)");
    EXPECT_EQ(attr.path, "Item");
    EXPECT_EQ(attr.attribute, "id");
}

TEST(bkBizObjFieldSpecs, FieldListAndSetup)
{
    Customers o;
    EXPECT_EQ(o.aCursorFields().size(), 6); // the trailing "|" adds no spec
    EXPECT_EQ(o.getFields(),
              "ListID C(10),Name C(31),Account C(20),Balance N(12,2),Status C(8),Active L");
    EXPECT_EQ(o.getFields("|").count('|'), 5);
    // An empty spec string is refused and leaves the earlier specs in force.
    EXPECT_FALSE(o.setupFieldArray(QString()));
    EXPECT_EQ(o.aCursorFields().size(), 6); // left as it was
}

struct CastCase {
    const char* text;
    char type;
    Value expected;
};

TEST(bkBizObjCast, CastXML)
{
    Customers o;
    // A percent sign divides by 100, so "12.5%" gives 0.125. Text that is no number gives 0, the
    // word true counts in either case while "1" is false, and the type letter G yields an empty
    // value.
    const CastCase cases[] = {
        {"12.5%", 'N', Value(0.125)},
        {"15%", 'Y', Value(0.15)},
        {"42.75", 'N', Value(42.75)},
        {"abc", 'N', Value(0.0)},
        {"true", 'L', Value(true)},
        {"TRUE", 'L', Value(true)},
        {"1", 'L', Value(false)},
        {"Tom &amp; Jerry", 'C', Value("Tom & Jerry")},
        {"01/31/2024", 'D', Value(Date::fromYmd(2024, 1, 31))},
        {"01/31/2024 02:05:09 PM", 'T', Value(DateTime::fromParts(2024, 1, 31, 14, 5, 9))},
        {"x", 'G', Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.type);
        const Value v = o.castXML(c.text, c.type);
        // Numbers are compared with a tolerance because a division such as 15 / 100 need not give
        // the exact bits of the literal.
        if (c.expected.isNumber()) EXPECT_DOUBLE_EQ(v.toDouble(), c.expected.toDouble());
        else EXPECT_EQ(v, c.expected);
    }
}

TEST(bkBizObjCast, CastToXML)
{
    Customers o;
    EXPECT_EQ(o.castToXML(Value("  padded   ")), "padded");
    EXPECT_EQ(o.castToXML(Value(true)), "true");
    EXPECT_EQ(o.castToXML(Value(false)), "false");
    EXPECT_EQ(o.castToXML(Value(12.5)), "12.5");
    EXPECT_EQ(o.castToXML(Value(int64_t(7))), "7");
    EXPECT_EQ(o.castToXML(Value(Date::fromYmd(2024, 2, 3))), "02/03/2024");
    // Midnight is written as hour 12 with AM in the twelve-hour form.
    EXPECT_EQ(o.castToXML(Value(DateTime::fromParts(2024, 2, 3, 0, 0, 1))), "02/03/2024 12:00:01 AM");
    // An empty value gives no string at all, which a caller can tell apart from an empty text.
    EXPECT_FALSE(o.castToXML(Value()).has_value());
}

// The record element has no Name child of its own; a Name sits inside Contact.
const char* kCustomerXml = R"(<CustomerRet>
  <ListID>80000001</ListID>
  <Contact><Name>Nested Name</Name></Contact>
  <SalesOrPurchase><AccountRef><FullName>Sales</FullName></AccountRef></SalesOrPurchase>
  <Balance>12.5</Balance>
  <Active>true</Active>
</CustomerRet>)";

TEST(bkBizObjFill, ExactPathsAgainstDescendantSearch)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kCustomerXml));
    const pugi::xml_node rec = doc.child("CustomerRet");

    Customers o;
    int moves = 0;
    QObject::connect(&o, &bkRecordInterface::onRecordPointerChange, [&] { ++moves; });
    o.createCursor();
    // Creating the cursor may itself move the pointer, so the count starts again here and covers
    // the fills alone.
    moves = 0;

    // This fill adds its row without a pointer signal, the record hook or the defaults, and it
    // follows each path child by child from the record element.
    o.fillFromXML(rec);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(o.seenBySetRecord, 0);
    EXPECT_EQ(text(o.getValue("ListID", true)), "80000001");
    EXPECT_EQ(text(o.getValue("Account", true)), "Sales");
    EXPECT_DOUBLE_EQ(o.getValue("Balance").toDouble(), 12.5);
    EXPECT_TRUE(o.getValue("Active").logical());
    EXPECT_EQ(text(o.getValue("Name", true)), "");   // exact child path only
    EXPECT_EQ(text(o.getValue("Status", true)), ""); // no defaults
    ASSERT_TRUE(o.oRecord());
    // The record holds the value at the full width of C(10), two blanks after eight digits, while
    // the getValue calls with true return it trimmed.
    EXPECT_EQ(text(o.oRecord()->get("LISTID")), "80000001  ");

    // The second fill adds another row from the same element, but by descendant search and through
    // setRecord: one pointer signal, one hook call, the Status default, and the Name found inside
    // Contact.
    o.fillFromXMLC(rec);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(o.seenBySetRecord, 1);
    EXPECT_EQ(text(o.getValue("Name", true)), "Nested Name");
    EXPECT_EQ(text(o.getValue("Account", true)), "Sales");
    EXPECT_EQ(text(o.getValue("Status", true)), "NEW");
    EXPECT_EQ(o.reccount(), 2);
    EXPECT_EQ(o.nFilterCount(), 2);
}

// Each segment is the first element of its name below the one before, in
// document order, whatever the depth; the next segment is searched below
// that first one only.
TEST(bkBizObjFill, DescendantSearchTakesTheFirstInDocumentOrder)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<Rets>
  <Ret>
    <Wrap><Code>inner</Code></Wrap>
    <Code>outer</Code>
    <ItemRef><Other>first</Other></ItemRef>
    <ItemRef><FullName>second</FullName></ItemRef>
    <Price>2.5</Price>
  </Ret>
  <Ret><Price>4</Price></Ret>
</Rets>)"));
    const pugi::xml_node first = doc.child("Rets").child("Ret");
    const pugi::xml_node second = first.next_sibling("Ret");

    bkBizObj o;
    o.setAlias("items");
    o.setupFieldArray("Code C(10)|ItemRef/FullName C(20)|ItemRef/Other C(10)|Price N(10,2)");
    o.init();
    o.fillFromXMLC(first);
    o.fillFromXMLC(second);
    ASSERT_EQ(o.reccount(), 2);
    struct Expected {
        const char* code;
        const char* item;
        const char* other;
        double price;
    };
    // For the first element, Code is "inner" because Wrap comes earlier in the document than the
    // outer Code. FullName stays empty, since it sits below the second ItemRef and the search does
    // not go back for it. The second element has a Price and nothing else, so no text may carry
    // over from the row before.
    const Expected rows[] = {{"inner", "", "first", 2.5}, {"", "", "", 4}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r + 1);
        o.goto_(Value(int64_t(r + 1)));
        EXPECT_EQ(text(o.getValue("Code", true)), rows[r].code);
        EXPECT_EQ(text(o.getValue("Item", true)), rows[r].item) << "only below the first ItemRef";
        EXPECT_EQ(text(o.getValue("Other", true)), rows[r].other);
        EXPECT_DOUBLE_EQ(o.getValue("Price").toDouble(), rows[r].price);
    }

    // Other specs over a new cursor are read as they now stand.
    o.setupFieldArray("Price N(10,2)|Wrap/Code C(10)");
    // The new specs take effect with a new cursor: the two old rows are gone, and so is the field
    // Other.
    o.createCursor();
    o.fillFromXMLC(first);
    ASSERT_EQ(o.reccount(), 1);
    EXPECT_DOUBLE_EQ(o.getValue("Price").toDouble(), 2.5);
    EXPECT_EQ(text(o.getValue("Code", true)), "inner");
    EXPECT_FALSE(o.isField("Other"));
}

TEST(bkBizObjFill, AttributeSpecAndMissingElements)
{
    bkBizObj o;
    o.setAlias("items");
    // Two specs may read the same element, one its attribute and one its text, and end up in
    // separate fields.
    o.setupFieldArray("Item~id C(10)|Item C(20)|Price N(10,2)");
    o.init();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<Ret><Item id=\"A-1\">Bolt</Item></Ret>"));
    o.fillFromXML(doc.child("Ret"));
    EXPECT_EQ(text(o.getValue("Itemid", true)), "A-1");
    EXPECT_EQ(text(o.getValue("Item", true)), "Bolt");
    EXPECT_DOUBLE_EQ(o.getValue("Price").toDouble(), 0.0); // missing: skipped, row still added
    EXPECT_EQ(o.reccount(), 1);
}

TEST(bkBizObjRecords, CountsAddModeAndDeletes)
{
    Customers o;
    // Without a cursor the count is -1 rather than 0, and no field is known.
    EXPECT_EQ(o.reccount(), -1);
    EXPECT_FALSE(o.isField("Name"));
    for (const char* id : {"1", "2", "3"}) {
        auto r = Record::make();
        r->set("ListID", Value(id));
        // No cursor has been created at this point; the first insert makes it from the specs.
        o.insert(r);
    }
    EXPECT_EQ(o.reccount(), 3);
    EXPECT_TRUE(o.isField("name"));
    EXPECT_TRUE(o.goto_(Value(int64_t(2))));
    EXPECT_TRUE(o.delete_());
    // A deleted row still counts in reccount until it is physically removed, but not in
    // nFilterCount, which drops from 3 to 2.
    EXPECT_EQ(o.reccount(), 3);
    EXPECT_EQ(o.nFilterCount(), 2);
    // A logical value is not a record number, so the move is refused.
    EXPECT_FALSE(o.goto_(Value(true)));

    o.new_();
    EXPECT_TRUE(o.lAdd());
    EXPECT_EQ(text(o.getValue("Status", true)), "NEW");
    // Moving the pointer ends the add mode that new_ began.
    o.goTop();
    EXPECT_FALSE(o.lAdd());

    o.setFilter("ListID = '3'");
    EXPECT_EQ(o.nFilterCount(), 1);
    EXPECT_EQ(text(o.getValue("ListID", true)), "3");
}

TEST(bkBizObjRecords, SetRecordStripsBlanksAndWritesEveryField)
{
    Customers o;
    o.appendBlank();
    o.replace("Name", Value("Kept"));
    // With this property on, blank values in an incoming record are skipped, so the Name already
    // in the row survives. The NotAField entry is passed over without a fault.
    o.setProperty("lStripBlankFieldsOnSetRecord", true);
    auto r = Record::make();
    r->set("Name", Value("   "));
    r->set("Balance", Value(9.5)); // read-only in XML, still a field of the cursor
    r->set("NotAField", Value("x"));
    o.setRecord(r);
    EXPECT_EQ(text(o.getValue("Name", true)), "Kept");
    EXPECT_DOUBLE_EQ(o.getValue("Balance").toDouble(), 9.5);
    EXPECT_DOUBLE_EQ(o.oRecord()->get("BALANCE").toDouble(), 9.5);
}

TEST(bkBizObjRecords, DefaultExpressionEvaluatedPerAppend)
{
    bkBizObj o;
    o.setAlias("seq");
    o.init();
    o.createCursor("n I,tag C(5)");
    o.setProperty("nNext", 1);
    // A text that starts with "@@" is an expression, worked out against the object at each append.
    // This one would give 10 and 20; the next line replaces it, as field names match in any case,
    // and the rows get 1 and 2.
    o.setFieldDefault("N", Value("@@this.nNext * 10"));
    o.setFieldDefault("n", Value("@@this.nNext"));   // a second registration replaces the first
    o.appendBlank();
    o.setProperty("nNext", 2);
    o.appendBlank();
    ASSERT_EQ(o.aDefaultValues().size(), 1u);
    o.goTop();
    EXPECT_EQ(o.getValue("n").toInt(), 1);
    o.skip();
    EXPECT_EQ(o.getValue("n").toInt(), 2);
}

TEST(bkBizObjRecords, DefaultsAreKeptByTheirNameLoweredAsAscii)
{
    // Each case registers the names in turn with the values 1, 2, ...; the
    // defaults kept are the lowered names with the last value of each.
    struct Case {
        std::vector<const char*> names;
        std::vector<std::pair<const char*, int>> kept;
    };
    // A name seen again keeps its first position and takes the last value: three spellings of
    // Status leave one entry with 3. Lowering touches ASCII letters alone, so a capital and a
    // small accented letter make two entries.
    const Case cases[] = {
        {{"Status", "STATUS", "status"}, {{"status", 3}}},
        {{"Status", "Statu", "Statuses"}, {{"status", 1}, {"statu", 2}, {"statuses", 3}}},
        {{"fkParent", "FKPARENT", "fk"}, {{"fkparent", 2}, {"fk", 3}}},
        {{"Gr\u00f6\u00dfe", "GR\u00d6\u00dfE", "gr\u00f6\u00dfe"}, {{"gr\u00f6\u00dfe", 3}, {"gr\u00d6\u00dfe", 2}}},
        // The same length in characters as the UTF-8 of a name kept before.
        {{"\u00e9t\u00e9", "abcde", "\u00c9T\u00c9"}, {{"\u00e9t\u00e9", 1}, {"abcde", 2}, {"\u00c9t\u00c9", 3}}},
    };
    for (const Case& c : cases) {
        bkBizObj o;
        int n = 0;
        // The values run 1, 2, 3 in order of registration, so the number kept shows which call
        // won.
        for (const char* name : c.names) o.setFieldDefault(QString::fromUtf8(name), Value(int64_t(++n)));
        const auto& kept = o.aDefaultValues();
        ASSERT_EQ(kept.size(), c.kept.size()) << c.names.front();
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].first, c.kept[i].first) << c.names.front();
            EXPECT_EQ(kept[i].second.toInt(), c.kept[i].second) << c.kept[i].first;
        }
    }
}

TEST(bkBizObjRecords, NewRowTakesPlainDefaultsAsHeldAndWorksOutTheRest)
{
    bkBizObj o;
    o.setAlias("dflt");
    o.init();
    o.createCursor("n I,tag C(5),note C(12),at T");
    o.setProperty("nNext", 4);
    o.setFieldDefault("TAG", Value("ab"));
    // The marker counts at the start of the text; in the middle, as here, the text is a plain
    // default and is stored as it is.
    o.setFieldDefault("note", Value("x@@y"));
    o.setFieldDefault("N", Value("@@this.nNext + 1"));
    o.appendBlank();
    // Registered between the two appends, this changes the second row to "cd" and leaves "ab" in
    // the first. The expression gives 4 + 1 = 5 both times, since nNext stays the same.
    o.setFieldDefault("tag", Value("cd"));
    o.appendBlank();
    o.goTop();
    EXPECT_EQ(o.getValue("n").toInt(), 5);
    EXPECT_EQ(text(o.getValue("tag", true)), "ab");
    EXPECT_EQ(text(o.getValue("note", true)), "x@@y");
    o.skip();
    EXPECT_EQ(o.getValue("n").toInt(), 5);
    EXPECT_EQ(text(o.getValue("tag", true)), "cd");
}

TEST(bkBizObjRecords, ValueOfUnknownFieldIsAFault)
{
    Customers o;
    o.appendBlank();
    EXPECT_THROW(o.getValue("Nope"), bkRuntimeError);
}

TEST(bkBizObjRecords, RecordCollectionKeepsPointerPastEnd)
{
    Customers o;
    for (const char* n : {"a", "b"}) {
        auto r = Record::make();
        r->set("Name", Value(n));
        o.insert(r);
    }
    o.goBottom();
    // Stepping past the last row puts the pointer at the end of the cursor, a place with no record
    // number to return to, and collecting the rows must still bring it back there.
    o.skip();
    ASSERT_TRUE(o.eof());
    auto all = o.getRecordCollection(true);
    ASSERT_EQ(all->count(), 2);
    EXPECT_TRUE(o.eof());
    // The collection counts from 1, so item 1 is the first row inserted.
    auto first = std::dynamic_pointer_cast<Record>(all->item(1).object());
    ASSERT_TRUE(first);
    EXPECT_EQ(text(first->get("NAME")), "a");
}

TEST(bkBizObjRecords, ReplaceAllAndSumRestoreThePointer)
{
    Customers o;
    for (double b : {1.0, 2.0, 3.0}) {
        auto r = Record::make();
        r->set("Balance", Value(b));
        o.insert(r);
    }
    o.goto_(Value(int64_t(2)));
    EXPECT_DOUBLE_EQ(o.sum("Balance"), 6.0);
    EXPECT_EQ(o.recno(), 2);
    // Balances 2 and 3 meet the condition, so two rows change, and the pointer goes back to record
    // 2 after the pass over the cursor.
    EXPECT_EQ(o.replaceAll("Status", Value("X"), "Balance > 1"), 2);
    EXPECT_EQ(o.recno(), 2);
    EXPECT_EQ(o.countFor("Status = 'X'"), 2);
}

namespace {

// Customers with tags of their own; the last one built is the order.
class OrderedCustomers : public Customers {
public:
    void addTags() override
    {
        addTag(QStringLiteral("byName"), QStringLiteral("Name"));
        addTag(QStringLiteral("byId"), QStringLiteral("ListID"));
    }
    void add(const char* id, const char* name, double balance, bool active)
    {
        auto r = Record::make();
        r->set("ListID", Value(id));
        r->set("Name", Value(name));
        r->set("Balance", Value(balance));
        r->set("Active", Value(active));
        insert(r);
    }
};

// Switches the working folder of the whole process and puts the old one back on leaving the scope,
// also when a failed assertion returns early.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& path) : m_previous(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

} // namespace

TEST(bkBizObjFiles, BackupOfVisibleRowsOpensAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString backupPath;
    {
        // Built before the business object, so it is destroyed after it: the object lives entirely
        // inside the temporary folder, where backup places its file.
        CurrentFolder here(dir.path());
        OrderedCustomers o;
        o.createCursor();
        o.add("1", "Zed", 1, true);
        o.add("2", "Amy", 2, true);
        o.add("3", "Bob", 3, false); // hidden by the filter
        o.add("4", "Cy", 4, true);
        // The pointer still stands on the row just added, so this deletes Cy. With Bob filtered
        // out, Zed and Amy remain for the backup.
        o.delete_();                 // deleted rows are never copied
        o.setFilter(QStringLiteral("Active"));
        backupPath = o.backup();
    }
    const QString name = QFileInfo(backupPath).fileName();
    // The name is the alias, fourteen digits, AM or PM, and the extension.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^customers\\d{14}[AP]M\\.dbf$")).match(name).hasMatch())
        << name.toStdString();
    ASSERT_EQ(QFileInfo(backupPath).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(FreeTable::open(backupPath.toStdString())->reccount(), 2);

    // openCursor reads the file named after the alias, in cDataPath.
    ASSERT_TRUE(QFile::rename(backupPath, dir.filePath("customers.dbf")));
    OrderedCustomers p;
    p.setProperty("cDataPath", dir.path());
    // The order changes which row comes first, not the record numbers: Amy leads by name yet is
    // still record 2 of the file.
    p.setProperty("cDefaultOrder", "byName");
    ASSERT_TRUE(p.openCursor());
    EXPECT_EQ(p.reccount(), 2);
    EXPECT_EQ(p.nFilterCount(), 2);
    EXPECT_EQ(text(p.getValue("Name", true)), "Amy"); // first in the default order
    EXPECT_EQ(p.recno(), 2);
    ASSERT_TRUE(p.oRecord());
    p.replace("Name", Value("Al")); // changes stay in memory
    EXPECT_EQ(text(p.getValue("Name", true)), "Al");

    // Opens the same file with no default order, so the last tag, byId, applies and Zed with id 1
    // leads. It also shows that the replace above did not stop the file from opening again.
    OrderedCustomers q;
    q.setProperty("cDataPath", dir.path());
    ASSERT_TRUE(q.openCursor());
    EXPECT_EQ(text(q.getValue("Name", true)), "Zed"); // the order addTags left
}

TEST(bkBizObjFiles, OpenCursorWithoutFileMakesTheSpecsCursor)
{
    QTemporaryDir dir;
    Customers o;
    o.setProperty("cDataPath", dir.path());
    ASSERT_TRUE(o.openCursor());
    // A missing file is no failure: an empty cursor is made from the specs, and nothing is written
    // to the folder.
    EXPECT_EQ(o.reccount(), 0);
    EXPECT_TRUE(o.isField("Account"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    Customers none;
    // With this property on, openCursor reports false and leaves the object without a cursor,
    // hence the -1.
    none.setProperty("lNoCursor", true);
    EXPECT_FALSE(none.openCursor());
    EXPECT_EQ(none.reccount(), -1);
}

TEST(bkBizObjFiles, CursorToXML)
{
    OrderedCustomers o;
    o.createCursor();
    o.add("1", "Tom & Jerry", 12.5, true);
    o.add("2", "Gone", 0, false);
    o.delete_();
    o.goTop();
    const std::string xml = o.getCursorToXML().toStdString();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
    const pugi::xml_node root = doc.document_element();
    const pugi::xml_node schema = root.child("xsd:schema");
    ASSERT_TRUE(schema);
    // The schema nests the row's fields below an element named after the alias; the path goes down
    // to the sequence with one entry for each of the six fields.
    const pugi::xml_node fields =
        schema.select_node("xsd:element/xsd:complexType/xsd:choice/xsd:element[@name='customers']//xsd:sequence").node();
    ASSERT_TRUE(fields);
    EXPECT_EQ(std::distance(fields.children().begin(), fields.children().end()), 6);
    EXPECT_STREQ(fields.find_child_by_attribute("name", "name").select_node(".//xsd:maxLength").node().attribute("value").value(),
                 "31");
    EXPECT_STREQ(fields.find_child_by_attribute("name", "active").attribute("type").value(), "xsd:boolean");

    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node r : root.children("customers")) rows.push_back(r);
    ASSERT_EQ(rows.size(), 1u); // the deleted row is not there
    EXPECT_STREQ(rows[0].child_value("name"), "Tom & Jerry");
    EXPECT_STREQ(rows[0].child_value("listid"), "1");
    // The value follows the field's two decimals, so 12.5 is written as 12.50.
    EXPECT_STREQ(rows[0].child_value("balance"), "12.50");
    EXPECT_STREQ(rows[0].child_value("active"), "true");
    EXPECT_STREQ(rows[0].child_value("status"), "NEW");
    // Writing the document walks the rows, and the pointer is back on the first one afterwards.
    EXPECT_EQ(o.recno(), 1);
}

namespace {
// Rows that a service answers on each query.
class Warehouses : public bkBizObj {
public:
    Warehouses()
    {
        ensureApp();
        setAlias(QStringLiteral("warehouses"));
        init();
    }
    // Builds a new cursor on each call, so rows from an earlier query never pile up, and answers
    // the number of rows, 3.
    int query() override
    {
        createCursor(QStringLiteral("PK I,NAME C(10)"));
        for (int i = 1; i <= 3; ++i) {
            auto r = Record::make();
            r->set("PK", Value(int64_t(i)));
            r->set("NAME", Value("W" + std::to_string(i)));
            insert(r);
        }
        return int(reccount());
    }
};
} // namespace

TEST(bkBizObjRecords, QueryByPKAnswersTheRowsOfTheKeyAndStandsOnIt)
{
    Warehouses o;
    // The base method gets its rows through the query override above: of the three, key 2 leaves
    // one and the pointer stands on it. Key 9 matches none, so the result is 0 and the pointer is
    // at the end.
    EXPECT_EQ(o.queryByPK(2), 1);
    EXPECT_EQ(text(o.getValue("NAME", true)), "W2");
    EXPECT_EQ(o.queryByPK(9), 0);
    EXPECT_TRUE(o.eof());
}

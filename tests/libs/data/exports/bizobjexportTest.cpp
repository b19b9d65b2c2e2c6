/*
 * Checks the exports of a business object by writing a small known cursor out in several forms and
 * comparing the result with golden files or expected text. Most tests build a fresh Items, whose
 * constructor leaves the pointer on its first row, then call one of its export methods and look at
 * both the output and the pointer. The workbook is read back by an outside Python script, and the
 * Google sheet route ends in a fake class registered with the object factory. The file-name
 * helpers, XlsxWriter, CsvExportTable and the cursor-to-XML function are tested directly, without
 * Items.
 */
#include "DataTestSupport.h"
#include "AppServices.h"
#include "Spreadsheet.h"
#include "XlsxWriter.h"
#include "bizobjexport.h"
#include "bkBizObj.h"
#include "bkObjectFactory.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

using namespace bk;

namespace {

using datatest::ensureApp;
using datatest::MessageCatcher;
using datatest::readFile;
using datatest::ServicesScope;

// Two rows that show every kind of value, and a deleted third that no export
// may show.
class Items : public bkBizObj {
public:
    // The order matters: the field list must be set before the cursor is created from it, and the
    // cursor must exist before rows go in. The delete takes no argument, so it relies on the
    // insert leaving the pointer on "Gone". The final goTop gives the tests a known start at
    // record 1.
    Items()
    {
        ensureApp();
        setAlias(QStringLiteral("items"));
        setupFieldArray(QStringLiteral("NAME C(12)|UNIT_PRICE N(8,2)|QTY I|ADDED D|STAMP T|ACTIVE L|NOTES M"));
        init();
        createCursor();
        add("Widget", 12.5, 3, Date::fromYmd(2024, 1, 31), DateTime::fromParts(2024, 1, 31, 14, 5, 0), true,
            "two\r\nlines");
        // This row carries the awkward values: quotes and markup in the name, a zero price, a
        // negative quantity, an empty date and time, and an empty memo.
        add("Say \"hi\" <b>", 0, -2, Date(), DateTime(), false, "");
        add("Gone", 1, 1, Date::fromYmd(2020, 1, 1), DateTime(), true, "deleted");
        delete_();
        goTop();
    }
    void add(const char* name, double price, int qty, Date added, DateTime stamp, bool active, const char* notes)
    {
        auto r = Record::make();
        r->set("NAME", Value(name));
        r->set("UNIT_PRICE", Value(price));
        r->set("QTY", Value(qty));
        r->set("ADDED", Value(added));
        r->set("STAMP", Value(stamp));
        r->set("ACTIVE", Value(active));
        r->set("NOTES", Value(notes));
        insert(r);
    }
};

std::string golden(const char* name) { return readFile(QStringLiteral(WEXMORA_FIXTURES_DIR "/exports/") + name); }

} // namespace

struct GoldenCase {
    const char* format;
    const char* golden;
};

TEST(bizobjexport, FilesMatchGoldenFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The format name is matched without regard to case, so "TXT" works, and the file still gets
    // the lower-case extension: out.dat becomes out.txt.
    const GoldenCase cases[] = {{"csv", "items.csv"}, {"TXT", "items.txt"}, {"json", "items.json"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Items o;
        // The given extension gives way to the format's.
        ASSERT_TRUE(o.export_(c.format, dir.filePath("out.dat")));
        const QString written = dir.filePath(QStringLiteral("out.") + QString(c.format).toLower());
        ASSERT_TRUE(QFile::exists(written));
        EXPECT_EQ(readFile(written), golden(c.golden));
        EXPECT_EQ(o.recno(), 1); // the pointer is where it was
    }
}

TEST(bizobjexport, ToCSVFlattensAndKeepsPointer)
{
    Items o;
    // Starting on record 2 tells a restored pointer apart from one merely sent back to the top.
    o.goto_(Value(int64_t(2)));
    EXPECT_EQ(o.toCSV().toStdString(), golden("items_tocsv.csv"));
    EXPECT_EQ(o.recno(), 2);
    const std::string noHeader = o.toCSV(true).toStdString();
    // A reverse search limited to position 0 is a prefix test, so a leading header row would fail
    // it. The line break inside the memo comes out as one space, which keeps the record on one
    // line.
    EXPECT_EQ(noHeader.rfind("\"Widget \",12.50,3,01/31/2024,01/31/2024 02:05:00 PM,.T.,two lines\r\n", 0), 0u)
        << noHeader;
}

TEST(bizobjexport, ToHTMLEscapesAndFormats)
{
    Items o;
    const std::string html = o.toHTML().toStdString();
    EXPECT_NE(html.find("<h3>ITEMS</h3>"), std::string::npos);
    EXPECT_NE(html.find("<th width=\"90\">Unit Price</th>"), std::string::npos);
    EXPECT_NE(html.find("<td style=\"text-align:right\">12.50</td>"), std::string::npos);
    EXPECT_NE(html.find("<td style=\"text-align:center\">01/31/2024</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>Say \"hi\" &lt;b&gt;</td>"), std::string::npos);
    // The raw tag may not appear anywhere, which shows the name was escaped wherever it was
    // written.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("Gone"), std::string::npos);
    EXPECT_EQ(html.find("Updated"), std::string::npos);
    // Unlike toCSV, toHTML leaves the pointer past the last row.
    EXPECT_TRUE(o.eof());
    EXPECT_NE(o.toHTML("T", 1, true).toStdString().find("Updated "), std::string::npos);
}

TEST(bizobjexport, RefusedFormatWritesNothing)
{
    MessageCatcher app;
    // Declared after the catcher, so it is destroyed first and the catcher outlives the scope that
    // uses it.
    ServicesScope scope(&app);
    QTemporaryDir dir;
    Items o;
    EXPECT_FALSE(o.export_("pdf", dir.filePath("x.pdf")));
    EXPECT_EQ(app.messages, QStringList{"Format not supported. Export aborted."});
    // An empty folder proves the format is refused before a file is opened, so no partial file
    // stays behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(bizobjexport, FileNames)
{
    EXPECT_EQ(exportExtension(""), "xlsx");
    EXPECT_EQ(exportExtension("XLS"), "xlsx");
    EXPECT_EQ(exportExtension("dbf"), "dbf");
    // An empty result marks an unsupported format, whereas an empty format name falls back to
    // xlsx.
    EXPECT_EQ(exportExtension("pdf"), "");
    EXPECT_EQ(exportFilePath("/tmp/a/b.csv", "/desk", "items", "xlsx"), "/tmp/a/b.xlsx");
    EXPECT_EQ(exportFilePath("/tmp/a/b", "/desk", "items", "txt"), "/tmp/a/b.txt");
    // With no path given, the folder and base name supply it. Otherwise the path's own extension
    // is replaced, or added if it has none.
    EXPECT_EQ(exportFilePath("", "/desk", "items", "json"), "/desk/items.json");
    const QString name = defaultExportName("product", DateTime::fromParts(2024, 3, 9, 16, 7, 5));
    // Dashes and dots stand in for slashes and colons so that the stamp can be part of a file
    // name: 16:07:05 becomes 04.07.05 PM.
    EXPECT_EQ(name, "product Export 03-09-2024 04.07.05 PM");
    EXPECT_FALSE(name.contains('/'));
    EXPECT_FALSE(name.contains(':'));
}

TEST(bizobjexport, WorkbookReadsBackWithTypes)
{
    // QProcess::execute also returns a nonzero (negative) code when the program can't be started,
    // so a missing interpreter skips the test just as a missing module does.
    if (QProcess::execute("/usr/bin/python3", {"-c", "import openpyxl"}) != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    QTemporaryDir dir;
    Items o;
    ASSERT_TRUE(o.export_("", dir.filePath("book")));
    const QString path = dir.filePath("book.xlsx");
    ASSERT_TRUE(QFile::exists(path));

    const char* script = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.title)
for row in ws.iter_rows(values_only=True):
    print("|".join("%s:%s" % (type(v).__name__, v) for v in row))
)";
    QProcess p;
    p.start("/usr/bin/python3", {"-c", script, path});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const std::string out = p.readAllStandardOutput().toStdString();
    // The type names show that cells are stored typed, not as text. A price of 0 reads back as int
    // because the reader returns whole numbers that way, and a date comes back as a datetime at
    // midnight. Empty dates give None, but an empty memo is still a string.
    EXPECT_EQ(out,
              "items\n"
              "str:NAME|str:UNIT_PRICE|str:QTY|str:ADDED|str:STAMP|str:ACTIVE|str:NOTES\n"
              "str:Widget|float:12.5|int:3|datetime:2024-01-31 00:00:00|datetime:2024-01-31 14:05:00|bool:True|"
              "str:two\nlines\n"
              "str:Say \"hi\" <b>|int:0|int:-2|NoneType:None|NoneType:None|bool:False|str:\n");
}

namespace {
// Derives from QObject because the factory hands out QObject pointers, and from Spreadsheet for
// the calls the export makes. The results are static since the factory creates the instance and
// the test never holds it.
class FakeSheet : public QObject, public Spreadsheet {
public:
    bool cursorToSheet(bkRecordInterface& source, const QString& title, bool doNotShow) override
    {
        lastTitle = title;
        header = source.getFields("|");
        // Adds to the running count without clearing it, so a test must set rows to 0 first.
        for (source.goTop(); !source.eof(); source.skip()) ++rows;
        return true;
    }
    QString getSheetURL() const override { return "https://sheets.test/" + lastTitle; }
    static inline QString lastTitle, header;
    static inline int rows = 0;
};
} // namespace

TEST(bizobjexport, GoogleSheetThroughTheInterface)
{
    // Under the class the lookup row of "googleSheet" names.
    bkObjectFactory::registerClass("bkGoogleSheet", [](const QVariantList&) -> QObject* { return new FakeSheet; });
    Items o;
    FakeSheet::rows = 0;
    EXPECT_EQ(o.toGoogleSheet("Stock", true), "https://sheets.test/Stock");
    // The deleted third row is passed over by the walk through the source.
    EXPECT_EQ(FakeSheet::rows, 2);
    EXPECT_TRUE(FakeSheet::header.startsWith("NAME C(12)|UNIT_PRICE N(8,2)"));
}

TEST(XlsxWriter, ColumnNamesAndSerials)
{
    EXPECT_EQ(XlsxWriter::columnName(1), "A");
    EXPECT_EQ(XlsxWriter::columnName(26), "Z");
    EXPECT_EQ(XlsxWriter::columnName(27), "AA");
    // Letters count from A = 1 with no zero digit: 702 is ZZ, so 703 = 26*26 + 26 + 1 starts the
    // three-letter names.
    EXPECT_EQ(XlsxWriter::columnName(703), "AAA");
    EXPECT_DOUBLE_EQ(XlsxWriter::serial(Date::fromYmd(2024, 1, 31)), 45322.0);
    // A file that can't be created raises an exception here, while CsvExportTable::saveFile
    // reports it by returning false.
    EXPECT_THROW(XlsxWriter::write("/nonexistent-dir/x.xlsx", Schema::parse("a C(1)"), {}), bkRuntimeError);
}

TEST(CsvExportTable, CellsHeaderAndQuoting)
{
    CsvExportTable t;
    EXPECT_EQ(t.text(), "");
    // Rows and columns count from 0, and setting a cell grows the table to reach it: (1, 2) gives
    // two rows of three columns. Unset cells are written as nothing between commas.
    t.setCell(1, 2, "a,b");
    t.setCell(0, 0, "say \"x\"");
    EXPECT_FALSE(t.hasColumnNames());
    EXPECT_EQ(t.numRows(), 2);
    EXPECT_EQ(t.text(), "\"say \"\"x\"\"\",,\r\n,,\"a,b\"\r\n");
    // Naming column 3 widens the table to four columns, so the header gets three blank names and
    // both data rows gain a trailing comma.
    t.setColumnName(3, "D");
    EXPECT_EQ(t.numColumns(), 4);
    EXPECT_EQ(t.text(), ",,,D\r\n\"say \"\"x\"\"\",,,\r\n,,\"a,b\",\r\n");
    EXPECT_FALSE(t.saveFile("/nonexistent-dir/x.csv"));
}

TEST(bizobjexport, CursorXMLValueForms)
{
    auto c = Cursor::create("D D,T T,Y Y,M M");
    c->append({Value(Date::fromYmd(2024, 2, 3)), Value(DateTime::fromParts(2024, 2, 3, 16, 5, 6)), Value(2.5),
               Value("  keeps  ")});
    c->append();
    const std::string xml = exportCursorXML(*c, {1, 2}, "Rows");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
    const pugi::xml_node first = doc.document_element().child("rows");
    EXPECT_STREQ(first.child_value("d"), "2024-02-03");
    EXPECT_STREQ(first.child_value("t"), "2024-02-03T16:05:06");
    EXPECT_STREQ(first.child_value("y"), "2.5000");
    EXPECT_STREQ(first.child_value("m"), "  keeps  ");
    const pugi::xml_node second = first.next_sibling("rows");
    // child_value returns an empty string for a missing element too, so this check is what proves
    // that an empty date still writes its element.
    ASSERT_TRUE(second.child("d"));
    EXPECT_STREQ(second.child_value("d"), "");
}

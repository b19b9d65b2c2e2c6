/*
 * Loads small delimited files through bkCursorFromCSV and checks the columns it derives, the cell
 * values and the row count that query returns. The usual path is init, then options such as
 * multi-line fields or the delimiter, then query, after which the cursor holds the rows. Column
 * types come from the cells, from the text-only option or from a data map. Further tests cover
 * failed queries, the hooks around a query, appending, and adding a column to a loaded cursor.
 */
#include "DataTestSupport.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "bkCursorFromCSV.h"
#include "bkDataMapper.h"
#include "TextCompare.h"
#include "bkObjectFactory.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace bk;

namespace {

void write(const std::string& path, const std::string& text)
{
    // Binary mode keeps line endings exactly as given. The temporary stream closes at the end of
    // the statement, so the text is on disk before a reader opens the file.
    std::ofstream(path, std::ios::binary) << text;
}

struct SniffCase {
    const char* what;
    const char* csv;
    const char* fields;
};

// Numeric widths cover the largest whole part plus the decimals: 1234 and 5.5 need 4 digits, a
// point and 1 decimal, hence N(6,1). Nine digits still make an I, ten make N(10). One empty cell
// turns a numeric column into text, while a column with no cells at all ends up logical.
// "1,234.50" is a number eight characters wide with its comma, but "12,34,56" is not grouped in
// thousands and stays text.
const SniffCase kSniffCases[] = {
    {"mixed decimals", "n\n1234\n5.5\n", "n N(6,1)"},
    {"ten digits", "n\n1234567890\n12\n", "n N(10)"},
    {"nine digits", "n\n123456789\n12\n", "n I"},
    {"empty cell among numbers", "n,m\n12,a\n,b\n7,c\n", "n C(2),m C(1)"},
    {"zero and one are logical", "flag\n0\n1\n", "flag L"},
    {"comma list is text", "ids\n\"12,34,56\"\n7\n", "ids C(8)"},
    {"thousands commas", "amt\n\"1,234.50\"\n2\n", "amt N(8,2)"},
    {"header only", "a,b\n", "a L,b L"},
    {"cleaned name", "Qty (each),Unit-Price $\n1x,2x\n", "Qtyeach C(2),UnitPrice C(2)"},
    {"leading zeros stay text", "code\n00123\n00456\n", "code C(5)"},
    {"dates", "d,t\n2024-01-31,2024-01-31 10:00:00\n2023-12-01,2023-12-01 11:30:00\n", "d D,t T"},
};

TEST(bkCursorFromCSV, ColumnTypesFromTheFile)
{
    datatest::TempDir dir;
    for (const auto& c : kSniffCases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("sniff.csv");
        write(path, c.csv);
        bkCursorFromCSV r;
        ASSERT_TRUE(r.init());
        // Needed for the rows with quoted cells; with it off, quotes are plain text and the commas
        // inside them split the value.
        r.m_lAllowMultiLineFields = true;
        // query returns the number of rows or -1 on failure, so the header-only case may properly
        // give 0.
        ASSERT_GE(r.query(QString::fromStdString(path)), 0) << r.cErrorText().toStdString();
        EXPECT_EQ(r.getFields(), QString::fromLatin1(c.fields));
    }
    const std::string path = dir.file("memo.csv");
    // Tests the limit between the two text types: 254 characters still fit a C column, 255 need a
    // memo.
    write(path, "m,c\n" + std::string(255, 'x') + "," + std::string(254, 'y') + "\n");
    bkCursorFromCSV r;
    ASSERT_TRUE(r.init());
    ASSERT_EQ(r.query(QString::fromStdString(path)), 1);
    EXPECT_EQ(r.getFields(), QStringLiteral("m M,c C(254)"));
}

// With the typing off every column is text as wide as its widest cell as
// written, and every cell reads back as it stands in the file.
TEST(bkCursorFromCSV, ColumnsAsTextKeepTheCellsAsWritten)
{
    datatest::TempDir dir;
    const std::string path = dir.file("text.csv");
    write(path, "year,price,flag,when,note\n2020,1.50,0,2024-01-31, Red \n7,12,1,2023-12-01," + std::string(255, 'x') + "\n");
    bkCursorFromCSV r;
    ASSERT_TRUE(r.init());
    // Must be set before the query, since the columns are laid out while the file is read.
    r.m_lColumnsAsText = true;
    ASSERT_EQ(r.query(QString::fromStdString(path)), 2) << r.cErrorText().toStdString();
    EXPECT_EQ(r.getFields(), QStringLiteral("year C(4),price C(4),flag C(1),when C(10),note M"));
    Cursor& c = *r.cursor();
    // These comparisons need no trimming: the cells either fill their column's width, as "2020"
    // does in C(4), or sit in the memo.
    EXPECT_EQ(c.value(1, "YEAR"), Value("2020"));
    EXPECT_EQ(c.value(1, "PRICE"), Value("1.50"));
    EXPECT_EQ(c.value(1, "FLAG"), Value("0"));
    EXPECT_EQ(c.value(1, "WHEN"), Value("2024-01-31"));
    EXPECT_EQ(c.value(1, "NOTE"), Value(" Red "));
}

TEST(bkCursorFromCSV, SniffedItemsLoad)
{
    bkCursorFromCSV r;
    ASSERT_TRUE(r.init());
    ASSERT_EQ(r.query(QString::fromStdString(datatest::fixture("items_sniffed.csv"))), 2);
    Cursor& c = *r.cursor();
    EXPECT_EQ(c.schema().fieldList(), "ITEMNAME C(6),PRICE N(5,2),UPC C(12),ACTIVE L");
    EXPECT_EQ(c.recno(), 1);
    // The leading zero keeps this all-digit column as text; as a number it would be lost.
    EXPECT_EQ(c.value(1, "UPC"), Value("036000291452"));
    EXPECT_EQ(c.value(1, "ACTIVE"), Value(true));
    EXPECT_EQ(c.value(2, "ACTIVE"), Value(false));
    EXPECT_DOUBLE_EQ(c.value(1, "PRICE").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(c.value(2, "PRICE").toDouble(), 3);
    EXPECT_EQ(r.cImportPath(), QString::fromStdString(datatest::fixture("")));
    EXPECT_EQ(r.cImportFile(), QStringLiteral("items_sniffed.csv"));
}

TEST(bkCursorFromCSV, QuotedFieldsHoldDelimitersAndLineBreaks)
{
    const std::string path = datatest::fixture("quoted_multiline.csv");
    bkCursorFromCSV r;
    ASSERT_TRUE(r.init());
    r.m_lAllowMultiLineFields = true;
    ASSERT_EQ(r.query(QString::fromStdString(path)), 2);
    Cursor& c = *r.cursor();
    EXPECT_EQ(rtrim(c.value(1, "NAME").text()), "Smith, John");
    // The break inside the quotes belongs to the value and does not start a new row, so the file
    // still counts two rows.
    EXPECT_EQ(rtrim(c.value(1, "NOTE").text()), "line one\nline two");
    EXPECT_EQ(rtrim(c.value(2, "NAME").text()), "say \"hi\"");
    EXPECT_EQ(c.value(2, "QTY"), Value(int64_t(4)));

    // Quotes off: they are text, and the comma inside splits the value.
    bkCursorFromCSV plain;
    ASSERT_TRUE(plain.init());
    // The scratch file is written beside the fixture, so that folder has to be writable.
    write(path + ".tmp", "name,qty\n\"a,b\",1\n");
    ASSERT_EQ(plain.query(QString::fromStdString(path + ".tmp")), 1);
    EXPECT_EQ(rtrim(plain.cursor()->value(1, "NAME").text()), "\"a");
    std::remove((path + ".tmp").c_str());
}

TEST(bkCursorFromCSV, UnnamedColumnIsLeftOut)
{
    bkCursorFromCSV r;
    ASSERT_TRUE(r.init());
    ASSERT_EQ(r.query(QString::fromStdString(datatest::fixture("unnamed_column.csv"))), 2);
    Cursor& c = *r.cursor();
    EXPECT_EQ(c.schema().fieldList(), "SKU C(2),QTY I");
    // Leaving out the unnamed column must not shift the cells of its neighbours, so a value is
    // checked as well as the field list.
    EXPECT_EQ(c.value(2, "QTY"), Value(int64_t(6)));
}

TEST(bkCursorFromCSV, MissingFileAndMissingNames)
{
    bkCursorFromCSV r;
    ASSERT_TRUE(r.init());
    EXPECT_EQ(r.query(QStringLiteral("/nonexistent/folder/items.csv")), -1);
    EXPECT_TRUE(r.cImportFile().isEmpty());
    EXPECT_EQ(r.query(), -1); // nobody to ask
    // Without a header line the names have to come from elsewhere. No map is switched on here, so
    // the query fails although the file exists.
    r.m_lHasColumnNames = false;
    EXPECT_EQ(r.query(QString::fromStdString(datatest::fixture("items_sniffed.csv"))), -1);
    EXPECT_EQ(r.cErrorText(), QStringLiteral("Cursor requires either a datamap or column names."));
}

// Counts the hook calls and adds a column from the post hook, the point where the loaded cursor is
// ready to be changed.
class HookedReader : public bkCursorFromCSV {
public:
    int pre = 0, post = 0;
    void preQueryHook() override { ++pre; }
    void postQueryHook() override
    {
        ++post;
        // An appending query runs this hook again on a cursor that already has the column, and the
        // check stops a second add. The 50 blanks set the width, giving C(50).
        if (!cursor()->schema().has("source")) addColumnToCursor(QStringLiteral("source"), Value(std::string(50, ' ')));
    }
};

TEST(bkCursorFromCSV, AppendHooksAndAddedColumn)
{
    const QString path = QString::fromStdString(datatest::fixture("unnamed_column.csv"));
    HookedReader r;
    ASSERT_TRUE(r.init());
    ASSERT_EQ(r.query(path), 2);
    EXPECT_EQ(r.cursor()->schema().fieldList(), "SKU C(2),QTY I,SOURCE C(50)");
    r.cursor()->deleteRow(1);
    r.addColumnToCursor(QStringLiteral("batch"), Value(int64_t(7)));
    // Taken after the column is added, because that step renumbers the rows: B2 was row 2 and is
    // now row 1.
    Cursor& c = *r.cursor();
    ASSERT_EQ(c.reccount(), 1); // the deleted row is left behind
    EXPECT_EQ(rtrim(c.value(1, "SKU").text()), "B2");
    EXPECT_EQ(c.value(1, "BATCH"), Value(int64_t(7)));

    HookedReader a;
    ASSERT_TRUE(a.init());
    ASSERT_EQ(a.query(path), 2);
    EXPECT_EQ(a.query(path, true), 4); // appended to the rows already read
    // Rows 3 and 4 come from the second pass over the same two-row file, so row 4 repeats row 2.
    EXPECT_EQ(rtrim(a.cursor()->value(4, "SKU").text()), "B2");
    EXPECT_EQ(a.cursor()->value(4, "QTY"), Value(int64_t(6)));
    EXPECT_EQ(a.pre, 2);
    EXPECT_EQ(a.query(QStringLiteral("/nonexistent.csv")), -1);
    // The pre hook runs even for a file that can't be opened, but the post hook doesn't, so the
    // counts end at 3 and 2.
    EXPECT_EQ(a.pre, 3);
    EXPECT_EQ(a.post, 2);
}

TEST(bkCursorFromCSV, FieldsFromTheDataMapByPosition)
{
    // The shipped class-lookup row names bkDataMapper for the key; the
    // factory reads its lookup table before the map folder is switched.
    bk::core::registerClasses();
    bk::data::registerClasses();
    bkObjectFactory::instance().getClass(QStringLiteral("datamap"));
    datatest::MapTables tables;
    datatest::TempDir dir;
    const std::string path = dir.file("items.txt");
    write(path, "Blue Pen\t12.5\nRed Pen\t3\n");
    bkCursorFromCSV r;
    ASSERT_TRUE(r.init());
    r.setProperty("lUseDataMap", true);
    // The file has no header line, so its first line is data and the names are assigned from the
    // map by position.
    r.m_lHasColumnNames = false;
    r.m_cDelimiter = QStringLiteral("\t");
    // Platform and resource together pick the map, so both are set before the query.
    r.setProperty("cPlatform", QStringLiteral("Keystroke"));
    r.setProperty("cResource", QStringLiteral("Items"));
    ASSERT_EQ(r.query(QString::fromStdString(path)), 2) << r.cErrorText().toStdString();
    Cursor& c = *r.cursor();
    // Types come from the map and not from the cells: "Blue Pen" has 8 characters, yet its column
    // is C(20). That padding is why the name is trimmed before it is compared.
    EXPECT_EQ(c.schema().fieldList(), "ITEMNAME C(20),QTY N(8,2)");
    EXPECT_EQ(rtrim(c.value(1, "ITEMNAME").text()), "Blue Pen");
    EXPECT_DOUBLE_EQ(c.value(1, "QTY").toDouble(), 12.5);
}

} // namespace

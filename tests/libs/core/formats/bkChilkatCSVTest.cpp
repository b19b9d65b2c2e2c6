/*
 * Puts bkChilkatCSV through edits, reading options, saving and failures, and compares whole
 * documents instead of single cells. The helper cells() flattens a document into rows, and most
 * expectations are written in that form. The first test also saves each result and reads it back
 * twice, once with Python and once with a new object, using files in the current folder.
 */
#include "PythonCsv.h"
#include "bkChilkatCSV.h"
#include "fileBytes.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>

using Rows = std::vector<std::vector<std::string>>;

namespace {

// Every cell of the document, the header first when it has one.
Rows cells(const bkChilkatCSV& csv)
{
    Rows out;
    // Column names are kept apart from the rows: with a header, getCell(0, c) is the first line
    // after it.
    if (csv.lHasColumnNames) {
        std::vector<std::string> header;
        for (int c = 0; c < csv.numColumns(); ++c) header.push_back(csv.getColumnName(c));
        out.push_back(header);
    }
    for (int r = 0; r < csv.numRows(); ++r) {
        std::vector<std::string> row;
        // Each row is read to the full column count, so a shorter row shows up padded with blank
        // cells.
        for (int c = 0; c < csv.numColumns(); ++c) row.push_back(csv.getCell(r, c));
        out.push_back(row);
    }
    return out;
}

} // namespace

TEST(ChilkatCSV, OperationsAnswerAndLeaveTheDocumentAsExpected)
{
    // One quoted cell holds the delimiter, one a bare line feed inside a document with CRLF row
    // ends, and one doubled quotes.
    const std::string text = "SKU,Name,Note\r\nA1,\"Red, large\",\"Line one\nLine two\"\r\nB2,Blue,\"say \"\"hi\"\"\"\r\n";
    // A case that answers false is paired with the loaded rows, because a refused operation must
    // leave the document untouched.
    struct Case {
        const char* what;
        std::function<bool(bkChilkatCSV&)> op;
        bool answer;
        Rows after;
    };
    const Rows loaded = {{"SKU", "Name", "Note"}, {"A1", "Red, large", "Line one\nLine two"}, {"B2", "Blue", "say \"hi\""}};
    // Positions count from zero. Setting cell (3, 4) in a document of 2 rows and 3 columns
    // therefore grows it to 4 rows and 5 columns, and the header gains two blank names.
    const Case cases[] = {
        {"quoted cells hold the delimiter, line breaks and quotes", [](bkChilkatCSV&) { return true; }, true, loaded},
        {"a cell set beyond the end grows rows and columns",
         [](bkChilkatCSV& c) { return c.setCell(3, 4, "far"); }, true,
         {{"SKU", "Name", "Note", "", ""},
          {"A1", "Red, large", "Line one\nLine two", "", ""},
          {"B2", "Blue", "say \"hi\"", "", ""},
          {"", "", "", "", ""},
          {"", "", "", "", "far"}}},
        {"a cell set by row and column name, letter case ignored",
         [](bkChilkatCSV& c) { return c.setCellByName(1, "name", "Green"); }, true,
         {{"SKU", "Name", "Note"}, {"A1", "Red, large", "Line one\nLine two"}, {"B2", "Green", "say \"hi\""}}},
        {"an unknown column name changes nothing", [](bkChilkatCSV& c) { return c.setCellByName(0, "Price", "9"); }, false, loaded},
        {"a row deleted", [](bkChilkatCSV& c) { return c.deleteRow(0); }, true, {{"SKU", "Name", "Note"}, {"B2", "Blue", "say \"hi\""}}},
        {"a row beyond the end is not deleted", [](bkChilkatCSV& c) { return c.deleteRow(2); }, false, loaded},
        {"a column deleted with its name", [](bkChilkatCSV& c) { return c.deleteColumn(1); }, true,
         {{"SKU", "Note"}, {"A1", "Line one\nLine two"}, {"B2", "say \"hi\""}}},
        {"a column beyond the end is not deleted", [](bkChilkatCSV& c) { return c.deleteColumn(3); }, false, loaded},
        {"a column renamed", [](bkChilkatCSV& c) { return c.setColumnName(0, "UPC"); }, true,
         {{"UPC", "Name", "Note"}, {"A1", "Red, large", "Line one\nLine two"}, {"B2", "Blue", "say \"hi\""}}},
        {"a negative position is refused", [](bkChilkatCSV& c) { return c.setCell(-1, 0, "x"); }, false, loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case, so that no edit carries over into the next.
        bkChilkatCSV csv;
        ASSERT_TRUE(csv.loadFromString(text)) << csv.cErrorText;
        EXPECT_EQ(c.op(csv), c.answer);
        EXPECT_EQ(cells(csv), c.after);
        // What is saved reads back the same, here and in another program.
        const QString path = QDir::current().filePath(QStringLiteral("doc.csv"));
        ASSERT_TRUE(csv.saveFile(path.toStdString())) << csv.cErrorText;
        // An independent reader notices a mistake that the class makes alike in writing and
        // reading, which the second reading below could not show.
        const testcsv::Read python = testcsv::readWithPython(path);
        ASSERT_TRUE(python.ok);
        EXPECT_EQ(python.rows, c.after);
        bkChilkatCSV again;
        ASSERT_TRUE(again.loadFile(path.toStdString()));
        EXPECT_EQ(cells(again), c.after);
    }
}

TEST(ChilkatCSV, SettingsOfTheReadingAndTheWriting)
{
    struct Case {
        const char* what;
        bool header, quotes;
        const char* delimiter;
        const char* text;
        int rows, columns;
        Rows cells;
    };
    // With quotes off, "x,y",z splits at both commas into three cells, so the table has 3 columns
    // though the header names two. With a semicolon as delimiter, 1,5 stays one cell.
    const Case cases[] = {
        {"header off: the first line is a row", false, true, ",", "a,b\r\nc,d\r\n", 2, 2, {{"a", "b"}, {"c", "d"}}},
        {"quotes off: a quote is text and the comma splits", true, false, ",", "A,B\n\"x,y\",z\n", 1, 3,
         {{"A", "B", ""}, {"\"x", "y\"", "z"}}},
        {"another delimiter", true, true, ";", "A;B\n1,5;2\n", 1, 2, {{"A", "B"}, {"1,5", "2"}}},
        {"rows of several widths: the widest counts", true, true, ",", "A\n1,2,3\n4\n", 2, 3, {{"A", "", ""}, {"1", "2", "3"}, {"4", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bkChilkatCSV csv;
        // The options steer the parsing, so they are set before the text is loaded.
        csv.lHasColumnNames = c.header;
        csv.lEnableQuotes = c.quotes;
        csv.setDelimiter(c.delimiter);
        ASSERT_TRUE(csv.loadFromString(c.text));
        EXPECT_EQ(csv.numRows(), c.rows);
        EXPECT_EQ(csv.numColumns(), c.columns);
        EXPECT_EQ(cells(csv), c.cells);
    }
}

TEST(ChilkatCSV, WritesRfc4180InUtf8WithCrLfAndNoByteOrderMark)
{
    bkChilkatCSV csv;
    // The document starts out empty; setting names and cells is enough to create its columns and
    // its row.
    csv.setColumnName(0, "NAME");
    csv.setColumnName(1, "NOTE");
    csv.setCell(0, 0, "caf\xC3\xA9");
    csv.setCell(0, 1, "a,b \"c\"\nd");
    const QString path = QDir::current().filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(csv.saveFile(path.toStdString()));
    // Comparing all the bytes rules out a leading mark. Only the cell with a comma, quotes and a
    // line break is quoted; its inner line feed stays as it is while rows end in CRLF.
    EXPECT_EQ(bk::test::readFile(path), QByteArray("NAME,NOTE\r\ncaf\xC3\xA9,\"a,b \"\"c\"\"\nd\"\r\n"));
}

TEST(ChilkatCSV, FailuresAnswerFalseWithAReason)
{
    bkChilkatCSV csv;
    EXPECT_FALSE(csv.loadFile(QDir::current().filePath(QStringLiteral("missing.csv")).toStdString()));
    EXPECT_FALSE(csv.cErrorText.empty());
    // The quote is opened and not closed before the text ends.
    EXPECT_FALSE(csv.loadFromString("A,B\n\"open,x\n"));
    EXPECT_FALSE(csv.cErrorText.empty());
    csv.setCell(0, 0, "x");
    // Saving does not create missing parent folders, so it fails here.
    EXPECT_FALSE(csv.saveFile(QDir::current().filePath(QStringLiteral("no/such/folder/x.csv")).toStdString()));
    EXPECT_FALSE(csv.cErrorText.empty());
}

/*
 * Runs bkCSVSheet against real files in a temporary folder: opening, reading and writing cells,
 * finding, saving whole or in numbered pieces, and moving records in and out. Tests write an input
 * file with the fixture's helpers, open it, act on the sheet, then check its cells or read the
 * saved file back from disk. Cell references count data rows only, so A1 is the line below the
 * header, and a value that is not found answers -1. The delimiter is a property that has to be set
 * before the file is opened. The last test covers both file-backed sheets and swaps the installed
 * bk::AppServices for its duration.
 */
#include "AppServices.h"
#include "LocalSheetSupport.h"
#include "SheetTestSupport.h"
#include "bkBizObj.h"
#include "bkCSVSheet.h"
#include "QObjectAdapter.h"
#include "bkChilkatCSV.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using bk::Value;
using sheettest::Owned;

namespace {

// GoogleTest builds a new fixture for each test, so no test sees another's files or sheet. The
// members are destroyed in reverse order: the sheet goes first, then the folder its file lies in.
class CSVSheet : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies can use the sheet
    // without testing the pointer again.
    void SetUp() override { ASSERT_TRUE(sheet); }
    static Owned<bkCSVSheet> make() { return localsheettest::made<bkCSVSheet>("bkCSVSheet"); }
    // Writes the bytes as given: without the Text flag, "\r\n" reaches the disk unchanged. The
    // file is closed when f goes out of scope, so the content is complete before the caller opens
    // the path. EXPECT is used because ASSERT needs a function that returns void.
    QString write(const QString& name, const QByteArray& text) const
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // Gives "<null>" for anything that is not text, which keeps a cell that does not exist apart
    // from one that holds an empty text.
    QString text(const QString& ref) const
    {
        const Value v = sheet->getCellValue(ref);
        return v.isText() ? QString::fromStdString(v.text()) : QStringLiteral("<null>");
    }
    // A file of a header and the rows "S0001,Name 1" ... with the delimiter.
    QString products(int rows, char delimiter = ',') const
    {
        // The sum starts from a QByteArray because a plain literal plus a char would be pointer
        // arithmetic. The name is quoted and has a comma in it: with ',' row 7 becomes
        // S0007,"Name, 7".
        QByteArray text = QByteArray("SKU") + delimiter + "NAME\r\n";
        for (int i = 1; i <= rows; ++i)
            text += QByteArray("S") + QByteArray::number(i).rightJustified(4, '0') + delimiter + "\"Name, " +
                    QByteArray::number(i) + "\"\r\n";
        return write(QStringLiteral("products.csv"), text);
    }
    QTemporaryDir dir;
    Owned<bkCSVSheet> sheet = make();
};

TEST_F(CSVSheet, CellsCountDataRowsFromOneApartFromTheHeaderLine)
{
    // Without a document the counts are -1, which differs from a file that has a header and no
    // data. Reads then give null and writes are refused.
    EXPECT_EQ(sheet->nRows(), -1);
    EXPECT_EQ(sheet->nColumns(), -1);
    EXPECT_EQ(text(QStringLiteral("A1")), QStringLiteral("<null>"));
    EXPECT_FALSE(sheet->setCellValue(QStringLiteral("A1"), Value("x")));

    // Three lines make two data rows, as the first is the header. The quotes around 1,000 keep it
    // one field, so the third column does not spill into a fourth.
    ASSERT_TRUE(sheet->openSheet(write(QStringLiteral("a.csv"), "SKU,NAME,QTY\nA-1,Widget,0012\nB-2,Gadget,\"1,000\"\n")));
    EXPECT_TRUE(sheet->property("lSheetOpen").toBool());
    EXPECT_TRUE(qobject_cast<bkChilkatCSV*>(bk::QObjectAdapter::objectOf(bk::QObjectAdapter::readProperty(sheet.get(), "oChilkatCSV"))));
    EXPECT_EQ(sheet->property("nRows").toInt(), 2);
    EXPECT_EQ(sheet->nColumns(), 3);
    EXPECT_EQ(text(QStringLiteral("A1")), QStringLiteral("A-1"));
    EXPECT_EQ(text(QStringLiteral("b2")), QStringLiteral("Gadget"));
    // Never recast: digits stay the text they are.
    EXPECT_EQ(sheet->getCellValue(QStringLiteral("C1")), Value("0012"));
    EXPECT_EQ(sheet->getCellValue(QStringLiteral("C2")), Value("1,000"));
    EXPECT_EQ(sheet->getColumnHeader(Value(1)), QStringLiteral("SKU"));
    EXPECT_EQ(sheet->getColumnHeader(Value("C")), QStringLiteral("QTY"));
    // These two answers count from 0: row 3 gives 2 and column B gives 1. The functions of the
    // same name in bkSpreadsheet count from 1 and give 2 for B, so the two classes' numbers must
    // not be mixed.
    EXPECT_EQ(bkCSVSheet::getRowReference(QStringLiteral("B3")), 2);
    EXPECT_EQ(bkCSVSheet::getColumnNumber(QStringLiteral("B")), 1);

    // A cell beyond the end grows the document.
    EXPECT_TRUE(sheet->setCellValue(QStringLiteral("D4"), Value(12.5)));
    // D4 lies two rows and one column beyond the 2 by 3 document, so both sizes become 4. The
    // number is kept as the text "12.5".
    EXPECT_EQ(sheet->nRows(), 4);
    EXPECT_EQ(sheet->nColumns(), 4);
    EXPECT_EQ(text(QStringLiteral("D4")), QStringLiteral("12.5"));
    // Rows count from 1, so row 0 is refused. It does not reach the header line.
    EXPECT_FALSE(sheet->setCellValue(QStringLiteral("A0"), Value("x")));

    // Row 1 is the first data row, A-1, and the header stays. B-2 moves up into its place, which
    // leaves three rows, so deleting row 9 answers false.
    EXPECT_TRUE(sheet->deleteRow(1));
    EXPECT_EQ(text(QStringLiteral("A1")), QStringLiteral("B-2"));
    EXPECT_FALSE(sheet->deleteRow(9));
    // A column goes together with its header: after SKU is deleted, NAME is column 1 and its data
    // answers to A.
    EXPECT_TRUE(sheet->deleteColumn(Value("A")));
    EXPECT_EQ(text(QStringLiteral("A1")), QStringLiteral("Gadget"));
    EXPECT_EQ(sheet->getColumnHeader(Value(1)), QStringLiteral("NAME"));
}

TEST_F(CSVSheet, MissingOrUnreadableFilesDoNotOpen)
{
    EXPECT_FALSE(sheet->openSheet(dir.filePath(QStringLiteral("none.csv"))));
    // The path that was tried stays in cCSVFile even though the open failed.
    EXPECT_EQ(sheet->property("cCSVFile").toString(), dir.filePath(QStringLiteral("none.csv")));
    EXPECT_EQ(sheet->nRows(), -1);
    // The quote is never closed, so the field runs on to the end of the file and the text cannot
    // be parsed. The sheet has to stay closed and give a reason.
    EXPECT_FALSE(sheet->openSheet(write(QStringLiteral("open.csv"), "A,B\n\"never closed,1\n")));
    EXPECT_FALSE(sheet->property("lSheetOpen").toBool());
    EXPECT_FALSE(sheet->property("cErrorText").toString().isEmpty());
}

TEST_F(CSVSheet, FindAnswersTheFirstMatchingDataRowOrMinusOne)
{
    ASSERT_TRUE(sheet->openSheet(write(QStringLiteral("f.csv"), "SKU,QTY,ADDED,ACTIVE\n"
                                                                "ab,5,01/02/2024,t\n"
                                                                "Abc-1,12.50,03/04/2024,f\n")));
    // Texts match from their start: with case respected, "Ab" passes over "ab" and finds "Abc-1"
    // in row 2. "SKU" stands only in the header, which is not searched. Typed values match their
    // text in the file: 12.5 finds "12.50", the date March 4 finds "03/04/2024", and false finds
    // "f".
    const struct {
        const char* column;
        Value value;
        bool caseSensitive;
        int row;
    } cases[] = {
        {"A", Value("AB"), false, 1},      {"A", Value("Ab"), true, 2},       {"A", Value("zz"), false, -1},
        {"A", Value("SKU"), false, -1},    {"B", Value(12.5), false, 2},      {"B", Value(5), false, 1},
        {"B", Value(99), false, -1},       {"C", Value(bk::Date::fromYmd(2024, 3, 4)), false, 2},
        {"D", Value(false), false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value.toString());
        EXPECT_EQ(sheet->findValueInColumn(QString::fromLatin1(c.column), c.value, c.caseSensitive), c.row);
    }
}

TEST_F(CSVSheet, SavingWithARowLimitSplitsIntoNumberedFiles)
{
    // 2500 rows at a limit of 1000 give 1000, 1000 and 500. A limit above the row count saves
    // under the plain name, but a limit equal to it still makes a numbered file, as the 2500 case
    // shows.
    const struct {
        int limit;
        char delimiter;
        std::vector<std::pair<const char*, int>> files; // name, data rows
    } cases[] = {
        {1000, ',', {{"products001.csv", 1000}, {"products002.csv", 1000}, {"products003.csv", 500}}},
        {3000, ',', {{"products.csv", 2500}}},
        {2500, ',', {{"products001.csv", 2500}}},
        {2000, ';', {{"products001.csv", 2000}, {"products002.csv", 500}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + c.delimiter);
        // The folder is shared by the cases, and the listing is compared in full at the end, so
        // the pieces of the case before have to go first.
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(dir.filePath(f));
        Owned<bkCSVSheet> s = make();
        // The delimiter has to be known before openSheet splits the lines.
        s->setProperty("cDelimiter", QString(QLatin1Char(c.delimiter)));
        const QString source = products(2500, c.delimiter);
        ASSERT_TRUE(s->openSheet(source));
        ASSERT_EQ(s->nRows(), 2500);
        // The bytes are taken before the save, because in the 3000 case the save goes to this same
        // file.
        const QByteArray before = [&] {
            QFile f(source);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // An empty name means the file that was opened, so the numbered names are built from
        // products.csv.
        ASSERT_TRUE(s->saveSheet(QString(), Value(c.limit)));

        // products.csv is expected in any case: as the source that a split leaves behind, or as
        // the target when no split happens.
        QStringList expected{QStringLiteral("products.csv")};
        // Number of the first row due in the next file. With a limit of 1000 it runs 1, 1001,
        // 2001, and the third file has to end at 2001 + 500 - 1 = 2500.
        int first = 1;
        for (const auto& [name, rows] : c.files) {
            SCOPED_TRACE(name);
            if (QLatin1String(name) != QLatin1String("products.csv")) expected << QString::fromLatin1(name);
            const QJsonArray read = localsheettest::csvRows(dir.filePath(QString::fromLatin1(name)));
            // The extra line is the header, which is repeated in each piece. The check is fatal
            // because the reads below index up to the last row.
            ASSERT_EQ(read.size(), rows + 1);
            // The ';' case expects the same separate cells. As csvRows leaves a ';' line unsplit
            // in the test of whole saves, the numbered files must come out with commas whatever
            // the source used.
            EXPECT_EQ(read.at(0).toArray(), (QJsonArray{"SKU", "NAME"}));
            // The fields stay whole: the comma inside a name is quoted.
            const QString sku = QStringLiteral("S") + QString::number(first).rightJustified(4, QLatin1Char('0'));
            EXPECT_EQ(read.at(1).toArray(), (QJsonArray{sku, QStringLiteral("Name, ") + QString::number(first)}));
            EXPECT_EQ(read.at(rows).toArray().at(0).toString(),
                      QStringLiteral("S") + QString::number(first + rows - 1).rightJustified(4, QLatin1Char('0')));
            first += rows;
        }
        expected.sort();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
        // True for all cases but the one with limit 3000, where products.csv is itself the target
        // and may be rewritten.
        if (c.files.size() > 1 || QLatin1String(c.files[0].first) != QLatin1String("products.csv")) {
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before) << "the source file is left alone by a split";
        }
    }
}

// 25 rows at a limit of 10 need three files. The second cannot be written, so the save answers
// false, the first file stays on disk with its header and 10 rows, and the third is not begun.
TEST_F(CSVSheet, TheFirstFailedNumberedFileStopsTheSplit)
{
    ASSERT_TRUE(sheet->openSheet(products(25)));
    // A folder where the second file belongs cannot be written over.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("products002.csv")));
    EXPECT_FALSE(sheet->saveSheet(dir.filePath(QStringLiteral("products.csv")), Value(10)));
    EXPECT_FALSE(sheet->property("cErrorText").toString().isEmpty());
    EXPECT_EQ(localsheettest::csvRows(dir.filePath(QStringLiteral("products001.csv"))).size(), 11);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("products003.csv"))));
}

TEST_F(CSVSheet, WithoutALimitTheWholeDocumentIsSavedInItsOwnForm)
{
    sheet->setProperty("cDelimiter", QStringLiteral(";"));
    ASSERT_TRUE(sheet->openSheet(products(3, ';')));
    ASSERT_TRUE(sheet->setCellValue(QStringLiteral("B2"), Value("changed")));
    const QString copy = dir.filePath(QStringLiteral("copy.csv"));
    // Neither a null nor a text counts as a row limit here, so the document goes to the named file
    // in one piece.
    for (const Value& noLimit : {Value(), Value("1000")}) {
        ASSERT_TRUE(sheet->saveSheet(copy, noLimit));
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The ';' and the line ends are kept. The names lose the quotes they had in the source,
        // because a comma needs none where ';' separates the fields.
        EXPECT_EQ(f.readAll(), QByteArray("SKU;NAME\r\nS0001;Name, 1\r\nS0002;changed\r\nS0003;Name, 3\r\n"));
    }
    // Without a file named, the one opened.
    ASSERT_TRUE(sheet->saveSheet());
    // csvRows does not split at ';', so the whole line arrives as one cell. Index 2 is the second
    // data row, after the header and S0001.
    EXPECT_EQ(localsheettest::csvRows(dir.filePath(QStringLiteral("products.csv"))).at(2).toArray().at(0).toString(),
              QStringLiteral("S0002;changed"));
}

// The field names without their types become the header line. Values are written as text, so the
// number 3 comes back from sheetToCursor as "3".
TEST_F(CSVSheet, RecordsGoInUnderTheirFieldNamesAndComeBackOut)
{
    const Owned<bkBizObj> source = sheettest::records(
        {"SKU M", "QTY N(5)", "NAME M"},
        {{Value("A-1"), Value(3), Value("Widget")}, {Value("B-2"), Value(0), Value("Gadget, large")}});
    const QString file = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(sheet->cursorToSheet(*source, file));
    EXPECT_EQ(localsheettest::csvRows(file),
              (QJsonArray{QJsonArray{"SKU", "QTY", "NAME"}, QJsonArray{"A-1", "3", "Widget"},
                          QJsonArray{"B-2", "0", "Gadget, large"}}));
    EXPECT_EQ(sheet->getColumnHeader(Value(2)), QStringLiteral("QTY"));
    EXPECT_EQ(text(QStringLiteral("C2")), QStringLiteral("Gadget, large"));

    // sheetToCursor hands over a raw pointer that the caller owns, so it goes straight into an
    // Owned.
    Owned<bkBizObj> back(sheet->sheetToCursor());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->reccount(), 2);
    back->goTop();
    EXPECT_EQ(back->getValue(QStringLiteral("SKU"), Value(true)), Value("A-1"));
    EXPECT_EQ(back->getValue(QStringLiteral("QTY"), Value(true)), Value("3"));
    back->skip();
    EXPECT_EQ(back->getValue(QStringLiteral("NAME"), Value(true)), Value("Gadget, large"));
    // "Gadget, large" has 13 characters, the longest text in the column.
    EXPECT_EQ(sheet->getMaxLen(QStringLiteral("C")), 13);

    // An open sheet is cleared first: rows the new records do not reach stay, empty.
    const Owned<bkBizObj> fewer = sheettest::records({"SKU M", "QTY N(5)", "NAME M"}, {{Value("C-3"), Value(1), Value("Bolt")}});
    // With no name given, the records go to the file already open. The sheet held two data rows
    // and now gets one, so the second is saved as a line of empty fields and does not vanish.
    ASSERT_TRUE(sheet->cursorToSheet(*fewer, QString()));
    EXPECT_EQ(localsheettest::csvRows(file),
              (QJsonArray{QJsonArray{"SKU", "QTY", "NAME"}, QJsonArray{"C-3", "1", "Bolt"}, QJsonArray{"", "", ""}}));
}

// Loading parsed rows, as a subclass would with rows it reads elsewhere.
class LoadingCSVSheet : public bkCSVSheet {
public:
    // Passes JSON text through deserialize to loadCursor. With create set the loaded rows replace
    // what the sheet holds; without it they go below.
    bool load(const QString& json, bool create) { return loadCursor(deserialize(json), create); }
};

TEST_F(CSVSheet, LoadedRowsAreAppended)
{
    Owned<LoadingCSVSheet> s(new LoadingCSVSheet());
    // This sheet is built with new and not through make(), so init() is called here before any
    // use.
    ASSERT_TRUE(s->init());
    ASSERT_TRUE(s->openSheet(write(QStringLiteral("l.csv"), "A,B\nx,y\n")));
    // Two loaded rows go below the one from the file, which makes three. The second of them has
    // one value for two columns and is still accepted.
    ASSERT_TRUE(s->load(QStringLiteral(R"({"values":[["a","b"],["c"]]})"), false));
    EXPECT_EQ(s->nRows(), 3);
    EXPECT_EQ(s->getCellValue(QStringLiteral("A1")), Value("x"));
    EXPECT_EQ(s->getCellValue(QStringLiteral("B2")), Value("b"));
    EXPECT_EQ(s->getCellValue(QStringLiteral("A3")), Value("c"));
    // With create set, the three rows held are dropped and only the loaded one remains.
    ASSERT_TRUE(s->load(QStringLiteral(R"({"values":[["n"]]})"), true));
    EXPECT_EQ(s->nRows(), 1);
    EXPECT_EQ(s->getCellValue(QStringLiteral("A1")), Value("n"));
}

// Both file-backed sheets ask for a file only when someone can answer.
TEST(LocalSheets, AnEmptyNameAsksForAFileUnlessQuiet)
{
    const struct {
        const char* key;
        const char* caption;
        QStringList filters;
    } cases[] = {{"bkCSVSheet", "Select CSV/TSV file", {"CSV files (*.csv)", "TXT files (*.txt)"}},
                 {"bkExcelSheet", "Select workbook", {"XLSX files (*.xlsx)", "XLS files (*.xls)"}}};
    // Quiet mode once set stays for the process: the test brings its own.
    struct Services : bk::AppServices {
        // Read through lQuiet() at the time of the call, so changing this field between rounds is
        // enough to switch the mode.
        bool quiet = false;
        bool lQuiet() const override { return quiet; }
    } services;
    // services lives only as long as this test, so the pointer installed before is kept and put
    // back at the end. Otherwise later tests would call into an object that is gone.
    bk::AppServices* before = bk::AppServices::installed();
    bk::AppServices::install(&services);
    for (const auto& c : cases) {
        for (const bool quiet : {true, false}) {
            SCOPED_TRACE(std::string(c.key) + (quiet ? " quiet" : " asked"));
            services.quiet = quiet;
            const Owned<bkSpreadsheet> s = localsheettest::made<bkSpreadsheet>(c.key);
            ASSERT_TRUE(s);
            // The watch has to exist before openSheet, which puts up the dialog during the call.
            // openSheet answers false in both modes, as no file gets chosen.
            localsheettest::DialogWatch watch;
            EXPECT_FALSE(s->openSheet(QString(), QString()));
            // Lets events still queued run before the titles and filters are read.
            QCoreApplication::processEvents();
            EXPECT_EQ(watch.titles(), quiet ? QStringList() : QStringList{QString::fromLatin1(c.caption)});
            for (const QString& filter : c.filters) EXPECT_EQ(watch.filters().contains(filter), !quiet) << filter.toStdString();
        }
    }
    bk::AppServices::install(before);
}

} // namespace

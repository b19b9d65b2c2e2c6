/*
 * Runs bkExcelSheet, and the bkExcelApplication objects it works through, on .xlsx files in a
 * temporary folder. Values go in cell by cell or from records, saveSheet or cursorToSheet puts
 * them on disk, and the result is checked through a second sheet or through a Python script that
 * uses openpyxl. The tests that need the script are skipped where openpyxl is not installed. Rows
 * are workbook rows with the header included, so the first record is in row 2, and a value that is
 * not found answers 0. A sheet holds one workbook at a time, which is why reopening a file takes
 * another sheet object.
 */
#include "LocalSheetSupport.h"
#include "QObjectAdapter.h"
#include "SheetTestSupport.h"
#include "bkBizObj.h"
#include "bkExcelApplication.h"
#include "bkExcelSheet.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using bk::Value;
using sheettest::Owned;

namespace {

// A workbook as openpyxl reads it: the sheet names, the first sheet's frozen
// split and its cells as [type, value] by reference.
const char* kReadWorkbook = R"(
import json, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            v = c.value.isoformat() if isinstance(c.value, (datetime.date, datetime.datetime)) else c.value
            cells[c.coordinate] = [type(c.value).__name__, v]
print(json.dumps({"sheets": wb.sheetnames, "freeze": ws.freeze_panes, "cells": cells}))
)";

// Each test gets its own folder and sheet. The sheet is declared last and so destroyed first,
// while the folder of its workbook still exists.
class ExcelSheet : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sheet); }
    static Owned<bkExcelSheet> make() { return localsheettest::made<bkExcelSheet>("bkExcelSheet"); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Reads what is on disk, not what the sheet holds in memory, so changes have to be saved
    // before this is called.
    static QJsonObject read(const QString& file) { return localsheettest::runPython(kReadWorkbook, {file}).toObject(); }
    // A file that cannot be opened gives an empty array, the same as an empty file. A test that
    // compares two results has to check first that one of them holds something.
    static QByteArray bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    Owned<bkExcelSheet> sheet = make();
};

TEST_F(ExcelSheet, DigitTextsGoInAsTextOrAsNumbersByTheSwitches)
{
    if (!localsheettest::haveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    // Digits with leading zeros follow lPreserveLeadingZeroes: "00123" stays text while it is on,
    // and becomes 123 while it is off even with the other switch on. Other numeric texts follow
    // lStoreNumericStringsAsStrings, so "1,250" is stored as 1250 when it is off. Real numbers,
    // dates and booleans keep their type under both. readsBack is the expected answer of
    // setCellValue.
    const struct {
        const char* cell;
        bool preserveZeroes;
        bool numericAsText;
        Value value;
        bool readsBack;
        const char* type;
        QJsonValue stored;
    } cases[] = {
        {"A1", true, true, Value("00123"), true, "str", "00123"},
        {"A2", true, false, Value("00123"), true, "str", "00123"},
        // Without the switch the zeros are lost, and the answer says so.
        {"A3", false, true, Value("00123"), false, "int", 123},
        {"A4", true, true, Value("12.5"), true, "str", "12.5"},
        {"A5", true, false, Value("12.5"), true, "float", 12.5},
        {"A6", true, false, Value("1,250"), true, "int", 1250},
        {"A7", true, true, Value("Widget"), true, "str", "Widget"},
        {"A8", true, true, Value(7), true, "int", 7},
        {"A9", true, true, Value(bk::Date::fromYmd(2024, 2, 29)), true, "datetime", "2024-02-29T00:00:00"},
        {"A10", true, true, Value(true), true, "bool", true},
        {"A11", true, true, Value(bk::Date()), true, nullptr, {}},
    };
    const QString file = path(QStringLiteral("values.xlsx"));
    // The file does not exist yet: openSheet creates it and names its sheet Prices.
    ASSERT_TRUE(sheet->openSheet(file, QStringLiteral("Prices")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // The switches act at the moment a cell is written, so they are set anew before each write
        // and the cells written earlier keep their form.
        sheet->setProperty("lPreserveLeadingZeroes", c.preserveZeroes);
        sheet->setProperty("lStoreNumericStringsAsStrings", c.numericAsText);
        EXPECT_EQ(sheet->setCellValue(QString::fromLatin1(c.cell), c.value), c.readsBack);
    }
    // What the sheet gives back is never recast.
    EXPECT_EQ(sheet->getCellValue(QStringLiteral("A1")), Value("00123"));
    EXPECT_EQ(sheet->getCellValue(QStringLiteral("A5")), Value(12.5));
    // The script opens the file itself, so the cells must be on disk before read() is called.
    ASSERT_TRUE(sheet->saveSheet());

    const QJsonObject book = read(file);
    EXPECT_EQ(book.value("sheets").toArray(), QJsonArray{"Prices"});
    const QJsonObject cells = book.value("cells").toObject();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // A null type marks the empty date, which stores nothing. The script leaves out cells
        // without a value, so the reference has to be absent.
        if (!c.type) {
            EXPECT_FALSE(cells.contains(QLatin1String(c.cell)));
            continue;
        }
        EXPECT_EQ(cells.value(QLatin1String(c.cell)).toArray(), (QJsonArray{c.type, c.stored}));
    }
}

// Without a workbook the row count and the find answer 0, where the CSV sheet's counts give -1.
// The two functions that return a cursor give a null pointer, so their callers have to test for
// it.
TEST_F(ExcelSheet, NoOpenSheetTakesNoValues)
{
    EXPECT_FALSE(sheet->setCellValue(QStringLiteral("A1"), Value("x")));
    EXPECT_TRUE(sheet->getCellValue(QStringLiteral("A1")).isNull());
    EXPECT_EQ(sheet->nRows(), 0);
    EXPECT_EQ(sheet->findValueInColumn(QStringLiteral("A"), Value("x")), 0);
    EXPECT_EQ(sheet->createExportCursor(), nullptr);
    EXPECT_EQ(sheet->sheetToCursor(), nullptr);
}

TEST_F(ExcelSheet, AMissingWorkbookIsCreatedAndAnExistingOneOpensAtItsSheet)
{
    const QString file = path(QStringLiteral("new.xlsx"));
    ASSERT_TRUE(sheet->openSheet(file, QStringLiteral("Stock")));
    // The workbook is on disk as soon as it is created, before any saveSheet.
    ASSERT_TRUE(QFileInfo::exists(file));
    // The application is the program's own, behind its lookup key.
    EXPECT_TRUE(qobject_cast<bkExcelApplication*>(bk::QObjectAdapter::objectOf(bk::QObjectAdapter::readProperty(sheet.get(), "oExcel"))));
    EXPECT_EQ(sheet->property("cSheetName").toString(), QStringLiteral("Stock"));
    EXPECT_EQ(sheet->property("cWorkBookFile").toString(), QFileInfo(file).absoluteFilePath());
    // One workbook at a time.
    EXPECT_FALSE(sheet->createSheet(path(QStringLiteral("other.xlsx")), QString()));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("other.xlsx"))));
    sheet->setCellValue(QStringLiteral("B2"), Value("kept"));
    ASSERT_TRUE(sheet->saveSheet());

    // An empty name opens the sheet the workbook has. Names match without regard to case, and
    // cSheetName then holds the spelling asked for. In an existing workbook an unknown name is an
    // error that the message repeats; the sheet is not added.
    const struct {
        const char* sheetName;
        bool opens;
        const char* active;
    } cases[] = {{"", true, "Stock"}, {"stock", true, "stock"}, {"Nowhere", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheetName);
        // Each case needs a sheet of its own, since one that has a workbook open takes no other.
        Owned<bkExcelSheet> again = make();
        EXPECT_EQ(again->openSheet(file, QString::fromLatin1(c.sheetName)), c.opens);
        if (!c.opens) {
            EXPECT_TRUE(again->property("cErrorText").toString().contains(QLatin1String("Nowhere")));
            continue;
        }
        EXPECT_EQ(again->property("cSheetName").toString(), QLatin1String(c.active));
        EXPECT_EQ(again->getCellValue(QStringLiteral("B2")), Value("kept"));
    }
}

TEST_F(ExcelSheet, ReleasedWithUnsavedChangesTheFileStaysAsItWas)
{
    const QString file = path(QStringLiteral("keep.xlsx"));
    ASSERT_TRUE(sheet->openSheet(file, QString()));
    ASSERT_TRUE(sheet->setCellValue(QStringLiteral("A1"), Value("saved")));
    ASSERT_TRUE(sheet->saveSheet());
    const QByteArray before = bytes(file);
    // Two unreadable files would both give empty bytes and compare equal, so this makes sure there
    // is something to compare.
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(sheet->setCellValue(QStringLiteral("A1"), Value("lost")));
    ASSERT_TRUE(sheet->setCellValue(QStringLiteral("C9"), Value(5)));
    // Destroys the sheet while two changes are unsaved, one over a saved cell and one in a new
    // cell. Letting go of a workbook must not save it, so the bytes stay the same.
    sheet.reset();
    EXPECT_EQ(bytes(file), before);

    Owned<bkExcelSheet> again = make();
    ASSERT_TRUE(again->openSheet(file, QString()));
    EXPECT_EQ(again->getCellValue(QStringLiteral("A1")), Value("saved"));
    EXPECT_TRUE(again->getCellValue(QStringLiteral("C9")).isNull());
}

TEST_F(ExcelSheet, RecordsGoIntoANewWorkbookUnderAFrozenHeaderRow)
{
    if (!localsheettest::haveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const Owned<bkBizObj> source = sheettest::records(
        {"SKU M", "PRICE N(8,2)", "NAME M"},
        {{Value("00042"), Value(12.5), Value("Widget")}, {Value("B-2"), Value(3.0), Value("Gadget")}});
    // With this off, numeric texts turn into numbers. lPreserveLeadingZeroes is left as it starts,
    // and "00042" still arrives as text with its zeros.
    sheet->setProperty("lStoreNumericStringsAsStrings", false);
    const QString file = path(QStringLiteral("records.xlsx"));
    ASSERT_TRUE(sheet->cursorToSheet(*source, file));
    const QJsonObject book = read(file);
    // A split at A2 holds the rows above row 2, which is the header row alone.
    EXPECT_EQ(book.value("freeze").toString(), QStringLiteral("A2"));
    const QJsonObject cells = book.value("cells").toObject();
    EXPECT_EQ(cells.value("A1").toArray(), (QJsonArray{"str", "SKU"}));
    EXPECT_EQ(cells.value("C1").toArray(), (QJsonArray{"str", "NAME"}));
    EXPECT_EQ(cells.value("A2").toArray(), (QJsonArray{"str", "00042"}));
    EXPECT_EQ(cells.value("B2").toArray(), (QJsonArray{"float", 12.5}));
    EXPECT_EQ(cells.value("C3").toArray(), (QJsonArray{"str", "Gadget"}));
    // Three columns times a header and two records make 9, so nothing was written outside the
    // block.
    EXPECT_EQ(cells.size(), 9);

    // Filled again while open: cleared first, so no old record survives.
    const Owned<bkBizObj> one = sheettest::records({"SKU M"}, {{Value("C-3")}});
    // An empty name keeps the workbook that is open, and the result is saved to its file. One
    // field and one record leave A1 and A2 only; the other seven cells are gone from the file.
    ASSERT_TRUE(sheet->cursorToSheet(*one, QString()));
    const QJsonObject again = read(file).value("cells").toObject();
    EXPECT_EQ(again.keys(), (QStringList{"A1", "A2"}));
    EXPECT_EQ(again.value("A2").toArray(), (QJsonArray{"str", "C-3"}));
}

TEST_F(ExcelSheet, RowsAndColumnsAreCountedByWalksOverEmptyCells)
{
    ASSERT_TRUE(sheet->openSheet(path(QStringLiteral("walk.xlsx")), QString()));
    EXPECT_EQ(sheet->nColumns(), 1); // an empty header row still has its first column
    EXPECT_EQ(sheet->nRows(), 1);
    // Header A1, B1, D1 (C1 empty); column B runs to row 7 with gaps; E9 lies
    // beyond the header's columns.
    for (const char* ref : {"A1", "B1", "D1", "A3", "B2", "B7", "D3", "E9"}) sheet->setCellValue(QString::fromLatin1(ref), Value("x"));
    // The last filled header cell is D1, so the gap at C1 does not end the count, and E9 adds
    // nothing because E1 is empty.
    EXPECT_EQ(sheet->nColumns(), 4);
    // The longest of the counted columns decides: A and D end at row 3, B at 7. Column E reaches
    // row 9 but has no header, so it does not count.
    EXPECT_EQ(sheet->nRows(), 7);
    EXPECT_EQ(sheet->property("nRows").toInt(), 7);
    // The header is now row 9, where E9 is filled. That brings in column E, so there are five
    // columns, and its last row makes the count 9.
    sheet->setProperty("nHeaderRow", 9);
    EXPECT_EQ(sheet->nColumns(), 5);
    EXPECT_EQ(sheet->nRows(), 9);
}

TEST_F(ExcelSheet, RowsColumnsRangesAndFindsWorkOnTheWorkbook)
{
    ASSERT_TRUE(sheet->openSheet(path(QStringLiteral("edit.xlsx")), QString()));
    const char* grid[3][3] = {{"SKU", "NAME", "QTY"}, {"a-1", "Widget", "5"}, {"A-2", "Gadget", "7"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            sheet->setCellValue(bkSpreadsheet::getColumnName(Value(c + 1)) + QString::number(r + 1), Value(grid[r][c]));
    // The text matches from its start, and the answer is a workbook row. Without regard to case
    // "A-" finds "a-1" in row 2; with it, "A-2" in row 3.
    EXPECT_EQ(sheet->findValueInColumn(QStringLiteral("A"), Value("A-"), false), 2);
    EXPECT_EQ(sheet->findValueInColumn(QStringLiteral("A"), Value("A-"), true), 3);
    EXPECT_EQ(sheet->findValueInColumn(QStringLiteral("B"), Value("Bolt"), false), 0);

    // Columns to the right move left, so QTY is now in B and C is empty. The column can be given
    // by letter or, as below, by its number counted from 1.
    EXPECT_TRUE(sheet->deleteColumn(Value("B")));
    EXPECT_EQ(sheet->getCellValue(QStringLiteral("B1")), Value("QTY"));
    EXPECT_TRUE(sheet->getCellValue(QStringLiteral("C1")).isNull());
    EXPECT_TRUE(sheet->deleteColumn(Value(1)));
    EXPECT_EQ(sheet->getCellValue(QStringLiteral("A2")), Value("5"));

    // Row 2 is a workbook row, the first below the header. It held "5", so "7" moves up into it.
    sheet->deleteRow(2);
    EXPECT_EQ(sheet->getCellValue(QStringLiteral("A2")), Value("7"));
    EXPECT_EQ(sheet->nRows(), 2);

    sheet->clearRange(QStringLiteral("A1:A1"));
    EXPECT_TRUE(sheet->getCellValue(QStringLiteral("A1")).isNull());
    EXPECT_EQ(sheet->getCellValue(QStringLiteral("A2")), Value("7"));
    sheet->clearSheet();
    EXPECT_TRUE(sheet->getCellValue(QStringLiteral("A2")).isNull());
}

TEST_F(ExcelSheet, BinaryWorkbooksAreRefusedOnOpenAndSave)
{
    const QString old = path(QStringLiteral("old.xls"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    }
    // A file that exists is refused for reading. One that does not would have to be created, so
    // the message below speaks of writing. The upper-case ending there shows that the extension is
    // compared without regard to case.
    EXPECT_FALSE(sheet->openSheet(old, QString()));
    EXPECT_EQ(sheet->property("cErrorText").toString(),
              QStringLiteral("old.xls: workbooks in the binary .xls format cannot be read; use an .xlsx workbook."));

    const QString fresh = path(QStringLiteral("fresh.XLS"));
    EXPECT_FALSE(sheet->openSheet(fresh, QString()));
    EXPECT_EQ(sheet->property("cErrorText").toString(),
              QStringLiteral("fresh.XLS: workbooks in the binary .xls format cannot be written; use an .xlsx workbook."));
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_FALSE(sheet->property("lSheetOpen").toBool());
    // Nothing was left open for a later save to write.
    EXPECT_FALSE(sheet->saveSheet());
}

TEST(ExcelApplication, EndStopsAtTheEdgeOfAFilledBlockOrTheNextFilledCell)
{
    bkExcelApplication app;
    bkExcelWorkbook book = app.workbooks().add();
    bkExcelWorksheet ws = book.sheets(1);
    // Row 1 and column A: filled at 3, 4, 5 and 9.
    for (int at : {3, 4, 5, 9}) {
        ws.cells(1, at).setValue(Value("x"));
        ws.cells(at, 1).setValue(Value("x"));
    }
    // From a filled cell with a filled neighbour the walk stops at the end of the block: 5 to 3.
    // With an empty neighbour it goes on to the next filled cell, 9 to 5, or to the edge of the
    // sheet, 3 to 1. Column 16384 is the last one, so 9 to the right ends there.
    const struct {
        int from;
        int direction;
        int to;
    } cases[] = {
        {16384, bk::excel::xlToLeft, 9}, {9, bk::excel::xlToLeft, 5}, {5, bk::excel::xlToLeft, 3},
        {4, bk::excel::xlToLeft, 3},     {3, bk::excel::xlToLeft, 1}, {1, bk::excel::xlToLeft, 1},
        {1, bk::excel::xlToRight, 3},    {3, bk::excel::xlToRight, 5}, {9, bk::excel::xlToRight, 16384},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.direction));
        EXPECT_EQ(ws.cells(1, c.from).end(c.direction).column(), c.to);
        // Runs the same case down column A, which is filled at the same places: left becomes up,
        // right becomes down, and the last column becomes the last row.
        const int vertical = c.direction == bk::excel::xlToLeft ? bk::excel::xlUp : bk::excel::xlDown;
        const int from = c.from == 16384 ? ws.rowCount() : c.from;
        const int to = c.to == 16384 ? ws.rowCount() : c.to;
        EXPECT_EQ(ws.cells(from, 1).end(vertical).row(), to);
    }
    // A text behind an apostrophe stays text; a plain number turns into one.
    ws.range(QStringLiteral("B2")).setValue(Value("'007"));
    ws.range(QStringLiteral("B3")).setValue(Value("007"));
    // The apostrophe only marks the value as text and is not part of what is read back. Without it
    // "007" is stored as 7 and the zeros are gone.
    EXPECT_EQ(ws.range(QStringLiteral("B2")).value(), Value("007"));
    EXPECT_EQ(ws.range(QStringLiteral("B3")).value(), Value(7));
    // Quitting closes the workbook that was never saved, so the count drops to 0 and no sheet is
    // active.
    app.quit();
    EXPECT_EQ(app.workbooks().count(), 0);
    EXPECT_TRUE(app.activeSheet().isNull());
}

} // namespace

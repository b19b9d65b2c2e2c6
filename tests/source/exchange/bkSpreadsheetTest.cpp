/*
 * Checks the base bkSpreadsheet, which keeps its cells in a cursor in memory: a sheet row is a
 * record, a column is a field, and what is stored is text. Tests write through setCellValue, load
 * JSON rows or copy in records, then read back through getCellValue or look at the raw text in
 * sheetCursor(). getCellValue turns text into typed values unless its second argument is true. Row
 * 1 is an ordinary row that holds the headers, so data starts at row 2 and a failed find answers
 * 0. Small subclasses further down replace single steps of cursorToSheet to show when it calls
 * them and what it does with their answers.
 */
#include "bkBizObj.h"
#include "bkSpreadsheet.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerExchangeClasses.h"
#include "SheetTestSupport.h"
#include "TextCompare.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

using bk::Value;

namespace {

using sheettest::Owned;

class Sheet : public ::testing::Test {
protected:
    // The classes are registered before the sheet is built, which is why it is made here and not
    // where it is declared. This runs once per test, so the register functions have to bear being
    // called again.
    void SetUp() override
    {
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::exchange::registerClasses();
        sheet.reset(new bkSpreadsheet());
        ASSERT_TRUE(sheet->init());
    }
    // A business object with the fields ("|" between them) and one row per
    // list of values.
    static Owned<bkBizObj> rows(const QString& fields, const std::vector<std::vector<Value>>& records)
    {
        // The fields are split at "|" because a comma occurs inside types such as N(10,2).
        return sheettest::records(fields.split(QLatin1Char('|')), records);
    }
    QString text(const QString& ref) const
    {
        // Asks for the stored text without recasting. A cell outside the sheet gives "<null>" and
        // an empty one gives "", so the tests can tell them apart.
        const Value v = sheet->getCellValue(ref, true);
        return v.isText() ? QString::fromStdString(v.text()) : QStringLiteral("<null>");
    }
    Owned<bkSpreadsheet> sheet;
};

TEST_F(Sheet, ColumnNamesAndNumbersGoBothWays)
{
    // The letters count without a zero digit: 26 is Z and 27 starts again at AA. 53 is 2 * 26 + 1,
    // BA, and 255 is 9 * 26 + 21, IU.
    const struct {
        int number;
        const char* name;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {255, "IU"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bkSpreadsheet::getColumnName(Value(c.number)), QLatin1String(c.name));
        EXPECT_EQ(bkSpreadsheet::getColumnNumber(QString::fromLatin1(c.name)), c.number);
        EXPECT_EQ(bkSpreadsheet::getColumnNumber(QString::fromLatin1(c.name).toLower()), c.number);
    }
    // A name that is already letters passes through, so callers may give a column either way.
    EXPECT_EQ(bkSpreadsheet::getColumnName(Value("Q")), QStringLiteral("Q"));
    EXPECT_EQ(bkSpreadsheet::getColumnReference(QStringLiteral("AB12")), QStringLiteral("AB"));
    EXPECT_EQ(bkSpreadsheet::getColumnReference(QStringLiteral("B12")), QStringLiteral("B"));
    EXPECT_EQ(bkSpreadsheet::getRowReference(QStringLiteral("AB12")), 12);
}

TEST_F(Sheet, WritingACellGrowsTheSheetToReachIt)
{
    // A new sheet already answers with the range of a single cell.
    EXPECT_EQ(sheet->cRange(), QStringLiteral("A1:A1"));
    sheet->setCellValue(QStringLiteral("c5"), Value("x"));
    EXPECT_EQ(sheet->nRows(), 5);
    EXPECT_EQ(sheet->nColumns(), 3);
    EXPECT_EQ(sheet->cRange(), QStringLiteral("A1:C5"));
    // Sheet and cursor grow together: five rows are five records and three columns are three
    // fields. The cells in between come into being as empty texts, not as nulls.
    EXPECT_EQ(int(sheet->sheetCursor()->reccount()), 5);
    EXPECT_EQ(int(sheet->sheetCursor()->schema().size()), 3);
    for (const char* ref : {"A1", "B3", "C4", "A5", "B5"}) EXPECT_EQ(text(QString::fromLatin1(ref)), QString()) << ref;
    EXPECT_EQ(text(QStringLiteral("C5")), QStringLiteral("x"));
    // Widening keeps what the narrower sheet held.
    sheet->setCellValue(QStringLiteral("AA2"), Value(int64_t(7)));
    // AA is column 27, which widens the sheet from 3. Row 2 exists already, so the number of rows
    // stays at 5.
    EXPECT_EQ(sheet->nColumns(), 27);
    EXPECT_EQ(text(QStringLiteral("C5")), QStringLiteral("x"));
    EXPECT_EQ(text(QStringLiteral("AA2")), QStringLiteral("7"));
}

TEST_F(Sheet, ValuesAreStoredInTheirTextForm)
{
    // Currency gets four decimals, dates put the month first, times use the 12-hour clock, and
    // null becomes an empty text. The recasting test below reads several of these forms back into
    // types.
    const struct {
        Value value;
        const char* stored;
    } cases[] = {
        {Value("  padded  "), "  padded  "},
        {Value(int64_t(-12)), "-12"},
        {Value(bk::Currency::fromDouble(5)), "5.0000"},
        {Value(bk::Date::fromYmd(2022, 10, 20)), "10/20/2022"},
        {Value(bk::DateTime::fromParts(2022, 10, 20, 14, 5, 9)), "10/20/2022 02:05:09 PM"},
        {Value(true), ".T."},
        {Value(false), ".F."},
        {Value(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        sheet->setCellValue(QStringLiteral("A1"), c.value);
        // Records count from 1 and fields from 0, so this is A1. It is read straight from the
        // cursor because getCellValue would trim the padded text.
        const Value& raw = sheet->sheetCursor()->value(1, 0);
        ASSERT_TRUE(raw.isText());
        EXPECT_EQ(raw.text(), c.stored);
    }
}

TEST_F(Sheet, ReadingRecastsTheTextUnlessAskedNot)
{
    // Digits with leading zeros stay text, so codes such as "007" survive. Thousands separators
    // are dropped, "$" makes a currency, and a lone "t" reads as true. Text loses its trailing
    // blanks.
    const struct {
        const char* cell;
        Value expected;
    } cases[] = {
        {"0012", Value("0012")},
        {"1,000", Value(int64_t(1000))},
        {"1,250", Value(int64_t(1250))},
        {"$5", Value(bk::Currency::fromDouble(5))},
        {"$12.50", Value(bk::Currency::fromDouble(12.5))},
        {"12.50", Value(12.5)},
        {"-3", Value(int64_t(-3))},
        {"TRUE", Value(true)},
        {".f.", Value(false)},
        {"t", Value(true)},
        {"10/20/2022", Value(bk::Date::fromYmd(2022, 10, 20))},
        {"007", Value("007")},
        {"Blue  ", Value("Blue")},
        {"", Value("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        sheet->setCellValue(QStringLiteral("B2"), Value(c.cell));
        EXPECT_EQ(sheet->getCellValue(QStringLiteral("B2")), c.expected);
        EXPECT_EQ(sheet->getCellValue(QStringLiteral("B2"), true), Value(QString::fromLatin1(c.cell).trimmed().toStdString()));
    }
    // The sheet now has 10 rows and 2 columns. A11 is below it, C1 is to its right and Z99 is
    // both, and each reads as null where an empty cell inside would give "".
    sheet->setCellValue(QStringLiteral("A10"), Value("x"));
    EXPECT_TRUE(sheet->getCellValue(QStringLiteral("Z99")).isNull());
    EXPECT_TRUE(sheet->getCellValue(QStringLiteral("A11")).isNull());
    EXPECT_TRUE(sheet->getCellValue(QStringLiteral("C1")).isNull());
}

TEST_F(Sheet, DeletingARowMovesTheLaterRowsUp)
{
    for (int r = 1; r <= 4; ++r) sheet->setCellValue(QStringLiteral("A%1").arg(r), Value(QStringLiteral("r%1").arg(r).toStdString()));
    // Takes out "r2", and the later rows are renumbered without a gap.
    sheet->deleteRow(2);
    EXPECT_EQ(sheet->nRows(), 3);
    EXPECT_EQ(text(QStringLiteral("A2")), QStringLiteral("r3"));
    EXPECT_EQ(text(QStringLiteral("A3")), QStringLiteral("r4"));
    // Growing after a delete has to continue from the three rows left. The new row is 4, and its
    // column A is empty, not the "r4" that stood there before.
    sheet->setCellValue(QStringLiteral("B4"), Value("new"));
    EXPECT_EQ(sheet->nRows(), 4);
    EXPECT_EQ(text(QStringLiteral("A4")), QString());
    EXPECT_EQ(text(QStringLiteral("B4")), QStringLiteral("new"));
}

TEST_F(Sheet, ClearingEmptiesCellsAndKeepsTheSize)
{
    for (const char* ref : {"A1", "B2", "C3", "D4"}) sheet->setCellValue(QString::fromLatin1(ref), Value("v"));
    // The corners may come in either order: C3:B2 covers the same block as B2:C3.
    sheet->clearRange(QStringLiteral("C3:B2"));
    EXPECT_EQ(text(QStringLiteral("A1")), QStringLiteral("v"));
    EXPECT_EQ(text(QStringLiteral("B2")), QString());
    EXPECT_EQ(text(QStringLiteral("C3")), QString());
    EXPECT_EQ(text(QStringLiteral("D4")), QStringLiteral("v"));
    sheet->clearSheet();
    EXPECT_EQ(text(QStringLiteral("A1")), QString());
    EXPECT_EQ(text(QStringLiteral("D4")), QString());
    // Clearing empties the cells but removes no rows or columns.
    EXPECT_EQ(sheet->cRange(), QStringLiteral("A1:D4"));
}

TEST_F(Sheet, FindingAValueSkipsTheHeaderRow)
{
    const char* column[] = {"Sku", "ab-1  ", "Sku", "AB-100", "ab-1"};
    for (int r = 0; r < 5; ++r) sheet->setCellValue(QStringLiteral("B%1").arg(r + 1), Value(column[r]));
    // "Sku" is found in row 3 because row 1 is the header. Trailing blanks do not count, so "ab-1"
    // equals row 2. An exact "AB-1" with case respected finds nothing, while a match from the
    // start finds "AB-100" in row 4.
    const struct {
        const char* value;
        bool caseSensitive, exact;
        int row;
    } cases[] = {
        {"Sku", false, true, 3},   {"ab-1", true, true, 2},   {"AB-1", false, true, 2},
        {"AB-1", true, true, 0},   {"AB-1", true, false, 4},  {"ab-10", false, false, 4},
        {"zz", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(sheet->findValueInColumn(QStringLiteral("B"), Value(c.value), c.caseSensitive, c.exact), c.row);
    }
    // Without column headers row 1 is data too, so the same search now stops there.
    sheet->setProperty("lHasColumnHeaders", false);
    EXPECT_EQ(sheet->findValueInColumn(QStringLiteral("B"), Value("Sku"), false, true), 1);
    sheet->setCellValue(QStringLiteral("C2"), Value(int64_t(42)));
    // The number was stored as the text "42" and is still found by its value.
    EXPECT_EQ(sheet->findValueInColumn(QStringLiteral("C"), Value(int64_t(42)), false, true), 2);
}

TEST_F(Sheet, HeaderLookUpsAndLongestText)
{
    sheet->setCellValue(QStringLiteral("A1"), Value("Name"));
    sheet->setCellValue(QStringLiteral("B1"), Value("Price  "));
    sheet->setCellValue(QStringLiteral("B2"), Value(" 12.50 "));
    sheet->setCellValue(QStringLiteral("B3"), Value("7"));
    EXPECT_EQ(sheet->getColumnHeader(Value(2)), QStringLiteral("Price"));
    EXPECT_EQ(sheet->getColumnHeader(Value("a")), QStringLiteral("Name"));
    // The header is matched from its start without regard to case, so "pri" finds "Price" in
    // column B. No match gives a null string, not an empty one.
    EXPECT_EQ(sheet->getColumnNameByHeader(QStringLiteral("pri")), QStringLiteral("B"));
    EXPECT_TRUE(sheet->getColumnNameByHeader(QStringLiteral("Cost")).isNull());
    // The text is measured after trimming: " 12.50 " counts 5. The header is left out, as column A
    // shows, where "Name" stands alone and the answer is 0.
    EXPECT_EQ(sheet->getMaxLen(QStringLiteral("B")), 5);
    EXPECT_EQ(sheet->getMaxLen(QStringLiteral("A")), 0);
}

// Loading parsed rows, as the Google client does with what it reads.
class LoadingSheet : public bkSpreadsheet {
public:
    // With create set, the parsed rows replace the sheet's content; without it they are added
    // below.
    bool load(const QString& json, bool create) { return loadCursor(deserialize(json), create); }
};

TEST_F(Sheet, LoadingParsedRowsWidensToTheLongestRow)
{
    Owned<LoadingSheet> loaded(new LoadingSheet());
    ASSERT_TRUE(loaded->init());
    // The third row has three values and sets the width. The shorter rows are filled up with empty
    // texts, so B2 reads "" and not null.
    ASSERT_TRUE(loaded->load(QStringLiteral(R"({"range":"Sheet1!A1:C3","values":[["a","b"],["c"],["d","e","f"]]})"), true));
    EXPECT_EQ(loaded->nRows(), 3);
    EXPECT_EQ(loaded->nColumns(), 3);
    EXPECT_EQ(loaded->cRange(), QStringLiteral("A1:C3"));
    EXPECT_EQ(loaded->getCellValue(QStringLiteral("B2"), true), Value(""));
    EXPECT_EQ(loaded->getCellValue(QStringLiteral("C3"), true), Value("f"));
    // Later data goes below the rows held.
    ASSERT_TRUE(loaded->load(QStringLiteral(R"({"values":[["g","h","i","j"]]})"), false));
    // One row of four values goes below the three held, and the whole sheet widens to four
    // columns.
    EXPECT_EQ(loaded->nRows(), 4);
    EXPECT_EQ(loaded->nColumns(), 4);
    EXPECT_EQ(loaded->getCellValue(QStringLiteral("D4"), true), Value("j"));
    EXPECT_EQ(loaded->getCellValue(QStringLiteral("A1"), true), Value("a"));

    // The reply names a range but has no values. The size follows the values and not the range, so
    // the sheet ends with no rows and one column.
    ASSERT_TRUE(loaded->load(QStringLiteral(R"({"range":"Sheet1!A1:Z1000"})"), true));
    EXPECT_EQ(loaded->nRows(), 0);
    EXPECT_EQ(loaded->nColumns(), 1);
    EXPECT_EQ(loaded->cRange(), QStringLiteral("A1:A1"));
}

TEST_F(Sheet, CursorToSheetWritesHeadersAndRecordsAndReportsProgress)
{
    Owned<bkBizObj> source = rows(QStringLiteral("sku C(8)|price N(10,2)|qty I"),
                                  {{Value("AB"), Value(12.5), Value(int64_t(3))}, {Value("CD"), Value(0.1), Value(int64_t(0))}});
    // The spies have to be connected before the call, since the signals come while cursorToSheet
    // runs.
    QSignalSpy status(sheet.get(), &bkSpreadsheet::progressStatus);
    QSignalSpy total(sheet.get(), &bkSpreadsheet::progressTotal);
    QSignalSpy updates(sheet.get(), &bkSpreadsheet::progressUpdate);
    ASSERT_TRUE(sheet->cursorToSheet(*source, QStringLiteral("/exports/Products")));
    ASSERT_EQ(status.count(), 1);
    // Only the last part of the path is shown. The total is the number of records without the
    // header row, and one update follows per record.
    EXPECT_EQ(status.at(0).at(0).toString(), QStringLiteral("Loading cursor to sheet(Products)..."));
    ASSERT_EQ(total.count(), 1);
    EXPECT_EQ(total.at(0).at(0).toInt(), 2);
    EXPECT_EQ(updates.count(), 2);
    EXPECT_EQ(text(QStringLiteral("A1")).toLower(), QStringLiteral("sku"));
    EXPECT_EQ(text(QStringLiteral("C1")).toLower(), QStringLiteral("qty"));
    // A fixed-width field keeps its blanks in the cell; reading drops them.
    EXPECT_EQ(sheet->sheetCursor()->value(2, 0).text(), "AB      ");
    EXPECT_EQ(text(QStringLiteral("A2")), QStringLiteral("AB"));
    // Numbers are written with the decimals of their field: under N(10,2), 0.1 becomes "0.10". A
    // zero is written as "0" and not left blank.
    EXPECT_EQ(text(QStringLiteral("B2")), QStringLiteral("12.50"));
    EXPECT_EQ(text(QStringLiteral("B3")), QStringLiteral("0.10"));
    EXPECT_EQ(text(QStringLiteral("C3")), QStringLiteral("0"));

    // Drops the signals of the first run, so index 0 below is the message of the second.
    status.clear();
    Owned<bkBizObj> none = rows(QStringLiteral("sku C(8)"), {});
    ASSERT_TRUE(sheet->cursorToSheet(*none, QString()));
    EXPECT_EQ(status.at(0).at(0).toString(), QStringLiteral("Loading cursor to sheet..."));
}

TEST_F(Sheet, CursorToSheetOnAnOpenSheetKeepsItsSize)
{
    // D50 sets the size to 50 rows and 4 columns. The two old texts lie below the rows that the
    // new records will fill.
    sheet->setCellValue(QStringLiteral("D50"), Value("old"));
    sheet->setCellValue(QStringLiteral("A30"), Value("old"));
    // Set by hand to stand for an open store: cursorToSheet then clears and reuses the rows it
    // finds.
    sheet->setProperty("lSheetOpen", true);
    std::vector<std::vector<Value>> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({Value(QStringLiteral("s%1").arg(i).toStdString())});
    Owned<bkBizObj> source = rows(QStringLiteral("sku C(4)"), ten);
    ASSERT_TRUE(sheet->cursorToSheet(*source, QString()));
    EXPECT_EQ(sheet->nRows(), 50);
    EXPECT_EQ(sheet->nColumns(), 4);
    // The header takes row 1, so the tenth record, s9, lands in row 11. From row 12 on the cells
    // must be empty, the old text in A30 and D50 included.
    EXPECT_EQ(text(QStringLiteral("A11")), QStringLiteral("s9"));
    for (int r = 12; r <= 50; ++r)
        for (const char* col : {"A", "B", "C", "D"})
            EXPECT_EQ(text(QString::fromLatin1(col) + QString::number(r)), QString()) << col << r;
}

// A sheet that takes a row's cells in one write, as the Google client does.
class RowSheet : public bkSpreadsheet {
protected:
    // Hands the row on to writeRow in one piece. The texts are moved, so they must not be used
    // here afterwards.
    void putSheetRow(int row, std::vector<std::string>&& texts) override { writeRow(row, std::move(texts)); }
};

// A source that keeps the last record it handed out.
class KeepingRows : public bkBizObj {
public:
    // Passes the base's record on and keeps a reference to it, so the test can look at it after
    // the sheet has taken the values.
    bk::RecordPtr getRecord(bool blank = false, bool trim = false) override
    {
        return kept = bkBizObj::getRecord(blank, trim);
    }
    bk::RecordPtr kept;
};

TEST_F(Sheet, RowsWrittenWholeFillANewSheetAndRewriteAnOpenOne)
{
    Owned<RowSheet> s(new RowSheet());
    ASSERT_TRUE(s->init());
    Owned<KeepingRows> source(new KeepingRows());
    ASSERT_TRUE(source->init());
    source->setAlias(QStringLiteral("source"));
    const QStringList fields{QStringLiteral("sku C(4)"), QStringLiteral("name M")};
    // The cursor is built by hand because the source has to be a KeepingRows, while the rows()
    // helper gives a plain bkBizObj.
    source->setProperty("aCursorFields", fields);
    source->createCursor(fields.join(QLatin1Char(',')));
    for (const auto& [sku, name] : {std::pair{"a1", "first"}, std::pair{"b2", "second"}}) {
        const bk::RecordPtr r = bk::Record::make();
        r->set("sku", Value(sku));
        r->set("name", Value(name));
        source->insert(r);
    }
    // Does the same as the fixture's text(), but for the sheet s of this test.
    const auto cell = [&](const char* ref) {
        const Value v = s->getCellValue(QString::fromLatin1(ref), true);
        return v.isText() ? v.text() : std::string("<null>");
    };

    ASSERT_TRUE(s->cursorToSheet(*source, QString()));
    EXPECT_EQ(s->nRows(), 3);
    EXPECT_EQ(s->nColumns(), 2);
    EXPECT_EQ(s->cRange(), QStringLiteral("A1:B3"));
    EXPECT_EQ(QString::fromStdString(cell("A1")).toLower(), QStringLiteral("sku"));
    EXPECT_EQ(cell("A2"), "a1");
    EXPECT_EQ(cell("B3"), "second");
    // The record the source still holds keeps its values.
    ASSERT_TRUE(source->kept);
    // Moving the texts into the sheet must not empty the source's own record. "b2" is padded to
    // the width of C(4), so the blanks are cut before comparing.
    EXPECT_EQ(bk::rtrim(source->kept->get("sku").text()), "b2");
    EXPECT_EQ(source->kept->get("name").text(), "second");

    // Over an open sheet of more rows and columns: the rows are rewritten in
    // place, the rest emptied, the size kept.
    s->setCellValue(QStringLiteral("C6"), Value("old"));
    s->setCellValue(QStringLiteral("A3"), Value("old"));
    // C6 has made the sheet 6 rows by 3 columns. Marked as open, it is refilled in place and keeps
    // that size, which is larger than the 3 by 2 the records need.
    s->setProperty("lSheetOpen", true);
    ASSERT_TRUE(s->cursorToSheet(*source, QString()));
    EXPECT_EQ(s->nRows(), 6);
    EXPECT_EQ(s->nColumns(), 3);
    EXPECT_EQ(cell("A3"), "b2");
    EXPECT_EQ(cell("B2"), "first");
    EXPECT_EQ(cell("C6"), "");
}

// What a sheet whose store refuses answers.
class RefusingSheet : public bkSpreadsheet {
public:
    bool createSheet(const QString&, const QString&) override
    {
        m_cErrorText = QStringLiteral("refused");
        return false;
    }
    // Counts the call and then answers false, the value after the comma.
    bool saveSheet() override { return ++saves, false; }
    // Keeps the number of rows asked for and answers true, so the save that follows is still
    // reached.
    bool freezeRows(int rows) override { return frozen = rows, true; }
    int saves = 0;
    int frozen = 0;
};

TEST_F(Sheet, CursorToSheetAnswersTheStoresRefusals)
{
    Owned<RefusingSheet> refusing(new RefusingSheet());
    ASSERT_TRUE(refusing->init());
    Owned<bkBizObj> source = rows(QStringLiteral("sku C(4)"), {{Value("a")}});
    // The sheet is not open, so createSheet is asked first. Its refusal ends the work before any
    // save, and its error text is left for the caller.
    EXPECT_FALSE(refusing->cursorToSheet(*source, QStringLiteral("T")));
    EXPECT_EQ(refusing->cErrorText(), QStringLiteral("refused"));
    EXPECT_EQ(refusing->saves, 0);
    // With the sheet marked open, the refusing createSheet no longer stands in the way. One row is
    // frozen, then the save is tried once, and its false becomes the answer.
    refusing->setProperty("lSheetOpen", true);
    refusing->setProperty("lFreezeBeforeSave", true);
    EXPECT_FALSE(refusing->cursorToSheet(*source, QStringLiteral("T")));
    EXPECT_EQ(refusing->saves, 1);
    EXPECT_EQ(refusing->frozen, 1);
}

TEST_F(Sheet, BaseStoreOperationsAnswerAsTheBaseDoes)
{
    EXPECT_TRUE(sheet->createSheet(QStringLiteral("t"), QString()));
    // The base has nothing to open, so its answer follows lSheetOpen: false here, and true once
    // the property is set.
    EXPECT_FALSE(sheet->openSheet(QStringLiteral("id"), QString()));
    sheet->setProperty("lSheetOpen", true);
    EXPECT_TRUE(sheet->openSheet(QStringLiteral("id"), QString()));
    EXPECT_TRUE(sheet->saveSheet());
    EXPECT_TRUE(sheet->freezeRows(1));
    EXPECT_TRUE(sheet->deleteColumn(Value(1)));
    EXPECT_TRUE(sheet->setColumnNumberFormat(QStringLiteral("A"), QStringLiteral("NUMBER"), QStringLiteral("0.00")));
}

TEST_F(Sheet, SheetToCursorNamesFieldsAfterTheHeaders)
{
    const QString longText(300, QLatin1Char('x'));
    // An empty header takes the column's number, a repeated one gets a suffix, a blank becomes an
    // underscore, and a leading digit gets an underscore before it.
    const char* headers[] = {"", "Name", "Name", "Unit price", "2nd"};
    for (int c = 0; c < 5; ++c) sheet->setCellValue(bkSpreadsheet::getColumnName(Value(c + 1)) + QStringLiteral("1"), Value(headers[c]));
    sheet->setCellValue(QStringLiteral("A2"), Value(" 1 "));
    sheet->setCellValue(QStringLiteral("B2"), Value("Boot"));
    sheet->setCellValue(QStringLiteral("C2"), Value(longText.toStdString()));
    sheet->setCellValue(QStringLiteral("D3"), Value("9.5"));
    Owned<bkBizObj> out(sheet->sheetToCursor());
    ASSERT_TRUE(out);
    EXPECT_EQ(out->alias(), QStringLiteral("bkCursor"));
    // Row 1 went into the field names, so rows 2 and 3 make two records.
    EXPECT_EQ(out->reccount(), 2);
    const bk::Schema& schema = out->cursor()->schema();
    ASSERT_EQ(int(schema.size()), 5);
    // Widths come from the longest trimmed text below the header: " 1 " needs 1 and "9.5" needs 3.
    // The fifth column has no data and still gets width 1. The text of 300 characters makes its
    // column a memo, M.
    const struct {
        const char* name;
        char type;
        int width;
    } expected[] = {{"COL1", 'C', 1}, {"NAME", 'C', 4}, {"NAME_2", 'M', 0}, {"UNIT_PRICE", 'C', 3}, {"_2ND", 'C', 1}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(schema.field(i).name, expected[i].name);
        EXPECT_EQ(schema.field(i).typeLetter(), expected[i].type);
        if (expected[i].type == 'C') EXPECT_EQ(schema.field(i).width, expected[i].width);
    }
    out->goTop();
    EXPECT_EQ(out->getValue(QStringLiteral("COL1"), Value(true)), Value("1"));
    EXPECT_EQ(out->getValue(QStringLiteral("NAME_2")), Value(longText.toStdString()));
    out->skip();
    EXPECT_EQ(out->getValue(QStringLiteral("UNIT_PRICE"), Value(true)), Value("9.5"));
    // B3 was never written, so the second record has an empty text there and not a null.
    EXPECT_EQ(out->getValue(QStringLiteral("NAME"), Value(true)), Value(""));
}

} // namespace

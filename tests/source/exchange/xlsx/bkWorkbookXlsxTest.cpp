/*
 * Checks the workbook class from both ends: small packages of hand-written XML are zipped and
 * opened to test reading, and workbooks built in memory are saved and opened again, or written to
 * a string, to test writing. The helpers wrap sheet and string bodies in their root elements and
 * join them into a package with matching relationships. Workbooks are addressed by the number that
 * newWorkbook or openXlsx returns, and sheets, rows and columns count from 1. Reading tests look
 * at the Sheet, Cell and Workbook structures directly, since much of what is kept there does not
 * show in a cell's value.
 */
#include "XlsxWriter.h"
#include "bkWorkbookXlsx.h"
#include "fileBytes.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/wait.h>
#include <unistd.h>

using namespace bk::xlsx;
using bk::Value;

namespace {

// Begins with a space because it is appended straight after an element name.
const char* kNs = R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";

std::string worksheet(const std::string& body)
{
    return std::string("<worksheet") + kNs + ">" + body + "</worksheet>";
}

// A package of the given sheets (name, state, part text) and shared strings,
// zipped here so every case shows the XML it reads.
std::string writePackage(const QString& dir, const std::vector<std::tuple<std::string, std::string, std::string>>& sheets,
                         const std::string& sst = {}, const std::string& stylesXml = bk::XlsxWriter::standardStyles(),
                         const std::string& afterSheets = {})
{
    // Sheet names, states and afterSheets go into the XML unescaped, so callers must pass text
    // that is already valid there.
    std::string wb = std::string("<workbook") + kNs +
                     R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    std::string rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    std::vector<bk::XlsxWriter::Part> parts;
    // The number i + 1 is used for the sheetId, the relationship id and the part's file name.
    // These must agree, or a sheet would lead to the wrong part or to none.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const auto& [name, state, xml] = sheets[i];
        const std::string n = std::to_string(i + 1);
        // An empty state leaves the attribute out, which the format reads as a visible sheet.
        wb += "<sheet" + (state.empty() ? "" : " state=\"" + state + "\"") + " name=\"" + name + "\" sheetId=\"" + n +
              "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet" + n + ".xml\"/>";
        parts.push_back({"xl/worksheets/sheet" + n + ".xml", xml});
    }
    wb += "</sheets>" + afterSheets + "</workbook>";
    // The ids rIdS and rIdT have no digits, so they cannot clash with the numbered ids of the
    // sheets, however many there are.
    rels += R"(<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
    if (!sst.empty())
        rels += R"(<Relationship Id="rIdT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
    rels += "</Relationships>";
    parts.push_back({"xl/workbook.xml", wb});
    parts.push_back({"xl/_rels/workbook.xml.rels", rels});
    parts.push_back({"xl/styles.xml", stylesXml});
    // The same condition as for the relationship above. The two must change together, or the
    // package would name a part it lacks or hold one that nothing points to.
    if (!sst.empty()) parts.push_back({"xl/sharedStrings.xml", sst});
    parts.push_back({"_rels/.rels",
                     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"});
    parts.push_back({"[Content_Types].xml", R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"});
    // The file name is fixed, so two packages in one directory would share a path; the tests below
    // each use a directory of their own.
    const std::string path = QDir(dir).filePath("in.xlsx").toStdString();
    bk::XlsxWriter::writePackage(path, parts);
    return path;
}

std::string sst(const std::string& body) { return std::string("<sst") + kNs + ">" + body + "</sst>"; }

} // namespace

// Covers the three forms of a shared string: plain, made of formatted runs, and plain with kept
// spaces. The part is handed over as text, so no package is needed.
TEST(bkWorkbookXlsx, SharedStringsPlainAndFormattedWithTheirRuns)
{
    bkWorkbookXlsx x;
    const int wb = x.newWorkbook();
    ASSERT_TRUE(x.readSharedStringsXML(
        sst("<si><t>a &amp; b</t></si>"
            "<si><r><rPr><b/><sz val=\"10.25\"/><color rgb=\"FF0000FF\"/><rFont val=\"Arial\"/><u/></rPr><t>Big</t></r>"
            "<r><rPr><i/><strike/><color theme=\"1\" tint=\"-0.25\"/><u val=\"double\"/><vertAlign val=\"superscript\"/>"
            "</rPr><t xml:space=\"preserve\">  &lt;x&gt;</t></r>"
            "<r><t>end</t></r></si>"
            "<si><t xml:space=\"preserve\"> lead</t></si>"),
        wb));
    const Workbook& w = *x.workbook(wb);
    ASSERT_EQ(w.strings.size(), 3u);
    // An index counted from 0, so three strings end at 2.
    EXPECT_EQ(w.lastStringIndex, 2);
    EXPECT_EQ(w.strings[0].text, "a & b");
    EXPECT_EQ(w.strings[0].escaped, "a &amp; b");
    EXPECT_FALSE(w.strings[0].formatted);
    // The texts of the runs joined in order: "Big", then two spaces and "<x>", then "end".
    EXPECT_EQ(w.strings[1].text, "Big  <x>end");
    EXPECT_EQ(w.strings[1].escaped, "Big  &lt;x&gt;end");
    EXPECT_TRUE(w.strings[1].formatted);
    // The kept spaces belong to the second run, which carries the flag itself (see b below); the
    // joined string does not take it over.
    EXPECT_FALSE(w.strings[1].preserveSpace);
    EXPECT_TRUE(w.strings[2].preserveSpace);
    EXPECT_EQ(w.strings[2].text, " lead");

    // Only the formatted string adds runs. All three are kept in one list for the workbook and
    // find their string through stringIndex, counted from 0, while number counts from 1 within the
    // string.
    ASSERT_EQ(w.runs.size(), 3u);
    const bk::xlsx::Run& a = w.runs[0];
    const bk::xlsx::Run& b = w.runs[1];
    const bk::xlsx::Run& c = w.runs[2];
    EXPECT_EQ(a.stringIndex, 1);
    EXPECT_EQ(a.number, 1);
    EXPECT_EQ(c.number, 3);
    EXPECT_TRUE(a.bold);
    EXPECT_FALSE(a.italic);
    // Font sizes are rounded to one decimal: 10.25 becomes 10.3.
    EXPECT_DOUBLE_EQ(a.fontSize, 10.3);
    EXPECT_EQ(a.fontName, "Arial");
    // An underline element without a value means single; the third run, which has no such element,
    // reads "none".
    EXPECT_EQ(a.underline, "single");
    EXPECT_EQ(a.colour, 0xFF0000u); // blue in the highest byte, red in the lowest
    EXPECT_TRUE(b.italic);
    EXPECT_TRUE(b.strike);
    EXPECT_EQ(b.theme, 1);
    EXPECT_DOUBLE_EQ(b.tint, -0.25);
    EXPECT_EQ(b.underline, "double");
    EXPECT_EQ(b.vertAlign, "superscript");
    EXPECT_TRUE(b.preserveSpace);
    // In a run the leading spaces become non-breaking ones, C2 A0 in UTF-8, while the joined text
    // of the string above keeps ordinary spaces.
    EXPECT_EQ(b.text, "\xC2\xA0\xC2\xA0<x>");
    EXPECT_EQ(b.escaped, "\xC2\xA0\xC2\xA0&lt;x&gt;");
    EXPECT_EQ(c.underline, "none");
    EXPECT_EQ(c.colour, 0u);
}

TEST(bkWorkbookXlsx, SharedStringsThatCannotBeReadAnswerFalse)
{
    const char* cases[] = {
        "<sst><si><t>a</t></si><si/></sst>", // neither t nor r
        "<sst><si><t>a</t>",                 // does not parse
        "",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        bkWorkbookXlsx x;
        // Attached before the workbook is made, so the count of one below also covers newWorkbook:
        // the single signal is the failure report, with 1 as its first argument.
        QSignalSpy spy(&x, &bkWorkbookXlsx::status);
        EXPECT_FALSE(x.readSharedStringsXML(text, x.newWorkbook()));
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    }
}

TEST(bkWorkbookXlsx, CellsAreReadWithTheirTypesAndValues)
{
    // Style 1 is the short date and 2 a date with time, as in the standard sheet.
    const std::string sheetXml = worksheet(
        "<sheetData><row r=\"1\">"
        "<c r=\"A1\" t=\"s\"><v>0</v></c>"
        "<c r=\"B1\"><v>12345678901234567</v></c>"
        "<c r=\"C1\"><v>-2.5</v></c>"
        "<c r=\"D1\" t=\"b\"><v>1</v></c>"
        "<c r=\"E1\" s=\"1\"><v>45322</v></c>"
        "<c r=\"F1\" s=\"2\"><v>45322.5</v></c>"
        "<c r=\"G1\" t=\"inlineStr\"><is><t>inline</t></is></c>"
        "<c r=\"H1\"><f>B1*2</f><v>4</v></c>"
        "<c r=\"I1\" t=\"str\"><f>A1&amp;\"x\"</f><v>onex</v></c>"
        "<c r=\"J1\" s=\"1\"/>"
        "</row></sheetData>");
    QTemporaryDir dir;
    const std::string path = writePackage(dir.path(), {{"S", "", sheetXml}}, sst("<si><t>one</t></si>"));

    struct Case {
        int column;
        CellType type;
        Value value;
    };
    // 45322 is the day number of 2024-01-31 in the 1900 date system, and the half in 45322.5 is
    // noon. The formula cells give their stored results, 4 and "onex", without being calculated.
    // J1 has a style but no content, so it has an entry of type None, while column 11 has no entry
    // at all.
    const Case cases[] = {
        {1, CellType::Text, Value("one")},
        {2, CellType::Integer, Value(int64_t(12345678901234567))},
        {3, CellType::Decimal, Value(-2.5)},
        {4, CellType::Logical, Value(true)},
        {5, CellType::Date, Value(bk::Date::fromYmd(2024, 1, 31))},
        {6, CellType::DateTime, Value(bk::DateTime::fromParts(2024, 1, 31, 12))},
        {7, CellType::Text, Value("inline")},
        {8, CellType::Formula, Value(int64_t(4))},
        {9, CellType::Formula, Value("onex")},
        {10, CellType::None, Value()},
        {11, CellType::None, Value()}, // no entry
    };
    bkWorkbookXlsx x;
    const int wb = x.openXlsx(path);
    ASSERT_GT(wb, 0) << x.errorText().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const Value v = x.getCellValue(wb, 1, 1, c.column);
        // The kind is compared on its own, so the check does not depend on how == treats values of
        // different kinds, such as 4 and 4.0.
        EXPECT_EQ(v.kind(), c.value.kind());
        EXPECT_TRUE(v == c.value);
        // cell() gives null for column 11, which has no entry, so the type is compared only where
        // a cell exists.
        if (const Cell* cell = x.cell(wb, 1, 1, c.column)) EXPECT_EQ(cell->type, c.type);
    }
    EXPECT_EQ(x.cell(wb, 1, 1, 8)->formula, "B1*2");

    // Forced to text, every cell holds its stored text as an unformatted string.
    bkWorkbookXlsx t;
    // The second argument forces text.
    const int tw = t.openXlsx(path, true);
    ASSERT_GT(tw, 0);
    EXPECT_TRUE(t.getCellValue(tw, 1, 1, 2) == Value("12345678901234567"));
    // The date style is ignored here: the raw day number stays as it stands in the file.
    EXPECT_TRUE(t.getCellValue(tw, 1, 1, 5) == Value("45322"));
    const Cell* h = t.cell(tw, 1, 1, 8);
    EXPECT_EQ(h->type, CellType::Text);
    // The formula is dropped and its stored result 4 becomes an ordinary string, reached through
    // stringIndex like any other text.
    EXPECT_EQ(h->formula, "");
    EXPECT_EQ(t.workbook(tw)->strings[std::size_t(h->stringIndex)].text, "4");
}

// The lists of merges and validations carry no count attribute, so the reader has to go by the
// elements it finds.
TEST(bkWorkbookXlsx, SheetLayoutRowsMergesAndValidationsWithoutCounts)
{
    const std::string sheetXml = worksheet(
        "<sheetPr><tabColor rgb=\"FF00FF00\"/></sheetPr>"
        "<sheetViews><sheetView workbookViewId=\"0\"><pane xSplit=\"1\" ySplit=\"2\" state=\"frozen\"/></sheetView></sheetViews>"
        "<cols><col min=\"2\" max=\"3\" width=\"10.7109375\" customWidth=\"1\"/></cols>"
        "<sheetData><row r=\"1\" ht=\"20\" customHeight=\"1\"/>"
        "<row r=\"2\" ht=\"30\"><c r=\"A2\"><v>1</v></c><c r=\"C2\"><v>2</v></c></row></sheetData>"
        "<mergeCells><mergeCell ref=\"B2:D4\"/><mergeCell ref=\"A9:A10\"/></mergeCells>"
        "<dataValidations>"
        "<dataValidation type=\"whole\" operator=\"lessThanOrEqual\" errorStyle=\"warning\" allowBlank=\"1\" "
        "showErrorMessage=\"1\" error=\"Too big\" sqref=\"A2\"><formula1>10</formula1></dataValidation>"
        "<dataValidation type=\"list\" operator=\"lessThanOrEquals\" sqref=\"E5:E9 G1\"><formula1>\"a,b\"</formula1></dataValidation>"
        "<dataValidation type=\"bogus\"><formula1>1</formula1></dataValidation>"
        "</dataValidations>"
        "<pageMargins left=\"0\" right=\"0.5\" top=\"1\" bottom=\"1\" header=\"0\" footer=\"0.25\"/>"
        "<pageSetup orientation=\"landscape\" paperSize=\"9\" scale=\"80\"/>");
    QTemporaryDir dir;
    bkWorkbookXlsx x;
    const int wb = x.openXlsx(writePackage(dir.path(), {{"S", "", sheetXml}}));
    ASSERT_GT(wb, 0) << x.errorText().toStdString();
    const Sheet& s = *x.sheet(wb, 1);
    EXPECT_EQ(s.splitColumns, 1);
    EXPECT_EQ(s.splitRows, 2);
    EXPECT_EQ(s.tabColourRgb, "FF00FF00");
    // One col element covering columns 2 to 3 becomes an entry for each, and the file's padding
    // comes off: 10.7109375 - 0.7109375 = 10.
    EXPECT_EQ(s.columnWidths, (std::map<int, double>{{2, 10.0}, {3, 10.0}}));
    // Row 2 has a height of 30 but no customHeight, so it is not recorded.
    EXPECT_EQ(s.rowHeights, (std::map<int, double>{{1, 20.0}}));
    EXPECT_EQ(s.rows.at(1), 1); // a row without cells
    // The map gives the last used column of each row; C2 makes it 3.
    EXPECT_EQ(s.rows.at(2), 3);
    EXPECT_EQ(s.rows.at(5), 5); // raised by the validation's empty cell
    ASSERT_EQ(s.merges.size(), 2u);
    EXPECT_EQ(s.merges[0].beginRow, 2);
    EXPECT_EQ(s.merges[0].beginColumn, 2);
    EXPECT_EQ(s.merges[0].endRow, 4);
    EXPECT_EQ(s.merges[0].endColumn, 4);
    // Three validations are given and two kept: the one with the type "bogus" is dropped.
    ASSERT_EQ(s.validations.size(), 2u);
    const Validation& v = s.validations[0];
    EXPECT_EQ(v.type, "whole");
    EXPECT_EQ(v.op, "lessThanOrEqual");
    EXPECT_EQ(v.errorStyle, "warning");
    EXPECT_TRUE(v.allowBlank);
    EXPECT_TRUE(v.showErrorMessage);
    EXPECT_FALSE(v.showInputMessage);
    EXPECT_TRUE(v.formula);
    EXPECT_EQ(v.formula1, "10");
    // A cell refers to its rule by the rule's index, the same link the writer follows when a
    // workbook is saved.
    EXPECT_EQ(x.cell(wb, 1, 2, 1)->validation, v.index);
    const Validation& l = s.validations[1];
    // The file says "lessThanOrEquals", one letter more than the known operator, and the result is
    // left empty instead of being matched loosely.
    EXPECT_EQ(l.op, ""); // matched exactly
    // Quotes around the formula mark a literal list. They are removed and the flag is cleared,
    // while the bare 10 of the first rule counts as a formula.
    EXPECT_FALSE(l.formula);
    EXPECT_EQ(l.formula1, "a,b");
    const Cell* e5 = x.cell(wb, 1, 5, 5);
    // The sheet data has no row 5. The entry is made for the rule on E5:E9, so that it has a cell
    // to hang on, and it has no type or value.
    ASSERT_NE(e5, nullptr);
    EXPECT_EQ(e5->validation, l.index);
    EXPECT_EQ(e5->type, CellType::None);
    EXPECT_EQ(e5->decimals, -1);
    // A margin of 0 in the file does not stay 0: left becomes 0.75 and header 0.3. Margins above
    // zero, such as 0.5 and 0.25, are taken as given.
    EXPECT_DOUBLE_EQ(s.marginLeft, 0.75);
    EXPECT_DOUBLE_EQ(s.marginRight, 0.5);
    EXPECT_DOUBLE_EQ(s.marginHeader, 0.3);
    EXPECT_DOUBLE_EQ(s.marginFooter, 0.25);
    EXPECT_FALSE(s.portrait);
    EXPECT_EQ(s.paperSize, 9);
    EXPECT_EQ(s.scale, 80);
}

// The 1904 system counts from a day 1462 later than the 1900 one: 43860 + 1462 = 45322, which is
// 2024-01-31. Reading and writing must apply the same shift, or dates would move by four years.
TEST(bkWorkbookXlsx, DatesOfA1904WorkbookKeepTheirDays)
{
    QTemporaryDir dir;
    const std::string sheetXml = worksheet("<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>43860</v></c></row></sheetData>");
    bkWorkbookXlsx x;
    const int wb = x.openXlsx(writePackage(dir.path(), {{"S", "", sheetXml}}, {}, bk::XlsxWriter::standardStyles(),
                                           "<workbookPr date1904=\"1\"/>"));
    ASSERT_GT(wb, 0);
    EXPECT_TRUE(x.getCellValue(wb, 1, 1, 1) == Value(bk::Date::fromYmd(2024, 1, 31)));
    x.setCellValue(wb, 1, 1, 2, Value(bk::Date::fromYmd(2024, 2, 1)));
    // New dates follow the workbook's own system: one day after 43860.
    EXPECT_EQ(x.cell(wb, 1, 1, 2)->value, "43861");
    const std::string path = QDir(dir.path()).filePath("out.xlsx").toStdString();
    ASSERT_TRUE(x.saveWorkbook(wb, path));
    bkWorkbookXlsx y;
    const int back = y.openXlsx(path);
    ASSERT_GT(back, 0);
    // The flag has to be saved along with the numbers, since 43860 read in the 1900 system would
    // be a different day.
    EXPECT_TRUE(y.workbook(back)->date1904);
    EXPECT_TRUE(y.getCellValue(back, 1, 1, 1) == Value(bk::Date::fromYmd(2024, 1, 31)));
}

TEST(bkWorkbookXlsx, FindValueInColumn)
{
    bkWorkbookXlsx x;
    const int wb = x.newWorkbook();
    // Each row holds another kind of value, so the row found also tells which kinds were compared
    // with each other.
    x.setCellValue(wb, 1, 1, 1, Value(5));
    x.setCellValue(wb, 1, 2, 1, Value("ABCDEF"));
    x.setCellValue(wb, 1, 3, 1, Value("5"));
    x.setCellValue(wb, 1, 4, 1, Value(bk::Date::fromYmd(2024, 2, 1)));
    x.setCellValue(wb, 1, 5, 1, Value(false));
    struct Case {
        Value sought;
        bool caseSensitive;
        int row;
    };
    // Text matches from its start, so "abc" finds "ABCDEF" but "BCD" does not. Kinds are kept
    // apart: the text "5" passes over the number in row 1 and finds row 3, whereas 5.0 finds the
    // integer 5. The answer 0 means not found, which is possible because rows start at 1.
    const Case cases[] = {
        {Value("abc"), false, 2},       {Value("abc"), true, 0},   {Value("ABC"), true, 2},
        {Value("5"), false, 3},          {Value(5.0), false, 1},    {Value(""), false, 2},
        {Value(bk::Date::fromYmd(2024, 2, 1)), false, 4},          {Value(false), false, 5},
        {Value("BCD"), false, 0},        {Value(6), false, 0},
    };
    for (const Case& c : cases) {
        // The distance from the start of the array, used as the number of the case.
        SCOPED_TRACE(int(&c - cases));
        EXPECT_EQ(x.findValueInColumn(wb, 1, 1, c.sought, c.caseSensitive), c.row);
    }
    // The same text sought in column 2, which has no cells, is not found.
    EXPECT_EQ(x.findValueInColumn(wb, 1, 2, Value("abc")), 0);
}

// The values move up and the row count stays: deleting row 1 of a, b, c leaves b, c and an empty
// third row.
TEST(bkWorkbookXlsx, DeleteRowMovesTheValuesBelowUp)
{
    struct Case {
        int row;
        std::vector<std::string> column1; // rows 1 to 3 after the delete; "-" for null
    };
    const Case cases[] = {
        {1, {"b", "c", "-"}},
        {2, {"a", "c", "-"}},
        {3, {"a", "b", "-"}}, // the last row only clears
        {4, {"a", "b", "c"}}, // after the last row nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        bkWorkbookXlsx x;
        const int wb = x.newWorkbook();
        // Rows 1 to 3 receive "a", "b" and "c".
        for (int r = 1; r <= 3; ++r) x.setCellValue(wb, 1, r, 1, Value(std::string(1, char('a' + r - 1))));
        x.setCellValue(wb, 1, 2, 2, Value(7));
        x.deleteRow(wb, 1, c.row);
        // Still 3 after each delete, even when the last row has been emptied, so callers cannot
        // take lastRow as the number of filled rows.
        EXPECT_EQ(x.lastRow(wb, 1), 3);
        for (int r = 1; r <= 3; ++r) {
            const Value v = x.getCellValue(wb, 1, r, 1);
            EXPECT_EQ(v.isNull() ? "-" : v.text(), c.column1[std::size_t(r - 1)]) << "row " << r;
        }
        // The 7 stood in row 2, column 2. Finding it in row 1 shows that the other columns move
        // along with the first.
        if (c.row == 1) EXPECT_TRUE(x.getCellValue(wb, 1, 1, 2) == Value(7));
    }
}

TEST(bkWorkbookXlsx, WorkbookPartNamesStatesAndEscapes)
{
    bkWorkbookXlsx x;
    const int wb = x.newWorkbook("R&D");
    x.addSheet(wb, "Price list", SheetState::Hidden);
    x.addSheet(wb, "Secret", SheetState::VeryHidden);
    Workbook& w = *x.workbook(wb);
    // The part is written on its own here, without saveWorkbook, so the relationships that give
    // each sheet its r:id are put in by hand.
    for (int s = 1; s <= 3; ++s) w.relationships.push_back({s, "worksheet", s});
    DefinedName one;
    one.name = "Top";
    one.sheet = 2;
    one.beginRow = 1;
    one.beginColumn = 1;
    one.comment = "a <b> & c";
    // With no row and columns 1 to 3, this one stands for whole columns and is written as $A:$C.
    // Being local to sheet 1, it gets localSheetId 0.
    DefinedName local = one;
    local.name = "Cols";
    local.comment.clear();
    local.local = true;
    local.beginRow = 0;
    local.endColumn = 3;
    local.sheet = 1;
    DefinedName none = one;
    none.name = "Empty";
    // With neither a row nor a column there is nothing to refer to, and the name must be left out
    // of the part altogether.
    none.beginRow = none.beginColumn = 0;
    w.names = {one, local, none};
    std::string xml;
    ASSERT_TRUE(x.writeWorkbookXML(wb, xml));
    EXPECT_NE(xml.find("<sheet r:id=\"rId2\" sheetId=\"2\" state=\"hidden\" name=\"Price list\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("state=\"veryHidden\" name=\"Secret\""), std::string::npos);
    // A visible sheet is written without a state attribute, and the name is escaped in both the
    // sheet list and the references.
    EXPECT_NE(xml.find("<sheet r:id=\"rId1\" sheetId=\"1\" name=\"R&amp;D\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<definedName name=\"Top\" comment=\"a &lt;b&gt; &amp; c\">'Price list'!$A$1</definedName>"),
              std::string::npos);
    EXPECT_NE(xml.find("<definedName name=\"Cols\" localSheetId=\"0\">'R&amp;D'!$A:$C</definedName>"), std::string::npos);
    EXPECT_EQ(xml.find("Empty"), std::string::npos);
    // The XML declaration is only valid at the very start, so it must be found at position 0.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook", 0), 0u);
    pugi::xml_document doc;
    // Parsing the result catches broken markup that the text searches above would miss, and shows
    // that the escaped name reads back as "R&D".
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    EXPECT_STREQ(doc.child("workbook").child("sheets").first_child().attribute("name").value(), "R&D");

    // There are three sheets, so this fourth worksheet relationship belongs to none of them, and
    // the writer must refuse instead of writing a workbook that does not fit together.
    w.relationships.push_back({4, "worksheet", 9});
    EXPECT_FALSE(x.writeWorkbookXML(wb, xml));
}

TEST(bkWorkbookXlsx, ReopenedWorkbookKeepsWhatItHeld)
{
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("book.xlsx").toStdString();
    bkWorkbookXlsx x;
    const int wb = x.newWorkbook("Items");
    x.addSheet(wb, "Hidden one", SheetState::Hidden);
    // Spaces at both ends are lost by XML readers unless the string is marked to keep them.
    x.setCellValue(wb, 1, 1, 1, Value(" padded "));
    // Too large for a double to hold exactly, so it only survives if it is written and read as an
    // integer.
    x.setCellValue(wb, 1, 1, 2, Value(int64_t(98765432109876543)));
    x.setCellValue(wb, 1, 2, 1, Value(bk::DateTime::fromParts(2023, 5, 6, 7, 8, 9)));
    // Given with a leading equals sign, which is not kept: the formula reads back as "B1+1".
    x.setCellFormula(wb, 1, 2, 2, "=B1+1");
    Workbook& w = *x.workbook(wb);
    w.names.push_back({"Here", "", true, 2, 3, 2, 0, 0, "", false});
    // Attached after the workbook is filled, so only the signals of the save are recorded.
    QSignalSpy spy(&x, &bkWorkbookXlsx::status);
    ASSERT_TRUE(x.saveWorkbook(wb, path)) << x.errorText().toStdString();
    QList<int> steps;
    for (const auto& s : spy) steps << s.at(0).toInt();
    // The order matters as well as the numbers: two reports of 3 come before the closing 4.
    EXPECT_EQ(steps, (QList<int>{3, 3, 4}));

    // A second object opens the file, so nothing can come from what the first still holds in
    // memory.
    bkWorkbookXlsx y;
    const int back = y.openXlsx(path);
    ASSERT_GT(back, 0) << y.errorText().toStdString();
    EXPECT_TRUE(y.getCellValue(back, 1, 1, 1) == Value(" padded "));
    EXPECT_TRUE(y.getCellValue(back, 1, 1, 2) == Value(int64_t(98765432109876543)));
    EXPECT_TRUE(y.getCellValue(back, 1, 2, 1) == Value(bk::DateTime::fromParts(2023, 5, 6, 7, 8, 9)));
    EXPECT_EQ(y.cell(back, 1, 2, 2)->formula, "B1+1");
    EXPECT_EQ(y.sheet(back, 2)->state, SheetState::Hidden);
    ASSERT_EQ(y.workbook(back)->names.size(), 1u);
    const DefinedName& n = y.workbook(back)->names[0];
    EXPECT_TRUE(n.local);
    EXPECT_EQ(n.sheet, 2);
    EXPECT_EQ(n.beginRow, 3);
    EXPECT_EQ(n.beginColumn, 2);
}

TEST(bkWorkbookXlsx, FailedSaveKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    // A folder inside the temporary one, so that its permissions can be taken away without
    // touching the outer directory.
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath("book.xlsx");
    bkWorkbookXlsx x;
    const int wb = x.newWorkbook();
    x.setCellValue(wb, 1, 1, 1, Value("first"));
    ASSERT_TRUE(x.saveWorkbook(wb, path.toStdString()));
    const QByteArray before = bk::test::readFile(path);
    ASSERT_FALSE(before.isEmpty());
    // Changes the content in memory, so a save that got through would show as different bytes in
    // the file.
    x.setCellValue(wb, 1, 1, 1, Value("second"));
    // Only the folder loses its write permission, not the file. No file can then be created,
    // renamed or removed in it, and the save must report that instead of writing over the old
    // workbook in place.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));

    bool saved = true;
    if (geteuid() != 0) {
        saved = x.saveWorkbook(wb, path.toStdString());
        EXPECT_FALSE(x.errorText().isEmpty());
    } else {
        // The superuser writes everywhere: the save runs as nobody.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first: once the user id is given up, the process may no longer change
            // its group.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            // _exit ends the child at once. Leaving by a return would run the destructors here,
            // removing the temporary directory under the parent, and go on with the remaining
            // tests.
            _exit(x.saveWorkbook(wb, path.toStdString()) ? 1 : 0);
        }
        int st = 0;
        ASSERT_EQ(waitpid(child, &st, 0), child);
        ASSERT_TRUE(WIFEXITED(st));
        // Without this, a child that never changed user would count as a refused save and the test
        // would pass without testing anything.
        ASSERT_NE(WEXITSTATUS(st), 2) << "cannot become nobody";
        saved = WEXITSTATUS(st) == 1;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(bk::test::readFile(path), before);
    // Hidden files are listed too, so a temporary file left behind by the failed save is noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"book.xlsx"});
    // Write permission must come back before dir goes out of scope, or the temporary directory
    // could not delete what the folder holds.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

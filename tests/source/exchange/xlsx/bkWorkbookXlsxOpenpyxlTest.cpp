// Workbooks written by the class as another reader sees them, and workbooks
// made by another writer as the class keeps them: openpyxl on both sides.
#include "bkWorkbookXlsx.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bk::xlsx;
using bk::Value;

namespace {

// Prints what openpyxl reads of a workbook, one fact a line; "make" first
// writes the workbook a spreadsheet user would have made.
const char* kScript = R"(
import sys, datetime, openpyxl
from openpyxl.styles import Font, PatternFill
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.workbook.defined_name import DefinedName
path = sys.argv[2]
if sys.argv[1] == "make":
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Stock & Prices"
    ws.append(["SKU", "Name", "Price", "Added", "Active"])
    ws.append(["A-1", "Widget", 12.5, datetime.datetime(2024, 1, 31), True])
    ws.append(["A-2", "  padded ", 3, datetime.date(2023, 12, 1), False])
    ws["F2"] = "=C2*2"
    ws["A1"].font = Font(bold=True, color="FF0000FF")
    ws["C2"].number_format = "0.00"
    ws["B2"].fill = PatternFill("solid", fgColor="FFFFFF00")
    ws.freeze_panes = "B2"
    ws.merge_cells("A5:C6")
    ws.column_dimensions["B"].width = 30
    ws.row_dimensions[3].height = 28
    dv = DataValidation(type="list", formula1='"Y,N"', allow_blank=True)
    dv.add("E2:E3")
    ws.add_data_validation(dv)
    dv2 = DataValidation(type="whole", operator="lessThanOrEqual", formula1="100", showErrorMessage=True, error="Too many")
    dv2.add("C3")
    ws.add_data_validation(dv2)
    ws.sheet_properties.tabColor = "FF00FF00"
    h = wb.create_sheet("Notes")
    h["A1"] = "hidden note"
    h.sheet_state = "hidden"
    v = wb.create_sheet("Keys")
    v["B2"] = 12345678901234567
    v.sheet_state = "veryHidden"
    wb.defined_names.append(DefinedName("Prices", attr_text="'Stock & Prices'!$C$2:$C$3"))
    wb.defined_names.append(DefinedName("Key", attr_text="Keys!$B$2", localSheetId=2))
    wb.save(path)
    sys.exit(0)
wb = openpyxl.load_workbook(path)
for ws in wb.worksheets:
    print("sheet", ws.title, ws.sheet_state, ws.freeze_panes, ws.sheet_properties.tabColor.rgb if ws.sheet_properties.tabColor else None)
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            print(" cell", c.coordinate, type(c.value).__name__, repr(c.value), c.number_format, c.font.b,
                  c.font.color.rgb if c.font.color is not None and c.font.color.type == "rgb" else None,
                  c.fill.fgColor.rgb if c.fill.fill_type else None)
    for r in sorted(ws.merged_cells.ranges, key=str):
        print(" merge", r)
    for dv in ws.data_validations.dataValidation:
        print(" validation", dv.sqref, dv.type, dv.operator, dv.formula1, dv.allow_blank, dv.showErrorMessage, dv.error)
    for k, d in sorted(ws.column_dimensions.items()):
        if d.customWidth:
            print(" width", k, d.width)
    for k, d in sorted(ws.row_dimensions.items()):
        if d.customHeight:
            print(" height", k, d.height)
for dn in wb.defined_names.definedName:
    print("name", dn.name, dn.attr_text, dn.localSheetId)
)";

// A missing interpreter gives a negative result and a failed import a non-zero exit code, so
// either one makes the tests skip instead of fail.
bool haveOpenpyxl() { return QProcess::execute("/usr/bin/python3", {"-c", "import openpyxl"}) == 0; }

// Returns what the script printed, or a sentence about the failure in its place, so a broken run
// shows up in the caller's comparison. With -c, Python puts mode in sys.argv[1] and path in
// sys.argv[2].
std::string runScript(const QString& mode, const QString& path)
{
    QProcess p;
    p.start("/usr/bin/python3", {"-c", kScript, mode, path});
    // Waits up to 60 seconds. An interpreter that cannot be started also ends here, with the same
    // text.
    if (!p.waitForFinished(60000)) return "python did not finish";
    const std::string out = p.readAllStandardOutput().toStdString();
    if (p.exitCode() != 0) return "python failed: " + p.readAllStandardError().toStdString();
    return out;
}

} // namespace

// Fills a workbook through both the cell calls and the Sheet and Workbook structures, then
// compares the complete listing, so an unexpected extra cell, name or width fails as well as a
// missing one.
TEST(bkWorkbookXlsxOpenpyxl, OurWorkbookReadsBackWithSheetsValuesAndLayout)
{
    if (!haveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("ours.xlsx");
    bkWorkbookXlsx x;
    // The name goes to the first sheet, number 1; the two sheets added next become 2 and 3.
    const int wb = x.newWorkbook("R&D");
    x.addSheet(wb, "Hidden one", SheetState::Hidden);
    x.addSheet(wb, "Very", SheetState::VeryHidden);
    x.setCellValue(wb, 1, 1, 1, Value("text <&>"));
    // Above 2^53, where a double holds only even numbers: passing through one would turn the final
    // 7 into an 8.
    x.setCellValue(wb, 1, 1, 2, Value(int64_t(12345678901234567)));
    x.setCellValue(wb, 1, 1, 3, Value(2.25));
    x.setCellValue(wb, 1, 2, 1, Value(bk::Date::fromYmd(2024, 2, 29)));
    x.setCellValue(wb, 1, 2, 2, Value(bk::DateTime::fromParts(2024, 2, 29, 13, 14, 15)));
    x.setCellValue(wb, 1, 2, 3, Value(true));
    x.setCellFormula(wb, 1, 3, 1, "B1+1");
    x.setCellValue(wb, 2, 1, 1, Value("in hiding"));
    Sheet& s = *x.sheet(wb, 1);
    // One column and two rows stay fixed, so the first cell that scrolls is B3, which is how
    // openpyxl names the pane.
    s.splitColumns = 1;
    s.splitRows = 2;
    // The order is first row, first column, last row, last column: {5, 1, 6, 3} is A5:C6.
    s.merges.push_back({5, 1, 6, 3});
    // Widths are held without the padding the file adds: 20 here is listed as 20.7109375. Row
    // heights are written as they are, 25 as 25.0.
    s.columnWidths[2] = 20;
    s.rowHeights[2] = 25;
    Validation list;
    list.index = 1;
    list.type = "list";
    // Marks formula1 as a literal list, so it is given without quotes here and appears as "Y,N" in
    // quotes in the file. The whole-number rule below leaves the flag alone, and its 10 is written
    // bare.
    list.formula = false;
    list.formula1 = "Y,N";
    list.allowBlank = true;
    list.sqref = "D1:D4";
    Validation whole;
    whole.index = 2;
    whole.type = "whole";
    whole.op = "lessThanOrEqual";
    whole.formula1 = "10";
    whole.showErrorMessage = true;
    whole.error = "Too big & wrong";
    s.validations = {list, whole};
    x.setCellValue(wb, 1, 4, 5, Value(3));
    // Ties the cell to the rule whose index is 2. That rule has no sqref of its own, and the file
    // gets E4 from this cell at row 4, column 5. The cell must exist first, which the line above
    // sees to.
    x.cell(wb, 1, 4, 5)->validation = 2;
    Workbook& w = *x.workbook(wb);
    // After the local flag come sheet, first row, first column, last row and last column. "Top"
    // spans A1:B2 of sheet 1; "Note" has 0 for both ends and is written as the single cell $A$1.
    // Its sheet number 2 becomes localSheetId 1, since the file counts from 0.
    w.names.push_back({"Top", "", false, 1, 1, 1, 2, 2, "", false});
    w.names.push_back({"Note", "", true, 2, 1, 1, 0, 0, "", false});
    ASSERT_TRUE(x.saveWorkbook(wb, path.toStdString())) << x.errorText().toStdString();

    // Cells are listed row by row and empty ones are left out. Neither date was given a number
    // format, so the two date formats in the listing are the ones the class chose.
    EXPECT_EQ(runScript("read", path),
              "sheet R&D visible B3 None\n"
              " cell A1 str 'text <&>' General False None None\n"
              " cell B1 int 12345678901234567 General False None None\n"
              " cell C1 float 2.25 General False None None\n"
              " cell A2 datetime datetime.datetime(2024, 2, 29, 0, 0) mm-dd-yy False None None\n"
              " cell B2 datetime datetime.datetime(2024, 2, 29, 13, 14, 15) mm/dd/yyyy hh:mm:ss False None None\n"
              " cell C2 bool True General False None None\n"
              " cell A3 str '=B1+1' General False None None\n"
              " cell E4 int 3 General False None None\n"
              " merge A5:C6\n"
              " validation D1:D4 list None \"Y,N\" True True None\n"
              " validation E4 whole lessThanOrEqual 10 False True Too big & wrong\n"
              " width B 20.7109375\n"
              " height 2 25.0\n"
              "sheet Hidden one hidden None None\n"
              " cell A1 str 'in hiding' General False None None\n"
              "sheet Very veryHidden None None\n"
              "name Top 'R&D'!$A$1:$B$2 None\n"
              "name Note 'Hidden one'!$A$1 1\n");
}

// The listing taken before the class touches the file serves as the expectation, with only the one
// changed cell edited in it.
TEST(bkWorkbookXlsxOpenpyxl, OpenedChangedAndSavedKeepsEverythingElse)
{
    if (!haveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("theirs.xlsx");
    // The make branch prints nothing, so any text at all here is a failure report.
    ASSERT_EQ(runScript("make", path), "");
    const std::string before = runScript("read", path);
    // rfind with position 0 matches only at the very start. Without this check, two identical
    // failure texts from runScript could satisfy the final comparison.
    ASSERT_EQ(before.rfind("sheet Stock & Prices visible B2 FF00FF00\n", 0), 0u) << before;

    bkWorkbookXlsx x;
    const int wb = x.openXlsx(path.toStdString());
    ASSERT_GT(wb, 0) << x.errorText().toStdString();
    EXPECT_EQ(x.sheet(wb, 2)->state, SheetState::Hidden);
    EXPECT_EQ(x.sheet(wb, 3)->state, SheetState::VeryHidden);
    // "wid" finds "Widget" in row 2: the search ignores case and accepts the start of a text.
    EXPECT_EQ(x.findValueInColumn(wb, 1, 2, Value("wid")), 2);
    ASSERT_TRUE(x.setCellValue(wb, 1, 2, 2, Value("Gadget")));
    // Saved over the file it was opened from, so whatever the class did not keep is gone when the
    // script reads it again.
    ASSERT_TRUE(x.saveWorkbook(wb, path.toStdString())) << x.errorText().toStdString();

    std::string expected = before;
    const std::string was = " cell B2 str 'Widget'";
    const auto at = expected.find(was);
    ASSERT_NE(at, std::string::npos) << before;
    // Only the value part of the line is replaced. The number format, font and yellow fill that
    // follow it stay in the expectation, so the new value must keep the old cell's style.
    expected.replace(at, was.size(), " cell B2 str 'Gadget'");
    EXPECT_EQ(runScript("read", path), expected);
}

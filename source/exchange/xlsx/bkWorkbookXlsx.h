#pragma once

#include "Value.h"
#include "bkCustom.h"

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bk::xlsx {

enum class CellType { None, Text, Integer, Decimal, Currency, Percent, Date, DateTime, Time, Formula, General, Logical };
enum class SheetState { Visible, Hidden, VeryHidden };

struct SharedString {
    int index = 0;
    std::string key; // the text, for finding an equal plain string again
    std::string escaped;
    std::string text;
    bool preserveSpace = false;
    bool formatted = false;
};

struct Run {
    int stringIndex = 0;
    int number = 0; // from 1 within its string
    std::string escaped;
    std::string text; // blanks of a preserving run held as non-breaking spaces
    std::string source; // the text as the part held it, written back as such
    bool bold = false;
    bool italic = false;
    bool strike = false;
    uint32_t colour = 0; // red in the lowest byte
    bool hasRgb = false;
    std::string fontName;
    double fontSize = 0;
    std::string underline = "none";
    std::string vertAlign;
    int theme = -1;
    double tint = 0;
    int indexed = -1;
    bool preserveSpace = false;
};

struct Cell {
    int row = 0;
    int column = 0;
    std::string value; // the stored text: a number as written, a text, "1"/"0" for a logical
    CellType type = CellType::None;
    std::string formula;
    int stringIndex = -1;
    int style = 0;
    bool deleted = false;
    int decimals = -1;
    int validation = 0; // 0: none
};

struct MergedRange {
    int beginRow = 0, beginColumn = 0, endRow = 0, endColumn = 0;
};

struct Validation {
    int index = 0;
    std::string type = "none";
    std::string errorStyle, op;
    std::string error, errorTitle, prompt;
    bool allowBlank = false, showInputMessage = false, showErrorMessage = false;
    bool formula = true; // false for a literal list
    std::string formula1, formula2;
    std::string sqref; // the cells as read; empty: the cells that carry the index
};

struct Sheet {
    int number = 0;
    std::string name;
    SheetState state = SheetState::Visible;
    double marginLeft = 0.75, marginRight = 0.75, marginTop = 0.75, marginBottom = 0.75;
    double marginHeader = 0.3, marginFooter = 0.3;
    bool deleted = false;
    int splitColumns = 0, splitRows = 0;
    bool portrait = true;
    bool hasPageSetup = false;
    int paperSize = 1; // letter
    int paperWidth = 0, paperHeight = 0;
    std::string paperUnit;
    int scale = 100;
    int fitToWidth = 1, fitToHeight = 1;
    int tabColourIndex = 0;
    std::string tabColourRgb;
    std::map<int, double> columnWidths;
    std::map<int, double> rowHeights;
    std::vector<MergedRange> merges;
    std::map<std::pair<int, int>, Cell> cells; // (row, column)
    std::map<int, int> rows; // row number -> highest column
    std::vector<Validation> validations;
};

struct Relationship {
    int number = 0;
    std::string kind; // "worksheet", "styles", ...
    int sheet = 0;
};

struct DefinedName {
    std::string name, comment;
    bool local = false; // scoped to its sheet
    int sheet = 0;
    int beginRow = 0, beginColumn = 0, endRow = 0, endColumn = 0; // 0: not given
    std::string formula; // a name that is no plain range, kept as read
    bool deleted = false;
};

struct Workbook {
    int number = 0;
    std::vector<Sheet> sheets; // sheet n at n - 1
    std::vector<SharedString> strings;
    std::vector<Run> runs;
    int lastStringIndex = -1;
    std::vector<Relationship> relationships;
    std::vector<DefinedName> names;
    // The style sheet as read (or the standard one) and what each cell style
    // shows its number as: Date, DateTime, Time, Percent or General.
    std::string stylesXml;
    std::vector<CellType> styleKinds;
    // Parts the class does not model (theme, document properties ...), carried
    // through a save unchanged, with their content types.
    std::map<std::string, std::string> otherParts;
    std::map<std::string, std::string> otherOverrides; // part name -> content type
    std::map<std::string, std::string> otherDefaults; // extension -> content type
    std::vector<std::pair<std::string, std::string>> otherWorkbookRels; // type, target
    std::vector<std::pair<std::string, std::string>> otherRootRels; // type, target
    std::unordered_map<std::string, int> plainStrings; // text -> index of its unformatted string
    int nextValidation = 1;
    // Serial numbers count from 1904 rather than 1900.
    bool date1904 = false;
};

} // namespace bk::xlsx

// The program's workbook for Office Open XML spreadsheet packages: opens a
// package into plain working tables, lets callers read and change cells, and
// saves the tables as a package again. Workbooks are numbered from 1; their
// sheets are numbered within them from 1.
class bkWorkbookXlsx : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(QString cErrorText READ errorText)

public:
    explicit bkWorkbookXlsx(QObject* parent = nullptr);

    // A new workbook with one sheet of the name; answers its number.
    int newWorkbook(const std::string& sheetName = "Sheet1");
    // Opens a package; answers the workbook's number, or 0 (cErrorText says why).
    int openXlsx(const std::string& path, bool forceText = false);
    // Writes the workbook to the path; false keeps the earlier file.
    bool saveWorkbook(int workbook, const std::string& path);
    int addSheet(int workbook, const std::string& name, bk::xlsx::SheetState state = bk::xlsx::SheetState::Visible);

    bk::xlsx::Workbook* workbook(int workbook);
    bk::xlsx::Sheet* sheet(int workbook, int sheet);
    bk::xlsx::Cell* cell(int workbook, int sheet, int row, int column);

    // The cell's value: text, Integer, Number, Date, DateTime or Logical (a
    // formula gives its last computed value); null for a cell without entry.
    bk::Value getCellValue(int workbook, int sheet, int row, int column);
    // Sets the value (null clears the cell); a text is held as a shared string.
    bool setCellValue(int workbook, int sheet, int row, int column, const bk::Value& value);
    bool setCellFormula(int workbook, int sheet, int row, int column, const std::string& formula);
    void deleteRow(int workbook, int sheet, int row);
    int findValueInColumn(int workbook, int sheet, int column, const bk::Value& value, bool caseSensitive = false);
    int lastRow(int workbook, int sheet);

    // The handlers of the package parts the class reads and writes itself.
    bool readSharedStringsXML(const std::string& partText, int workbook);
    bool readSheetXML(const std::string& partText, int workbook, int sheet, const std::string& name,
                      bk::xlsx::SheetState state, bool forceText);
    bool writeWorkbookXML(int workbook, std::string& partText);

    // "B12" -> (12, 2); (0, 0) when the text is no cell reference.
    static std::pair<int, int> parseReference(std::string_view ref);

    QString errorText() const { return QString::fromStdString(m_errorText); }

signals:
    // The phase of an open or save: 1 shared strings, 2 a sheet read, 3 a
    // sheet written, 4 the workbook part.
    void status(int step, const QString& text);

private:
    int addString(bk::xlsx::Workbook& wb, const std::string& text);
    int styleOfKind(bk::xlsx::Workbook& wb, bk::xlsx::CellType kind);
    void readStyles(bk::xlsx::Workbook& wb);
    std::string sheetXML(bk::xlsx::Workbook& wb, const bk::xlsx::Sheet& sh);
    std::string sharedStringsXML(const bk::xlsx::Workbook& wb);
    void fail(const std::string& why) { m_errorText = why; }

    std::map<int, bk::xlsx::Workbook> m_workbooks;
    int m_nextWorkbook = 1;
    std::string m_errorText;
};

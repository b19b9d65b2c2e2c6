#pragma once

#include "Cursor.h"
#include "Value.h"

#include <QString>

#include <string>
#include <vector>

// Text and file forms of a cursor's rows, shared by the business object and
// the cursor adapter. Each takes the rows to write (record numbers, in
// output order), so the caller's filter and order decide and deleted rows
// never reach the output.
namespace bk {

// A value as the exports show it: text as stored (with its padding), numbers
// with the decimals their field declares, dates mm/dd/yyyy, date-times with
// the 12-hour clock, logicals .T. and .F.; an empty date or date-time is "".
std::string displayText(const Field& f, const Value& v);

// The text of toCSV: one cell per field, line breaks and runs of blanks made
// one blank, RFC 4180 quoting, CR LF line ends, the header unless noHeader.
std::string exportCSVText(Cursor& c, const std::vector<RecNo>& rows, bool noHeader);
// The "csv" file: a line of field names, then values without their trailing
// blanks.
std::string exportCSVFile(Cursor& c, const std::vector<RecNo>& rows);
// The "txt" file: comma-delimited, texts in double quotes, no line of names.
std::string exportTXTFile(Cursor& c, const std::vector<RecNo>& rows);
// The HTML page of toHTML; every value and the title are escaped.
std::string exportHTML(Cursor& c, const std::vector<RecNo>& rows, const std::string& title, bool includeRefreshDate,
                       DateTime now);
// "UNIT_PRICE" -> "Unit Price".
std::string htmlHeaderCaption(const std::string& fieldName);
// A native table file with the cursor's structure and the rows.
void exportDBF(const std::string& path, Cursor& c, const std::vector<RecNo>& rows);
// An Office Open XML workbook of the rows.
void exportXLSX(const std::string& path, Cursor& c, const std::vector<RecNo>& rows, const std::string& sheetName);

// The export formats: "xl5" (the default for an empty format), "xls", "csv",
// "txt", "dbf", "json"; the extension of one, empty for a refused format.
QString exportFormat(const QString& format);
QString exportExtension(const QString& format);
// The file of an export: the given name with its extension replaced by (or
// given) the extension, or, without a name, base + extension in the folder.
QString exportFilePath(const QString& fileName, const QString& folder, const QString& base, const QString& extension);
// alias + " Export " + the date and time, made fit to be a file name: no
// "/", ":" or other separator survives.
QString defaultExportName(const QString& alias, DateTime now);

// The rows as an XML document: a root element holding an inline XML schema
// of the fields, then one element named rowElement per row with one child
// per field (lower-case names). Texts lose their trailing blanks, dates and
// date-times are ISO 8601, logicals true/false, an empty date an empty element.
std::string exportCursorXML(Cursor& c, const std::vector<RecNo>& rows, const std::string& rowElement);

// A table of cells written as CSV: column names (a header row once any is
// set), then the rows; RFC 4180 quoting, CR LF line ends. Rows and columns
// count from 0; cells not set are empty.
class CsvExportTable {
public:
    void setColumnName(int column, const std::string& name);
    void setCell(int row, int column, const std::string& value);
    int numRows() const { return int(m_rows.size()); }
    int numColumns() const;
    bool hasColumnNames() const { return !m_names.empty(); }
    std::string text() const;
    // False when the file cannot be written.
    bool saveFile(const std::string& path) const;

private:
    std::vector<std::string> m_names;
    std::vector<std::vector<std::string>> m_rows;
};

} // namespace bk

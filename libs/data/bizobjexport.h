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

} // namespace bk

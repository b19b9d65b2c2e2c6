#pragma once

#include "Schema.h"
#include "Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace bk {

// Writes a workbook of one sheet in the Office Open XML format: a first row
// of field names, then one row per given row. Texts are inline strings,
// numbers and currency numbers, logicals booleans, dates and date-times serial
// numbers with a date style, so a spreadsheet program reads every cell with
// its type. Null and empty dates leave the cell empty. A file that cannot be
// written is error 1705.
class XlsxWriter {
public:
    static void write(const std::string& path, const Schema& schema, const std::vector<std::vector<Value>>& rows,
                      std::string_view sheetName = "Sheet1");

    // "A", "B", ... "Z", "AA" for a 1-based column number.
    static std::string columnName(int column);
    // The spreadsheet serial number of a date (1900 date system).
    static double serial(Date d);
    static double serial(DateTime t);
};

} // namespace bk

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

    // One part of a package: its name inside the archive and its bytes.
    struct Part {
        std::string name;
        std::string data;
    };
    // Writes the parts as a package beside the target and renames it over
    // the target, so a failed write keeps the earlier file. Error 1705 when
    // it cannot be written.
    static void writePackage(const std::string& path, const std::vector<Part>& parts);
    // Element text and attribute values escaped; characters XML 1.0 cannot
    // hold are dropped.
    static std::string xmlText(std::string_view s);
    // A style sheet whose cell style 1 is the short date and 2 a date with
    // the time of day.
    static const char* standardStyles();
};

} // namespace bk

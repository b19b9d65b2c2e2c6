#pragma once

#include "bkCustom.h"

#include <string>
#include <string_view>
#include <vector>

// A CSV document held in memory: loaded from a file or a text, its cells
// read and changed by position or by column name, and written back. Rows
// and columns count from 0; with the header flag the first line holds the
// column names and is not a row. Written files follow RFC 4180 (a cell
// holding the delimiter, a quote or a line break is quoted), in UTF-8
// without a byte order mark, lines ending in CR LF. A plain object without
// a private data session: it reads no tables.
class bkChilkatCSV : public bkCustom {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(bkChilkatCSV)

public:
    explicit bkChilkatCSV(QObject* parent = nullptr);

    std::string cErrorText;
    // The first line holds the column names. Read when a file is loaded or
    // saved; on by default.
    bool lHasColumnNames = true;
    // Off: a quote is an ordinary character, so a cell never holds the
    // delimiter or a line break. On by default.
    bool lEnableQuotes = true;

    char delimiter() const { return m_delimiter; }
    // Only the first character counts; an empty text keeps the comma.
    void setDelimiter(std::string_view delimiter);

    // Each replaces the whole document; false (with cErrorText) when the
    // file cannot be read or a quoted cell is not closed.
    Q_INVOKABLE bool loadFile(const std::string& path);
    Q_INVOKABLE bool loadFromString(std::string_view text);
    Q_INVOKABLE bool saveFile(const std::string& path);
    Q_INVOKABLE std::string saveToString() const;

    Q_INVOKABLE int numRows() const { return int(m_rows.size()); }
    // The widest of the header and the rows.
    Q_INVOKABLE int numColumns() const;

    // Empty for a cell beyond the end.
    Q_INVOKABLE std::string getCell(int row, int column) const;
    // A cell beyond the end grows the document to hold it; false only for a
    // negative position.
    Q_INVOKABLE bool setCell(int row, int column, std::string_view value);
    // The column whose name equals the text, letter case ignored; -1 when none.
    Q_INVOKABLE int getIndex(std::string_view columnName) const;
    Q_INVOKABLE std::string getCellByName(int row, std::string_view columnName) const;
    // False when no column has the name.
    Q_INVOKABLE bool setCellByName(int row, std::string_view columnName, std::string_view value);

    Q_INVOKABLE std::string getColumnName(int column) const;
    // Grows the header as setCell grows the rows.
    Q_INVOKABLE bool setColumnName(int column, std::string_view name);

    // False for a position beyond the end.
    Q_INVOKABLE bool deleteRow(int row);
    Q_INVOKABLE bool deleteColumn(int column);

private:
    bool load(std::string_view text);

    char m_delimiter = ',';
    std::vector<std::string> m_columns;
    std::vector<std::vector<std::string>> m_rows;
};

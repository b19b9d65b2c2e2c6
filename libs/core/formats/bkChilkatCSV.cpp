/*
 * Parses CSV text into a list of column names and a list of rows, lets cells be read and edited in
 * memory, and turns the result back into text. Both loading calls end in load, and saveFile writes
 * what saveToString builds. Stored rows may differ in length: reads treat a lacking cell as empty,
 * and only saving fills the lines to a common width. The calls by name find the column in the
 * header, then work by position.
 */
#include "bkChilkatCSV.h"

#include "Csv.h"
#include "Names.h"

#include <QFile>

#include <algorithm>

using namespace bk;

bkChilkatCSV::bkChilkatCSV(QObject* parent) : bkCustom(parent)
{
    m_name = QStringLiteral("bkChilkatCSV");
}

void bkChilkatCSV::setDelimiter(std::string_view delimiter)
{
    if (!delimiter.empty()) m_delimiter = delimiter.front();
}

bool bkChilkatCSV::loadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file drops the earlier document too, so old cells cannot be taken for the
        // new file's.
        m_columns.clear();
        m_rows.clear();
        cErrorText = "Cannot read " + path + ": " + file.errorString().toStdString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    return load(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

bool bkChilkatCSV::loadFromString(std::string_view text) { return load(text); }

bool bkChilkatCSV::load(std::string_view text)
{
    cErrorText.clear();
    m_columns.clear();
    m_rows.clear();
    CsvReader reader(text, m_delimiter);
    reader.setQuotes(lEnableQuotes);
    std::vector<std::string> fields;
    bool first = true;
    while (reader.next(fields)) {
        // With the header flag on, the lines "a,b" and "1,2" give two names and one row, numbered
        // 0; with it off they give two rows and no names.
        if (first && lHasColumnNames) m_columns = fields;
        else m_rows.push_back(fields);
        first = false;
    }
    // Rows read before the failure stay in the document, so callers must go by the result and not
    // by the row count.
    if (reader.failed()) {
        cErrorText = reader.error();
        return false;
    }
    return true;
}

std::string bkChilkatCSV::saveToString() const
{
    std::string text;
    const std::size_t width = std::size_t(numColumns());
    // Works on a copy, so the padding never reaches the stored rows. With two names and a row of
    // three cells, the header line is written with an empty third cell.
    auto put = [&](std::vector<std::string> cells) {
        // Every line as wide as the document, so a reader sees one table.
        cells.resize(width);
        text += csvLine(cells, m_delimiter) + "\r\n";
    };
    if (lHasColumnNames) put(m_columns);
    for (const auto& row : m_rows) put(row);
    return text;
}

bool bkChilkatCSV::saveFile(const std::string& path)
{
    cErrorText.clear();
    const std::string text = saveToString();
    QFile file(QString::fromStdString(path));
    // The flush is part of the test because QFile buffers what it is given: a full disk may show
    // only when the buffer is written out.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !file.flush()) {
        cErrorText = "Cannot write " + path + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

int bkChilkatCSV::numColumns() const
{
    std::size_t width = m_columns.size();
    for (const auto& row : m_rows) width = std::max(width, row.size());
    return int(width);
}

std::string bkChilkatCSV::getCell(int row, int column) const
{
    if (row < 0 || column < 0 || std::size_t(row) >= m_rows.size()) return {};
    const auto& cells = m_rows[std::size_t(row)];
    return std::size_t(column) < cells.size() ? cells[std::size_t(column)] : std::string();
}

bool bkChilkatCSV::setCell(int row, int column, std::string_view value)
{
    if (row < 0 || column < 0) return false;
    // In a document of two rows, setting row 4, column 2 adds rows 2 and 3 without cells and gives
    // row 4 three cells; the other rows keep their length.
    if (std::size_t(row) >= m_rows.size()) m_rows.resize(std::size_t(row) + 1);
    auto& cells = m_rows[std::size_t(row)];
    if (std::size_t(column) >= cells.size()) cells.resize(std::size_t(column) + 1);
    cells[std::size_t(column)] = std::string(value);
    return true;
}

int bkChilkatCSV::getIndex(std::string_view columnName) const
{
    // When several columns share a name, the leftmost is found.
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (iequals(m_columns[i], columnName)) return int(i);
    return -1;
}

std::string bkChilkatCSV::getCellByName(int row, std::string_view columnName) const
{
    const int column = getIndex(columnName);
    return column < 0 ? std::string() : getCell(row, column);
}

bool bkChilkatCSV::setCellByName(int row, std::string_view columnName, std::string_view value)
{
    const int column = getIndex(columnName);
    // The column is checked first, so an unknown name adds no row.
    return column >= 0 && setCell(row, column, value);
}

std::string bkChilkatCSV::getColumnName(int column) const
{
    return column >= 0 && std::size_t(column) < m_columns.size() ? m_columns[std::size_t(column)] : std::string();
}

bool bkChilkatCSV::setColumnName(int column, std::string_view name)
{
    if (column < 0) return false;
    if (std::size_t(column) >= m_columns.size()) m_columns.resize(std::size_t(column) + 1);
    m_columns[std::size_t(column)] = std::string(name);
    return true;
}

bool bkChilkatCSV::deleteRow(int row)
{
    if (row < 0 || std::size_t(row) >= m_rows.size()) return false;
    m_rows.erase(m_rows.begin() + row);
    return true;
}

bool bkChilkatCSV::deleteColumn(int column)
{
    // The limit is the widest line, so a column that only some rows reach can be deleted; shorter
    // lines are left as they are.
    if (column < 0 || column >= numColumns()) return false;
    const auto drop = [column](std::vector<std::string>& cells) {
        if (std::size_t(column) < cells.size()) cells.erase(cells.begin() + column);
    };
    drop(m_columns);
    for (auto& row : m_rows) drop(row);
    return true;
}

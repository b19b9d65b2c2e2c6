/*
 * Parses delimited text into a CsvTable, works out a field list from it or takes one from a data
 * map, and fills the cursor with typed values. The base class's query drives the steps: loadParser
 * replaces the parsed table, getFields records which file column feeds each field, and loadCursor
 * needs both. An append skips getFields and so reuses the column numbers of the earlier read. The
 * parsed table stays held after the load, until the next read or dropParser.
 */
#include "bkCursorFromCSV.h"

#include "AppServices.h"
#include "Csv.h"
#include "bkDataMapper.h"
#include "Names.h"
#include "Schema.h"
#include "bkCast.h"
#include "bkDate.h"
#include "textutils.h"

#include <algorithm>
#include <optional>

using namespace bk;

// Rows may be longer or shorter than the header, so the widest of them all decides; an empty table
// gives 0.
std::size_t bk::CsvTable::columnCount() const
{
    std::size_t n = columns.size();
    for (const auto& r : rows) n = std::max(n, r.size());
    return n;
}

namespace {

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Drops blanks and punctuation that a field name cannot hold: "Unit Price ($)" becomes
// "UnitPrice". Underscores stay, and the result is cut at 128 bytes.
std::string cleanFieldName(std::string_view name)
{
    static constexpr std::string_view kDrop = " !@#$%^&?*()-.,/;:[]{}'";
    std::string out;
    for (char c : name)
        if (kDrop.find(c) == std::string_view::npos) out += c;
    if (out.size() > 128) out.resize(128);
    return out;
}

// Case and surrounding blanks do not matter. Everything outside the list, an empty cell included,
// counts as false.
bool isTrueText(std::string_view s)
{
    const std::string t = lower(trimBlanks(s));
    return t == "true" || t == "yes" || t == "1" || t == ".t." || t == "t" || t == "y";
}

} // namespace

bkCursorFromCSV::bkCursorFromCSV(QObject* parent) : bkCursorFrom(parent)
{
    m_name = QStringLiteral("bkCursorFromCSV");
    m_cImportExt = QStringLiteral("csv,txt");
    m_cParserClass = QStringLiteral("chilkatCSV");
    m_cTitle = QStringLiteral("Cursor from CSV");
}

bkCursorFromCSV::~bkCursorFromCSV() = default;

bkDate& bkCursorFromCSV::date()
{
    if (!m_oDate) m_oDate = std::make_unique<bkDate>();
    return *m_oDate;
}

int bkCursorFromCSV::query(const QString& file, bool append)
{
    // Without a data map the field names can come only from the header line, so this is refused
    // before a file is chosen or a hook runs.
    if (!m_lUseDataMap && !m_lHasColumnNames) {
        m_cErrorText = QStringLiteral("Cursor requires either a datamap or column names.");
        return -1;
    }
    return bkCursorFrom::query(file, append);
}

void bkCursorFromCSV::dropParser() { m_parser.reset(); }

bool bkCursorFromCSV::loadParser(const QString& fullPath)
{
    // The base call comes first because it settles the path and name that are joined below; when
    // it fails it has already dropped the old table.
    if (!bkCursorFrom::loadParser(fullPath)) return false;
    const QByteArray delim = m_cDelimiter.toLatin1();
    auto table = std::make_unique<CsvTable>();
    std::optional<CsvReader> loaded;
    try {
        // Only the first character of the delimiter counts, and an empty setting means a comma.
        loaded.emplace(CsvReader::fromFile((m_cImportPath + m_cImportFile).toStdString(), delim.isEmpty() ? ',' : delim[0]));
    } catch (const bkRuntimeError& e) {
        // Gone or unreadable since it was settled: a failed read, not a fault.
        m_cErrorText = QString::fromStdString(e.message());
        m_parser.reset();
        return false;
    }
    CsvReader& reader = *loaded;
    reader.setQuotes(m_lAllowMultiLineFields);
    std::vector<std::string> fields;
    bool first = true;
    while (reader.next(fields)) {
        // A blank line is no record.
        if (fields.size() == 1 && fields[0].empty()) continue;
        // The flag falls only after a line that is not blank, so blank lines above the header do
        // not take its place.
        if (first && m_lHasColumnNames) {
            table->columns = fields;
        } else {
            table->rows.push_back(fields);
        }
        first = false;
    }
    if (reader.failed()) {
        m_cErrorText = QString::fromStdString(reader.error());
        m_parser.reset();
        return false;
    }
    // The table is handed over only once the whole file has been read. A failure part way leaves
    // no parser at all, and loadCursor then refuses to run.
    m_parser = std::move(table);
    return true;
}

QString bkCursorFromCSV::getFields(const QString& delimiter)
{
    const QString d = delimiter.isEmpty() ? QStringLiteral(",") : delimiter;
    const QString fields = m_lUseDataMap ? getFieldsFromMap(d) : getFieldsFromCSV(d);
    AppServices::current().trace(QStringLiteral("Fields:\r\n") + fields, m_name, true, false);
    return fields;
}

QString bkCursorFromCSV::getFieldsFromMap(const QString& delimiter)
{
    QObject* map = getObjectRef(QStringLiteral("datamap"));
    m_oDataMap = map;
    // Cleared before the map is checked, so a missing map leaves no column numbers from an earlier
    // read behind.
    m_fieldColumns.clear();
    if (!map) return {};
    auto* mapper = qobject_cast<bkDataMapper*>(map);
    if (!mapper) return {};
    const QString fields = mapper->getFields(delimiter);
    // The file's columns fill the mapped fields by position.
    const qsizetype n = fields.isEmpty() ? 0 : fields.split(delimiter).size();
    for (qsizetype i = 0; i < n; ++i) m_fieldColumns.push_back(int(i));
    return fields;
}

QString bkCursorFromCSV::getFieldsFromCSV(const QString& delimiter)
{
    m_fieldColumns.clear();
    if (!m_parser) return {};
    const CsvTable& t = *m_parser;
    std::vector<std::string> defs;
    for (std::size_t col = 0; col < t.columns.size(); ++col) {
        const std::string& name = t.columns[col];
        // A column with a blank heading gets no field, and its cells are not loaded. The header
        // "A,,B" leaves m_fieldColumns as {0, 2}, which keeps B on its own cells.
        if (trimBlanks(name).empty()) continue;
        if (m_lColumnsAsText) {
            std::size_t written = 1;
            // Cells are measured untrimmed here, since this mode keeps them as written; a row too
            // short to reach the column counts as 0.
            for (const auto& row : t.rows) written = std::max(written, col < row.size() ? row[col].size() : 0);
            defs.push_back(cleanFieldName(name) + (written > 254 ? " M" : " C(" + std::to_string(written) + ")"));
            m_fieldColumns.push_back(int(col));
            continue;
        }

        std::size_t width = 1;
        // Product codes can begin with zeros, which a number would lose, so a column whose name
        // starts with UPC is barred from the numeric types while the flag is on.
        bool numeric = !(m_lUPCColumnNameIsString && istartsWith(trimBlanks(name), "UPC"));
        bool decimal = false, logical = true, isDate = true;
        std::size_t intWidth = 0, decimals = 0;
        std::string_view last;
        for (const auto& row : t.rows) {
            const std::string_view cell = trimBlanks(col < row.size() ? std::string_view(row[col]) : std::string_view());
            width = std::max(width, cell.size());
            last = cell;
            if (numeric) {
                if (isnumeric(Value(cell))) {
                    // The longest whole part and the longest fraction may sit in different rows,
                    // so each is tracked alone. "123.4" and "5.678" give 3 and 3, which makes
                    // N(7,3) once the point is counted.
                    const std::size_t dot = cell.find('.');
                    if (dot != std::string_view::npos) {
                        decimal = true;
                        intWidth = std::max(intWidth, dot);
                        decimals = std::max(decimals, cell.size() - dot - 1);
                    } else {
                        intWidth = std::max(intWidth, cell.size());
                    }
                } else {
                    numeric = false;
                }
            }
            if (logical && !isboolean(Value(cell))) logical = false;
        }
        // Only a column that is neither logical nor numeric needs the slow test.
        if (!logical && !numeric) {
            for (const auto& row : t.rows) {
                const std::string_view cell = trimBlanks(col < row.size() ? std::string_view(row[col]) : std::string_view());
                bkDate& d = date();
                // One empty or unreadable cell is enough to make the column text.
                if (cell.empty() || !d.load(Value(cell)) || d.value().isEmpty()) {
                    isDate = false;
                    break;
                }
            }
        }

        std::string type;
        // The order matters: a column whose cells pass both as logical and as numeric becomes
        // logical. A column without rows fails no test and also ends here.
        if (logical) {
            type = "L";
        } else if (numeric && decimal) {
            // The extra 1 is the decimal point.
            type = "N(" + std::to_string(intWidth + decimals + 1) + "," + std::to_string(decimals) + ")";
        } else if (numeric && width > 9) {
            // Nine digits fit a 32-bit integer, ten may not, so from ten characters on the column
            // is numeric instead.
            type = "N(" + std::to_string(width) + ")";
        } else if (numeric) {
            type = "I";
        } else if (isDate) {
            // "2024-01-31" has 10 characters and makes a date; anything longer has a time part.
            // The last row's cell decides for the column, and it cannot be empty, as the date test
            // refuses empty cells.
            type = last.size() > 10 ? "T" : "D";
        } else if (width > 254) {
            type = "M";
        } else {
            type = "C(" + std::to_string(width) + ")";
        }
        defs.push_back(cleanFieldName(name) + " " + type);
        m_fieldColumns.push_back(int(col));
    }
    QString out;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        if (i) out += delimiter;
        out += QString::fromStdString(defs[i]);
    }
    return out;
}

bool bkCursorFromCSV::loadCursor()
{
    if (!m_parser) return false;
    Cursor& c = requireCursor();
    const Schema& s = c.schema();
    // Columns fill the fields they were sniffed for; fields added since
    // (addColumnToCursor) get no cell. A cursor made elsewhere fills by position.
    std::vector<int> columns = m_fieldColumns;
    if (columns.empty())
        for (std::size_t i = 0; i < s.size(); ++i) columns.push_back(int(i));
    // Fields beyond the sniffed ones are marked -1: {0, 2} with four fields in the cursor becomes
    // {0, 2, -1, -1}.
    columns.resize(s.size(), -1);
    bkCast cast;
    std::vector<std::vector<Value>> rows;
    rows.reserve(m_parser->rows.size());
    for (const auto& row : m_parser->rows) {
        std::vector<Value> values(s.size());
        for (std::size_t f = 0; f < s.size(); ++f) {
            const Field& fd = s[f];
            if (columns[f] < 0) {
                values[f] = Value::emptyOf(fd.type);
                continue;
            }
            const std::size_t col = std::size_t(columns[f]);
            // A row that ends early reads as having empty cells for the rest.
            const std::string_view cell = col < row.size() ? std::string_view(row[col]) : std::string_view();
            switch (fd.type) {
            case FieldType::Date:
            case FieldType::DateTime: {
                bkDate& d = date();
                d.load(Value(cell));
                values[f] = fd.type == FieldType::Date ? Value(d.toD()) : Value(d.toT());
                break;
            }
            case FieldType::Logical: values[f] = Value(isTrueText(cell)); break;
            case FieldType::Numeric: values[f] = Value(cast.toN(Value(cell))); break;
            case FieldType::Integer: values[f] = Value(cast.toI(Value(cell))); break;
            case FieldType::Currency: values[f] = Value(cast.toY(Value(cell))); break;
            default: values[f] = Value(cell); break;
            }
        }
        rows.push_back(std::move(values));
    }
    // All rows are converted before the first is added, so an exception during conversion leaves
    // the cursor as it was.
    c.appendRows(std::move(rows));
    c.goTop();
    checkRecordPointer();
    return true;
}

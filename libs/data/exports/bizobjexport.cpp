/*
 * Turns chosen rows of a cursor into CSV, delimited text, HTML, XML, a table file or a workbook,
 * and works out the names and extensions of export files. The exporters walk the given record
 * numbers in order and read the fields in schema order. The CSV, delimited text and HTML forms
 * share displayText for turning values into text, the XML form has its own xmlValue, and the table
 * and workbook forms pass the values on unformatted. CsvExportTable is separate from cursors: its
 * cells are set one at a time and turned into CSV on request.
 */
#include "bizobjexport.h"

#include "Csv.h"
#include "FreeTable.h"
#include "XlsxWriter.h"
#include "bkRuntimeError.h"
#include "xmlescape.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace bk {

namespace {

// Strips tabs as well as blanks from the end; line breaks there stay and also protect the blanks
// before them.
std::string trimRight(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Goes by the declared type of the field, not by the value, so a null in a text field still counts
// as text.
bool isTextField(const Field& f) { return f.type == FieldType::Character || f.type == FieldType::Memo; }

// Line breaks become one blank each, then every run of blanks one blank.
std::string flattenCell(const std::string& s)
{
    // The first pass takes CR LF as one break, so "a\r\n\r\nb" turns into "a", two blanks and "b";
    // the second pass then leaves "a b".
    std::string a;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            a += ' ';
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (s[i] == '\n') {
            a += ' ';
        } else {
            a += s[i];
        }
    }
    // A run of blanks at either end shrinks to one blank and is not removed. Tabs are kept as they
    // are.
    std::string out;
    for (char ch : a)
        if (!(ch == ' ' && !out.empty() && out.back() == ' ')) out += ch;
    return out;
}

// The last line gets its CR LF too, and an empty list gives an empty string.
std::string join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

std::vector<std::string> header(const Cursor& c)
{
    std::vector<std::string> h;
    for (const Field& f : c.schema().fields()) h.push_back(f.name);
    return h;
}

} // namespace

// The kind of the value picks the form; the field matters only for plain numbers, where it
// supplies the decimals. Text comes back untrimmed, so callers that want no padding trim it
// themselves.
std::string displayText(const Field& f, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return {};
    case Value::Kind::Text: return v.text();
    case Value::Kind::Logical: return v.logical() ? ".T." : ".F.";
    case Value::Kind::Date: return v.date().isEmpty() ? std::string() : formatDate(v.date(), true);
    case Value::Kind::DateTime: return v.dateTime().isEmpty() ? std::string() : formatDateTime(v.dateTime(), true);
    case Value::Kind::Integer: return std::to_string(v.integer());
    case Value::Kind::Currency: return formatNumber(v.toDouble(), 4, true);
    case Value::Kind::Number:
        // Declared decimals apply to Numeric fields only; a plain number in a field of another
        // type is shown with none.
        return formatNumber(v.number(), f.type == FieldType::Numeric ? f.decimals : 0, f.type == FieldType::Numeric);
    case Value::Kind::Object: return {};
    }
    return {};
}

// Cells are flattened and not trimmed, so padded text such as "AB   " keeps one trailing blank.
// Without rows the result is the header line alone, or an empty string when noHeader is set.
std::string exportCSVText(Cursor& c, const std::vector<RecNo>& rows, bool noHeader)
{
    std::vector<std::string> lines;
    if (!noHeader) lines.push_back(csvLine(header(c)));
    const auto& fields = c.schema().fields();
    for (RecNo r : rows) {
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < fields.size(); ++i)
            cells.push_back(flattenCell(displayText(fields[i], c.value(r, int(i)))));
        lines.push_back(csvLine(cells));
    }
    return join(lines);
}

// Differs from exportCSVText in that the header is always written, cells lose their trailing
// blanks, and line breaks inside a text are kept.
std::string exportCSVFile(Cursor& c, const std::vector<RecNo>& rows)
{
    std::vector<std::string> lines{csvLine(header(c))};
    const auto& fields = c.schema().fields();
    for (RecNo r : rows) {
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < fields.size(); ++i)
            cells.push_back(trimRight(displayText(fields[i], c.value(r, int(i)))));
        lines.push_back(csvLine(cells));
    }
    return join(lines);
}

// Quoting follows the field type and not the content: a text field is quoted even when empty or
// null, giving "", while numbers, dates and logicals are written bare.
std::string exportTXTFile(Cursor& c, const std::vector<RecNo>& rows)
{
    std::vector<std::string> lines;
    const auto& fields = c.schema().fields();
    for (RecNo r : rows) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) line += ',';
            const std::string t = trimRight(displayText(fields[i], c.value(r, int(i))));
            if (isTextField(fields[i])) {
                line += '"';
                // A quote inside a text is doubled so that it does not end the cell: 5" pipe is
                // written as "5"" pipe".
                for (char ch : t) line += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                line += '"';
            } else {
                line += t;
            }
        }
        lines.push_back(line);
    }
    return join(lines);
}

// An underscore becomes a blank, and a blank makes the next character upper case; the rest become
// lower case. In "UNIT_PRICE" the U and the P are the two characters met while start is true.
std::string htmlHeaderCaption(const std::string& fieldName)
{
    std::string out;
    bool start = true;
    for (char ch : fieldName) {
        const char c = ch == '_' ? ' ' : ch;
        if (c == ' ') {
            out += c;
            start = true;
        } else {
            // The casts to unsigned char are required, as toupper and tolower are undefined for
            // negative values other than EOF.
            out += start ? char(std::toupper((unsigned char)c)) : char(std::tolower((unsigned char)c));
            start = false;
        }
    }
    return out;
}

// The caller supplies the time, and the stamp is built once, so the lines above and below the
// table agree.
std::string exportHTML(Cursor& c, const std::vector<RecNo>& rows, const std::string& title, bool includeRefreshDate,
                       DateTime now)
{
    const std::string updated = "<span style=\"font: italic 12px arial;\">Updated " + formatDateTime(now, true) +
                                "</span>";
    std::string h = "<html>\r\n<head>\r\n<style>\r\n"
                    "table { border-collapse: collapse; }\r\n"
                    "th, td { text-align: left; padding: 8px; }\r\n"
                    "table, th, td { border: 1px solid black; }\r\n"
                    "tr:nth-child(even) { background-color: #f2f2f2; }\r\n"
                    "</style>\r\n</head>\r\n<body>\r\n<font face=\"arial\">\r\n";
    // The title, captions and cell texts go through xmlescape; without it a "<" in the data would
    // be read as markup.
    h += "<p><h3>" + xmlescape(title) + "</h3>";
    if (includeRefreshDate) h += "<br>" + updated;
    h += "</p>\r\n<p><table>\r\n<tr>";
    const auto& fields = c.schema().fields();
    for (const Field& f : fields) h += "<th width=\"90\">" + xmlescape(htmlHeaderCaption(f.name)) + "</th>";
    h += "</tr>\r\n";
    for (RecNo r : rows) {
        h += "<tr>";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            const Value v = c.value(r, int(i));
            // Numbers are recognised by the type of the field, dates by the value itself. Number
            // cells are formatted here and do not use displayText, because they need the extra
            // point below.
            if (f.type == FieldType::Numeric || f.type == FieldType::Currency || f.type == FieldType::Integer) {
                // A Numeric field uses its own decimals, a Currency field 4 and an Integer field
                // 0. With no decimals, 12 shows as "12." in a Numeric field but as "12" in an
                // Integer one.
                const int dec = f.type == FieldType::Numeric ? f.decimals : f.type == FieldType::Currency ? 4 : 0;
                std::string t = formatNumber(v.toDouble(), dec, true);
                // A numeric field without decimals still shows its point.
                if (f.type == FieldType::Numeric && dec == 0) t += '.';
                h += "<td style=\"text-align:right\">" + t + "</td>";
            } else if (v.isDate()) {
                h += "<td style=\"text-align:center\">" + xmlescape(displayText(f, v)) + "</td>";
            } else {
                h += "<td>" + xmlescape(trimRight(displayText(f, v))) + "</td>";
            }
        }
        h += "</tr>\r\n";
    }
    h += "</table></p>\r\n";
    if (includeRefreshDate) h += "<p>" + updated + "</p>\r\n";
    h += "</font>\r\n</body>\r\n</html>\r\n";
    return h;
}

// The table must be created from the schema before it can be opened and filled. Values are
// appended in schema order, which is the field order of the new table.
void exportDBF(const std::string& path, Cursor& c, const std::vector<RecNo>& rows)
{
    FreeTable::create(path, c.schema(), true);
    auto t = FreeTable::open(path, true);
    for (RecNo r : rows) {
        std::vector<Value> values;
        for (std::size_t i = 0; i < c.schema().size(); ++i) values.push_back(c.value(r, int(i)));
        t->append(values);
    }
}

// Gathers all rows in memory first, as XlsxWriter::write takes the complete set; memory use
// therefore grows with the number of rows.
void exportXLSX(const std::string& path, Cursor& c, const std::vector<RecNo>& rows, const std::string& sheetName)
{
    std::vector<std::vector<Value>> data;
    data.reserve(rows.size());
    for (RecNo r : rows) {
        std::vector<Value> values;
        for (std::size_t i = 0; i < c.schema().size(); ++i) values.push_back(c.value(r, int(i)));
        data.push_back(std::move(values));
    }
    XlsxWriter::write(path, c.schema(), data, sheetName);
}

// Normalises only: " XLS " becomes "xls", and an unknown format comes back in lower case without
// being refused. Refusing is left to exportExtension.
QString exportFormat(const QString& format)
{
    const QString f = format.trimmed().toLower();
    return f.isEmpty() ? QStringLiteral("xl5") : f;
}

// Normalises the format itself, so callers may pass it raw; an empty format counts as "xl5" and
// gives "xlsx".
QString exportExtension(const QString& format)
{
    const QString f = exportFormat(format);
    // The workbook is written in the Office Open XML format, so it carries
    // that format's extension: programs refuse or warn about a mismatch.
    if (f == QLatin1String("xl5") || f == QLatin1String("xls")) return QStringLiteral("xlsx");
    if (f == QLatin1String("csv") || f == QLatin1String("txt") || f == QLatin1String("dbf") ||
        f == QLatin1String("json"))
        return f;
    return {};
}

// With a file name given, folder and base are ignored and any directory in the name is kept.
QString exportFilePath(const QString& fileName, const QString& folder, const QString& base, const QString& extension)
{
    if (fileName.isEmpty()) return QDir(folder).filePath(base + QLatin1Char('.') + extension);
    const QFileInfo fi(fileName);
    const QString suffix = fi.suffix();
    QString stem = fileName;
    // The suffix is what follows the last dot, and the extra 1 removes the dot itself.
    // "sales.north.xls" with extension "xlsx" loses 4 characters and becomes "sales.north.xlsx".
    // Likewise, in a name such as "report.v2" the "v2" counts as the extension and is replaced.
    if (!suffix.isEmpty()) stem.chop(suffix.size() + 1);
    return stem + QLatin1Char('.') + extension;
}

// The replacement runs over the whole name, so separators in the alias are covered as well as
// those of the date and time: "10/25" becomes "10-25" and "09:05" becomes "09.05".
QString defaultExportName(const QString& alias, DateTime now)
{
    QString name = alias + QStringLiteral(" Export ") + QString::fromStdString(formatDateTime(now, true));
    for (QChar& ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\')) ch = QLatin1Char('-');
        else if (ch == QLatin1Char(':')) ch = QLatin1Char('.');
    return name;
}

namespace {

std::string lowerName(std::string s)
{
    // Taking the character as unsigned char keeps tolower within the range it is defined for.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    return s;
}

// Pads to two digits, as ISO 8601 asks for months, days and times: 7 gives "07", 12 stays "12".
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string isoDate(Date d)
{
    if (d.isEmpty()) return {};
    return std::to_string(d.year()) + "-" + two(d.month()) + "-" + two(d.day());
}

// The XML counterpart of displayText. Memo text is kept whole while other text loses its trailing
// blanks, and nulls and objects give an empty string.
std::string xmlValue(const Field& f, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Text: return f.type == FieldType::Memo ? v.text() : trimRight(v.text());
    case Value::Kind::Date: return isoDate(v.date());
    case Value::Kind::DateTime:
        // An empty value has to leave here, because the "T" and the time below are appended
        // whatever isoDate returns.
        if (v.dateTime().isEmpty()) return {};
        return isoDate(v.dateTime().date()) + "T" + two(v.dateTime().hour()) + ":" + two(v.dateTime().minute()) +
               ":" + two(v.dateTime().second());
    case Value::Kind::Logical: return v.logical() ? "true" : "false";
    case Value::Kind::Integer: return std::to_string(v.integer());
    case Value::Kind::Currency: return formatNumber(v.toDouble(), 4, true);
    case Value::Kind::Number:
        return formatNumber(v.number(), f.type == FieldType::Numeric ? f.decimals : 0, f.type == FieldType::Numeric);
    default: return {};
    }
}

// Adds an inline simple type that narrows base, with one child element per facet in the order
// given.
void restriction(pugi::xml_node element, const char* base, std::initializer_list<std::pair<const char*, int>> facets)
{
    pugi::xml_node r = element.append_child("xsd:simpleType").append_child("xsd:restriction");
    r.append_attribute("base") = base;
    for (const auto& [facet, value] : facets) r.append_child(facet).append_attribute("value") = value;
}

// Declares one field under the same lower-case name that the row elements use. Text and decimal
// types carry their limits as facets: a Numeric field of width 10 with 2 decimals gets totalDigits
// 10 and fractionDigits 2.
void schemaOfField(pugi::xml_node sequence, const Field& f)
{
    pugi::xml_node e = sequence.append_child("xsd:element");
    e.append_attribute("name") = lowerName(f.name).c_str();
    switch (f.type) {
    case FieldType::Character: restriction(e, "xsd:string", {{"xsd:maxLength", f.width}}); break;
    // A memo has no declared width, so the largest 32-bit signed integer stands as its limit.
    case FieldType::Memo: restriction(e, "xsd:string", {{"xsd:maxLength", 2147483647}}); break;
    case FieldType::Numeric:
        restriction(e, "xsd:decimal", {{"xsd:totalDigits", f.width}, {"xsd:fractionDigits", f.decimals}});
        break;
    case FieldType::Currency:
        restriction(e, "xsd:decimal", {{"xsd:totalDigits", 19}, {"xsd:fractionDigits", 4}});
        break;
    case FieldType::Integer: e.append_attribute("type") = "xsd:int"; break;
    case FieldType::Logical: e.append_attribute("type") = "xsd:boolean"; break;
    case FieldType::Date: e.append_attribute("type") = "xsd:date"; break;
    case FieldType::DateTime: e.append_attribute("type") = "xsd:dateTime"; break;
    default: e.append_attribute("type") = "xsd:base64Binary"; break;
    }
    // An element without minOccurs is required by XML Schema, so only nullable fields are marked
    // as optional.
    if (f.nullable) e.append_attribute("minOccurs") = 0;
}

} // namespace

// Builds the whole document in memory, the schema first and then the rows, and serialises it at
// the end. An empty row element name becomes "row", and a given one is put in lower case.
std::string exportCursorXML(Cursor& c, const std::vector<RecNo>& rows, const std::string& rowElementIn)
{
    // Used both for the root element and for the name the schema declares, which have to be the
    // same, case included.
    static const char* kRoot = "CursorData";
    const std::string rowElement = lowerName(rowElementIn.empty() ? std::string("row") : rowElementIn);
    const auto& fields = c.schema().fields();

    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc.append_child(kRoot);

    pugi::xml_node schema = root.append_child("xsd:schema");
    schema.append_attribute("id") = kRoot;
    schema.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    schema.append_attribute("xmlns:msdata") = "urn:schemas-microsoft-com:xml-msdata";
    pugi::xml_node set = schema.append_child("xsd:element");
    set.append_attribute("name") = kRoot;
    set.append_attribute("msdata:IsDataSet") = "true";
    pugi::xml_node setType = set.append_child("xsd:complexType");
    pugi::xml_node choice = setType.append_child("xsd:choice");
    // Lets row elements repeat without limit under the root.
    choice.append_attribute("maxOccurs") = "unbounded";
    pugi::xml_node rowDef = choice.append_child("xsd:element");
    rowDef.append_attribute("name") = rowElement.c_str();
    rowDef.append_attribute("minOccurs") = "0";
    rowDef.append_attribute("maxOccurs") = "unbounded";
    pugi::xml_node sequence = rowDef.append_child("xsd:complexType").append_child("xsd:sequence");
    // An xsd:sequence fixes the order of the children, so this loop and the one writing each row
    // must go through the fields in the same order.
    for (const Field& f : fields) schemaOfField(sequence, f);
    pugi::xml_node any = setType.append_child("xsd:anyAttribute");
    any.append_attribute("namespace") = "http://www.w3.org/XML/1998/namespace";
    any.append_attribute("processContents") = "lax";

    for (RecNo r : rows) {
        pugi::xml_node row = root.append_child(rowElement.c_str());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string text = xmlValue(fields[i], c.value(r, int(i)));
            pugi::xml_node e = row.append_child(lowerName(fields[i].name).c_str());
            // The child element is added even when there is no text, so a null, an empty text and
            // an empty date all appear as an empty element. pugixml escapes the text when saving.
            if (!text.empty()) e.text().set(text.c_str());
        }
    }
    std::ostringstream out;
    // pugixml adds no declaration of its own, since the document already holds the one built
    // above.
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// Grows the list as needed and leaves the gaps empty: naming column 2 first gives three names, two
// of them empty, and from then on a header row is written. A negative column is ignored.
void CsvExportTable::setColumnName(int column, const std::string& name)
{
    if (column < 0) return;
    if (std::size_t(column) >= m_names.size()) m_names.resize(std::size_t(column) + 1);
    m_names[std::size_t(column)] = name;
}

// Rows and cells appear on demand and only the row concerned is widened, so rows may differ in
// length. On an empty table, setting row 2, column 1 makes three rows: two without cells and one
// with two. Negative positions are ignored.
void CsvExportTable::setCell(int row, int column, const std::string& value)
{
    if (row < 0 || column < 0) return;
    if (std::size_t(row) >= m_rows.size()) m_rows.resize(std::size_t(row) + 1);
    // This reference is taken after m_rows has grown, because a resize may move the rows and leave
    // an earlier one dangling.
    auto& cells = m_rows[std::size_t(row)];
    if (std::size_t(column) >= cells.size()) cells.resize(std::size_t(column) + 1);
    cells[std::size_t(column)] = value;
}

// The widest of the name list and all rows, counted afresh on each call; an empty table gives 0.
int CsvExportTable::numColumns() const
{
    std::size_t n = m_names.size();
    for (const auto& r : m_rows) n = std::max(n, r.size());
    return int(n);
}

std::string CsvExportTable::text() const
{
    const std::size_t width = std::size_t(numColumns());
    std::vector<std::string> lines;
    // Takes the cells by value, so padding them to the common width leaves the stored names and
    // rows unchanged. The width is the maximum over all of them, so the resize never cuts a cell
    // off.
    auto line = [&](std::vector<std::string> cells) {
        cells.resize(width);
        lines.push_back(csvLine(cells));
    };
    if (hasColumnNames()) line(m_names);
    for (const auto& r : m_rows) line(r);
    return join(lines);
}

// QSaveFile writes to a temporary file and replaces the target only in commit. If opening or
// writing fails, the chain stops before commit and an earlier file stays as it was. The file is
// not opened in text mode, so the CR LF line ends are written as they are.
bool CsvExportTable::saveFile(const std::string& path) const
{
    const std::string data = text();
    QSaveFile f(QString::fromStdString(path));
    return f.open(QIODevice::WriteOnly) && f.write(data.data(), qint64(data.size())) == qint64(data.size()) &&
           f.commit();
}

} // namespace bk

/*
 * Turns chosen rows of a cursor into CSV, delimited text, HTML, a table file or a workbook, and
 * works out the file's name and extension. The text forms take their cells from displayText,
 * except HTML's numeric columns, and then differ in trimming, quoting or escaping. Columns are
 * addressed by their position in the schema, which keeps headers and cells aligned. The text
 * writers return the whole content as one string and leave storing it to the caller, while
 * exportDBF and exportXLSX take a path and pass on typed values.
 */
#include "bizobjexport.h"

#include "Csv.h"
#include "FreeTable.h"
#include "XlsxWriter.h"
#include "bkRuntimeError.h"
#include "xmlescape.h"

#include <QDir>
#include <QFileInfo>

#include <cctype>

namespace bk {

namespace {

// Strips blanks and tabs only; a line break at the end stops the trimming and stays in the value.
std::string trimRight(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Decides which columns exportTXTFile quotes; the declared field type counts, not the kind of the
// value.
bool isTextField(const Field& f) { return f.type == FieldType::Character || f.type == FieldType::Memo; }

// Line breaks become one blank each, then every run of blanks one blank.
std::string flattenCell(const std::string& s)
{
    // Two passes, because blanks made from line breaks must join the runs around them: "a \r\n b"
    // first gets three blanks in the middle, then one.
    std::string a;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            a += ' ';
            // Steps over the LF of a CR LF pair, so the pair counts as one break.
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (s[i] == '\n') {
            a += ' ';
        } else {
            a += s[i];
        }
    }
    std::string out;
    // A blank is dropped only after another blank, so one leading or trailing blank can remain,
    // and tabs pass unchanged.
    for (char ch : a)
        if (!(ch == ' ' && !out.empty() && out.back() == ' ')) out += ch;
    return out;
}

std::string join(const std::vector<std::string>& lines)
{
    // The last line is ended too, and an empty list gives an empty string instead of a lone line
    // break.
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

// The kind of the value picks the form; the field is consulted only for a Number. Null and Object
// give empty text, so a null in the output looks the same as an empty string.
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
        // A Numeric field declared with 2 decimals passes 2 here; a Number held in any other field
        // type passes 0.
        return formatNumber(v.number(), f.type == FieldType::Numeric ? f.decimals : 0, f.type == FieldType::Numeric);
    case Value::Kind::Object: return {};
    }
    return {};
}

// Flattening keeps line breaks in a value from splitting its row, and shrinks padding to one blank
// instead of removing it. With noHeader and no rows the result is empty.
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

// Unlike exportCSVText, this keeps line breaks and inner runs of blanks as stored and leaves their
// quoting to csvLine.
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

// A null comes out as an empty pair of quotes in a text field, and as nothing between the commas
// in other fields.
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
                // An inner quote is doubled so that it doesn't end the text early: 5" pipe is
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

// In "UNIT_PRICE" the U stays upper, NIT is lowered, and the underscore becomes a blank that sets
// start again, so P stays upper.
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
            // The cast matters because toupper and tolower are undefined for negative char values,
            // which bytes above 127 can be.
            out += start ? char(std::toupper((unsigned char)c)) : char(std::tolower((unsigned char)c));
            start = false;
        }
    }
    return out;
}

std::string exportHTML(Cursor& c, const std::vector<RecNo>& rows, const std::string& title, bool includeRefreshDate,
                       DateTime now)
{
    // Formatted once, so the stamps above and below the table agree.
    const std::string updated = "<span style=\"font: italic 12px arial;\">Updated " + formatDateTime(now, true) +
                                "</span>";
    std::string h = "<html>\r\n<head>\r\n<style>\r\n"
                    "table { border-collapse: collapse; }\r\n"
                    "th, td { text-align: left; padding: 8px; }\r\n"
                    "table, th, td { border: 1px solid black; }\r\n"
                    "tr:nth-child(even) { background-color: #f2f2f2; }\r\n"
                    "</style>\r\n</head>\r\n<body>\r\n<font face=\"arial\">\r\n";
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
            // The field type is tested before the value's kind, so a numeric column stays
            // right-aligned whatever kind its values have. Decimals are the declared number for
            // Numeric, 4 for Currency and 0 for Integer.
            if (f.type == FieldType::Numeric || f.type == FieldType::Currency || f.type == FieldType::Integer) {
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

void exportDBF(const std::string& path, Cursor& c, const std::vector<RecNo>& rows)
{
    // The table must exist before it can be opened for the appends; with no rows, an empty table
    // with the cursor's structure remains.
    FreeTable::create(path, c.schema(), true);
    auto t = FreeTable::open(path, true);
    for (RecNo r : rows) {
        std::vector<Value> values;
        for (std::size_t i = 0; i < c.schema().size(); ++i) values.push_back(c.value(r, int(i)));
        t->append(values);
    }
}

void exportXLSX(const std::string& path, Cursor& c, const std::vector<RecNo>& rows, const std::string& sheetName)
{
    // All rows are gathered in memory first, since the writer takes them in a single call.
    std::vector<std::vector<Value>> data;
    data.reserve(rows.size());
    for (RecNo r : rows) {
        std::vector<Value> values;
        for (std::size_t i = 0; i < c.schema().size(); ++i) values.push_back(c.value(r, int(i)));
        data.push_back(std::move(values));
    }
    XlsxWriter::write(path, c.schema(), data, sheetName);
}

// Unknown names are only trimmed and lowered here; exportExtension refuses them. " PDF " gives
// "pdf" from this function and an empty extension from that one.
QString exportFormat(const QString& format)
{
    const QString f = format.trimmed().toLower();
    return f.isEmpty() ? QStringLiteral("xl5") : f;
}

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

// The folder and base are used only when no name is given; a given name keeps its own path.
QString exportFilePath(const QString& fileName, const QString& folder, const QString& base, const QString& extension)
{
    if (fileName.isEmpty()) return QDir(folder).filePath(base + QLatin1Char('.') + extension);
    const QFileInfo fi(fileName);
    const QString suffix = fi.suffix();
    QString stem = fileName;
    // The 1 counts the dot. Only the last suffix goes: "a.b.csv" loses four characters, and "a.b"
    // takes the new extension.
    if (!suffix.isEmpty()) stem.chop(suffix.size() + 1);
    return stem + QLatin1Char('.') + extension;
}

QString defaultExportName(const QString& alias, DateTime now)
{
    QString name = alias + QStringLiteral(" Export ") + QString::fromStdString(formatDateTime(now, true));
    // Slashes come from the date and colons from the time, though the alias is covered too:
    // 03/05/2024 becomes 03-05-2024 and 02:07 becomes 02.07.
    for (QChar& ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\')) ch = QLatin1Char('-');
        else if (ch == QLatin1Char(':')) ch = QLatin1Char('.');
    return name;
}

} // namespace bk

/*
 * Moves rows between a cursor and a delimited text file. Both imports append a record, clean each
 * value, convert it by the type of the field at the same position and skip null results; they end
 * by selecting the work area that was selected on entry. Both exports walk the cursor from the top
 * to its end, build the whole text in memory, return to the starting record and only then write
 * the file. An import file that cannot be opened still returns true with no rows, while a failed
 * write throws.
 */
#include "memoutils.h"

#include "textutils.h"

#include "Csv.h"
#include "DataSession.h"
#include "bkRuntimeError.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace bk {

namespace {

// Length of the well-formed UTF-8 sequence at i, 0 when there is none.
std::size_t utf8Length(std::string_view s, std::size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    // Plain ASCII bytes and stray continuation bytes give 0 too, so a caller takes 0 to mean one
    // byte handled on its own.
    std::size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    // Bytes from F5 up pass the E0 test above and would count as three-byte leads without this
    // reset.
    if (b >= 0xF5) n = 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to)
{
    // The search goes on behind the inserted text, so replacing a quote by two quotes ends.
    // Matches are taken from the left without overlap. from must not be empty: find would match at
    // every position and the loop would not stop.
    for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
    return s;
}

// Removes blanks only; tabs and line breaks at the end stay, unlike in trim.
std::string trimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string trim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace((unsigned char)s[b])) ++b;
    while (e > b && std::isspace((unsigned char)s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// Currency signs and thousands commas go first: "$1,234.50" reaches val as "1234.50".
double number(std::string text)
{
    return val(replaceAll(replaceAll(std::move(text), "$", ""), ",", ""));
}

Date readDate(const std::string& text)
{
    bool ok = false;
    const Date d = parseDate(trim(text), &ok);
    if (ok) return d;
    int y = 0, m = 0, dd = 0;
    // Second try for text parseDate refuses. sscanf ignores what follows the third number, so a
    // time behind the date does no harm.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &dd) == 3) return Date::fromYmd(y, m, dd);
    return Date();
}

DateTime readDateTime(const std::string& text)
{
    bool ok = false;
    const DateTime t = parseDateTime(trim(text), &ok);
    if (ok) return t;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    // The separator, one T or one blank, is matched but not counted in n. Time parts that are
    // missing keep their 0: "2024-03-05 14:30" gives n = 5 and second 0, and a bare date gives n =
    // 3 and midnight.
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%*1[T ]%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &sec);
    if (n >= 3) return DateTime::fromParts(y, mo, d, h, mi, sec);
    return DateTime();
}

Value convert(const Field& f, const std::string& text)
{
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Integer:
    case FieldType::Currency: return Value(number(text));
    case FieldType::Date: return Value(readDate(text));
    case FieldType::DateTime: return Value(readDateTime(text));
    // Only the start of the text counts, in either case: "Yes", "T" and ".T." are true, while
    // anything else, empty text included, is false.
    case FieldType::Logical: {
        std::string t = trimRight(text);
        for (char& c : t) c = char(std::tolower((unsigned char)c));
        return Value(t.rfind("y", 0) == 0 || t.rfind("t", 0) == 0 || t.rfind(".t.", 0) == 0);
    }
    case FieldType::General: return Value();
    default: return Value(text);
    }
}

// A no-break space (the UTF-8 pair C2 A0, or a lone Windows-1252 byte A0)
// becomes a blank; an A0 that ends another UTF-8 character stays.
std::string noBreakSpacesToBlanks(std::string_view cell)
{
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size();) {
        const std::size_t n = utf8Length(cell, i);
        if (n == 2 && static_cast<unsigned char>(cell[i]) == 0xC2 && static_cast<unsigned char>(cell[i + 1]) == 0xA0) {
            out += ' ';
        } else if (n > 0) {
            // The sequence is copied whole, so the A0 in C3 A0 (a small a with grave accent) never
            // reaches the single-byte test below.
            out.append(cell.substr(i, n));
        } else {
            out += static_cast<unsigned char>(cell[i]) == 0xA0 ? ' ' : cell[i];
        }
        i += n > 0 ? n : 1;
    }
    return out;
}

// Reads delimited values one character at a time. A value ends at the
// delimiter, at a line end or at the end of the text; a wrapped stretch
// keeps delimiters and line breaks until its closing wrapper.
class FieldReader {
public:
    FieldReader(std::string text, char delimiter, char wrapper)
        : m_text(std::move(text)), m_delimiter(delimiter), m_wrapper(wrapper)
    {
    }

    bool atEnd() const { return m_pos >= m_text.size(); }

    // Reads at most limit characters, the line end included, and pays no heed to wrappers: a line
    // break inside a wrapped name ends the line here.
    void skipLine(std::size_t limit)
    {
        for (std::size_t n = 0; !atEnd() && n < limit; ++n) {
            const char ch = m_text[m_pos++];
            if (ch == '\r' || ch == '\n') {
                endLine(ch);
                return;
            }
        }
    }

    // Consumes the value together with its delimiter or line end, and gives empty text at the end
    // of the input. The result does not tell what ended the value, so the caller must know how
    // many values a line holds.
    std::string next()
    {
        std::string value;
        while (!atEnd()) {
            const char ch = m_text[m_pos++];
            if (ch == m_delimiter) return value;
            if (ch == '\r' || ch == '\n') {
                endLine(ch);
                return value;
            }
            // A wrapper opens a wrapped stretch anywhere in the value, not just at its start:
            // ab"c,d" reads as abc,d. A wrapper of '\0' turns this off.
            if (m_wrapper && ch == m_wrapper) {
                if (wrapped(value)) return value;
                continue;
            }
            value += ch;
        }
        return value;
    }

private:
    // A bare line feed ends a line as well: files written here use it.
    void endLine(char first)
    {
        // CR LF counts as one line end; without this step the LF would be read as a further, empty
        // value.
        if (first == '\r' && !atEnd() && m_text[m_pos] == '\n') ++m_pos;
        // One byte 26 or 0 behind the line end is swallowed, so a file that closes with such a
        // byte is at its end here and appendm adds no record for it.
        if (!atEnd() && (m_text[m_pos] == 26 || m_text[m_pos] == 0)) ++m_pos;
    }

    // True when the closing wrapper ended the field.
    bool wrapped(std::string& value)
    {
        while (!atEnd()) {
            const char ch = m_text[m_pos++];
            if (ch != m_wrapper) {
                value += ch;
                continue;
            }
            if (atEnd()) return true;
            const char after = m_text[m_pos++];
            if (after == m_delimiter) return true;
            if (after == '\r' || after == '\n') {
                endLine(after);
                return true;
            }
            // A wrapper followed by an ordinary character did not close the value, so both are
            // kept and the stretch goes on. "a""b" thus leaves as a""b, and cleanAppendedValue
            // turns the pair into a single quote.
            value += ch;
            value += after;
        }
        return true;
    }

    std::string m_text;
    std::size_t m_pos = 0;
    char m_delimiter;
    char m_wrapper;
};

std::string cleanAppendedValue(std::string_view value)
{
    std::string out = replaceAll(noBreakSpacesToBlanks(value), "\"\"", "\"");
    // The order counts: CR LF must become LF before blank lines can be seen as two LFs in a row,
    // and those must go before single ones, or a blank line would end up as two <br>.
    out = replaceAll(std::move(out), "\r\n", "\n");
    out = replaceAll(std::move(out), "\n\n", "<p>");
    return replaceAll(std::move(out), "\n", "<br>");
}

// Narrower than convert: a thousands comma is left in the number text, and a logical is judged by
// its first character alone, so ".T." is false here.
Value convertAppended(const Field& f, const std::string& text)
{
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Integer:
    case FieldType::Currency: return Value(val(replaceAll(text, "$", "")));
    case FieldType::Date: return Value(readDate(text));
    case FieldType::DateTime: return Value(readDateTime(text));
    case FieldType::Logical: {
        const char first = text.empty() ? '\0' : char(std::tolower((unsigned char)text[0]));
        return Value(first == 'y' || first == 't');
    }
    case FieldType::General: return Value();
    default: return Value(text);
    }
}

// An empty alias means the selected work area. The result may be null, which each caller turns
// into an AliasNotFound error.
CursorPtr source(std::string_view alias)
{
    DataSession& s = DataSession::current();
    return alias.empty() ? s.selectedCursor() : s.cursor(alias);
}

void writeText(const std::string& fileName, const std::string& text)
{
    // Binary mode keeps the CR LF pairs as built. A failed open leaves the stream in a failed
    // state, so the test after the write reports that too.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw bkRuntimeError(1705, "Cannot write the file " + fileName);
}

} // namespace

std::string cleanImportedCell(std::string_view cell)
{
    std::string out = replaceAll(noBreakSpacesToBlanks(cell), "\r\n", "\n");
    // Pairs are taken from the left, so three line feeds in a row become <p><br>.
    out = replaceAll(std::move(out), "\n\n", "<p>");
    return replaceAll(std::move(out), "\n", "<br>");
}

bool appendck(const std::string& fileName, char delimiter, std::string_view alias, bool noHeader)
{
    DataSession& s = DataSession::current();
    const std::string selected = s.selected();
    CursorPtr c = source(alias);
    if (!c) throw bkRuntimeError(err::AliasNotFound, "No table is open");
    std::vector<std::string> cells;
    // A file that cannot be read gives no rows.
    try {
        CsvReader reader = CsvReader::fromFile(fileName, delimiter);
        bool first = true;
        while (reader.next(cells)) {
            if (first && !noHeader) {
                first = false;
                continue;
            }
            first = false;
            c->append();
            const auto& fields = c->schema().fields();
            // Surplus cells are ignored, and fields without a cell keep what append() gave them.
            for (std::size_t i = 0; i < fields.size() && i < cells.size(); ++i) {
                const Value v = convert(fields[i], cleanImportedCell(cells[i]));
                if (!v.isNull()) c->replace(int(i), v);
            }
        }
    } catch (const bkRuntimeError& e) {
        // Any other error goes on to the caller, and nothing here takes back the records appended
        // before it.
        if (e.number() != err::FileNotFound && e.number() != 1705) throw;
    }
    s.select(selected);
    return true;
}

bool appendm(const std::string& fileName, char delimiter, char wrapper, bool ignoreHeader, std::string_view alias)
{
    DataSession& s = DataSession::current();
    const std::string selected = s.selected();
    CursorPtr c = source(alias);
    if (!c) throw bkRuntimeError(err::AliasNotFound, "No table is open");
    std::ifstream in(fileName, std::ios::binary);
    // A file that cannot be read gives no rows, as in appendck.
    if (in) {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FieldReader reader(std::move(text), delimiter, wrapper);
        if (ignoreHeader) reader.skipLine(8192);
        const auto& fields = c->schema().fields();
        // Each pass takes exactly one value per field of the target. If the text runs out within a
        // record, next() gives empty texts for the remaining fields.
        while (!reader.atEnd()) {
            c->append();
            for (std::size_t i = 0; i < fields.size(); ++i) {
                // The value is read for a general field as well, although nothing is stored there;
                // otherwise all later columns would shift by one.
                const Value v = convertAppended(fields[i], cleanAppendedValue(reader.next()));
                if (!v.isNull()) c->replace(int(i), v);
            }
        }
    }
    s.select(selected);
    return true;
}

bool copym(std::string_view alias, const std::string& fileName, bool header)
{
    CursorPtr c = source(alias);
    if (!c) throw bkRuntimeError(err::AliasNotFound, "No table is open");
    const auto& fields = c->schema().fields();
    std::string text;
    if (header) {
        for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? "," : "") + fields[i].name;
        text += "\r\n";
    }
    const int64_t where = c->recno();
    for (c->goTop(); !c->eof(); c->skip(1)) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            const Value v = c->get(int(i));
            std::string t;
            if (f.type == FieldType::Memo) {
                std::string line, joined;
                const std::string m = replaceAll(v.isText() ? v.text() : std::string(), "\r\n", "\n");
                std::size_t start = 0;
                // Each line of the memo is trimmed, empty ones are dropped and the rest joined by
                // one blank: "one", an empty line and "  two" become "one two".
                for (;;) {
                    const std::size_t p = m.find('\n', start);
                    const std::string part = trim(m.substr(start, p == std::string::npos ? std::string::npos : p - start));
                    if (!part.empty()) joined += (joined.empty() ? "" : " ") + part;
                    if (p == std::string::npos) break;
                    start = p + 1;
                }
                t = joined;
            } else if (f.type == FieldType::General) {
                t = "Gen";
            } else if (v.isDate()) {
                t = v.date().isEmpty() ? std::string() : formatDate(v.date(), true);
            } else if (f.type == FieldType::Numeric) {
                t = formatNumber(v.toDouble(), f.decimals, true);
            } else {
                t = v.isNull() ? std::string() : v.toString();
            }
            t = trim(t);
            if (i) text += ',';
            // Only Numeric and Integer go out bare; a Currency value is quoted like text. Quotes
            // inside a value are doubled, so 5" pipe is written as "5"" pipe".
            if (f.type == FieldType::Numeric || f.type == FieldType::Integer) text += t;
            else text += "\"" + replaceAll(t, "\"", "\"\"") + "\"";
        }
        text += "\r\n";
    }
    // A starting position behind the last record is not sought again, since the loop has already
    // left the cursor at its end.
    if (where <= c->reccount()) c->goTo(where);
    // The file is opened only now, so an error while reading the records leaves an existing file
    // untouched.
    writeText(fileName, text);
    return true;
}

bool copymck(std::string_view alias, const std::string& fileName, bool header)
{
    CursorPtr c = source(alias);
    if (!c) throw bkRuntimeError(err::AliasNotFound, "No table is open");
    const auto& fields = c->schema().fields();
    std::string text;
    std::vector<std::string> cells;
    if (header) {
        for (const Field& f : fields) cells.push_back(f.name);
        text += csvLine(cells) + "\r\n";
    }
    const int64_t where = c->recno();
    for (c->goTop(); !c->eof(); c->skip(1)) {
        cells.clear();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Value v = c->get(int(i));
            // General and null values still add an empty cell, which keeps the later columns in
            // place. Texts lose only their trailing blanks, so line breaks in memos reach csvLine
            // unchanged, unlike in copym.
            if (fields[i].type == FieldType::General || v.isNull()) cells.emplace_back();
            else if (v.isText()) cells.push_back(trimRight(v.text()));
            else if (v.isDate()) cells.push_back(v.date().isEmpty() ? std::string() : formatDate(v.date(), true));
            else if (fields[i].type == FieldType::Numeric) cells.push_back(formatNumber(v.toDouble(), fields[i].decimals, true));
            else cells.push_back(v.toString());
        }
        text += csvLine(cells) + "\r\n";
    }
    if (where <= c->reccount()) c->goTo(where);
    writeText(fileName, text);
    return true;
}

} // namespace bk

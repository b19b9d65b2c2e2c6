/*
 * Reads and writes delimited text one record at a time. The reader works either on the caller's
 * text or on a file it has loaded whole, and next() walks it from m_pos, counting lines in m_line
 * as it goes. Once next() has met an unterminated quote, the error text stays set and further
 * calls return false. csvLine() joins fields that csvQuote() has quoted where needed, in the form
 * next() reads back with quotes on.
 */
#include "Csv.h"

#include "bkRuntimeError.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bk {

namespace {

void checkDelimiter(char d)
{
    if (d == '"' || d == '\r' || d == '\n' || d == '\0')
        throw bkRuntimeError(err::InvalidArgument, "Invalid CSV delimiter.");
}

} // namespace

CsvReader::CsvReader(std::string_view text, char delimiter) : m_view(text), m_delim(delimiter)
{
    checkDelimiter(delimiter);
    if (m_view.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
}

CsvReader CsvReader::fromFile(const std::string& path, char delimiter)
{
    checkDelimiter(delimiter);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        throw bkRuntimeError(err::FileNotFound, "File '" + path + "' does not exist.");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buf;
    if (in) buf << in.rdbuf();
    // Tests the file stream and not buf: an empty file makes the insertion set failbit on buf, and
    // it still has to pass as empty text.
    if (!in || in.bad()) throw bkRuntimeError(err::FileAccessDenied, "File '" + path + "' cannot be read.");
    CsvReader r;
    // text() makes its view afresh from m_owned on each call, since moving the reader can move the
    // bytes of a short string.
    r.m_owned = std::move(buf).str();
    r.m_owns = true;
    r.m_delim = delimiter;
    if (std::string_view(r.m_owned).substr(0, 3) == "\xEF\xBB\xBF") r.m_pos = 3;
    return r;
}

bool CsvReader::next(std::vector<std::string>& fields)
{
    fields.clear();
    const std::string_view s = text();
    // A line break at the very end starts no further record, so "a\n" holds one. A blank line in
    // between is a record of one empty field.
    if (failed() || m_pos >= s.size()) return false;

    m_recordLine = m_line;
    std::size_t i = m_pos;
    std::string field;
    for (;;) {
        field.clear();
        // A quote opens a quoted part only as the first character of a field. From "a""b"c,d come
        // the fields a"bc and d, as text after the closing quote is added to the field.
        if (m_quotes && i < s.size() && s[i] == '"') {
            const int64_t startLine = m_line;
            ++i;
            for (;;) {
                if (i >= s.size()) {
                    m_error = "Unterminated quoted field starting on line " + std::to_string(startLine) + ".";
                    m_pos = s.size();
                    return false;
                }
                const char c = s[i];
                if (c == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (c == '\n') ++m_line;
                field += c;
                ++i;
            }
        }
        // Unquoted text, or whatever follows a closing quote before the delimiter.
        while (i < s.size()) {
            const char c = s[i];
            if (c == m_delim || c == '\n' || (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) break;
            field += c;
            ++i;
        }
        fields.push_back(field);
        // After a trailing delimiter the loop comes round once more with nothing left, so "a,"
        // gives two fields, the second empty.
        if (i >= s.size()) break;
        if (s[i] == m_delim) {
            ++i;
            continue;
        }
        i += s[i] == '\r' ? 2 : 1;
        ++m_line;
        break;
    }
    m_pos = i;
    return true;
}

std::string csvQuote(std::string_view field, char delimiter)
{
    // Blanks or tabs at either end call for quotes even though next() would keep them without.
    bool quote = !field.empty() && (field.front() == ' ' || field.front() == '\t' || field.back() == ' ' ||
                                    field.back() == '\t');
    for (char c : field) {
        if (c == delimiter || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    }
    if (!quote) return std::string(field);
    std::string r;
    r.reserve(field.size() + 2);
    r += '"';
    for (char c : field) {
        if (c == '"') r += '"';
        r += c;
    }
    r += '"';
    return r;
}

std::string csvLine(const std::vector<std::string>& fields, char delimiter)
{
    checkDelimiter(delimiter);
    if (fields.size() == 1 && fields.front().empty()) return "\"\"";
    std::string r;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) r += delimiter;
        r += csvQuote(fields[i], delimiter);
    }
    return r;
}

} // namespace bk

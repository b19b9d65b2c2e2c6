#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bk {

// Reads comma-separated text: fields may be quoted, with "" for a quote, and
// then hold delimiters and line breaks. Lenient where files in the wild are:
// a quote inside an unquoted field is kept as text, and a bare CR is text too
// (records end at LF or CRLF). A UTF-8 byte order mark at the start is
// skipped. An unterminated quoted field ends the reading with failed() set.
class CsvReader {
public:
    // The text must outlive the reader.
    explicit CsvReader(std::string_view text, char delimiter = ',');
    // Reads the whole file; a missing file is error 1, an unreadable one 1705.
    static CsvReader fromFile(const std::string& path, char delimiter = ',');

    CsvReader(CsvReader&&) noexcept = default;
    CsvReader& operator=(CsvReader&&) noexcept = default;

    // Off: a double quote is an ordinary character, so a field never holds
    // the delimiter or a line break. On by default.
    void setQuotes(bool on) { m_quotes = on; }
    bool quotes() const { return m_quotes; }

    // The next record's fields; false at the end of the input or on failure.
    bool next(std::vector<std::string>& fields);

    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    // 1-based line on which the last record returned by next() began.
    int64_t line() const { return m_recordLine; }

private:
    CsvReader() = default;
    std::string_view text() const { return m_owns ? std::string_view(m_owned) : m_view; }

    std::string m_owned;
    std::string_view m_view;
    bool m_owns = false;
    std::size_t m_pos = 0;
    char m_delim = ',';
    bool m_quotes = true;
    int64_t m_line = 1;
    int64_t m_recordLine = 0;
    std::string m_error;
};

// A field as it must be written: quoted (with doubled quotes) when it holds
// the delimiter, a quote, CR or LF, or begins or ends with a blank or tab.
std::string csvQuote(std::string_view field, char delimiter = ',');
// One record without a line break. A record of one empty field is written as
// "" so that it does not read back as a blank line.
std::string csvLine(const std::vector<std::string>& fields, char delimiter = ',');

} // namespace bk

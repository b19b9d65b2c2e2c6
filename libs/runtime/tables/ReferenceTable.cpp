/*
 * Turns a CSV file into a read-only cursor and keeps one cursor per resolved path for later
 * callers. ReferenceTables::get looks in the registry's cache and on a miss runs
 * loadReferenceTable, which reads all rows, makes a field from each header cell, converts the
 * cells by field type and adds the tags. Folder and cache share one mutex. A header or cell that
 * does not fit ends the load with an error naming the file, so a part-filled table is not handed
 * out.
 */
#include "ReferenceTable.h"

#include "Csv.h"
#include "Names.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

namespace bk {

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// ASCII letters, digits and underscore, not starting with a digit. A header cell of this form is a
// bare name whose width comes from the data; any other is parsed as a field definition.
bool isPlainIdentifier(std::string_view s)
{
    if (s.empty()) return false;
    const auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(s[0])) return false;
    for (char c : s)
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// Reads 'minDigits' to 'maxDigits' digits at i.
bool digits(std::string_view s, std::size_t& i, int minDigits, int maxDigits, int& out)
{
    // Stops at maxDigits without looking further: with a maximum of 2, "123" gives 12 and leaves i
    // at the "3", where the caller's next literal or end check fails.
    out = 0;
    int n = 0;
    while (i < s.size() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
        out = out * 10 + (s[i++] - '0');
        ++n;
    }
    return n >= minDigits;
}

bool lit(std::string_view s, std::size_t& i, char c)
{
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

// yyyy-mm-dd or mm/dd/yyyy, nothing else.
std::optional<Date> readDate(std::string_view s)
{
    std::size_t i = 0;
    int y, m, d;
    // A hyphen anywhere selects the year-first form. Month and day may have one digit in both
    // forms, the year must have four: "2024-3-5" and "3/5/2024" are the same day.
    if (s.find('-') != std::string_view::npos) {
        if (!digits(s, i, 4, 4, y) || !lit(s, i, '-') || !digits(s, i, 1, 2, m) || !lit(s, i, '-') ||
            !digits(s, i, 1, 2, d))
            return std::nullopt;
    } else if (!digits(s, i, 1, 2, m) || !lit(s, i, '/') || !digits(s, i, 1, 2, d) || !lit(s, i, '/') ||
               !digits(s, i, 4, 4, y)) {
        return std::nullopt;
    }
    if (i != s.size() || !Date::isValidYmd(y, m, d)) return std::nullopt;
    return Date::fromYmd(y, m, d);
}

// A date as above, then optionally " hh:mm[:ss]" or "Thh:mm[:ss]".
std::optional<DateTime> readDateTime(std::string_view s)
{
    const std::size_t sep = s.find_first_of(" T");
    const auto date = readDate(s.substr(0, sep));
    if (!date) return std::nullopt;
    int h = 0, mi = 0, sec = 0;
    // Once a separator is there a time must follow, so "2024-03-05T" is refused, while a date
    // alone gets midnight.
    if (sep != std::string_view::npos) {
        const std::string_view t = trim(s.substr(sep + 1));
        std::size_t i = 0;
        if (!digits(t, i, 1, 2, h) || !lit(t, i, ':') || !digits(t, i, 2, 2, mi)) return std::nullopt;
        if (i < t.size() && (!lit(t, i, ':') || !digits(t, i, 2, 2, sec))) return std::nullopt;
        if (i != t.size()) return std::nullopt;
    }
    const DateTime r = DateTime::fromParts(date->year(), date->month(), date->day(), h, mi, sec);
    if (r.isEmpty()) return std::nullopt;
    return r;
}

// Plain decimal notation: sign, digits, point, digits, exponent. No hex, inf or nan.
std::optional<double> readNumber(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t mant = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mant;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mant;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "-" do
    // not. This also makes s[0] below valid for an empty input.
    if (mant == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t e = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++e;
        if (e == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    // Locale-independent: the tables always use a decimal point.
    double v = 0;
    // from_chars does not take a leading plus, so it is skipped; the scan above has already ruled
    // out a second sign. A value out of double's range, such as 1e999, comes back as an error.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    if (std::from_chars(first, s.data() + s.size(), v).ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// No value means that the cell does not fit the field; the caller turns that into an error with
// line and column. An empty cell is not a misfit but gives the empty value of its type.
std::optional<Value> convertCell(const Field& f, const std::string& cell)
{
    if (f.type == FieldType::Character) {
        // Only the width without trailing blanks counts, yet the cell is passed on untrimmed,
        // leading blanks included.
        if (static_cast<int>(rtrimView(cell).size()) > f.width) return std::nullopt;
        return Value(cell);
    }
    if (f.type == FieldType::Memo || f.type == FieldType::General) return Value(cell);

    const std::string_view s = trim(cell);
    if (s.empty()) return Value::emptyOf(f.type);
    switch (f.type) {
    case FieldType::Logical: {
        const std::string u = upper(s);
        if (u == "T" || u == "TRUE" || u == "1" || u == "Y" || u == ".T.") return Value(true);
        if (u == "F" || u == "FALSE" || u == "0" || u == "N" || u == ".F.") return Value(false);
        return std::nullopt;
    }
    case FieldType::Date: {
        const auto d = readDate(s);
        if (!d) return std::nullopt;
        return Value(*d);
    }
    case FieldType::DateTime: {
        const auto t = readDateTime(s);
        if (!t) return std::nullopt;
        return Value(*t);
    }
    case FieldType::Integer: {
        std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
        // Ten digits at most, leading zeros counted, so v cannot overflow 64 bits before the range
        // check: 9999999999 still fits and is then refused. Negating first lets -2147483648
        // through.
        if (i == s.size() || s.size() - i > 10) return std::nullopt;
        int64_t v = 0;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return std::nullopt;
            v = v * 10 + (s[i] - '0');
        }
        if (s[0] == '-') v = -v;
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return Value(v);
    }
    case FieldType::Numeric: {
        const auto v = readNumber(s);
        if (!v) return std::nullopt;
        // The text with the field's decimals must fit the width, but the value stored is the
        // number as read, not that text.
        if (static_cast<int>(formatNumber(*v, f.decimals, true).size()) > f.width) return std::nullopt;
        return Value(*v);
    }
    case FieldType::Currency: {
        const auto v = readNumber(s);
        if (!v || std::fabs(*v) >= 9.0e14) return std::nullopt;
        return Value(Currency::fromDouble(*v));
    }
    default: return std::nullopt;
    }
}

// A name with a slash is used as it stands; any other is looked up in the folder. "rates" becomes
// "rates.csv" there, while "rates.txt" keeps its extension. Takes the registry mutex through
// folder(), so it must not be called with that mutex held.
std::string resolvePath(std::string_view nameOrPath)
{
    if (nameOrPath.find('/') != std::string_view::npos) return std::string(nameOrPath);
    std::filesystem::path p = std::filesystem::path(ReferenceTables::folder()) / std::string(nameOrPath);
    if (!p.has_extension()) p += ".csv";
    return p.string();
}

[[noreturn]] void malformed(const std::string& path, const std::string& why)
{
    throw bkRuntimeError(err::SyntaxError, "Reference table '" + path + "': " + why);
}

// Adds the tags the cursor lacks; the order in use stays.
void ensureTags(Cursor& c, const std::vector<TagSpec>& tags)
{
    const std::string order = c.order();
    const bool desc = c.orderDescending();
    bool added = false;
    for (const TagSpec& t : tags) {
        // Tags are matched by name alone: one already there stays, even if the new spec has
        // another key or filter.
        if (c.isTag(t.name)) continue;
        c.addTag(t.name, t.keyExpr, t.forExpr, t.descending);
        added = true;
    }
    if (added) c.setOrder(order, desc);
}

// The mutex guards both other members. An unset folder stands for the built-in WEXMORA_TABLES_DIR.
struct Registry {
    std::mutex mutex;
    std::optional<std::string> folder;
    std::map<std::string, CursorPtr> cache; // by resolved path
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

CursorPtr loadReferenceTable(std::string_view nameOrPath, const std::vector<TagSpec>& tags)
{
    const std::string path = resolvePath(nameOrPath);
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing instead of raising a
    // filesystem exception; so does a directory.
    if (!std::filesystem::is_regular_file(path, ec))
        throw bkRuntimeError(err::FileNotFound, "File '" + path + "' does not exist.");

    CsvReader reader = CsvReader::fromFile(path);
    std::vector<std::string> header;
    if (!reader.next(header)) {
        if (reader.failed()) malformed(path, reader.error());
        throw bkRuntimeError(err::NoFields, "Reference table '" + path + "' has no header row.");
    }

    struct Row {
        int64_t line;
        std::vector<std::string> cells;
    };
    // All rows are held before any field is made, because bare-name columns take their width from
    // the longest cell. The line number is kept for the conversion errors.
    std::vector<Row> rows;
    std::vector<std::string> cells;
    while (reader.next(cells)) {
        // In a one-column table this also drops a row whose only cell is empty.
        if (cells.size() == 1 && cells[0].empty()) continue; // blank line
        if (cells.size() != header.size())
            malformed(path, "line " + std::to_string(reader.line()) + " has " + std::to_string(cells.size()) +
                                " cells, the header has " + std::to_string(header.size()) + ".");
        rows.push_back({reader.line(), std::move(cells)});
    }
    // next() returns false both at the end and on a failure, so only this check tells a whole file
    // from one that broke off.
    if (reader.failed()) malformed(path, reader.error());

    std::vector<Field> fields;
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string_view cell = trim(header[c]);
        const std::string col = "column " + std::to_string(c + 1) + " of the header";
        if (cell.empty()) malformed(path, col + " is empty.");
        if (isPlainIdentifier(cell)) {
            // Starts at 1 so that a column without rows or with empty cells only still has a valid
            // width. Cells "AB" and "ABCD" give 4, so convertCell cannot find a cell of such a
            // column too wide.
            int width = 1;
            for (const Row& r : rows) width = std::max(width, static_cast<int>(rtrimView(r.cells[c]).size()));
            fields.push_back(Field{upper(cell), FieldType::Character, width, 0});
            continue;
        }
        Schema one;
        try {
            one = Schema::parse(cell);
        } catch (const bkRuntimeError& e) {
            malformed(path, col + ": " + e.message());
        }
        if (one.size() != 1) malformed(path, col + " must define one field.");
        fields.push_back(one[0]);
    }
    Schema schema;
    try {
        schema = Schema(std::move(fields));
    } catch (const bkRuntimeError& e) {
        malformed(path, e.message());
    }

    auto cursor = Cursor::create(schema, std::filesystem::path(path).stem().string());
    // One buffer serves all rows: each slot is overwritten before append, and the cell count
    // checked above keeps the index within r.cells.
    std::vector<Value> values(schema.size());
    for (const Row& r : rows) {
        for (std::size_t c = 0; c < schema.size(); ++c) {
            const Field& f = schema[c];
            auto v = convertCell(f, r.cells[c]);
            if (!v)
                throw bkRuntimeError(err::DataTypeMismatch,
                                     "Reference table '" + path + "', line " + std::to_string(r.line) +
                                         ", column " + std::to_string(c + 1) + " (" + f.name + "): '" +
                                         r.cells[c] + "' is not a valid " + f.definition() + " value.");
            values[c] = std::move(*v);
        }
        cursor->append(values);
    }
    ensureTags(*cursor, tags);
    cursor->goTop();
    // Comes after the appends, as get() hands this same cursor to every caller of the path.
    cursor->setReadOnly(true);
    return cursor;
}

void ReferenceTables::setFolder(std::string path)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Setting the same folder again keeps the loaded tables; a change drops them from the cache.
    if (r.folder && *r.folder == path) return;
    r.folder = std::move(path);
    r.cache.clear();
}

std::string ReferenceTables::folder()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.folder ? *r.folder : std::string(WEXMORA_TABLES_DIR);
}

CursorPtr ReferenceTables::get(std::string_view name, const std::vector<TagSpec>& tags)
{
    // Resolved before the lock below, since resolvePath may lock the same non-recursive mutex.
    const std::string path = resolvePath(name);
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        auto it = r.cache.find(path);
        if (it != r.cache.end()) {
            // A later caller may want tags the first did not ask for.
            ensureTags(*it->second, tags);
            return it->second;
        }
    }
    // Loaded outside the lock: reading a file must not hold up other tables.
    CursorPtr loaded = loadReferenceTable(name, tags);
    std::lock_guard lock(r.mutex);
    // Two threads may load the same file at once. The first to get here has its cursor kept; the
    // other's is dropped, and the tags it asked for are added to the kept one.
    auto [it, inserted] = r.cache.emplace(path, loaded);
    if (!inserted) ensureTags(*it->second, tags);
    return it->second;
}

// The next get() of each table reads its file again, which picks up changes on disk.
void ReferenceTables::clearCache()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.cache.clear();
}

} // namespace bk

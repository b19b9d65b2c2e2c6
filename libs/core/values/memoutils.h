#pragma once

#include <string>
#include <string_view>

// Rows between a cursor of the current data session and a delimited text
// file with memo fields intact. The file's columns match the cursor's fields
// by position. Line breaks inside values travel as HTML: a blank line is
// "<p>", a single line break "<br>". The selected work area stays selected.
namespace bk {

// Appends one record per data row; without noHeader the first line holds
// column names. No-break spaces become blanks.
bool appendck(const std::string& fileName, char delimiter = ',', std::string_view alias = {}, bool noHeader = false);
// Appends one record per line, read with a reader of its own: the fields
// of a line fill the target's fields in order. With a wrapper character a
// value may hold delimiters and line breaks. With ignoreHeader the first
// line is skipped.
bool appendm(const std::string& fileName, char delimiter = ',', char wrapper = '\0', bool ignoreHeader = false,
             std::string_view alias = {});
// Writes every visible record as a comma-separated line: numbers bare, every
// other value in double quotes, memos on one line; with header a first line
// of field names. Replaces an existing file.
bool copym(std::string_view alias, const std::string& fileName, bool header);
// The same with CSV quoting only where a value needs it; general fields stay empty.
bool copymck(std::string_view alias, const std::string& fileName, bool header);

// The cell cleaning of appendck: a no-break space (the UTF-8 pair C2 A0, or a
// lone Windows-1252 byte A0) becomes a blank; a blank line becomes "<p>" and
// a remaining line break "<br>".
std::string cleanImportedCell(std::string_view cell);

} // namespace bk

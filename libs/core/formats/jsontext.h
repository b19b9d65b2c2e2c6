#pragma once

#include "Value.h"

#include <string>
#include <string_view>

namespace bk {

// Indented JSON for the request and response copies the API objects keep.
// With a comment, a first member commentName (default "_comment") holds it.
// Text that is not JSON comes back unchanged, after a line
// "<Comment name>: <comment>" and a blank line when a comment is given.
std::string formatjson(std::string_view jsonText, std::string_view comment = {}, std::string_view commentName = {});

// Indented JSON (CR LF line ends) of a cursor named by an open alias of the
// current data session, or of a plain data object; Value(false) for anything
// else.
Value tojson(const Value& data);

// The text is a JSON object.
bool isjson(std::string_view text);

// A JSON number by the standard's grammar at text[at]: where it ends (npos
// when none stands there), how many digits its whole part has, and whether
// it is whole (neither fraction nor exponent).
struct JSONNumberSpan {
    std::size_t end = std::string_view::npos;
    std::size_t digits = 0;
    bool whole = false;
};
JSONNumberSpan scanJSONNumber(std::string_view text, std::size_t at);

// The text as a JSON string, quotes and escapes included, appended to out;
// text that is not UTF-8 is taken as Windows-1252 bytes of an older table.
void appendJSONString(std::string& out, std::string_view text);

} // namespace bk

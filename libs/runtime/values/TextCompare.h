#pragma once

#include <string>
#include <string_view>

namespace bk {

// The fixed-width text rules, in one place. Character fields are padded with
// blanks to their width in the cursor, so comparisons must not depend on how
// many trailing blanks a side carries - except where the exact operator asks
// for it. Connectors compare right-aligned keys with these rules.

// Trailing blanks removed.
std::string_view rtrimView(std::string_view s);
inline std::string rtrim(std::string_view s) { return std::string(rtrimView(s)); }

// The "=" of the language. With exact off the comparison runs to the end of
// the right side, its trailing blanks included: the right side must be a
// prefix of the left ("ABCD" = "AB" is true, "AB" = "ABCD" and "ab" = "ab "
// false, an empty right side matches everything), so two C(10) values
// "ABC" and "AB" padded to their width differ. With exact on trailing blanks
// of both sides are ignored.
bool textEquals(std::string_view left, std::string_view right, bool exact);

// The "==" of the language: byte for byte, trailing blanks included.
inline bool textIdentical(std::string_view a, std::string_view b) { return a == b; }

// Ordering for "<", ">" and index keys: byte order with trailing blanks
// ignored, so "AB" and "AB   " sort as equal.
int textCompare(std::string_view a, std::string_view b);

// Seek of a text key: with exact off the key must begin with the value
// (trailing blanks of the value ignored beyond the key's end); with exact on
// key and value must be equal under textCompare. An empty value finds
// nothing when exact is on unless the key is blank too.
bool keyMatches(std::string_view key, std::string_view value, bool exact);

// Pads with blanks or cuts to the width of a character field.
std::string padToWidth(std::string_view s, int width);

} // namespace bk

#pragma once

#include <string>
#include <string_view>

namespace bk {

// A value of an ODBC connection string in braces, a closing brace doubled,
// so that a ";" or "=" in a password or host cannot start another keyword.
inline std::string odbcBraced(std::string_view value)
{
    std::string out = "{";
    for (char ch : value) {
        out += ch;
        if (ch == '}') out += '}';
    }
    out += '}';
    return out;
}

} // namespace bk

namespace bk {

// A value of an ODBC connection string as it stands when nothing in it
// could end or split it, else braced: drivers such as psqlODBC keep the
// braces of most values as part of the value.
inline std::string odbcValue(std::string_view value)
{
    if (value.find_first_of(";{}= \t") == std::string_view::npos) return std::string(value);
    return odbcBraced(value);
}

} // namespace bk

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

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bk {

// Names (properties, fields, aliases, factory keys, class names) compare
// without regard to case everywhere; these are the one set of helpers for it.
// Case folding is ASCII: names are plain identifiers.

inline char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

std::string upper(std::string_view s);
std::string lower(std::string_view s);
bool iequals(std::string_view a, std::string_view b);
int icompare(std::string_view a, std::string_view b);
bool istartsWith(std::string_view s, std::string_view prefix);

struct INameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return icompare(a, b) < 0; }
};
struct INameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const;
};
struct INameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return iequals(a, b); }
};

} // namespace bk

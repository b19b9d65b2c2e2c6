/*
 * Folds ASCII letters byte by byte, without a locale, so that spellings of a name differing only
 * in case compare, order and hash alike.
 */
#include "Names.h"

namespace bk {

std::string upper(std::string_view s)
{
    std::string r(s);
    for (auto& c : r) c = asciiUpper(c);
    return r;
}

std::string lower(std::string_view s)
{
    std::string r(s);
    for (auto& c : r) c = asciiLower(c);
    return r;
}

bool iequals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return true;
}

int icompare(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, so that bytes from 0x80 up sort after ASCII even where char is signed.
        const unsigned char x = static_cast<unsigned char>(asciiUpper(a[i]));
        const unsigned char y = static_cast<unsigned char>(asciiUpper(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With the shared part equal, the shorter name sorts first: "ab" against "ABC" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool istartsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && iequals(s.substr(0, prefix.size()), prefix);
}

std::size_t INameHash::operator()(std::string_view s) const
{
    // FNV-1a over the upper-cased bytes.
    std::size_t h = 1469598103934665603ull;
    for (char c : s) {
        // Must fold as iequals does: names equal there but hashed apart would be missed in a
        // hashed lookup.
        h ^= static_cast<unsigned char>(asciiUpper(c));
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace bk

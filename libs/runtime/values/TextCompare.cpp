#include "TextCompare.h"

#include <cstdint>
#include <cstring>

namespace bk {

std::string_view rtrimView(std::string_view s)
{
    // Fixed-width fields are mostly padding: eight blanks at a time.
    constexpr uint64_t kBlanks = 0x2020202020202020ULL;
    std::size_t n = s.size();
    while (n >= 8) {
        uint64_t word;
        std::memcpy(&word, s.data() + n - 8, 8);
        if (word != kBlanks) break;
        n -= 8;
    }
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

int textCompare(std::string_view a, std::string_view b)
{
    a = rtrimView(a);
    b = rtrimView(b);
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool textEquals(std::string_view left, std::string_view right, bool exact)
{
    if (exact) return textCompare(left, right) == 0;
    if (right.size() > left.size()) return false;
    return left.substr(0, right.size()) == right;
}

bool keyMatches(std::string_view key, std::string_view value, bool exact)
{
    if (exact) return textCompare(key, value) == 0;
    if (value.empty()) return false;
    if (value.size() <= key.size()) return key.substr(0, value.size()) == value;
    // A value longer than the key matches when the excess is blanks only.
    return key == value.substr(0, key.size()) && rtrimView(value.substr(key.size())).empty();
}

std::string padToWidth(std::string_view s, int width)
{
    const std::size_t w = width < 0 ? 0 : static_cast<std::size_t>(width);
    // Made at its full width at once: a short text grown to a wide field
    // would be allocated and copied twice.
    std::string r(w, ' ');
    if (const std::size_t n = s.size() < w ? s.size() : w) std::memcpy(r.data(), s.data(), n);
    return r;
}

} // namespace bk

/*
 * Splits both texts at the dots into parts, then compares the parts position by position, and the
 * first difference decides. Numbers are kept as digit strings, so a part of any length compares
 * without overflow.
 */
#include "VersionCompare.h"

#include <cctype>
#include <string>
#include <vector>

namespace bk {

namespace {

struct Part {
    bool numeric = true;
    std::string digits; // without leading zeros
    std::string text;
};

std::vector<Part> split(std::string_view v)
{
    std::vector<Part> parts;
    std::size_t start = 0;
    // The end position itself is still visited, so an empty text or a trailing dot adds an empty
    // part. That counts as numeric with no digits, which is zero: "3." equals "3.0".
    while (start <= v.size()) {
        std::size_t dot = v.find('.', start);
        if (dot == std::string_view::npos) dot = v.size();
        std::string_view piece = v.substr(start, dot - start);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
        Part p;
        for (char c : piece)
            if (!std::isdigit(static_cast<unsigned char>(c))) p.numeric = false;
        if (p.numeric) {
            std::size_t z = piece.find_first_not_of('0');
            p.digits = z == std::string_view::npos ? std::string() : std::string(piece.substr(z));
        } else {
            p.text = std::string(piece);
        }
        parts.push_back(std::move(p));
        start = dot + 1;
    }
    return parts;
}

int compareParts(const Part& a, const Part& b)
{
    if (a.numeric && b.numeric) {
        // With leading zeros gone, the longer number is the larger; at equal length text order is
        // number order. "0012" becomes "12" and beats "9" by length.
        if (a.digits.size() != b.digits.size()) return a.digits.size() < b.digits.size() ? -1 : 1;
        const int c = a.digits.compare(b.digits);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (a.numeric != b.numeric) return a.numeric ? -1 : 1;
    const int c = a.text.compare(b.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

int compareVersions(std::string_view a, std::string_view b)
{
    const std::vector<Part> pa = split(a);
    const std::vector<Part> pb = split(b);
    // Stands in for the positions the shorter version lacks.
    const Part zero;
    for (std::size_t i = 0; i < pa.size() || i < pb.size(); ++i) {
        const int c = compareParts(i < pa.size() ? pa[i] : zero, i < pb.size() ? pb[i] : zero);
        if (c) return c;
    }
    return 0;
}

} // namespace bk

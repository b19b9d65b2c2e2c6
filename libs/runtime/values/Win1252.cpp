/*
 * Converts between Windows-1252 bytes and UTF-8 by way of Unicode code points, and checks UTF-8.
 * One table serves both directions: indexed by byte on the way in, searched by code point on the
 * way out. The strict decoder is shared by the conversion and the check, so both agree on what is
 * malformed.
 */
#include "Win1252.h"

#include <cstdint>
#include <cstring>

namespace bk {

namespace {

// Indexed by byte minus 0x80. The other byte values equal their code points and need no entry.
constexpr char16_t kHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};


// Decodes one well-formed sequence at i; returns its length, 0 when malformed.
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    char32_t min;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would pass U+10FFFF, so
    // they fall through to the malformed answer.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // The caller keeps i below the size, so the subtraction cannot wrap. A sequence cut off by the
    // end is malformed.
    if (s.size() - i < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, which
        // utf8ToWin1252 then turns into byte 0x80.
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum for the length refuses overlong forms that the lead byte lets through, such as
    // E0 80 80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

} // namespace

// Encodes without checking the range, so callers keep surrogates and values above U+10FFFF out.
// The code points from win1252ToCodePoint end at U+2122 and take at most three bytes.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t win1252ToCodePoint(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) return kHighHalf[byte - 0x80];
    return byte;
}

std::string win1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) appendUtf8(out, win1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToWin1252(std::string_view utf8, char replacement)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        const std::size_t len = decodeUtf8(utf8, i, cp);
        if (len == 0) {
            out += replacement;
            ++i;
            continue;
        }
        i += len;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        // The 0x80-0x9F bytes carry other characters; U+0080-U+009F itself only
        // has a byte for the five the code page leaves unassigned.
        char mapped = replacement;
        for (int b = 0; b < 32; ++b) {
            if (kHighHalf[b] == cp) {
                mapped = static_cast<char>(0x80 + b);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of plain ASCII, as most of a JSON answer is, eight bytes at a time.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            // The mask tests the top bit of eight bytes at once. A block with a high byte in it,
            // or a tail under eight bytes, is left to the byte loop below, which stops at the
            // exact position to decode.
            while (i + 8 <= text.size()) {
                std::uint64_t word;
                std::memcpy(&word, text.data() + i, sizeof word);
                if (word & 0x8080808080808080ULL) break;
                i += 8;
            }
            while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
            continue;
        }
        char32_t cp;
        const std::size_t len = decodeUtf8(text, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

} // namespace bk

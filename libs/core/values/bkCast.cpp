/*
 * Converts between text, numbers, base64, hex and other notations, without keeping state of its
 * own. Texts are handled as bytes, so the casts to unsigned matter wherever char is signed.
 * Malformed input is treated in different ways: base64toChar answers with empty text, the hex
 * readers throw bkRuntimeError, and toN reads what it can from the start of a text. encrypt and
 * decrypt are built from the base64 and hex methods here, so a change to those also changes which
 * stored texts can be read.
 */
#include "bkCast.h"

#include "Names.h"
#include "TextCompare.h"
#include "Win1252.h"
#include "bkRuntimeError.h"
#include "textutils.h"

#include <openssl/evp.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHexDigits[] = "0123456789ABCDEF";

int base64Index(char c)
{
    // The result is the character's position in kBase64, so both must change together. Anything
    // else, "=" included, gives -1.
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void appendHexByte(std::string& out, unsigned char b)
{
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0x0F];
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to)
{
    // An empty search text would be found at every position without moving on, and the loop would
    // not end.
    if (from.empty()) return std::string(s);
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = s.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(s.substr(pos, hit - pos));
        out.append(to);
        // The search goes on behind the hit and in the source, so inserted text is not searched
        // again.
        pos = hit + from.size();
    }
    out.append(s.substr(pos));
    return out;
}

// Reads a plain decimal (sign, digits, point, digits) from the start of s.
double leadingDecimal(std::string_view s)
{
    // Reading stops at the first character that does not fit: "12abc" gives 12, "-.5" gives -0.5
    // and "1e3" gives 1, as exponents are not read.
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    const std::size_t digitsStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    std::size_t digits = i - digitsStart;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        digits += i - fracStart;
    }
    // A lone sign or point has no digits and counts as 0.
    if (digits == 0) return 0.0;
    std::string_view num = s.substr(start, i - start);
    const bool negative = num.front() == '-';
    // from_chars does not accept a leading plus, so the sign is taken off here and applied at the
    // end.
    if (num.front() == '-' || num.front() == '+') num.remove_prefix(1);
    double v = 0.0;
    std::from_chars(num.data(), num.data() + num.size(), v);
    return negative ? -v : v;
}

} // namespace

std::string bkCast::charToBase64(std::string_view bytes) const
{
    std::string out;
    // Each group of three bytes, even a started one, becomes four characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Without the uint8_t casts a byte above 127 could be extended with its sign and overwrite
        // the bits of its neighbours.
        const uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                           uint8_t(bytes[i + 2]);
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += kBase64[(n >> 6) & 63];
        out += kBase64[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left gives two characters and "==", two give three and "=": "M" becomes "TQ=="
        // and "Ma" becomes "TWE=".
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += rest == 2 ? kBase64[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string bkCast::base64toChar(std::string_view text) const
{
    // Line breaks and blanks are tolerated: base64 out of mail and XML comes wrapped.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t') clean += c;
    std::size_t padding = 0;
    // At most two "=" are taken off; a third stays and is refused below as a foreign character.
    while (!clean.empty() && clean.back() == '=' && padding < 2) {
        clean.pop_back();
        ++padding;
    }
    // Padding may be absent, but if present it must fill the last group of four: "TQ" and "TQ=="
    // both give "M", "TQ=" gives nothing.
    if (padding > 0 && (clean.size() + padding) % 4 != 0) return {};
    // A single character left over carries six bits, too few for a byte.
    if (clean.size() % 4 == 1) return {};
    std::string out;
    out.reserve(clean.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : clean) {
        const int v = base64Index(c);
        if (v < 0) return {};
        // Old bits may run off the top of acc: only the lowest ones, counted by bits, are still to
        // be written.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

std::string bkCast::charToHex(std::string_view text, bool reverse) const
{
    // Trailing blanks do not reach the hex text. With reverse the bytes change order but the two
    // digits of each byte do not: "AB" gives "4241".
    const std::string_view s = bk::rtrimView(text);
    std::string out;
    out.reserve(s.size() * 2);
    if (reverse)
        for (auto it = s.rbegin(); it != s.rend(); ++it) appendHexByte(out, static_cast<unsigned char>(*it));
    else
        for (char c : s) appendHexByte(out, static_cast<unsigned char>(c));
    return out;
}

std::string bkCast::hexToChar(std::string_view hex) const
{
    // The check also guarantees an even length, so hex[i + 1] exists in the loop. Empty text
    // passes and gives empty text.
    if (!isHex(hex)) throw bkRuntimeError(bk::err::InvalidArgument, "Invalid hex text.");
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out += static_cast<char>(hexValue(hex[i]) * 16 + hexValue(hex[i + 1]));
    return out;
}

uint64_t bkCast::hexToInt(std::string_view hex) const
{
    uint64_t v = 0;
    for (char c : hex) {
        const int d = hexValue(c);
        if (d < 0) throw bkRuntimeError(bk::err::InvalidArgument, "Invalid hex text.");
        // Tested before the shift, which would push the top four bits out. Sixteen digits fit,
        // leading zeros cost nothing, and empty text gives 0.
        if (v >> 60) throw bkRuntimeError(bk::err::NumericOverflow, "Numeric overflow.");
        v = (v << 4) | uint64_t(d);
    }
    return v;
}

std::string bkCast::intToHex(int64_t n) const
{
    // Only the low 32 bits are written, so -1 gives "FFFFFFFF".
    const auto u = static_cast<uint32_t>(n);
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto b = static_cast<unsigned char>(u >> shift);
        // Leading zero bytes are skipped, but a byte has both its digits: 256 gives "0100", and 0
        // gives empty text.
        if (out.empty() && b == 0) continue;
        appendHexByte(out, b);
    }
    return out;
}

std::string bkCast::intToWebColor(int64_t n) const
{
    std::string out = "#";
    // The lowest byte is written first, as red: 255 gives "#FF0000". Bits above the third byte are
    // ignored.
    appendHexByte(out, static_cast<unsigned char>(n & 0xFF));
    appendHexByte(out, static_cast<unsigned char>((n >> 8) & 0xFF));
    appendHexByte(out, static_cast<unsigned char>((n >> 16) & 0xFF));
    return out;
}

std::string bkCast::charToUnicode(std::string_view ch) const
{
    if (ch.empty()) throw bkRuntimeError(bk::err::InvalidArgument, "A character is required.");
    // Only the first byte counts. The euro sign, 0x80 in Windows-1252, gives "20AC".
    const char32_t cp = bk::win1252ToCodePoint(static_cast<unsigned char>(ch.front()));
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(cp));
    return buf;
}

double bkCast::toN(const bk::Value& v) const
{
    // Currency signs and thousands commas go first, so "$1,234.50" reads as 1234.5.
    if (v.isText()) return leadingDecimal(bk::stripchars(v.text(), "$,"));
    return v.toDouble();
}

bk::Currency bkCast::toY(const bk::Value& v) const
{
    // Handed on directly, as a detour through double could change large amounts.
    if (v.isCurrency()) return v.currency();
    return bk::Currency::fromDouble(toN(v));
}

int64_t bkCast::toI(const bk::Value& v) const
{
    // Integers skip the double, which cannot hold every value above 2^53.
    if (v.kind() == bk::Value::Kind::Integer) return v.integer();
    // Cuts toward zero: -2.7 gives -2. The range test is written as a negation so that NaN, which
    // fails every comparison, throws as well.
    const double d = std::trunc(toN(v));
    // Outside this range the conversion to int64 is undefined.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        throw bkRuntimeError(bk::err::NumericOverflow, "Numeric overflow.");
    return static_cast<int64_t>(d);
}

bool bkCast::isBinary(std::string_view textOrFileName, bool isFileName) const
{
    auto binaryByte = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // Accented letters in Windows-1252 lie above 127, so a text containing them counts as
        // binary.
        return b == 0 || b > 127;
    };
    if (!isFileName) {
        for (char c : textOrFileName)
            if (binaryByte(c)) return true;
        return false;
    }
    const std::filesystem::path path{std::string(textOrFileName)};
    // With an error code is_regular_file does not throw; a failed query and a folder both end as
    // FileNotFound.
    std::error_code ec;
    if (textOrFileName.empty() || !std::filesystem::is_regular_file(path, ec))
        throw bkRuntimeError(bk::err::FileNotFound, "File does not exist.");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw bkRuntimeError(bk::err::FileAccessDenied, "Access is denied.");
    char buf[8192];
    while (in) {
        in.read(buf, sizeof buf);
        // The last read usually comes up short and fails the stream, yet its bytes are in the
        // buffer and must still be checked.
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i)
            if (binaryByte(buf[i])) return true;
    }
    if (in.bad()) throw bkRuntimeError(bk::err::FileAccessDenied, "Access is denied.");
    return false;
}

bool bkCast::isHex(std::string_view text) const
{
    if (text.size() % 2 != 0) return false;
    for (char c : text)
        if (hexValue(c) < 0) return false;
    return true;
}

int bkCast::nMonth(std::string_view abbrev) const
{
    static constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    // Without this check empty text would match at the first position and give January.
    if (abbrev.empty() || abbrev.size() > kMonths.size()) return 0;
    // The first match wins, so "J" gives 1 and "MA" gives 3. Only three letters per month are
    // stored, so "JANUARY" gives 0.
    const std::string key = bk::upper(abbrev);
    // A hit must start on a month: "ANF" straddles January and February.
    for (std::size_t pos = 0; pos + key.size() <= kMonths.size(); pos += 3)
        if (kMonths.substr(pos, key.size()) == key) return static_cast<int>(pos / 3 + 1);
    return 0;
}

std::string bkCast::HashMD5(std::string_view bytes) const
{
    // The smart pointer frees the context on the throwing path too.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1)
        throw bkRuntimeError(bk::err::UserError, "HashMD5 Failed");
    // The digest is written in lower case, unlike the hex from charToHex.
    static constexpr char kLower[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out += kLower[digest[i] >> 4];
        out += kLower[digest[i] & 0x0F];
    }
    return out;
}

std::string bkCast::encrypt(std::string_view text, std::string_view key) const
{
    if (key.size() < 2) throw bkRuntimeError(bk::err::InvalidArgument, "The key needs at least two characters.");
    const std::string plain64 = charToBase64(text);
    // The key's second character is the marker. Each one in the base64 text is replaced by the hex
    // of the key, and the result is encoded again. With key "aQ" the text "M" goes from "TQ==" to
    // "T6151==" before the last step.
    const std::string marker(1, key[1]);
    const std::string keyHex = charToHex(key);
    const std::string scrambled = replaceAll(plain64, marker, keyHex);
    // Some texts come out with the key's hex where no marker was, or with
    // replacements that run together into it; decrypt would then change them.
    // Refuse instead of handing back a text that cannot be read again.
    if (replaceAll(scrambled, keyHex, marker) != plain64)
        throw bkRuntimeError(bk::err::InvalidArgument, "The text cannot be scrambled with this key.");
    return charToBase64(scrambled);
}

std::string bkCast::decrypt(std::string_view text, std::string_view key) const
{
    if (key.size() < 2) throw bkRuntimeError(bk::err::InvalidArgument, "The key needs at least two characters.");
    // Undoes encrypt from the outside in: outer base64, hex back to marker, inner base64. Text
    // that is not valid base64 at the last step gives an empty result, not an exception.
    const std::string scrambled = base64toChar(text);
    return base64toChar(replaceAll(scrambled, charToHex(key), std::string(1, key[1])));
}

std::string bkCast::toWindowsFileName(std::string_view name, bool specialAsHyphen) const
{
    static constexpr std::string_view kSpecial = "^&'{}[],$=!#()%+~@";
    const std::string_view s = bk::rtrimView(name);
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        // Characters outside this set and the separators are dropped, or become hyphens with
        // specialAsHyphen: "a/b:c" gives "abc" or "a-b-c".
        if (alnum || c == '.' || (!specialAsHyphen && kSpecial.find(c) != std::string_view::npos)) {
            out += c;
        } else if (c == '-' || c == '_' || c == ' ') {
            if (out.empty() || out.back() != '-') out += '-';
        } else if (specialAsHyphen) {
            out += '-';
        }
    }
    // Replaced special characters can still leave hyphens side by side: with specialAsHyphen "A &
    // B" first becomes "A--B", then "A-B".
    for (std::size_t pos; (pos = out.find("--")) != std::string::npos;) out.erase(pos, 1);
    // Names of the folder itself and of its parent would escape where the file
    // was meant to go.
    if (out == "." || out == "..") out.clear();
    return out;
}

int64_t bkCast::schedulerRCtoNATIVEerror(const bk::Value& code) const
{
    double n;
    if (code.isText() && bk::isdigitstr(code.text()))
        n = toN(code);
    else if (code.isNumber())
        n = code.toDouble();
    else
        return 0;
    n = std::trunc(n);
    // Infinities, NaN and values beyond int64 must stop here, as the cast below is undefined for
    // them.
    if (!std::isfinite(n) || std::fabs(n) >= 9223372036854775808.0) return 0;
    const std::string hex = intToHex(static_cast<int64_t>(n));
    // Eight digits are required because intToHex drops leading zero bytes. 2147942405 and
    // -2147024891 share the hex "80070005" and both give 5; other upper halves give 0.
    if (hex.size() != 8 || hex.compare(0, 4, "8007") != 0) return 0;
    return static_cast<int64_t>(hexToInt(hex.substr(4)));
}

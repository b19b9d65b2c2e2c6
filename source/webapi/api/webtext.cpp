/*
 * Converts text and values between the forms the web API exchanges. escapeNonAscii first makes
 * sure it has UTF-8, then walks it one code point at a time with nextCodePoint and writes escapes
 * through appendUnit. The remaining functions unwrap records, lists and ids from dynamic values
 * and answer null or empty text when the kind does not fit.
 */
#include "webtext.h"

#include "Names.h"
#include "Win1252.h"
#include "urlutils.h"

#include <cmath>
#include <cstdio>

namespace bk::webapi {

std::string urlencode(std::string_view text) { return percentEncode(text); }


namespace {

// The next code point of UTF-8 text known to be well formed.
char32_t nextCodePoint(std::string_view s, std::size_t& i)
{
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 following bytes: 0x3F shifted right
    // by more gives 0x1F, 0x0F or 0x07.
    char32_t cp = c & (0x3F >> more);
    while (more-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

void appendUnit(std::string& out, unsigned unit)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", unit);
    out += buf;
}

} // namespace

std::string escapeNonAscii(std::string_view textIn, bool translateNbsp)
{
    std::string converted;
    std::string_view text = textIn;
    if (!isValidUtf8(text)) {
        converted = win1252ToUtf8(text);
        text = converted;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = nextCodePoint(text, i);
        // Quotes, backslashes and control characters pass unchanged; 127 itself is escaped.
        if (cp < 127) {
            out += static_cast<char>(cp);
        } else if (cp == 0xA0 && translateNbsp) {
            out += ' ';
        } else if (cp > 0xFFFF) {
            // Beyond the 16-bit range a surrogate pair is needed: U+1F600 gives v = 0xF600, so the
            // units are d83d and de00.
            const char32_t v = cp - 0x10000;
            appendUnit(out, 0xD800 + (v >> 10));
            appendUnit(out, 0xDC00 + (v & 0x3FF));
        } else {
            appendUnit(out, cp);
        }
    }
    return out;
}

} // namespace bk::webapi

namespace bk::webapi {

RecordPtr asRecord(const Value& v)
{
    return v.isObject() ? std::dynamic_pointer_cast<Record>(v.object()) : nullptr;
}

CollectionPtr asCollection(const Value& v)
{
    return v.isObject() ? std::dynamic_pointer_cast<Collection>(v.object()) : nullptr;
}

QString idText(const Value& v)
{
    if (v.kind() == Value::Kind::Integer) return QString::number(v.integer());
    // Ids may arrive as floating-point numbers; rounding turns 12.0 into "12" without a decimal
    // part.
    if (v.isNumeric()) return QString::number(static_cast<qlonglong>(std::llround(v.toDouble())));
    if (v.isText()) return QString::fromStdString(v.text()).trimmed();
    return {};
}

} // namespace bk::webapi

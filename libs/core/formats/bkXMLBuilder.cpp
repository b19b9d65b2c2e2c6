/*
 * Builds XML elements from typed values and encodes text for transport. Elements come from
 * createElement and collect in the builder's one document; getTextElement adds the text that
 * textOf derives from the value's type. HTML work goes to a bkHTML object made on demand. The
 * encoders cut the text with charLen and use win1252Byte to decide which characters pass
 * unchanged, and utf8Decode reverses the percent form.
 */
#include "bkXMLBuilder.h"

#include "Win1252.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// The Windows-1252 byte of a UTF-8 character, or -1 when the code page has
// none (or the bytes are not one well-formed character).
int win1252Byte(std::string_view ch)
{
    if (ch.size() == 1) return static_cast<unsigned char>(ch[0]);
    const std::string b = bk::utf8ToWin1252(ch, '\0');
    if (b.size() != 1 || b[0] == '\0') return -1;
    return static_cast<unsigned char>(b[0]);
}

// Number of bytes to take at i. A malformed or cut-off sequence counts as one byte, so the
// encoders' loops keep advancing and treat that byte as Windows-1252.
std::size_t charLen(std::string_view s, std::size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    if (i + n > s.size() || !bk::isValidUtf8(s.substr(i, n))) n = 1;
    return n;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string hex2(unsigned v)
{
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFFu);
    return buf;
}

} // namespace

bkXMLBuilder::bkXMLBuilder(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkXMLBuilder");
}

bkXMLBuilder::~bkXMLBuilder() = default;

// Created on first use because the bkHTML constructor fetches the escape table, which a builder
// that never escapes does not need. The reference is valid as long as the builder lives.
bkHTML& bkXMLBuilder::oHTML()
{
    if (!m_html) m_html = std::make_unique<bkHTML>();
    return *m_html;
}

pugi::xml_node bkXMLBuilder::createElement(std::string_view name)
{
    return oxmlParser.append_child(std::string(name).c_str());
}

std::string bkXMLBuilder::textOf(const bk::Value& v)
{
    std::string s;
    switch (v.kind()) {
    case bk::Value::Kind::Logical: s = v.logical() ? "true" : "false"; break;
    // Four decimals are written even when they are zeros: 12.5 becomes "12.5000".
    case bk::Value::Kind::Currency: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4f", v.currency().toDouble());
        s = buf;
        break;
    }
    case bk::Value::Kind::Text: s = v.text(); break;
    case bk::Value::Kind::Integer: s = std::to_string(v.integer()); break;
    case bk::Value::Kind::Number: s = bk::numberToText(v.number()); break;
    case bk::Value::Kind::Date: s = v.date().isEmpty() ? "" : bk::formatDate(v.date(), true); break;
    case bk::Value::Kind::DateTime: s = v.dateTime().isEmpty() ? "" : bk::formatDateTime(v.dateTime(), true); break;
    // Null gives an empty string, as empty dates do, so the resulting text does not tell them
    // apart.
    case bk::Value::Kind::Null: break;
    case bk::Value::Kind::Object: s = v.toString(); break;
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

pugi::xml_node bkXMLBuilder::getTextElement(std::string_view name, const bk::Value& value, const bk::Value&)
{
    pugi::xml_node el = createElement(name);
    const std::string text = textOf(value);
    // For empty text the element is left without a text node.
    if (!text.empty()) el.text().set(text.c_str());
    return el;
}

std::string bkXMLBuilder::unicodeEncode(std::string_view text) const
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = charLen(text, i);
        const std::string_view ch = text.substr(i, n);
        i += n;
        char32_t cp;
        // cp is the number that gets written, while code below decides whether to encode at all.
        // For a euro sign code is 128, above the limit, and the output is "&#x20AC;".
        if (n == 1) {
            cp = bk::win1252ToCodePoint(static_cast<unsigned char>(ch[0]));
        } else {
            const std::u32string u = QString::fromUtf8(ch.data(), static_cast<qsizetype>(ch.size())).toStdU32String();
            cp = u.empty() ? 0xFFFD : u[0];
        }
        const int code = win1252Byte(ch);
        // A character without a Windows-1252 byte counts as 0x100, which puts it above the limit
        // and gets it encoded.
        if ((code >= 0 ? code : 0x100) <= 122) { out += ch; continue; }
        if (cp > 0xFFFF) {
            // Outside the basic plane: the UTF-16 surrogate pair.
            const char32_t v = cp - 0x10000;
            char buf[32];
            std::snprintf(buf, sizeof buf, "&#x%04X;&#x%04X;", unsigned(0xD800 + (v >> 10)), unsigned(0xDC00 + (v & 0x3FF)));
            out += buf;
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "&#x%04X;", unsigned(cp));
            out += buf;
        }
    }
    return out;
}

std::string bkXMLBuilder::utf8encode(std::string_view text) const
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = charLen(text, i);
        const std::string_view ch = text.substr(i, n);
        i += n;
        const int code = win1252Byte(ch);
        if (code >= 0 && code <= 122) out += ch;
        else if (code >= 0) out += "%" + hex2(static_cast<unsigned>(code));
        else
            for (char b : ch) out += "%" + hex2(static_cast<unsigned char>(b));
    }
    return out;
}

std::string bkXMLBuilder::utf8Decode(std::string_view text) const
{
    std::string cur(text);
    // Repeated passes undo nested encoding: "%25E9" becomes "%E9", then "é". The loop ends with
    // the pass that leaves the text unchanged.
    for (;;) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        std::string out;
        out.reserve(cur.size());
        for (std::size_t i = 0; i < cur.size();) {
            // A run of encoded bytes: well-formed UTF-8 stays so (what
            // utf8encode writes for a character the code page lacks), any
            // other byte is the Windows-1252 character of that byte.
            std::string run;
            // Needs two hex digits after the percent sign; anything else is copied as ordinary
            // text. Neighbouring codes are gathered first because one UTF-8 character may span
            // several of them.
            while (i + 2 < cur.size() && cur[i] == '%' && hexDigit(cur[i + 1]) >= 0 && hexDigit(cur[i + 2]) >= 0) {
                run += static_cast<char>(hexDigit(cur[i + 1]) * 16 + hexDigit(cur[i + 2]));
                i += 3;
            }
            if (!run.empty()) {
                // The run is judged as a whole: "%CE%A9" is valid UTF-8 and gives an omega, while
                // "%E9" alone is not and is read as Windows-1252.
                out += bk::isValidUtf8(run) ? run : bk::win1252ToUtf8(run);
                continue;
            }
            out += cur[i++];
        }
        if (out == cur) return out;
        cur = std::move(out);
    }
}

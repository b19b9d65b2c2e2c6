#include "jsontext.h"

#include "DataSession.h"
#include "Win1252.h"
#include "bkwJSONSerializer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace bk {

namespace {

using ojson = nlohmann::ordered_json;

std::optional<ojson> parse(std::string_view text)
{
    std::string converted;
    if (!isValidUtf8(text)) {
        converted = win1252ToUtf8(text);
        text = converted;
    }
    ojson j = ojson::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::string pretty(const ojson& j)
{
    const std::string s = j.dump(2);
    std::string out;
    out.reserve(s.size() + s.size() / 16);
    // Raw line breaks occur only between members: the dump escapes them in strings.
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The laid-out text of a JSON object or array exactly as pretty() writes it
// after a parse, made in one pass over the text: answers of many thousand
// members are copied for every request. Anything this pass does not copy
// as the parse-and-dump would write it (an escape it would rewrite, a
// fraction's spelling, a repeated name, text that is not JSON) answers
// nothing, and the text takes the parse.
class Layout {
public:
    explicit Layout(std::string_view text) : m_in(text) { m_out.reserve(text.size() + text.size() / 2); }

    std::optional<std::string> run()
    {
        skipBlanks();
        if (m_at >= m_in.size() || (m_in[m_at] != '{' && m_in[m_at] != '[')) return std::nullopt;
        if (!value(0)) return std::nullopt;
        skipBlanks();
        if (m_at != m_in.size()) return std::nullopt;
        return std::move(m_out);
    }

private:
    void skipBlanks()
    {
        while (m_at < m_in.size() && (m_in[m_at] == ' ' || m_in[m_at] == '\t' || m_in[m_at] == '\n' || m_in[m_at] == '\r'))
            ++m_at;
    }

    void newLine(int depth)
    {
        m_out += "\r\n";
        m_out.append(std::size_t(depth) * 2, ' ');
    }

    bool value(int depth)
    {
        skipBlanks();
        if (m_at >= m_in.size()) return false;
        switch (m_in[m_at]) {
        case '{': return object(depth);
        case '[': return array(depth);
        case '"': {
            std::string_view ignored;
            return string(ignored);
        }
        case 't': return word("true");
        case 'f': return word("false");
        case 'n': return word("null");
        default: return number();
        }
    }

    bool object(int depth)
    {
        // A repeated name keeps one member: the parse decides which.
        std::vector<std::string_view> names;
        return container('{', '}', depth, [&] {
            skipBlanks();
            std::string_view name;
            if (m_at >= m_in.size() || m_in[m_at] != '"' || !string(name)) return false;
            if (std::find(names.begin(), names.end(), name) != names.end()) return false;
            names.push_back(name);
            skipBlanks();
            if (m_at >= m_in.size() || m_in[m_at] != ':') return false;
            ++m_at;
            m_out += ": ";
            return value(depth + 1);
        });
    }

    bool array(int depth)
    {
        return container('[', ']', depth, [&] { return value(depth + 1); });
    }

    // An object or array: empty on one line, else each item read by item()
    // on a line of its own, one level in.
    template <typename Item>
    bool container(char open, char close, int depth, Item item)
    {
        ++m_at;
        skipBlanks();
        if (m_at < m_in.size() && m_in[m_at] == close) {
            ++m_at;
            m_out += open;
            m_out += close;
            return true;
        }
        m_out += open;
        while (true) {
            newLine(depth + 1);
            if (!item()) return false;
            skipBlanks();
            if (m_at >= m_in.size()) return false;
            if (m_in[m_at] == ',') {
                ++m_at;
                m_out += ',';
                continue;
            }
            if (m_in[m_at] != close) return false;
            ++m_at;
            newLine(depth);
            m_out += close;
            return true;
        }
    }

    // A string whose escapes the dump writes again as they stand.
    bool string(std::string_view& inside)
    {
        const std::size_t start = m_at++;
        while (m_at < m_in.size()) {
            const char c = m_in[m_at];
            if (c == '"') {
                ++m_at;
                inside = m_in.substr(start + 1, m_at - start - 2);
                m_out.append(m_in.substr(start, m_at - start));
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c == '\\') {
                if (m_at + 1 >= m_in.size()) return false;
                const char e = m_in[m_at + 1];
                if (e != '"' && e != '\\' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't') return false;
                m_at += 2;
                continue;
            }
            ++m_at;
        }
        return false;
    }

    bool word(std::string_view w)
    {
        if (m_in.substr(m_at, w.size()) != w) return false;
        m_at += w.size();
        m_out.append(w);
        return true;
    }

    // A whole number of up to 18 digits is written as it stands; any other
    // number as the dump spells it.
    bool number()
    {
        const JSONNumberSpan span = scanJSONNumber(m_in, m_at);
        if (span.end == std::string_view::npos) return false;
        const std::string_view token = m_in.substr(m_at, span.end - m_at);
        m_at = span.end;
        if (span.whole && span.digits <= 18 && token != "-0") {
            m_out.append(token);
            return true;
        }
        const ojson n = ojson::parse(token, nullptr, false);
        if (!n.is_number()) return false;
        m_out += n.dump();
        return true;
    }

    std::string_view m_in;
    std::size_t m_at = 0;
    std::string m_out;
};

std::string titleWords(std::string_view name)
{
    std::string s;
    for (char c : name)
        if (c != '_') s += c;
    bool start = true;
    for (char& c : s) {
        if (c == ' ') {
            start = true;
            continue;
        }
        if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        else if (!start && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        start = false;
    }
    return s;
}

} // namespace

JSONNumberSpan scanJSONNumber(std::string_view text, std::size_t at)
{
    const auto digitsFrom = [&](std::size_t i) {
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i;
    };
    JSONNumberSpan span;
    if (at < text.size() && text[at] == '-') ++at;
    std::size_t i = digitsFrom(at);
    span.digits = i - at;
    if (span.digits == 0 || (span.digits > 1 && text[at] == '0')) return {};
    span.whole = true;
    if (i < text.size() && text[i] == '.') {
        span.whole = false;
        const std::size_t from = i + 1;
        i = digitsFrom(from);
        if (i == from) return {};
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        span.whole = false;
        std::size_t from = i + 1;
        if (from < text.size() && (text[from] == '+' || text[from] == '-')) ++from;
        i = digitsFrom(from);
        if (i == from) return {};
    }
    span.end = i;
    return span;
}

std::string formatjson(std::string_view jsonText, std::string_view comment, std::string_view commentName)
{
    const std::size_t lead = jsonText.find_first_not_of(" \t\r\n");
    const bool isArray = lead != std::string_view::npos && jsonText[lead] == '[';
    if ((comment.empty() || isArray) && isValidUtf8(jsonText))
        if (std::optional<std::string> laidOut = Layout(jsonText).run()) return *laidOut;
    const std::optional<ojson> j = parse(jsonText);
    const bool loads = j && (isArray ? j->is_array() : j->is_object());
    if (loads) {
        // An array has no place for the comment member; it is left out.
        if (comment.empty() || isArray) return pretty(*j);
        ojson out = ojson::object();
        out[std::string(commentName.empty() ? "_comment" : commentName)] = std::string(comment);
        for (auto it = j->begin(); it != j->end(); ++it)
            if (!out.contains(it.key())) out[it.key()] = it.value();
        return pretty(out);
    }
    if (comment.empty()) return std::string(jsonText);
    const std::string label = commentName.empty() ? std::string("Comment") : titleWords(commentName);
    return label + ": " + std::string(comment) + "\r\n\r\n" + std::string(jsonText);
}

Value tojson(const Value& data)
{
    bkwJSONSerializer ser;
    std::string text;
    if (data.isText()) {
        const CursorPtr c = DataSession::current().find(data.text());
        if (!c) return Value(false);
        text = ser.serializeCursor(data.text());
    } else if (data.isObject() && std::dynamic_pointer_cast<Record>(data.object())) {
        text = ser.serialize(data);
    } else {
        return Value(false);
    }
    const std::optional<ojson> j = parse(text);
    return j ? Value(pretty(*j)) : Value(false);
}

bool isjson(std::string_view text)
{
    const std::optional<ojson> j = parse(text);
    return j && j->is_object();
}

void appendJSONString(std::string& out, std::string_view s)
{
    // Most texts are plain ASCII with nothing to escape: they go in one piece.
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) plain[std::size_t(c)] = c != '"' && c != '\\';
        return plain;
    }();
    if (std::all_of(s.begin(), s.end(), [](char c) { return kPlain[static_cast<unsigned char>(c)]; })) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    // Texts that are not UTF-8 are Windows-1252 bytes from an older table.
    std::string converted;
    if (!bk::isValidUtf8(s)) {
        converted = bk::win1252ToUtf8(s);
        s = converted;
    }
    out += '"';
    // The runs between the characters to escape go in one piece.
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char* escaped = nullptr;
        switch (c) {
        case '"': escaped = "\\\""; break;
        case '\\': escaped = "\\\\"; break;
        case '\b': escaped = "\\b"; break;
        case '\f': escaped = "\\f"; break;
        case '\n': escaped = "\\n"; break;
        case '\r': escaped = "\\r"; break;
        case '\t': escaped = "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20) continue;
        }
        out.append(s.data() + run, i - run);
        run = i + 1;
        if (escaped) {
            out += escaped;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
            out += buf;
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

} // namespace bk

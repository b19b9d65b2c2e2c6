#include "jsontext.h"

#include "DataSession.h"
#include "Win1252.h"
#include "bkwJSONSerializer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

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

std::string formatjson(std::string_view jsonText, std::string_view comment, std::string_view commentName)
{
    const std::size_t lead = jsonText.find_first_not_of(" \t\r\n");
    const bool isArray = lead != std::string_view::npos && jsonText[lead] == '[';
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

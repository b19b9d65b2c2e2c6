#include "bkwJSONSerializer.h"

#include "jsontext.h"

#include "DataSession.h"
#include "Names.h"
#include "Win1252.h"
#include "bkRuntimeError.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

void writeString(std::string& out, std::string_view s) { bk::appendJSONString(out, s); }

std::string isoDate(bk::Date d)
{
    if (d.isEmpty()) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return buf;
}

std::string isoDateTime(bk::DateTime t)
{
    if (t.isEmpty()) return {};
    char buf[32];
    const bk::Date d = t.date();
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                  t.second());
    return buf;
}

// Builds the value tree straight from the parser's events: no intermediate
// JSON document for large responses.
class TreeBuilder : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    bk::Value result;
    std::string error;

    bool null() override { return put(bk::Value()); }
    bool boolean(bool v) override { return put(bk::Value(v)); }
    bool number_integer(number_integer_t v) override { return put(bk::Value(static_cast<int64_t>(v))); }
    bool number_unsigned(number_unsigned_t v) override
    {
        if (v <= static_cast<number_unsigned_t>(INT64_MAX)) return put(bk::Value(static_cast<int64_t>(v)));
        return put(bk::Value(static_cast<double>(v)));
    }
    bool number_float(number_float_t v, const string_t&) override { return put(bk::Value(static_cast<double>(v))); }
    bool string(string_t& v) override { return put(bk::Value(std::move(v))); }
    bool binary(binary_t&) override { return put(bk::Value()); }
    bool start_object(std::size_t) override
    {
        auto r = bk::Record::make();
        put(bk::Value(std::shared_ptr<bk::Object>(r)));
        m_stack.push_back({r, nullptr, {}});
        return true;
    }
    bool key(string_t& k) override
    {
        m_stack.back().key = std::move(k);
        return true;
    }
    bool end_object() override
    {
        m_stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override
    {
        auto c = bk::Collection::make();
        put(bk::Value(std::shared_ptr<bk::Object>(c)));
        m_stack.push_back({nullptr, c, {}});
        return true;
    }
    bool end_array() override
    {
        m_stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override
    {
        error = ex.what();
        return false;
    }

private:
    struct Frame {
        bk::RecordPtr rec;
        bk::CollectionPtr col;
        std::string key;
    };

    bool put(bk::Value v)
    {
        if (m_stack.empty()) result = std::move(v);
        else if (m_stack.back().rec) m_stack.back().rec->set(m_stack.back().key, std::move(v));
        else m_stack.back().col->add(std::move(v));
        return true;
    }

    std::vector<Frame> m_stack;
};

// The same tree from one pass over the text, for the answers of thousands of
// records a download reads. Whatever this reader does not take as the
// parser would (text that is not JSON, nesting past its depth) answers
// nothing, and the text goes to the parser, which also words the error.
class FastTree {
public:
    explicit FastTree(std::string_view text) : m_in(text) {}

    std::optional<bk::Value> run()
    {
        bk::Value v;
        skipBlanks();
        if (!value(v, 0, 0)) return std::nullopt;
        skipBlanks();
        if (m_at != m_in.size()) return std::nullopt;
        return v;
    }

    // The whole text with the items of the list that path leads to checked
    // as they would be read, not built: where each stands is kept for
    // item(). Nothing when the list is not found, or a member on the way
    // is named twice in its object.
    std::optional<bk::Value> runDeferring(const std::vector<std::string_view>& path)
    {
        if (path.empty()) return std::nullopt;
        m_path = &path;
        m_items.clear();
        m_listFound = false;
        std::optional<bk::Value> v = run();
        m_path = nullptr;
        if (!v || !m_listFound) return std::nullopt;
        return v;
    }

    std::size_t itemCount() const { return m_items.size(); }

    // An item of the list found by runDeferring, read as the whole text's
    // reading reads it there.
    bool item(std::size_t i, bk::Value& out)
    {
        m_at = m_items[i].from;
        return value(out, m_itemDepth, m_itemPlace) && m_at == m_items[i].to;
    }

private:
    static constexpr int kMaxDepth = 256;
    // A long list followed by a short one at its depth takes no more room
    // ahead than this.
    static constexpr std::size_t kMostReserved = 1024;
    // Containers are told apart by their depth and by the place of the
    // member that holds them (the first few places, the rest as one).
    static constexpr std::size_t kPlaces = 16;

    void skipBlanks()
    {
        while (m_at < m_in.size() && (m_in[m_at] == ' ' || m_in[m_at] == '\t' || m_in[m_at] == '\n' || m_in[m_at] == '\r'))
            ++m_at;
    }

    // A value held by the member at place of its object, or by an item of
    // the list at that place.
    bool value(bk::Value& out, int depth, std::size_t place)
    {
        if (m_at >= m_in.size()) return false;
        switch (m_in[m_at]) {
        case '{': return depth < kMaxDepth && object(out, depth + 1, place);
        case '[': return depth < kMaxDepth && array(out, depth + 1, place);
        case '"': {
            std::string_view run;
            if (plainString(run)) {
                out = bk::Value(std::string(run));
                return true;
            }
            out = bk::Value(std::string());
            return string(out.text());
        }
        case 't': return word("true", out, bk::Value(true));
        case 'f': return word("false", out, bk::Value(false));
        case 'n': return word("null", out, bk::Value());
        default: return number(out);
        }
    }

    bool object(bk::Value& out, int depth, std::size_t place)
    {
        // The member holds the record from here on; it is filled in place.
        bk::RecordPtr made = bk::Record::make();
        bk::Record* const rec = made.get();
        out = bk::Value(std::shared_ptr<bk::Object>(std::move(made)));
        // The objects of a list are mostly alike: room for as many members
        // as the last object in the same place had, so that a record is not
        // grown (and its members moved) member by member.
        if (const std::size_t width = widthAt(m_objectWidths, depth, place)) rec->reserve(std::min(width, kMostReserved));
        std::string key;
        // On the way to a list read item by item: the member of this object
        // that leads on, found once only.
        const std::size_t level = static_cast<std::size_t>(depth - 1);
        const bool onPath = m_path && m_pathDepth == level && level < m_path->size();
        bool passed = false;
        const bool ok = container('}', [&] {
            if (m_at >= m_in.size() || m_in[m_at] != '"') return false;
            // A name without escapes is read where it stands in the text.
            std::string_view name;
            if (!plainString(name)) {
                if (!string(key)) return false;
                name = key;
            }
            skipBlanks();
            if (m_at >= m_in.size() || m_in[m_at] != ':') return false;
            ++m_at;
            skipBlanks();
            if (onPath && bk::iequals(name, (*m_path)[level])) {
                if (passed || rec->indexOf(name) >= 0) return false;
                passed = true;
                return onward(*rec, name, depth, level);
            }
            // A repeated name keeps its place and takes the later value; a
            // new one is read straight into its member.
            const int at = rec->indexOf(name);
            if (at < 0) {
                const bool text = m_at < m_in.size() && m_in[m_at] == '"';
                std::string_view run;
                if (text && plainString(run)) {
                    rec->appendDistinct(std::string(name), bk::Value(std::string(run)));
                    return true;
                }
                rec->appendDistinct(std::string(name), text ? bk::Value(std::string()) : bk::Value());
                bk::Value& member = rec->valueAt(rec->size() - 1);
                return text ? string(member.text()) : value(member, depth, rec->size() - 1);
            }
            bk::Value v;
            if (!value(v, depth, static_cast<std::size_t>(at))) return false;
            rec->valueAt(static_cast<std::size_t>(at)) = std::move(v);
            return true;
        });
        widthAt(m_objectWidths, depth, place) = rec->size();
        return ok;
    }

    bool array(bk::Value& out, int depth, std::size_t place)
    {
        bk::CollectionPtr made = bk::Collection::make();
        bk::Collection* const list = made.get();
        out = bk::Value(std::shared_ptr<bk::Object>(std::move(made)));
        if (const std::size_t width = widthAt(m_arrayWidths, depth, place)) list->reserve(std::min(width, kMostReserved));
        const bool ok = container(']', [&] {
            list->add(bk::Value());
            return value(list->item(list->count()), depth, place);
        });
        widthAt(m_arrayWidths, depth, place) = static_cast<std::size_t>(list->count());
        return ok;
    }

    // The member of an object on the way to the deferred list: the next
    // object on the way, or the list itself, left empty while its items
    // are checked and their places kept.
    bool onward(bk::Record& rec, std::string_view name, int depth, std::size_t level)
    {
        const char open = level + 1 < m_path->size() ? '{' : '[';
        if (m_at >= m_in.size() || m_in[m_at] != open) return false;
        rec.appendDistinct(std::string(name), bk::Value());
        bk::Value& member = rec.valueAt(rec.size() - 1);
        const std::size_t place = rec.size() - 1;
        if (open == '{') {
            ++m_pathDepth;
            const bool ok = value(member, depth, place);
            --m_pathDepth;
            return ok;
        }
        if (depth >= kMaxDepth) return false;
        member = bk::Value(std::shared_ptr<bk::Object>(bk::Collection::make()));
        m_listFound = true;
        m_itemDepth = depth + 1;
        m_itemPlace = place;
        return container(']', [&] {
            const std::size_t from = m_at;
            if (!skip(m_itemDepth)) return false;
            m_items.push_back({from, m_at});
            return true;
        });
    }

    // A value checked as value() reads it, without building it. The common
    // tokens are looked over here; the rest take value()'s own steps.
    bool skip(int depth)
    {
        if (m_at >= m_in.size()) return false;
        switch (m_in[m_at]) {
        case '{':
            return depth < kMaxDepth && container('}', [&] {
                if (!skipString()) return false;
                skipBlanks();
                if (m_at >= m_in.size() || m_in[m_at] != ':') return false;
                ++m_at;
                skipBlanks();
                return skip(depth + 1);
            });
        case '[': return depth < kMaxDepth && container(']', [&] { return skip(depth + 1); });
        case '"': return skipString();
        case 't': return word("true", m_scratch, bk::Value(true));
        case 'f': return word("false", m_scratch, bk::Value(false));
        case 'n': return word("null", m_scratch, bk::Value());
        default: return skipNumber();
        }
    }

    bool skipString()
    {
        if (m_at >= m_in.size() || m_in[m_at] != '"') return false;
        const std::size_t end = plainRunEnd(m_at + 1);
        if (end < m_in.size() && m_in[end] == '"') {
            m_at = end + 1;
            return true;
        }
        return string(m_scratchText);
    }

    // A number number() reads without fail: a whole one of up to 18 digits
    // (it fits 64 bits), or one with a fraction but no exponent, short of
    // 300 characters (it is neither past a double's range nor below it).
    bool skipNumber()
    {
        const bk::JSONNumberSpan span = bk::scanJSONNumber(m_in, m_at);
        if (span.end == std::string_view::npos) return false;
        const std::string_view text = m_in.substr(m_at, span.end - m_at);
        const bool sure = span.whole ? span.digits <= 18
                                     : text.size() < 300 && text.find_first_of("eE") == std::string_view::npos;
        if (sure) {
            m_at = span.end;
            return true;
        }
        return number(m_scratch);
    }

    static std::size_t& widthAt(std::vector<std::size_t>& widths, int depth, std::size_t place)
    {
        const std::size_t at = static_cast<std::size_t>(depth) * kPlaces + std::min(place, kPlaces - 1);
        if (widths.size() <= at) widths.resize(at + 1, 0);
        return widths[at];
    }

    // The items of an object or array up to its closing mark, each read by item().
    template <typename Item>
    bool container(char close, Item item)
    {
        ++m_at;
        skipBlanks();
        if (m_at < m_in.size() && m_in[m_at] == close) {
            ++m_at;
            return true;
        }
        while (true) {
            skipBlanks();
            if (!item()) return false;
            skipBlanks();
            if (m_at >= m_in.size()) return false;
            if (m_in[m_at] == ',') {
                ++m_at;
                continue;
            }
            if (m_in[m_at] != close) return false;
            ++m_at;
            return true;
        }
    }

    bool hex4(unsigned& cp)
    {
        if (m_at + 4 > m_in.size()) return false;
        cp = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = m_in[m_at++];
            cp <<= 4;
            if (c >= '0' && c <= '9') cp |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') cp |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') cp |= unsigned(c - 'A' + 10);
            else return false;
        }
        return true;
    }

    // The characters that end a plain run of a string: the quote, the
    // escape and the control characters.
    static constexpr std::array<bool, 256> kStops = [] {
        std::array<bool, 256> stops{};
        for (int c = 0; c < 0x20; ++c) stops[c] = true;
        stops['"'] = stops['\\'] = true;
        return stops;
    }();

    std::size_t plainRunEnd(std::size_t from) const
    {
        while (from < m_in.size() && !kStops[static_cast<unsigned char>(m_in[from])]) ++from;
        return from;
    }

    // A string at the quote that holds no escape: its text as it stands, and
    // the reader past it. Anything else leaves the reader where it was.
    bool plainString(std::string_view& out)
    {
        const std::size_t end = plainRunEnd(m_at + 1);
        if (end >= m_in.size() || m_in[end] != '"') return false;
        out = m_in.substr(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        return true;
    }

    bool string(std::string& out)
    {
        out.clear();
        ++m_at;
        while (true) {
            // The plain run up to the next quote, escape or control character.
            const std::size_t from = m_at;
            m_at = plainRunEnd(m_at);
            out.append(m_in.substr(from, m_at - from));
            if (m_at >= m_in.size()) return false;
            const char c = m_in[m_at];
            if (c == '"') {
                ++m_at;
                return true;
            }
            if (c != '\\' || m_at + 1 >= m_in.size()) return false;
            const char e = m_in[m_at + 1];
            m_at += 2;
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(cp)) return false;
                if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low = 0;
                    if (m_at + 2 > m_in.size() || m_in[m_at] != '\\' || m_in[m_at + 1] != 'u') return false;
                    m_at += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                bk::appendUtf8(out, char32_t(cp));
                break;
            }
            default: return false;
            }
        }
    }

    bool word(std::string_view w, bk::Value& out, bk::Value v)
    {
        if (m_in.substr(m_at, w.size()) != w) return false;
        m_at += w.size();
        out = std::move(v);
        return true;
    }

    // JSON's number grammar; whole numbers that fit 64 bits stay integers, as
    // the parser gives them, the rest are read as the nearest double.
    bool number(bk::Value& out)
    {
        const std::size_t start = m_at;
        const bk::JSONNumberSpan span = bk::scanJSONNumber(m_in, m_at);
        if (span.end == std::string_view::npos) return false;
        m_at = span.end;
        const bool negative = m_in[start] == '-';
        const bool whole = span.whole;
        const char* first = m_in.data() + start;
        const char* last = m_in.data() + m_at;
        if (whole) {
            if (negative) {
                int64_t v = 0;
                if (std::from_chars(first, last, v).ec == std::errc()) {
                    out = bk::Value(v);
                    return true;
                }
            } else {
                uint64_t v = 0;
                if (std::from_chars(first, last, v).ec == std::errc()) {
                    out = v <= uint64_t(INT64_MAX) ? bk::Value(int64_t(v)) : bk::Value(static_cast<double>(v));
                    return true;
                }
            }
        }
        double d = 0;
        const auto read = std::from_chars(first, last, d);
        // Past a double's range the parser's own reading decides.
        if (read.ptr != last || read.ec != std::errc()) return false;
        out = bk::Value(d);
        return true;
    }

    std::string_view m_in;
    std::size_t m_at = 0;
    // The members of the last object and the items of the last list read, by
    // depth and place.
    std::vector<std::size_t> m_objectWidths, m_arrayWidths;
    // The list read item by item: the names on the way, how many of them
    // the reading is inside, and where each item stands.
    struct Span {
        std::size_t from, to;
    };
    const std::vector<std::string_view>* m_path = nullptr;
    std::size_t m_pathDepth = 0;
    bool m_listFound = false;
    int m_itemDepth = 0;
    std::size_t m_itemPlace = 0;
    std::vector<Span> m_items;
    std::string m_scratchText;
    bk::Value m_scratch;
};

} // namespace

bool bkwJSONSerializer::excluded(std::string_view name) const
{
    if (cPropertyExclusionList.empty()) return false;
    std::size_t pos = 0;
    const std::string_view list = cPropertyExclusionList;
    while (pos <= list.size()) {
        std::size_t comma = list.find(',', pos);
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view item = list.substr(pos, comma - pos);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (!item.empty() && bk::iequals(item, name)) return true;
        pos = comma + 1;
    }
    return false;
}

void bkwJSONSerializer::write(std::string& out, const bk::Value& v) const
{
    using K = bk::Value::Kind;
    switch (v.kind()) {
    case K::Null: out += "null"; return;
    case K::Logical: out += v.logical() ? "true" : "false"; return;
    case K::Integer: out += std::to_string(v.integer()); return;
    case K::Number:
        if (std::isfinite(v.number())) out += bk::numberToText(v.number());
        else out += "null";
        return;
    case K::Currency: out += v.currency().toString(); return;
    case K::Text: writeString(out, v.text()); return;
    case K::Date: writeString(out, isoDate(v.date())); return;
    case K::DateTime: writeString(out, isoDateTime(v.dateTime())); return;
    case K::Object: break;
    }
    const bk::Object* o = v.object().get();
    if (!o) {
        out += "null";
        return;
    }
    const auto writeList = [&](auto count, auto item) {
        out += '[';
        for (int i = 1; i <= count; ++i) {
            if (i > 1) out += ',';
            write(out, item(i));
        }
        out += ']';
    };
    if (const auto* c = dynamic_cast<const bk::Collection*>(o)) {
        writeList(c->count(), [c](int i) -> const bk::Value& { return c->item(i); });
        return;
    }
    if (const auto* a = dynamic_cast<const bk::Array*>(o)) {
        writeList(a->count(), [a](int i) -> const bk::Value& { return a->item(i); });
        return;
    }
    out += '{';
    bool first = true;
    const auto member = [&](const std::string& name, const bk::Value& value) {
        if (excluded(name)) return;
        if (!first) out += ',';
        first = false;
        writeString(out, bk::lower(name));
        out += ':';
        write(out, value);
    };
    if (const auto* r = dynamic_cast<const bk::Record*>(o)) {
        for (std::size_t i = 0; i < r->size(); ++i) member(r->nameAt(i), r->valueAt(i));
    } else {
        for (const std::string& name : o->propertyNames()) member(name, o->getProperty(name));
    }
    out += '}';
}

bkwJSONSerializer::bkwJSONSerializer(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkwJSONSerializer");
}

std::string bkwJSONSerializer::serialize(const bk::Value& value) const
{
    std::string out;
    write(out, value);
    return out;
}

namespace {

// Leaves give their text; an element with children an object of them, a
// name that repeats a collection in document order. Unlike the XML reader's
// older rules, neither the first two tags nor a lone wrapper decide the shape.
bk::Value xmlTree(pugi::xml_node node)
{
    bool parent = false;
    std::string text;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) parent = true;
        else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    }
    if (!parent) return bk::Value(std::move(text));
    auto object = bk::Record::make();
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        bk::Value value = xmlTree(c);
        if (!object->hasProperty(c.name())) {
            object->set(c.name(), std::move(value));
            continue;
        }
        const bk::Value held = object->get(c.name());
        auto list = held.isObject() ? std::dynamic_pointer_cast<bk::Collection>(held.object()) : nullptr;
        if (!list) {
            list = bk::Collection::make();
            list->add(held);
            object->set(c.name(), bk::Value(std::shared_ptr<bk::Object>(list)));
        }
        list->add(std::move(value));
    }
    return bk::Value(std::shared_ptr<bk::Object>(object));
}

} // namespace

bk::Value bkwJSONSerializer::deserializeXML(std::string_view xml)
{
    cErrorText.clear();
    pugi::xml_document doc;
    // Line ends stay as the text has them: a reader that flattens a value
    // must see a CR LF as the two characters it is.
    const unsigned flags = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_utf8);
    const pugi::xml_node root = res ? doc.document_element() : pugi::xml_node();
    if (!root) {
        cErrorText = res ? std::string("XML parse error: no root element")
                         : std::string("XML parse error: ") + res.description() + " at offset " + std::to_string(res.offset);
        return bk::Value();
    }
    auto tree = bk::Record::make();
    tree->set(root.name(), xmlTree(root));
    return bk::Value(std::shared_ptr<bk::Object>(tree));
}

bk::Value bkwJSONSerializer::deserializeJSON(std::string_view text)
{
    cErrorText.clear();
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return bk::Value(std::shared_ptr<bk::Object>(bk::Record::make()));
    std::string converted;
    if (!bk::isValidUtf8(text)) {
        converted = bk::win1252ToUtf8(text);
        text = converted;
    }
    if (std::optional<bk::Value> tree = FastTree(text).run()) return std::move(*tree);
    TreeBuilder b;
    const bool ok = nlohmann::ordered_json::sax_parse(text, &b);
    if (!ok) {
        cErrorText = "JSON parse error: " + (b.error.empty() ? std::string("malformed text") : b.error);
        return bk::Value();
    }
    return std::move(b.result);
}

bool bkwJSONSerializer::readListed(std::string_view text, const std::vector<std::string_view>& path, bk::Value& top,
                                   const std::function<void(bk::Value& item)>& each)
{
    if (!bk::isValidUtf8(text)) return false;
    FastTree reader(text);
    std::optional<bk::Value> tree = reader.runDeferring(path);
    if (!tree) return false;
    cErrorText.clear();
    top = std::move(*tree);
    for (std::size_t i = 0; i < reader.itemCount(); ++i) {
        bk::Value item;
        // Checked in full before: an item reads as it did then.
        if (!reader.item(i, item)) throw std::logic_error("a list item checked before no longer reads");
        each(item);
    }
    return true;
}

std::string bkwJSONSerializer::serializeCursor(std::string_view alias) const
{
    // The alias names a cursor of the caller's session, not of the private
    // one the guard makes current. The guard writes nothing of the object.
    bk::DataSession& caller = bk::DataSession::current();
    return const_cast<bkwJSONSerializer*>(this)->guard("serializeCursor", [&] {
        bk::SessionScope scope(caller);
        return cursorText(caller, alias);
    });
}

std::string bkwJSONSerializer::cursorText(bk::DataSession& s, std::string_view alias) const
{
    const bk::CursorPtr c = s.find(alias);
    if (!c) throw bkRuntimeError(bk::err::AliasNotFound, "Alias '" + std::string(alias) + "' is not found.");
    const std::string selected = s.selected();
    s.select(alias);
    auto rows = bk::Collection::make();
    for (c->goTop(); !c->eof(); c->skip()) rows->add(bk::Value(std::shared_ptr<bk::Object>(c->toRecord())));
    if (!selected.empty() && s.used(selected)) s.select(selected);
    return serialize(rows);
}

void bkwJSONSerializer::objectify(const bk::RecordPtr& obj) const
{
    if (!obj) return;
    // Names first: converting a member moves it to the end of the object.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < obj->size(); ++i) names.push_back(obj->nameAt(i));
    for (const std::string& name : names) {
        const bk::Value v = obj->get(name);
        if (!v.isObject() || !v.object()) continue;
        if (v.object()->className() == "Collection") parseCollection2Array(obj, name);
        else if (auto r = std::dynamic_pointer_cast<bk::Record>(v.object())) objectify(r);
    }
}

void bkwJSONSerializer::parseCollection2Array(const bk::RecordPtr& obj, std::string_view memberName) const
{
    bk::RecordPtr parent = obj;
    std::string_view rest = memberName;
    for (std::size_t dot; parent && (dot = rest.find('.')) != std::string_view::npos; rest.remove_prefix(dot + 1)) {
        const bk::Value step = parent->get(rest.substr(0, dot));
        parent = step.isObject() ? std::dynamic_pointer_cast<bk::Record>(step.object()) : nullptr;
    }
    if (!parent) return;
    const int at = parent->indexOf(rest);
    if (at < 0) return;
    const bk::Value held = parent->valueAt(static_cast<std::size_t>(at));
    const auto list = held.isObject() ? std::dynamic_pointer_cast<bk::Collection>(held.object()) : nullptr;
    if (!list) return;
    auto arr = bk::Array::make();
    for (int i = 1; i <= list->count(); ++i) arr->items.push_back(list->item(i));
    if (arr->items.empty()) arr->items.push_back(bk::Value(0));
    const std::string name = parent->nameAt(static_cast<std::size_t>(at));
    parent->remove(name);
    parent->set(name, bk::Value(std::shared_ptr<bk::Object>(arr)));
}

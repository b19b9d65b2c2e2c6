/*
 * Converts text to and from HTML character references and reduces markup to plain text or a short
 * tag list. Both directions rest on one lookup table, loaded under a lock on first use for a
 * folder and shared by the objects made for it; every object picks its table up in the
 * constructor. Escaping walks the text once, decides per character whether it lies inside markup,
 * and asks getEscape for the reference. Decoding repeats whole passes until the text stops
 * changing. The two tag strippers share tagText and replaceAll and differ in how they step from
 * one tag to the next.
 */
#include "bkHTML.h"

#include "ReferenceTable.h"
#include "Win1252.h"

#include <QCoreApplication>

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

struct Char {
    char32_t cp;
    std::size_t len; // bytes taken from the input
};

// One character at i: a well-formed UTF-8 sequence, else the Windows-1252
// character of the byte.
Char nextChar(std::string_view s, std::size_t i)
{
    // A lead byte gives the count n of continuation bytes and the top bits of the code point; each
    // continuation byte adds six more. For C3 A9, n is 1 and cp starts at 3, then becomes (3 << 6)
    // | 0x29 = 0xE9. Each fallback consumes one byte, so a caller's loop moves forward on
    // malformed input too. The index i must lie inside s.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1};
    int n = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) { n = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { n = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { n = 3; cp = b0 & 0x07; }
    // The last continuation byte sits at i + n, so this also catches a sequence cut off by the end
    // of the text before the loop reads past it.
    if (n == 0 || i + n >= s.size()) return {bk::win1252ToCodePoint(b0), 1};
    for (int k = 1; k <= n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return {bk::win1252ToCodePoint(b0), 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest code point that needs n continuation bytes. Overlong forms such as C0 80, which
    // would yield 0, fail this test, and surrogate values are refused with them.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {bk::win1252ToCodePoint(b0), 1};
    return {cp, static_cast<std::size_t>(n) + 1};
}


// The character's code in the single-byte character set: its Windows-1252
// byte, or its code point when the code page has no byte for it.
uint32_t singleByteCode(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return cp;
    // Reverse map for bytes 0x80 to 0x9F, the range where Windows-1252 and Unicode differ: the
    // euro sign U+20AC gives 128. It is built once, on the first character that needs it.
    static const std::unordered_map<char32_t, uint32_t> high = [] {
        std::unordered_map<char32_t, uint32_t> m;
        for (int b = 0x80; b <= 0x9F; ++b) m.emplace(bk::win1252ToCodePoint(static_cast<unsigned char>(b)), b);
        return m;
    }();
    const auto it = high.find(cp);
    return it == high.end() ? cp : it->second;
}

// The cast keeps the low eight bits, so callers must pass a code from 0 to 255. Going through
// Windows-1252 makes 150 an en dash rather than a control character.
std::string charOfCode(uint32_t code)
{
    std::string s;
    bk::appendUtf8(s, bk::win1252ToCodePoint(static_cast<unsigned char>(code)));
    return s;
}

// Lets pending events run during long work; without an application object it does nothing. Other
// handlers may run inside this call, so callers should hold their working text in locals.
void pumpEvents()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

std::string rtrim(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Changes A to Z and no other byte, so UTF-8 sequences stay intact and offsets in the result fit
// the original.
std::string lowerAscii(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return r;
}

std::size_t ifind(std::string_view hay, std::string_view needle)
{
    return lowerAscii(hay).find(lowerAscii(needle));
}

// Matching is case-sensitive and inserted text is not searched again, so a replacement may contain
// the pattern without looping. An empty pattern is refused because it would match at the same
// place forever.
void replaceAll(std::string& s, std::string_view from, std::string_view to)
{
    if (from.empty()) return;
    std::string out;
    std::size_t pos = 0, hit;
    bool any = false;
    while ((hit = s.find(from, pos)) != std::string::npos) {
        out.append(s, pos, hit - pos);
        out += to;
        pos = hit + from.size();
        any = true;
    }
    if (!any) return;
    out.append(s, pos, std::string::npos);
    s = std::move(out);
}

// Start of the n-th (1-based) occurrence of delim, npos when there is none.
std::size_t nthPos(const std::string& s, std::string_view delim, int n)
{
    std::size_t pos = 0;
    for (int k = 1;; ++k) {
        const std::size_t hit = s.find(delim, pos);
        if (hit == std::string::npos || k == n) return hit;
        pos = hit + delim.size();
    }
}

// The text between the n-th left delimiter and the next right delimiter.
bool tagText(const std::string& s, std::string_view l, std::string_view r, int n, std::string& tag)
{
    const std::size_t start = nthPos(s, l, n);
    if (start == std::string::npos) return false;
    const std::size_t end = s.find(r, start + l.size());
    if (end == std::string::npos) return false;
    tag = s.substr(start + l.size(), end - start - l.size());
    return !tag.empty();
}

// One permitted tag, matched by lower-case name with the slash of a closing tag included. With
// keepattributes set, the tag stays in the text as written; otherwise newhtmltag takes its place
// and the attributes go.
struct NBitTag {
    const char* htmltag;
    const char* newhtmltag;
    bool keepattributes;
};
constexpr NBitTag kNBitTags[] = {
    {"br", "<br>", false},      {"p", "<p>", false},         {"/p", "</p>", false},
    {"b", "<strong>", false},   {"/b", "</strong>", false},  {"strong", "<strong>", false},
    {"/strong", "</strong>", false}, {"i", "<em>", false},   {"/i", "</em>", false},
    {"em", "<em>", false},      {"/em", "</em>", false},     {"ul", "<ul>", false},
    {"/ul", "</ul>", false},    {"ol", "<ol>", false},       {"/ol", "</ol>", false},
    {"li", "<li>", false},      {"/li", "</li>", false},     {"table", "<table>", true},
    {"/table", "</table>", false}, {"tr", "<tr>", true},     {"/tr", "</tr>", false},
    {"td", "<td>", false},      {"/td", "</td>", false},     {"a", "<a>", true},
    {"/a", "</a>", false},      {"img", "<img>", true},
};

const NBitTag* findNBitTag(std::string_view name)
{
    for (const auto& t : kNBitTags)
        if (name == t.htmltag) return &t;
    return nullptr;
}

} // namespace

// Two views of the same rows: byChar serves escaping, byName serves decoding. longestName, in
// bytes, lets escape() reject a long stretch after "&" without a lookup.
struct bkHTML::Table {
    struct Row {
        std::string mnemonic;
        int64_t decimal = 0;
    };
    std::unordered_map<char32_t, Row> byChar;
    std::unordered_map<std::string, std::string> byName; // mnemonic -> character (UTF-8)
    std::size_t longestName = 0;
};

namespace {

// Read once per tables folder and shared: the table is read only.
const bkHTML::Table& escapeTable()
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<bkHTML::Table>> tables;
    // Held during the load as well, so two threads asking for the same folder don't both read the
    // table.
    std::lock_guard lock(mutex);
    // A new key starts with a null pointer, which means not loaded yet. If loading throws, it
    // stays null and the next call tries again. The tables are held by pointer and never removed
    // here, so addresses given to bkHTML objects stay valid.
    auto& slot = tables[bk::ReferenceTables::folder()];
    if (slot) return *slot;

    const bk::CursorPtr c = bk::loadReferenceTable(
        "htmlEscape", {{"character", "character", {}, false}, {"mnemonic", "mnemonic", {}, false}});
    auto t = std::make_unique<bkHTML::Table>();
    const int fChar = c->fieldIndex("character");
    const int fName = c->fieldIndex("mnemonic");
    const int fDec = c->fieldIndex("decimal");
    for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
        const std::string ch = rtrim(c->value(r, fChar).text());
        if (ch.empty()) continue;
        bkHTML::Table::Row row;
        row.mnemonic = rtrim(c->value(r, fName).text());
        const bk::Value& d = c->value(r, fDec);
        row.decimal = d.isNumeric() ? d.toInt() : 0;
        const char32_t cp = nextChar(ch, 0).cp;
        // emplace keeps the first row when a character occurs twice; the same holds for names
        // below.
        t->byChar.emplace(cp, row);
        if (!row.mnemonic.empty()) {
            t->byName.emplace(row.mnemonic, ch);
            t->longestName = std::max(t->longestName, row.mnemonic.size());
        }
    }
    slot = std::move(t);
    return *slot;
}
} // namespace

bkHTML::bkHTML(QObject* parent) : bkSession(parent), m_table(&escapeTable())
{
    m_name = QStringLiteral("bkHTML");
}

// Prefers the name, then the table's decimal value, then the single-byte code. A euro sign missing
// from the table becomes "&#128;", which decodeReferences turns back through Windows-1252. Empty
// input gives an empty string.
std::string bkHTML::getEscape(std::string_view character, bool noMnemonics) const
{
    if (character.empty()) return {};
    const char32_t cp = nextChar(character, 0).cp;
    const auto it = m_table->byChar.find(cp);
    if (it != m_table->byChar.end()) {
        if (!noMnemonics && !it->second.mnemonic.empty()) return "&" + it->second.mnemonic + ";";
        return "&#" + std::to_string(it->second.decimal) + ";";
    }
    return "&#" + std::to_string(singleByteCode(cp)) + ";";
}

std::string bkHTML::escape(std::string_view text, bool noMnemonics) const
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // True while characters must be copied untouched: from "<" to ">", or from the "&" of a known
    // reference to its ";".
    bool markup = false;
    // Caches the next semicolon so that a text with many "&" isn't searched to its end for each
    // one. The search is repeated once the cached position has been passed; npos stays valid for
    // the rest of the text.
    std::size_t nextSemi = 0;
    bool semiKnown = false;
    for (std::size_t i = 0; i < text.size();) {
        const Char c = nextChar(text, i);
        const std::string_view raw = text.substr(i, c.len);
        const std::size_t at = i;
        i += c.len;
        if (c.cp == '<') { out += raw; markup = true; continue; }
        if (c.cp == '>') { out += raw; markup = false; continue; }
        if (c.cp == ';' && markup) { out += raw; markup = false; continue; }
        // Tested before the markup check, so this character is dropped inside tags too.
        if (c.cp == 29) continue;
        if (markup) { out += raw; continue; }
        if (c.cp == '&') {
            if (!semiKnown || (nextSemi != std::string_view::npos && nextSemi < at)) {
                nextSemi = text.find(';', at);
                semiKnown = true;
            }
            if (nextSemi != std::string_view::npos) {
                // Length of the name between "&" and ";". In "&eacute;" at position 0 the
                // semicolon is at 7, so len is 6. An unknown name leaves markup false, and the
                // characters after the "&" are then treated as ordinary text.
                const std::size_t len = nextSemi - at - 1;
                if (len > 0 && len <= m_table->longestName &&
                    m_table->byName.count(std::string(text.substr(at + 1, len))))
                    markup = true;
            }
            out += raw;
            continue;
        }
        if (!cDoNotEscape.empty() && cDoNotEscape.find(raw) != std::string::npos) { out += raw; continue; }
        // Code 122 is "z", so "{" (123) is the first character to become a reference.
        if (singleByteCode(c.cp) > 122) {
            std::string ch;
            // Re-encoded because raw may be one lone Windows-1252 byte rather than UTF-8.
            bk::appendUtf8(ch, c.cp);
            out += getEscape(ch, noMnemonics);
            continue;
        }
        out += raw;
    }
    return out;
}

// Takes the name without "&" and ";" and compares it case-sensitively.
std::string bkHTML::getCharacter(std::string_view name) const
{
    const auto it = m_table->byName.find(std::string(name));
    if (it != m_table->byName.end()) return it->second;
    return "&" + std::string(name) + ";";
}

std::string bkHTML::unEscape(std::string_view text) const
{
    if (lUseChilkatHTMLtoText) {
        // Plain text of a whole HTML text: paragraphs and breaks as line
        // breaks, every other tag dropped, then references decoded.
        return decodeReferences(stripHTML(text, false));
    }
    return decodeReferences(text);
}

std::string bkHTML::decodeReferences(std::string_view text) const
{
    // Most values hold no reference at all; they come back as they are,
    // without the event loop's turn that a long decoding pays for.
    const std::size_t firstAmp = text.find('&');
    if (firstAmp == std::string_view::npos || text.rfind(';') == std::string_view::npos || text.rfind(';') < firstAmp)
        return std::string(text);
    // The copy is taken before events run, so later passes no longer read the caller's buffer.
    std::string cur(text);
    // Each pass removes one level of encoding: "&amp;eacute;" becomes "&eacute;" and then the
    // letter, if the table has both names. The pass that changes nothing ends the loop.
    for (;;) {
        pumpEvents();
        // An "&" after the last semicolon can't be closed, so it is copied as plain text.
        const std::size_t lastSemi = cur.rfind(';');
        std::string out;
        out.reserve(cur.size());
        bool inRef = false;
        // raw holds the reference exactly as read, for putting it back; collected holds it without
        // "&", "#" and ";", for the lookup.
        std::string raw, collected;
        for (std::size_t i = 0; i < cur.size(); ++i) {
            const char c = cur[i];
            if (!inRef) {
                if (c == '&' && lastSemi != std::string::npos && lastSemi > i) {
                    inRef = true;
                    raw = "&";
                    collected.clear();
                } else {
                    out += c;
                }
                continue;
            }
            if (c == '&') {
                // A second "&" before any semicolon means the first one began no reference. Its
                // text is written out and collecting starts again here.
                out += raw;
                raw = "&";
                collected.clear();
            } else if (c == '#') {
                raw += c;
            } else if (c == ';') {
                raw += c;
                inRef = false;
                // Only a reference that is all digits is numeric: "& 3 for $5;"
                // is ordinary text and must not turn into character 3.
                bool numeric = !collected.empty() && collected.size() <= 6;
                for (char d : collected) numeric = numeric && d >= '0' && d <= '9';
                const long code = numeric ? std::stol(collected) : 0;
                // Numbers outside 1 to 255 go on to the name lookup and, if that fails, stay as
                // they were written.
                if (code > 0 && code < 256) {
                    out += charOfCode(static_cast<uint32_t>(code));
                } else {
                    const auto it = m_table->byName.find(collected);
                    out += it != m_table->byName.end() ? it->second : raw;
                }
            } else {
                raw += c;
                collected += c;
            }
        }
        if (inRef) out += raw;
        if (out == cur) return out;
        cur = std::move(out);
    }
}

std::string bkHTML::stripHTML(std::string_view text, bool htmlBreaks, std::string_view leftDelim,
                              std::string_view rightDelim) const
{
    if (leftDelim.empty()) leftDelim = "<";
    if (rightDelim.empty()) rightDelim = ">";
    const std::string paragraph = htmlBreaks ? "<P>" : "\r\n\r\n";
    const std::string paragraphEnd = htmlBreaks ? "</P>" : "";
    const std::string lineBreak = htmlBreaks ? "<BR>" : "\r\n";

    // Text without a left delimiter returns before any replacement, so its "&nbsp;", "&lt;" and
    // "&gt;" stay as they are.
    if (ifind(text, leftDelim) == std::string::npos) return std::string(text);
    std::string s(text);
    replaceAll(s, "&nbsp;", " ");

    // Number of the tag to look at. A removed tag lets the next one move into its place, so n
    // stays; with htmlBreaks the inserted "<P>" would be found again, so n must grow.
    int n = 1;
    std::string tag;
    while (tagText(s, leftDelim, rightDelim, n, tag)) {
        const std::string t = lowerAscii(tag);
        const std::string* repl = nullptr;
        static const std::string empty;
        // The blank in "p " keeps names that merely begin with p, such as "pre", from counting as
        // paragraphs.
        if (t == "p" || t.rfind("p ", 0) == 0 || t == "li" || t.rfind("li ", 0) == 0) repl = &paragraph;
        else if (t == "/p" || t == "/li") repl = &paragraphEnd;
        else if (t == "br") repl = &lineBreak;
        const bool removal = repl == nullptr;
        // Replaces every identical copy of this tag at once; copies that differ in case or
        // attributes get their own turn.
        replaceAll(s, std::string(leftDelim) + tag + std::string(rightDelim), removal ? empty : *repl);
        // A replacement that carries a delimiter of its own must be stepped over.
        if (htmlBreaks && !removal) ++n;
    }
    // Has to follow the tag loop: "&lt;b&gt;" turned into "<b>" any earlier would be removed as a
    // tag.
    replaceAll(s, "&lt;", "<");
    replaceAll(s, "&gt;", ">");
    return s;
}

// Filled from the array that findNBitTag searches, so both give the same list. New entries must
// fit the ten-character columns; the longest replacement now, "</strong>", takes nine. Later calls
// hand out the same cursor.
bk::CursorPtr bkHTML::getNBitTagsCursor()
{
    if (m_nBitTags) return m_nBitTags;
    auto c = bk::Cursor::create("htmltag C(10),newhtmltag C(10),keepattributes L", "nBitTags");
    for (const auto& t : kNBitTags) c->append({bk::Value(t.htmltag), bk::Value(t.newhtmltag), bk::Value(t.keepattributes)});
    c->addTag("htmltag", "htmltag");
    m_nBitTags = c;
    return c;
}

std::string bkHTML::stripHTMLnBit(std::string_view text, std::string_view leftDelim, std::string_view rightDelim)
{
    if (leftDelim.empty()) leftDelim = "<";
    if (rightDelim.empty()) rightDelim = ">";
    getNBitTagsCursor();
    if (ifind(text, leftDelim) == std::string::npos) return std::string(text);
    std::string s(text);
    replaceAll(s, "&nbsp;", " ");

    int n = 1;
    std::string tag;
    while (tagText(s, leftDelim, rightDelim, n, tag)) {
        // The name ends at the first blank, or is the whole tag when there is none. A closing tag
        // keeps its slash, as in the list.
        std::string name = lowerAscii(tag.substr(0, tag.find(' ')));
        if (name.size() > 10) name.resize(10);
        // Steps past this tag on the assumption that it stays in some form; removal below takes
        // the step back. In "<b>x</b><font>" the first two tags are rewritten at n = 1 and 2, and
        // font is removed at 3, where the next tag would then stand.
        ++n;
        const std::string whole = std::string(leftDelim) + tag + std::string(rightDelim);
        if (const NBitTag* t = findNBitTag(name)) {
            if (!t->keepattributes) replaceAll(s, whole, t->newhtmltag);
        } else {
            replaceAll(s, whole, "");
            --n;
        }
    }
    replaceAll(s, "&lt;", "<");
    replaceAll(s, "&gt;", ">");
    return s;
}

// Puts nothing in place of a line break, so words parted by a line break alone run together.
std::string bkHTML::flattenHTML(std::string_view text) const
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

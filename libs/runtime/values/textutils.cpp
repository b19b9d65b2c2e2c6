/*
 * Text and value helpers: building lists and filter expressions, testing whether a text or value
 * counts as a number, logical or object, and reading a number from the start of a text. The
 * functions keep no state of their own; isobject and relelike work on the program's global
 * variables. The tests that take a Value pass its text on to their text versions, so both forms
 * follow the same rules.
 */
#include "textutils.h"

#include "Globals.h"
#include "Names.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <charconv>
#include <cmath>

namespace bk {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view trimBlanks(std::string_view s)
{
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return rtrimView(s.substr(b));
}

bool isBlankText(std::string_view s) { return trimBlanks(s).empty(); }

// Commas may only separate thousands: a first group of one to three digits,
// then groups of exactly three, all before the decimal point. Otherwise a
// list such as "12,34,56" would read as one number.
bool commasGroupThousands(std::string_view s)
{
    // "$1,234.50" passes: the part before the dot loses its sign and splits into groups of one and
    // three digits. "12,34" fails on its second group.
    const std::size_t dot = s.find('.');
    if (dot != std::string_view::npos && s.find(',', dot) != std::string_view::npos) return false;
    std::string_view whole = s.substr(0, dot);
    if (whole.find(',') == std::string_view::npos) return true;
    if (!whole.empty() && (whole[0] == '-' || whole[0] == '+' || whole[0] == '$')) whole.remove_prefix(1);
    std::size_t groupStart = 0;
    bool first = true;
    // Runs one step past the end so that the last group is measured like the others.
    for (std::size_t i = 0; i <= whole.size(); ++i) {
        if (i < whole.size() && whole[i] != ',') continue;
        const std::size_t len = i - groupStart;
        if (first ? (len < 1 || len > 3) : len != 3) return false;
        first = false;
        groupStart = i + 1;
    }
    return true;
}

// Case-insensitive match where "*" stands for any run of characters.
bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    // Only the latest star is remembered. On a mismatch it takes one more character and matching
    // resumes behind it: "a*c" against "abcc" first ends too early at the third character, then
    // lets the star take "bc" and succeeds. A name used up while pattern characters other than
    // stars remain is no match.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && asciiUpper(pattern[p]) == asciiUpper(name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

} // namespace

std::string addcomma(std::string_view text)
{
    // A blank text comes back without a comma, so a list can be started from an empty text. That
    // test also keeps back() off an empty view.
    if (isBlankText(text) || text.back() == ',') return std::string(text);
    return std::string(text) + ",";
}

std::string addfs(std::string_view text)
{
    if (!text.empty() && text.back() == '/') return std::string(text);
    return std::string(text) + "/";
}

std::string addquotes(std::string_view text)
{
    if (!text.empty() && text.front() == '"' && text.back() == '"') return std::string(text);
    return "\"" + std::string(text) + "\"";
}

std::string proper(std::string_view text)
{
    std::string r = lower(text);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    for (std::size_t i = 0; i < r.size(); ++i)
        if (i == 0 || blank(r[i - 1])) r[i] = asciiUpper(r[i]);
    return r;
}

std::string stripchars(std::string_view text, std::string_view chars)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (chars.find(c) == std::string_view::npos) out += c;
    return out;
}

std::string striplastcrlf(std::string_view text)
{
    std::string_view s = rtrimView(text);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return std::string(s);
}

std::string justext2(std::string_view nameOrUrl)
{
    const std::size_t dot = nameOrUrl.rfind('.');
    if (dot == std::string_view::npos) return {};
    return std::string(nameOrUrl.substr(dot + 1));
}

bool wordsoccur(std::string_view words, std::string_view target, bool caseSensitive)
{
    // The target is folded once, and each word below in the same way. Words match as plain
    // substrings, so "art" occurs in "Cart".
    const std::string hay = caseSensitive ? std::string(target) : lower(target);
    bool tested = false;
    std::size_t start = 0;
    while (start <= words.size()) {
        std::size_t end = words.find(' ', start);
        if (end == std::string_view::npos) end = words.size();
        const std::string_view word = words.substr(start, end - start);
        start = end + 1;
        // Double blanks give empty words; these and a lone dash put no condition on the target.
        if (word.empty() || word == "-") continue;
        tested = true;
        const std::string needle = caseSensitive ? std::string(word) : lower(word);
        if (hay.find(needle) == std::string::npos) return false;
    }
    // False when there was no word to look for, so blank input does not match everything.
    return tested;
}

std::string andtoexpr(std::string_view clause, std::string_view expr)
{
    if (isBlankText(expr)) return std::string(clause);
    return std::string(expr) + " and " + std::string(clause);
}

std::string ortoexpr(std::string_view clause, std::string_view expr)
{
    if (isBlankText(expr)) return std::string(clause);
    // The earlier expression is put in parentheses and the new clause is not: "b = 2" joined with
    // "a = 1" gives "(b = 2) or a = 1".
    return "(" + std::string(expr) + ") or " + std::string(clause);
}

bool isnumericText(std::string_view s, bool allowLeadingZeros, bool disallowBlanks)
{
    // With blanks disallowed the text stays untrimmed, and a blank then fails in the loop like any
    // other foreign character.
    if (!disallowBlanks) s = trimBlanks(s);
    if (s.empty()) return false;
    bool seenDot = false, seenDigit = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '-' || c == '+' || c == '$') {
            if (i != 0) return false;
        } else if (isDigit(c)) {
            seenDigit = true;
        } else if (c == '.') {
            if (seenDot) return false;
            seenDot = true;
        } else if (c != ',') {
            return false;
        }
    }
    // "007" is refused as a code rather than a number, while "0" and "0.5" pass.
    if (s.size() > 1 && s[0] == '0' && !seenDot && !allowLeadingZeros) return false;
    // Texts without any digit ("-", "$", ",") keep passing as they always have.
    return !seenDigit || commasGroupThousands(s);
}

bool isnumeric(const Value& v, bool allowLeadingZeros, bool disallowBlanks)
{
    if (v.isNumber()) return true;
    return v.isText() && isnumericText(v.text(), allowLeadingZeros, disallowBlanks);
}

bool isdigitstr(std::string_view text) { return isnumericText(text, false, false); }

bool isbooleanText(std::string_view text)
{
    static constexpr std::string_view kWords[] = {"true", "false", "yes", "no", "1", "0",
                                                  ".t.",  ".f.",   "t",   "f",  "y", "n"};
    const std::string_view t = trimBlanks(text);
    // The longest word is "false": a longer text is none, and is not copied.
    char word[5];
    // The length test must come before the copy, which writes into a buffer of five bytes.
    if (t.empty() || t.size() > sizeof word) return false;
    for (std::size_t i = 0; i < t.size(); ++i) word[i] = asciiLower(t[i]);
    const std::string_view lowered(word, t.size());
    for (const std::string_view w : kWords)
        if (lowered == w) return true;
    return false;
}

bool isboolean(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Logical:
        return true;
    case Value::Kind::Integer:
        // Numbers count as logical at exactly 0 or 1, in line with the words "0" and "1" for
        // texts.
        return v.integer() == 0 || v.integer() == 1;
    case Value::Kind::Number:
        return v.number() == 0.0 || v.number() == 1.0;
    case Value::Kind::Text:
        return isbooleanText(v.text());
    default:
        return false;
    }
}

bool isvalidvarname(std::string_view text)
{
    for (char c : text)
        if (!isAsciiLetter(c) && !isDigit(c)) return false;
    return true;
}

bool isobject(const Value& v)
{
    try {
        if (!v.isText()) return v.isObject();
        const std::string& name = v.text();
        // isvalidvarname answers true for an empty text, so emptiness is tested separately. The
        // global is looked up after the name has passed both tests.
        if (name.empty() || !isvalidvarname(name) || !Globals::exists(name)) return false;
        return Globals::get(name).isObject();
    } catch (...) {
        return false;
    }
}

bool iseven(double n)
{
    if (!std::isfinite(n)) return false;
    // Fractions fail too: 2.5 halves and floors to 1, and twice that is 2. Negative numbers work,
    // as -4 gives -2 and then -4.
    return n == 2.0 * std::floor(n / 2.0);
}

Value emptyval(const Value& v)
{
    // The result keeps the kind of the input, so an Integer gives an integer zero and a Number a
    // floating one. Null and objects give a default Value.
    switch (v.kind()) {
    case Value::Kind::Logical: return Value(false);
    case Value::Kind::Integer: return Value(int64_t{0});
    case Value::Kind::Number: return Value(0.0);
    case Value::Kind::Currency: return Value(Currency{});
    case Value::Kind::Text: return Value(std::string());
    case Value::Kind::Date: return Value(Date{});
    case Value::Kind::DateTime: return Value(DateTime{});
    case Value::Kind::Null:
    case Value::Kind::Object: break;
    }
    return Value();
}

Value least(const std::vector<Value>& values)
{
    if (values.empty()) return Value(false);
    if (values.size() > 10)
        throw bkRuntimeError(err::TooManyArguments, "Too many arguments.");
    if (values.size() == 1) return values.front();
    std::size_t best = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i].isNumeric())
            throw bkRuntimeError(err::DataTypeMismatch, "Data type mismatch.");
        // The strict comparison keeps the first of equal values, and the result is the original
        // Value, not its double.
        if (values[i].toDouble() < values[best].toDouble()) best = i;
    }
    return values[best];
}

// Rounds towards positive infinity, so 1.2 gives 2 and -1.5 gives -1.
double roundup(double n) { return std::ceil(n); }

void relelike(std::string_view pattern)
{
    // A blank pattern would release every global, the application objects
    // included; that is never what a caller with an empty prefix meant.
    if (isBlankText(pattern)) return;
    std::string p(pattern);
    // "tmp" becomes "tmp*" and so works as a prefix. back() is defined here because blank patterns
    // have already returned.
    if (p.back() != '*') p += '*';
    for (const std::string& name : Globals::names())
        if (wildcardMatch(p, name)) Globals::release(name);
}

// Copies the accepted characters into num, tidies them and has from_chars convert the result. "
// -.5e3x" collects "-.5e3", becomes "-0.5e3" and gives -500; the "x" just ends the reading.
double val(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        // A plus sign is dropped, since from_chars does not accept a leading one.
        if (s[i] == '-') num += '-';
        ++i;
    }
    const std::size_t digitsStart = num.size();
    while (i < s.size() && (s[i] >= '0' && s[i] <= '9')) num += s[i++];
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        while (i < s.size() && (s[i] >= '0' && s[i] <= '9')) num += s[i++];
    }
    // digitsStart skips the sign, so "-", "." and "-." all count as no number.
    if (num.size() == digitsStart || num.substr(digitsStart) == ".") return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        std::string e = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) e += s[j++];
        // The exponent is gathered apart and joined on only when it has a digit, so "12east" reads
        // as 12.
        if (j < s.size() && (s[j] >= '0' && s[j] <= '9')) {
            while (j < s.size() && (s[j] >= '0' && s[j] <= '9')) e += s[j++];
            num += e;
        }
    }
    if (num[digitsStart] == '.') num.insert(digitsStart, "0");
    if (num.back() == '.') num.pop_back();
    double d = 0;
    auto r = std::from_chars(num.data(), num.data() + num.size(), d);
    // from_chars leaves d untouched when the value is out of range, so the result has to be made
    // here, with the sign of the text.
    if (r.ec == std::errc::result_out_of_range) {
        // Too small underflows to zero; too large is an infinity for the caller to refuse.
        const bool tiny = num.find("e-") != std::string::npos;
        const double mag = tiny ? 0.0 : HUGE_VAL;
        return num[0] == '-' ? -mag : mag;
    }
    return d;
}

} // namespace bk

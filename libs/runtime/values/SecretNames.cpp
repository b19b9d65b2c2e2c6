#include "SecretNames.h"

#include "Names.h"

#include <cstring>

namespace bk {

namespace {

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSpace(char c) { return isBlank(c) || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool isNameChar(char c) { return isAlnum(c) || c == '_' || c == '-' || c == '.'; }
// The characters of HTTP credentials (token68), padding aside.
bool isCredentialChar(char c) { return isAlnum(c) || std::strchr("-._~+/", c) != nullptr; }
bool endsAuthority(char c) { return isSpace(c) || std::strchr("/?#\"'<>", c) != nullptr; }

// Whether the text is base64 of something holding a colon: "user:password".
bool isBasicCredentials(std::string_view b64)
{
    static constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    while (!b64.empty() && b64.back() == '=') b64.remove_suffix(1);
    unsigned bits = 0;
    int count = 0;
    bool colon = false;
    for (char c : b64) {
        const std::size_t d = kDigits.find(c);
        if (d == std::string_view::npos) return false;
        bits = (bits << 6) | unsigned(d);
        count += 6;
        if (count >= 8) {
            count -= 8;
            if (char((bits >> count) & 0xFF) == ':') colon = true;
        }
    }
    return colon;
}

// The text with chosen spans, left to right, replaced by kRedacted.
class Masked {
public:
    explicit Masked(std::string_view in) : m_in(in) { m_out.reserve(in.size()); }
    // The end of the last masked span: nothing before it is looked at again.
    std::size_t done() const { return m_done; }
    void mask(std::size_t start, std::size_t end)
    {
        m_out.append(m_in.substr(m_done, start - m_done));
        m_out += kRedacted;
        m_done = end;
    }
    std::string text()
    {
        m_out.append(m_in.substr(m_done));
        return std::move(m_out);
    }

private:
    std::string_view m_in;
    std::string m_out;
    std::size_t m_done = 0;
};

// "scheme://userinfo@host": everything before the last "@" of the authority.
std::string withoutUserInfo(std::string_view in)
{
    Masked out(in);
    for (std::size_t p = in.find("://"); p != std::string_view::npos; p = in.find("://", p + 3)) {
        const std::size_t start = p + 3;
        std::size_t end = start;
        while (end < in.size() && !endsAuthority(in[end])) ++end;
        const std::size_t at = in.substr(start, end - start).rfind('@');
        if (at != std::string_view::npos) out.mask(start, start + at);
    }
    return out.text();
}

// "Bearer credentials" and "Basic credentials", the scheme in any case.
std::string withoutAuthCredentials(std::string_view in)
{
    Masked out(in);
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (i > 0 && isAlnum(in[i - 1])) continue;
        std::size_t schemeLength = 0;
        if (istartsWith(in.substr(i), "bearer")) schemeLength = 6;
        else if (istartsWith(in.substr(i), "basic")) schemeLength = 5;
        else continue;
        std::size_t start = i + schemeLength;
        if (start >= in.size() || !isBlank(in[start])) continue;
        while (start < in.size() && isBlank(in[start])) ++start;
        std::size_t end = start;
        while (end < in.size() && isCredentialChar(in[end])) ++end;
        while (end < in.size() && in[end] == '=') ++end;
        if (end == start) continue;
        if (schemeLength == 5 && !isBasicCredentials(in.substr(start, end - start))) continue;
        out.mask(start, end);
        i = end - 1;
    }
    return out.text();
}

// The end of a value opened by the quote or brace at start: past the
// closing one, a doubled one ('' and }}) or a backslash-escaped one staying
// inside, so that no tail of the value is left in clear.
std::size_t quotedEnd(std::string_view in, std::size_t start)
{
    const char close = in[start] == '{' ? '}' : in[start];
    for (std::size_t i = start + 1; i < in.size(); ++i) {
        if (in[i] == '\\' && close != '}' && i + 1 < in.size()) {
            ++i;
            continue;
        }
        if (in[i] != close) continue;
        if (i + 1 < in.size() && in[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return in.size();
}

// The value of "name=value" and of "name: value" (a header, a JSON member,
// "Password:value") when the name is secret-like.
std::string withoutSecretPairs(std::string_view in)
{
    Masked out(in);
    for (std::size_t p = in.find_first_of("=:"); p != std::string_view::npos; p = in.find_first_of("=:", p + 1)) {
        const bool colon = in[p] == ':';
        if (colon) {
            // "scheme://", "a::b": not a pair.
            if (in.substr(p + 1).starts_with("//") || (p + 1 < in.size() && in[p + 1] == ':')) {
                ++p;
                continue;
            }
        } else {
            // A comparison ("==", "!=", "<=", ">="), not an assignment.
            if (p + 1 < in.size() && in[p + 1] == '=') {
                ++p;
                continue;
            }
            if (p > 0 && std::strchr("!<>=", in[p - 1]) != nullptr) continue;
        }
        std::size_t nameEnd = p;
        while (nameEnd > out.done() && isBlank(in[nameEnd - 1])) --nameEnd;
        // A quoted name: "password": "x".
        if (colon && nameEnd > out.done() && (in[nameEnd - 1] == '"' || in[nameEnd - 1] == '\'')) --nameEnd;
        std::size_t nameStart = nameEnd;
        while (nameStart > out.done() && isNameChar(in[nameStart - 1])) --nameStart;
        if (nameStart == nameEnd || !isSecretName(in.substr(nameStart, nameEnd - nameStart))) continue;
        // A host and port ("//auth.example.com:443", "user@auth.host:22").
        if (colon && nameStart > 0 && (in[nameStart - 1] == '/' || in[nameStart - 1] == '@')) continue;

        std::size_t start = p + 1;
        while (start < in.size() && isBlank(in[start])) ++start;
        if (start >= in.size()) break;
        const std::string_view rest = in.substr(start);
        if (rest.starts_with(kRedacted)) continue;
        // "Authorization: Bearer x": the credentials are masked on their own.
        if (colon && (istartsWith(rest, "bearer ") || istartsWith(rest, "basic "))) continue;
        std::size_t end = start;
        const char open = in[start];
        if (open == '{' || open == '\'' || open == '"') {
            end = quotedEnd(in, start);
        } else {
            const char* stops = colon ? ";&,}]<>\"'" : ";&";
            while (end < in.size() && !isSpace(in[end]) && std::strchr(stops, in[end]) == nullptr) ++end;
        }
        if (end == start) continue;
        out.mask(start, end);
        p = end - 1;
    }
    return out.text();
}

// The content of an element named like a secret: <Password>x</Password>.
std::string withoutSecretElements(std::string_view in)
{
    Masked out(in);
    for (std::size_t p = in.find('<'); p != std::string_view::npos; p = in.find('<', p + 1)) {
        std::size_t nameEnd = p + 1;
        while (nameEnd < in.size() && isNameChar(in[nameEnd])) ++nameEnd;
        if (nameEnd == p + 1 || !isSecretName(in.substr(p + 1, nameEnd - p - 1))) continue;
        const std::size_t tagEnd = in.find('>', nameEnd);
        if (tagEnd == std::string_view::npos || in[tagEnd - 1] == '/') continue;
        const std::size_t start = tagEnd + 1;
        const std::size_t end = in.find('<', start);
        if (end == std::string_view::npos || end == start) continue;
        if (in.substr(start, end - start) == kRedacted) continue;
        out.mask(start, end);
        p = end - 1;
    }
    return out.text();
}

} // namespace

bool isSecretName(std::string_view name)
{
    // "pass" takes in password and passphrase, "auth" authorization.
    static const char* const kWords[] = {"pass", "pwd",        "secret",     "token",   "key",
                                         "auth", "credential", "connection", "connstr", "dsn"};
    const std::string l = lower(name);
    for (const char* w : kWords)
        if (l.find(w) != std::string::npos) return true;
    return false;
}

std::string redactSecrets(std::string_view text)
{
    return withoutSecretElements(withoutSecretPairs(withoutAuthCredentials(withoutUserInfo(text))));
}

} // namespace bk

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

// The value of name=value when the name is secret-like.
std::string withoutSecretPairs(std::string_view in)
{
    Masked out(in);
    for (std::size_t p = in.find('='); p != std::string_view::npos; p = in.find('=', p + 1)) {
        // A comparison ("==", "!=", "<=", ">="), not an assignment.
        if (p + 1 < in.size() && in[p + 1] == '=') {
            ++p;
            continue;
        }
        if (p > 0 && std::strchr("!<>=", in[p - 1]) != nullptr) continue;
        std::size_t nameEnd = p;
        while (nameEnd > out.done() && isBlank(in[nameEnd - 1])) --nameEnd;
        std::size_t nameStart = nameEnd;
        while (nameStart > out.done() && isNameChar(in[nameStart - 1])) --nameStart;
        if (nameStart == nameEnd || !isSecretName(in.substr(nameStart, nameEnd - nameStart))) continue;

        std::size_t start = p + 1;
        while (start < in.size() && isBlank(in[start])) ++start;
        if (start >= in.size()) break;
        if (in.substr(start).starts_with(kRedacted)) continue;
        std::size_t end = start;
        const char open = in[start];
        if (open == '{' || open == '\'' || open == '"') {
            const std::size_t close = in.find(open == '{' ? '}' : open, start + 1);
            end = close == std::string_view::npos ? in.size() : close + 1;
        } else {
            while (end < in.size() && !isSpace(in[end]) && in[end] != ';' && in[end] != '&') ++end;
        }
        if (end == start) continue;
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
    return withoutSecretPairs(withoutAuthCredentials(withoutUserInfo(text)));
}

} // namespace bk

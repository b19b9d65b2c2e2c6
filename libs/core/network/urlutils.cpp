#include "urlutils.h"

#include "Names.h"

#include <algorithm>
#include <cctype>

namespace bk {

RecordPtr crackUrl(std::string_view url)
{
    // The query is cut first, so a "://" inside it never passes for a scheme.
    std::string query;
    if (auto q = url.find('?'); q != std::string_view::npos) {
        query = std::string(url.substr(q));
        url = url.substr(0, q);
    }
    const auto sep = url.find("://");
    if (sep == std::string_view::npos) return nullptr;

    std::string protocol(url.substr(0, sep));
    std::transform(protocol.begin(), protocol.end(), protocol.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const char* port = protocol == "https" ? "443" : protocol == "ftp" ? "21" : "80";

    const std::string_view rest = url.substr(sep + 3);
    const auto slash = rest.find('/');
    const std::string_view server = slash == std::string_view::npos ? rest : rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

    auto parts = Record::make();
    parts->set("cProtocol", protocol);
    parts->set("cServer", server);
    parts->set("cPath", path);
    parts->set("cQueryString", query);
    parts->set("cPort", port);
    parts->set("cUserName", "");
    parts->set("cPassword", "");
    return parts;
}

std::string justdomainurl(std::string_view url)
{
    std::string text(url);
    while (std::count(text.begin(), text.end(), '/') > 2) text.erase(text.rfind('/'));
    return text;
}

std::string justhost(std::string_view url)
{
    const auto start = url.find("//");
    if (start == std::string_view::npos) return {};
    const std::string_view rest = url.substr(start + 2);
    return std::string(rest.substr(0, rest.find('/')));
}

std::string percentEncode(std::string_view text, std::string_view alsoKeep)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~' || alsoKeep.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string headerValue(std::string_view headers, std::string_view name)
{
    std::string found;
    std::size_t pos = 0;
    while (pos < headers.size()) {
        std::size_t end = headers.find('\n', pos);
        if (end == std::string_view::npos) end = headers.size();
        std::string_view line = headers.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view key = line.substr(0, colon);
        while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
        if (!iequals(key, name)) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        found = std::string(value);
    }
    return found;
}

} // namespace bk

#include "QbMessageSchema.h"

#include <mutex>
#include <vector>

std::shared_ptr<const QbMessageSchema> QbMessageSchema::forVersion(const std::string& folder, const std::string& version)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const QbMessageSchema>> cache;
    std::string digits;
    for (char c : version)
        if (c != '.') digits += c;
    const std::string path = folder + "/qbxmlops" + digits + ".xml";
    std::lock_guard lock(mutex);
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    auto schema = std::shared_ptr<QbMessageSchema>(new QbMessageSchema());
    if (!schema->m_doc.load_file(path.c_str())) {
        cache[path] = nullptr;
        return nullptr;
    }
    const pugi::xml_node root = schema->m_doc.child("QBXML");
    for (pugi::xml_node rq : root.child("QBXMLMsgsRq").children()) schema->m_requests.emplace(rq.name(), rq);
    for (pugi::xml_node rs : root.child("QBXMLMsgsRs").children()) schema->m_responses.emplace(rs.name(), rs);
    cache[path] = schema;
    return schema;
}

std::string QbMessageSchema::check(const pugi::xml_node& request) const
{
    auto it = m_requests.find(request.name());
    if (it == m_requests.end()) return std::string("unknown request ") + request.name();
    return checkElement(request, it->second, request.name());
}

pugi::xml_node QbMessageSchema::retTemplate(const std::string& response, const std::string& ret) const
{
    auto it = m_responses.find(response);
    return it == m_responses.end() ? pugi::xml_node() : it->second.child(ret.c_str());
}

std::string QbMessageSchema::checkElement(const pugi::xml_node& sent, const pugi::xml_node& described,
                                          const std::string& where) const
{
    for (pugi::xml_attribute a : sent.attributes())
        if (!described.attribute(a.name())) return where + ": unknown attribute " + a.name();
    std::vector<pugi::xml_node> allowed;
    for (pugi::xml_node c : described.children())
        if (c.type() == pugi::node_element) allowed.push_back(c);
    const bool describedLeaf = allowed.empty();
    std::size_t at = 0;
    for (pugi::xml_node c : sent.children()) {
        if (c.type() != pugi::node_element) continue;
        if (describedLeaf) return where + ": " + c.name() + " inside a value element";
        // The first description of that name at or after the current place:
        // repetition stays in place, going back is out of order.
        std::size_t found = allowed.size();
        for (std::size_t i = at; i < allowed.size(); ++i)
            if (std::string(allowed[i].name()) == c.name()) {
                found = i;
                break;
            }
        if (found == allowed.size()) {
            for (std::size_t i = 0; i < at; ++i)
                if (std::string(allowed[i].name()) == c.name()) return where + ": " + c.name() + " out of order";
            return where + ": unknown element " + c.name();
        }
        at = found;
        const std::string inner = checkElement(c, allowed[found], where + "/" + c.name());
        if (!inner.empty()) return inner;
    }
    return {};
}

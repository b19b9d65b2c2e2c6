/*
 * Reads an indented text table into a pugixml tree and checks request elements against it.
 * cached() loads a table once per path, indexes its request and response elements by name and
 * hands out the same object from then on. check() walks a sent element and its description side by
 * side and returns the first difference as text. The maps hold node handles into m_doc, so they
 * are good only while the schema object lives.
 */
#include "QbMessageSchema.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

std::shared_ptr<const QbMessageSchema> QbMessageSchema::forVersion(const std::string& folder, const std::string& version)
{
    std::string digits;
    for (char c : version)
        if (c != '.') digits += c;
    return cached(folder + "/qbxml" + digits + ".txt", "QBXMLMsgsRq", "QBXMLMsgsRs");
}

std::shared_ptr<const QbMessageSchema> QbMessageSchema::forPointOfSale(const std::string& folder)
{
    return cached(folder + "/qbposxml30.txt", "QBPOSXMLMsgsRq", "QBPOSXMLMsgsRs");
}

std::shared_ptr<const QbMessageSchema> QbMessageSchema::cached(const std::string& path, const char* requests,
                                                               const char* responses)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const QbMessageSchema>> cache;
    // Held through the load as well, so two threads asking for the same path cannot both parse it.
    std::lock_guard lock(mutex);
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    auto schema = std::shared_ptr<QbMessageSchema>(new QbMessageSchema());
    if (!schema->load(path) || !schema->m_doc.first_child().child(requests) ||
        !schema->m_doc.first_child().child(responses)) {
        // A failure is cached too: later calls for this path get null without trying the file
        // again, even if it has appeared since.
        cache[path] = nullptr;
        return nullptr;
    }
    const pugi::xml_node root = schema->m_doc.first_child();
    for (pugi::xml_node rq : root.child(requests).children()) schema->m_requests.emplace(rq.name(), rq);
    for (pugi::xml_node rs : root.child(responses).children()) schema->m_responses.emplace(rs.name(), rs);
    cache[path] = schema;
    return schema;
}

bool QbMessageSchema::load(const std::string& path)
{
    std::ifstream in(path);
    if (!in) return false;
    // One element a line, two spaces of indent a level, then its name and
    // its attributes as "@name".
    std::vector<pugi::xml_node> open{m_doc.append_child("Table")};
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) continue;
        const std::size_t depth = indent / 2;
        // The open list runs from the root to the last element read, so a line may go at most one
        // level deeper. After a line at depth 1 it has three entries: an indent of 4 (depth 2) is
        // accepted, an indent of 6 (depth 3) fails the load.
        if (indent % 2 != 0 || depth + 1 > open.size()) return false;
        open.resize(depth + 1);
        std::istringstream words(line.substr(indent));
        std::string name, word;
        words >> name;
        pugi::xml_node element = open.back().append_child(name.c_str());
        while (words >> word) {
            if (word.size() > 1 && word[0] == '@') element.append_attribute(word.c_str() + 1);
            // A member of a choice that repeats; kept apart from the attributes a request may carry.
            if (word.size() > 1 && word[0] == '|') m_choiceOf[element.internal_object()] = word.substr(1);
        }
        open.push_back(element);
    }
    return true;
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
        // repetition stays in place, going back is out of order, but the
        // members of a repeating choice come in any order among themselves.
        std::size_t from = at;
        // Example: A, then B and C of one choice, then D. After C, at is 2 and from steps back to
        // 1, so B is still accepted. After D no choice applies, from stays 3 and B is reported as
        // out of order.
        if (const std::string choice = choiceOf(allowed.empty() ? pugi::xml_node() : allowed[at]); !choice.empty())
            while (from > 0 && choiceOf(allowed[from - 1]) == choice) --from;
        std::size_t found = allowed.size();
        for (std::size_t i = from; i < allowed.size(); ++i)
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
    // Only what was sent is examined: a described element missing from the request is not
    // reported.
    return {};
}

std::string QbMessageSchema::choiceOf(const pugi::xml_node& described) const
{
    // Keyed by the node's address inside m_doc. A null node has a null address, which load() does
    // not store, so it yields no choice.
    const auto it = m_choiceOf.find(described.internal_object());
    return it == m_choiceOf.end() ? std::string() : it->second;
}

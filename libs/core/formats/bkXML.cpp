/*
 * Wraps one XML element together with the document that holds it. loadxml fills the wrapper in
 * place, while createElement, wrap and selectSingleNode return new wrappers with documents of
 * their own. m_node is a handle into m_doc, so the two must be changed together.
 */
#include "bkXML.h"

#include "xmlescape.h"

bkXML::bkXML(QObject* parent) : bkSession(parent), m_doc(std::make_shared<pugi::xml_document>())
{
    m_name = QStringLiteral("bkXML");
}

bool bkXML::loadxml(std::string_view xmlText)
{
    cErrorText.clear();
    return bk::loadXmlRoot(xmlText, m_doc, m_node, cErrorText);
}

std::shared_ptr<bkXML> bkXML::createElement(std::string_view tag) const
{
    auto w = std::make_shared<bkXML>();
    w->m_node = w->m_doc->append_child(std::string(tag).c_str());
    return w;
}

// False when either wrapper is still empty or the copy could not be made.
bool bkXML::appendChild(const bkXML& other)
{
    if (!m_node || !other.m_node) return false;
    return static_cast<bool>(m_node.append_copy(other.m_node));
}

std::shared_ptr<bkXML> bkXML::selectSingleNode(std::string_view path) const
{
    if (!m_node) return nullptr;
    pugi::xml_node cur = m_node;
    bool any = false;
    std::size_t pos = 0;
    // Empty steps are skipped, so "/a//b/" finds the same node as "a/b". A path without a single
    // name gives null rather than the wrapped element itself.
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view seg = path.substr(pos, slash - pos);
        pos = slash + 1;
        while (!seg.empty() && (seg.front() == ' ' || seg.front() == '\t')) seg.remove_prefix(1);
        while (!seg.empty() && (seg.back() == ' ' || seg.back() == '\t')) seg.remove_suffix(1);
        if (seg.empty()) continue;
        cur = cur.child(std::string(seg).c_str());
        if (!cur) return nullptr;
        any = true;
    }
    return any ? wrap(cur) : nullptr;
}

std::shared_ptr<bkXML> bkXML::wrap(pugi::xml_node node) const
{
    if (!node) return nullptr;
    auto w = std::make_shared<bkXML>();
    // Copying into the new wrapper's document keeps the result usable after this one is gone.
    w->m_node = w->m_doc->append_copy(node);
    return w;
}

std::string bkXML::xml() const { return bk::xmlText(m_node); }

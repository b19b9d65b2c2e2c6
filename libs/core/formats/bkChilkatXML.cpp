#include "bkChilkatXML.h"

#include "xmlescape.h"

bkChilkatXML::bkChilkatXML(QObject* parent) : bkCustom(parent), m_doc(std::make_shared<pugi::xml_document>())
{
    m_name = QStringLiteral("bkChilkatXML");
}

bool bkChilkatXML::loadxml(std::string_view xmlText)
{
    cErrorText.clear();
    return bk::loadXmlRoot(xmlText, m_doc, m_node, cErrorText);
}

std::string bkChilkatXML::getAttribute(std::string_view name) const
{
    return m_node ? std::string(m_node.attribute(std::string(name).c_str()).value()) : std::string();
}

std::shared_ptr<bkChilkatXML> bkChilkatXML::selectSingleNode(std::string_view path) const
{
    if (!m_node) return nullptr;
    const std::size_t slash = path.rfind('/');
    std::string tag(slash == std::string_view::npos ? path : path.substr(slash + 1));
    while (!tag.empty() && tag.back() == ' ') tag.pop_back();
    while (!tag.empty() && tag.front() == ' ') tag.erase(0, 1);
    if (tag.empty()) return nullptr;
    const pugi::xml_node found =
        m_node.find_node([&tag](pugi::xml_node n) { return n.type() == pugi::node_element && tag == n.name(); });
    return wrapNode(found);
}

std::shared_ptr<bkChilkatXML> bkChilkatXML::wrapNode(pugi::xml_node node) const
{
    if (!node) return nullptr;
    auto w = std::make_shared<bkChilkatXML>();
    w->m_node = w->m_doc->append_copy(node);
    return w;
}

std::string bkChilkatXML::xml() const { return bk::xmlText(m_node); }

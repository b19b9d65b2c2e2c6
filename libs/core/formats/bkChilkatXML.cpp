/*
 * Wraps one element of a pugixml document for searching, reading and building. A handle holds the
 * document together with the element, because the node alone does not keep its tree alive.
 * Searches hand out copies in documents of their own, while newChild and firstChild hand out
 * handles into this same document, so edits through those show here. The building calls start a
 * document through clear when the handle is still empty.
 */
#include "bkChilkatXML.h"

#include "xmlescape.h"

#include <sstream>

// The document exists from the start, since wrapNode appends to that of a new handle; the element
// stays null until something is loaded or built.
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
    return wrapNode(findNode(path));
}

pugi::xml_node bkChilkatXML::findNode(std::string_view path) const { return findNodeBelow(m_node, path); }

pugi::xml_node bkChilkatXML::findNodeBelow(const pugi::xml_node& below, std::string_view path)
{
    if (!below) return {};
    // For "a/b/c" only "c" is searched for, wherever it stands; "a" and "b" are not checked. A
    // path ending in a slash finds nothing.
    const std::size_t slash = path.rfind('/');
    std::string tag(slash == std::string_view::npos ? path : path.substr(slash + 1));
    while (!tag.empty() && tag.back() == ' ') tag.pop_back();
    while (!tag.empty() && tag.front() == ' ') tag.erase(0, 1);
    if (tag.empty()) return {};
    // The search goes depth first and leaves out the starting element itself; names must match in
    // letter case.
    return below.find_node([&tag](pugi::xml_node n) { return n.type() == pugi::node_element && tag == n.name(); });
}

std::shared_ptr<bkChilkatXML> bkChilkatXML::wrapNode(pugi::xml_node node) const
{
    if (!node) return nullptr;
    auto w = std::make_shared<bkChilkatXML>();
    w->m_node = w->m_doc->append_copy(node);
    return w;
}

std::string bkChilkatXML::xml() const { return bk::xmlText(m_node); }

std::string bkChilkatXML::content() const { return m_node ? std::string(m_node.text().get()) : std::string(); }

std::string bkChilkatXML::getXml() const
{
    if (!m_node) return {};
    std::ostringstream os;
    os << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    m_node.print(os, "    ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return os.str();
}

void bkChilkatXML::clear()
{
    cErrorText.clear();
    // A new document replaces the old one instead of emptying it, so handles that share the old
    // one keep a valid tree.
    m_doc = std::make_shared<pugi::xml_document>();
    m_node = m_doc->append_child("unnamed");
}

std::string bkChilkatXML::tag() const { return m_node ? std::string(m_node.name()) : std::string(); }

void bkChilkatXML::setTag(std::string_view tag)
{
    // An empty tag on an empty handle still creates the document, whose root then stays "unnamed".
    if (!m_node) clear();
    if (!tag.empty()) m_node.set_name(std::string(tag).c_str());
}

std::shared_ptr<bkChilkatXML> bkChilkatXML::shareNode(pugi::xml_node node) const
{
    if (!node) return nullptr;
    auto w = std::make_shared<bkChilkatXML>();
    // Sharing the document keeps the element valid even after the parent handle is destroyed or
    // cleared.
    w->m_doc = m_doc;
    w->m_node = node;
    return w;
}

std::shared_ptr<bkChilkatXML> bkChilkatXML::newChild(std::string_view tag, std::string_view text)
{
    if (tag.empty()) return nullptr;
    if (!m_node) clear();
    pugi::xml_node child = m_node.append_child(std::string(tag).c_str());
    if (!text.empty()) child.text().set(std::string(text).c_str());
    return shareNode(child);
}

std::shared_ptr<bkChilkatXML> bkChilkatXML::firstChild() const
{
    if (!m_node) return nullptr;
    // Text and comments ahead of the first element are passed over.
    for (pugi::xml_node c = m_node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return shareNode(c);
    return nullptr;
}

int bkChilkatXML::numChildren() const
{
    int n = 0;
    if (m_node)
        for (pugi::xml_node c = m_node.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) ++n;
    return n;
}

bool bkChilkatXML::addChildTree(const bkChilkatXML& tree)
{
    if (!tree.m_node) return false;
    if (!m_node) clear();
    // The copy is deep, so later changes to the other tree do not show here; a refused append
    // yields a null node and so false.
    return bool(m_node.append_copy(tree.m_node));
}

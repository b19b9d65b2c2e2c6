#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

// A handle on one XML element that finds nodes by tag anywhere below it.
// Found nodes are copies, as with bkXML.
class bkChilkatXML {
public:
    bkChilkatXML();

    pugi::xml_node oXML() const { return m_node; }
    std::string cErrorText;

    bool loadxml(std::string_view xmlText);
    // Empty when the element has no such attribute.
    std::string getAttribute(std::string_view name) const;
    // Only the last step of the path counts: the first element with that tag
    // anywhere below the wrapped element, in document order.
    std::shared_ptr<bkChilkatXML> selectSingleNode(std::string_view path) const;
    std::shared_ptr<bkChilkatXML> wrapNode(pugi::xml_node node) const;
    std::string xml() const;

private:
    std::shared_ptr<pugi::xml_document> m_doc;
    pugi::xml_node m_node;
};

#pragma once

#include "bkCustom.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

// A handle on one XML element that finds nodes by tag anywhere below it.
// Found nodes are copies, as with bkXML. A plain object without a private
// data session: it reads no tables.
class bkChilkatXML : public bkCustom {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(bkChilkatXML)

public:
    explicit bkChilkatXML(QObject* parent = nullptr);

    pugi::xml_node oXML() const { return m_node; }
    std::string cErrorText;

    Q_INVOKABLE bool loadxml(std::string_view xmlText);
    // Empty when the element has no such attribute.
    Q_INVOKABLE std::string getAttribute(std::string_view name) const;
    // Only the last step of the path counts: the first element with that tag
    // anywhere below the wrapped element, in document order.
    Q_INVOKABLE std::shared_ptr<bkChilkatXML> selectSingleNode(std::string_view path) const;
    // The element selectSingleNode would copy out, where it stands in this
    // document; empty when there is none.
    pugi::xml_node findNode(std::string_view path) const;
    // The first element below `below` named as the path's last step.
    static pugi::xml_node findNodeBelow(const pugi::xml_node& below, std::string_view path);
    Q_INVOKABLE std::shared_ptr<bkChilkatXML> wrapNode(pugi::xml_node node) const;
    Q_INVOKABLE std::string xml() const;

    // The building and reading calls of the component's XML document; the
    // handle wraps the document's root element, so a loaded or cleared
    // object is one whole document.
    // The text of the wrapped element, its descendants' texts joined.
    Q_INVOKABLE std::string content() const;
    // The document with its XML declaration.
    Q_INVOKABLE std::string getXml() const;
    // An empty document with a root element named "unnamed".
    Q_INVOKABLE void clear();
    Q_INVOKABLE std::string tag() const;
    Q_INVOKABLE void setTag(std::string_view tag);
    // A new last child element with the text as content; null for an empty tag.
    Q_INVOKABLE std::shared_ptr<bkChilkatXML> newChild(std::string_view tag, std::string_view text);
    Q_INVOKABLE std::shared_ptr<bkChilkatXML> firstChild() const;
    // Child elements only: text and comments are not counted.
    Q_INVOKABLE int numChildren() const;
    // A copy of the other object's element as the new last child.
    Q_INVOKABLE bool addChildTree(const bkChilkatXML& tree);

private:
    // A handle on an element of this object's own document, not a copy.
    std::shared_ptr<bkChilkatXML> shareNode(pugi::xml_node node) const;

    std::shared_ptr<pugi::xml_document> m_doc;
    pugi::xml_node m_node;
};

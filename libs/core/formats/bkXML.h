#pragma once

#include "bkSession.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

// A document-object-model style handle on one XML element. Every wrapper owns
// its own copy of the XML, so changes to a node found by selectSingleNode do
// not reach the document it came from.
class bkXML : public bkSession {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(bkXML)

public:
    explicit bkXML(QObject* parent = nullptr);

    // The wrapped element (null until loaded or made).
    pugi::xml_node oCKXML() const { return m_node; }
    std::string cErrorText;

    // True when the text was parsed; the wrapped node is its root element.
    Q_INVOKABLE bool loadxml(std::string_view xmlText);
    // A new wrapper of a new empty element named tag.
    Q_INVOKABLE std::shared_ptr<bkXML> createElement(std::string_view tag) const;
    // Adds a copy of the other wrapper's element as the last child.
    Q_INVOKABLE bool appendChild(const bkXML& other);
    // Follows the path step by step from the wrapped element ("a/b/c": the
    // first child a, its first child b, ...); the element's own tag is not
    // part of the path. Null when a step finds nothing.
    Q_INVOKABLE std::shared_ptr<bkXML> selectSingleNode(std::string_view path) const;
    Q_INVOKABLE std::shared_ptr<bkXML> wrap(pugi::xml_node node) const;
    // The XML text of the wrapped element.
    Q_INVOKABLE std::string xml() const;

private:
    std::shared_ptr<pugi::xml_document> m_doc;
    pugi::xml_node m_node;
};

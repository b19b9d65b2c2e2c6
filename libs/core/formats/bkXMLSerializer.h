#pragma once

#include "Record.h"
#include "Value.h"
#include "bkSession.h"

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>

// Reads XML into plain data objects (bk::Record) and lists (bk::Collection).
// Every leaf value is text; attributes are read only by the older
// deserializeNode rules.
class bkXMLSerializer : public bkSession {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(bkXMLSerializer)
    Q_PROPERTY(bool lIncludeRootTagAsProperty MEMBER lIncludeRootTagAsProperty)
    Q_PROPERTY(bool lIgnoreAttributes MEMBER lIgnoreAttributes)

public:
    explicit bkXMLSerializer(QObject* parent = nullptr);

    // The result is an object with one member named after the start element.
    bool lIncludeRootTagAsProperty = true;
    bool lIgnoreAttributes = true;
    // Why the last deserializeXML gave null: empty when the tag was simply
    // not found.
    std::string cErrorText;
    // Progress of long documents in deserializeNode.
    std::function<void(const std::string&)> onTrace;

    // The tree of the whole document, or of the first element with the tag
    // below the root. Null when the tag does not occur, and null with
    // cErrorText set when the text is not well-formed XML: a broken response
    // must never read as a valid empty answer.
    Q_INVOKABLE bk::Value deserializeXML(std::string_view xml, std::string_view tag = {});
    Q_INVOKABLE bk::Value deserializeNode2(pugi::xml_node node);
    Q_INVOKABLE bk::RecordPtr deserializeNode(pugi::xml_node node);

protected:
    pugi::xml_node getNodeByName(pugi::xml_node node, std::string_view tag) const;
    bk::Value getFieldValue(pugi::xml_node leaf) const;
    bk::RecordPtr getAttributeObject(pugi::xml_node node) const;

private:
    bk::Value childValue(pugi::xml_node child);
    unsigned m_elements = 0;
};

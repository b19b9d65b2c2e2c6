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
    Q_INVOKABLE std::shared_ptr<bkChilkatXML> wrapNode(pugi::xml_node node) const;
    Q_INVOKABLE std::string xml() const;

private:
    std::shared_ptr<pugi::xml_document> m_doc;
    pugi::xml_node m_node;
};

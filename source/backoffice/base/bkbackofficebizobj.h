#pragma once

#include "bkCustom.h"

#include <pugixml.hpp>

#include <QString>

#include <memory>
#include <vector>

class bkXMLBuilder;

// The base of the back-office order writers: reading values out of the
// web-order document's elements (HTML-decoded, as the order table wrote
// them escaped) and finding an order again in a list of them.
class bkbackofficebizobj : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(QString cObjectNode MEMBER m_cObjectNode)

public:
    using NodeList = std::vector<pugi::xml_node>;

    explicit bkbackofficebizobj(QObject* parent = nullptr);
    ~bkbackofficebizobj() override;

    // The first element whose InvoiceNumber text equals the number, trailing
    // blanks ignored on both sides; an empty node when none does.
    pugi::xml_node getInvoiceNode(const NodeList& nodes, const QString& invoiceNumber);

    // The text of the child at the path (element names with case), HTML-
    // decoded, cut to maxLength characters when that is above 0; empty when
    // there is no such child.
    QString getNodeValue(const pugi::xml_node& element, const QString& path, int maxLength = 0);
    // The same on XML text: the element cObjectNode of the parsed text.
    QString getNodeValue(const QString& xmlText, const QString& path, int maxLength = 0);

    QString cObjectNode() const { return m_cObjectNode; }
    bkXMLBuilder* oXMLBuilder();

protected:
    QString m_cObjectNode;
};

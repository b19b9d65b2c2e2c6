/*
 * Finds orders in a list of XML elements and reads values out of them as plain text. Both jobs
 * gather an element's text with the same recursive helper; values are then HTML-decoded and cut,
 * while order numbers are compared undecoded.
 */
#include "bkbackofficebizobj.h"

#include "bkXMLBuilder.h"

namespace {

// The element's text: every text and CDATA piece under it, in order.
std::string textOf(const pugi::xml_node& node)
{
    // Nested elements add their text in place: <A>12<B>3</B></A> gives 123. Comments and other
    // node types add nothing.
    std::string out;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
        else if (n.type() == pugi::node_element) out += textOf(n);
    }
    return out;
}

// Strips blanks only, at the end only; tabs and leading blanks stay significant.
QString rtrimmed(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    return s.left(n);
}

} // namespace

bkbackofficebizobj::bkbackofficebizobj(QObject* parent) : bkCustom(parent)
{
    m_name = QStringLiteral("bkbackofficebizobj");
}

bkbackofficebizobj::~bkbackofficebizobj() = default;

bkXMLBuilder* bkbackofficebizobj::oXMLBuilder()
{
    return qobject_cast<bkXMLBuilder*>(getObjectRef(QStringLiteral("xmlBuilder"), QStringLiteral("oXMLBuilder")));
}

pugi::xml_node bkbackofficebizobj::getInvoiceNode(const NodeList& nodes, const QString& invoiceNumber)
{
    const QString wanted = rtrimmed(invoiceNumber);
    // An order without an InvoiceNumber has empty text here, so it matches an empty or blank
    // number.
    for (const pugi::xml_node& n : nodes)
        if (rtrimmed(QString::fromStdString(textOf(n.child("InvoiceNumber")))) == wanted) return n;
    return {};
}

QString bkbackofficebizobj::getNodeValue(const pugi::xml_node& element, const QString& path, int maxLength)
{
    if (!element) return {};
    const pugi::xpath_node found = element.select_node(path.toStdString().c_str());
    if (!found.node()) return {};
    std::string text = textOf(found.node());
    // Decoding comes before the cut so that the limit counts real characters: A&amp;B cut to 3
    // gives A&B, not A&a. Without a builder the text stays undecoded.
    if (bkXMLBuilder* b = oXMLBuilder()) text = b->htmlDecode(text);
    QString value = QString::fromStdString(text);
    if (maxLength > 0) value = value.left(maxLength);
    return value;
}

QString bkbackofficebizobj::getNodeValue(const QString& xmlText, const QString& path, int maxLength)
{
    pugi::xml_document doc;
    if (!doc.load_string(xmlText.toStdString().c_str())) return {};
    // The root element must be named as m_cObjectNode says; any other root gives an empty value.
    return getNodeValue(doc.child(m_cObjectNode.toStdString().c_str()), path, maxLength);
}

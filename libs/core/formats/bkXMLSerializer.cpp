/*
 * Turns XML into nested records, collections and text values. deserializeXML parses the text,
 * optionally finds a starting element, and passes it to deserializeNode2, which recurses through
 * childValue and drops wrapper levels. deserializeNode is a second entry point for a parsed node:
 * it always returns a record, keeps the name of repeated children and can include the attributes
 * of leaves. Both choose between list and record by comparing the names of the first two child
 * elements, and both let the event loop run during long input.
 */
#include "bkXMLSerializer.h"

#include "AppServices.h"

#include <QCoreApplication>

namespace {

// Text and comments don't count, so an element holding nothing else is treated as a leaf.
bool hasChildElements(pugi::xml_node n)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return true;
    return false;
}

pugi::xml_node firstElement(pugi::xml_node n)
{
    pugi::xml_node c = n.first_child();
    while (c && c.type() != pugi::node_element) c = c.next_sibling();
    return c;
}

pugi::xml_node nextElement(pugi::xml_node n)
{
    pugi::xml_node c = n.next_sibling();
    while (c && c.type() != pugi::node_element) c = c.next_sibling();
    return c;
}

// Joins the element's own text and CDATA pieces in order; text inside child elements is not
// included.
std::string textContent(pugi::xml_node n)
{
    std::string s;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
    return s;
}

bk::Value obj(const std::shared_ptr<bk::Object>& o) { return bk::Value(o); }

} // namespace

bkXMLSerializer::bkXMLSerializer(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkXMLSerializer");
}

bk::Value bkXMLSerializer::deserializeXML(std::string_view xml, std::string_view tag)
{
    cErrorText.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result res =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!res) {
        cErrorText = std::string("XML parse error: ") + res.description() + " at offset " + std::to_string(res.offset);
        return bk::Value();
    }
    pugi::xml_node start = doc.document_element();
    if (!start) {
        cErrorText = "XML parse error: no root element";
        return bk::Value();
    }
    if (!tag.empty()) {
        start = getNodeByName(start, tag);
        // A tag that isn't found gives a null value with cErrorText still empty, which sets it
        // apart from a parse failure.
        if (!start) return bk::Value();
    }
    m_elements = 0;
    bk::Value v = deserializeNode2(start);
    if (!lIncludeRootTagAsProperty) return v;
    std::string name = start.name();
    // Hyphens are taken out of this one name, so "order-list" becomes "orderlist"; names further
    // down are used as they are.
    std::erase(name, '-');
    auto r = bk::Record::make();
    r->set(name, std::move(v));
    return obj(r);
}

// Handles leaves here because deserializeNode2 returns null for an element without child elements.
// An empty leaf therefore gives empty text, not null.
bk::Value bkXMLSerializer::childValue(pugi::xml_node child)
{
    return hasChildElements(child) ? deserializeNode2(child) : bk::Value(textContent(child));
}

bk::Value bkXMLSerializer::deserializeNode2(pugi::xml_node node)
{
    // Yield now and then rather than after every element: a feed of many
    // thousand records stays responsive without paying for the event loop
    // on each leaf.
    if ((++m_elements & 63u) == 0 && QCoreApplication::instance()) QCoreApplication::processEvents();

    const pugi::xml_node first = firstElement(node);
    if (!first) return bk::Value();
    const pugi::xml_node second = nextElement(first);
    if (!second) {
        // A wrapper of one record gives the record itself.
        if (hasChildElements(first)) return deserializeNode2(first);
        auto r = bk::Record::make();
        r->set(first.name(), bk::Value(textContent(first)));
        return obj(r);
    }
    // The first two names decide for all children: with a, a, b all three values go into the list,
    // and their names are dropped.
    if (std::string_view(first.name()) == second.name()) {
        auto list = bk::Collection::make();
        for (pugi::xml_node c = first; c; c = nextElement(c)) list->add(childValue(c));
        return obj(list);
    }
    auto r = bk::Record::make();
    for (pugi::xml_node c = first; c; c = nextElement(c)) r->set(c.name(), childValue(c));
    return obj(r);
}

// Gives an empty record when there are no child elements. Two row children give a record with one
// field, row, that holds the collection, where deserializeNode2 would return the collection
// itself.
bk::RecordPtr bkXMLSerializer::deserializeNode(pugi::xml_node node)
{
    auto r = bk::Record::make();
    const pugi::xml_node first = firstElement(node);
    if (!first) return r;
    const pugi::xml_node second = nextElement(first);
    const bool list = second && std::string_view(first.name()) == second.name();

    auto items = list ? bk::Collection::make() : nullptr;
    std::string lastTag;
    int pos = 0;
    for (pugi::xml_node c = first; c; c = nextElement(c), ++pos) {
        // pos counts from 0, so the first message comes with the 1001st child and then after every
        // further thousand.
        if (pos >= 1000 && pos % 1000 == 0) {
            const std::string text = "Processing node " + std::to_string(pos) + " of " + node.name();
            if (onTrace)
                onTrace(text);
            else
                bk::AppServices::current().trace(QString::fromStdString(text), QStringLiteral("bkXMLSerializer"));
        }
        // Attributes are read for leaves only; those of an element with children are passed over.
        bk::Value v = hasChildElements(c) ? obj(deserializeNode(c)) : getFieldValue(c);
        if (list) {
            items->add(std::move(v));
            lastTag = c.name();
        } else {
            r->set(c.name(), std::move(v));
        }
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }
    if (list) r->set(lastTag, obj(items));
    return r;
}

// Searches the descendants depth first and returns the first match, or a null node. The starting
// node itself is not compared.
pugi::xml_node bkXMLSerializer::getNodeByName(pugi::xml_node node, std::string_view tag) const
{
    return node.find_node([tag](pugi::xml_node n) { return n.type() == pugi::node_element && tag == n.name(); });
}

// The shape depends on the leaf: plain text without attributes, a record with them. With
// attributes read, a price of 5 with cur="EUR" gives Content "5" and an Attributes record with
// cur, so callers must expect both forms.
bk::Value bkXMLSerializer::getFieldValue(pugi::xml_node leaf) const
{
    std::string text = textContent(leaf);
    if (lIgnoreAttributes || !leaf.first_attribute()) return bk::Value(std::move(text));
    auto r = bk::Record::make();
    r->set("Content", bk::Value(std::move(text)));
    r->set("Attributes", obj(getAttributeObject(leaf)));
    return obj(r);
}

bk::RecordPtr bkXMLSerializer::getAttributeObject(pugi::xml_node node) const
{
    auto r = bk::Record::make();
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) r->set(a.name(), bk::Value(a.value()));
    return r;
}

/*
 * Escapes text for XML, parses XML with pugixml and prints nodes back as text. Both parsing
 * functions go through parseXmlDocument, which works on a scratch document, so the caller's
 * document and node change only once a parse has succeeded.
 */
#include "xmlescape.h"

#include <sstream>

namespace bk {

std::string xmlescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Each input character is looked at once, so an ampersand written here is not escaped
        // again: "a<b&" becomes "a&lt;b&amp;".
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

bool parseXmlDocument(std::string_view xmlText, pugi::xml_document& doc, std::string& error)
{
    pugi::xml_document parsed;
    // The added flag keeps blank text that is an element's sole content, as in "<a> </a>", and
    // still drops the blanks between elements.
    const pugi::xml_parse_result res = parsed.load_buffer(xmlText.data(), xmlText.size(),
                                                          pugi::parse_default | pugi::parse_ws_pcdata_single,
                                                          pugi::encoding_utf8);
    if (!res || !parsed.document_element()) {
        error = res ? std::string("XML parse error: no root element")
                    : std::string("XML parse error: ") + res.description() + " at offset " + std::to_string(res.offset);
        return false;
    }
    // Moved, not copied: an answer of many thousand records is parsed once.
    doc = std::move(parsed);
    return true;
}

std::string xmlText(const pugi::xml_node& node)
{
    if (!node) return {};
    std::ostringstream os;
    node.print(os, "", pugi::format_raw);
    return os.str();
}

bool loadXmlRoot(std::string_view xmlText, std::shared_ptr<pugi::xml_document>& doc, pugi::xml_node& root,
                 std::string& error)
{
    auto parsed = std::make_shared<pugi::xml_document>();
    if (!parseXmlDocument(xmlText, *parsed, error)) return false;
    doc = std::move(parsed);
    // The node is only a handle into the document, so it has to be set again together with it.
    root = doc->document_element();
    return true;
}

} // namespace bk

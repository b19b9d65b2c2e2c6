#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace bk {

// Parses a whole XML text into the document. A text that does not parse, or
// has no root element, answers false with the reason; the document is then
// left as it was, so a caller never mistakes a failure for an empty answer.
bool parseXmlDocument(std::string_view xmlText, pugi::xml_document& doc, std::string& error);

// Parses into a new shared document and points the handle at its root; on
// failure the old document and node stay.
bool loadXmlRoot(std::string_view xmlText, std::shared_ptr<pugi::xml_document>& doc, pugi::xml_node& root,
                 std::string& error);

// The node and its descendants as XML text without indentation; empty for no node.
std::string xmlText(const pugi::xml_node& node);

// Element text with "&", "<" and ">" replaced, in that order. Quotes stay, and
// an entity already in the text is escaped again.
std::string xmlescape(std::string_view text);

} // namespace bk

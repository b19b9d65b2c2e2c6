#pragma once

#include "Value.h"
#include "bkHTML.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

// Makes XML elements with typed text content and offers the HTML escaping and
// character encoders the request writers need.
class bkXMLBuilder {
public:
    // Elements are made in this document and live as long as the builder;
    // callers put a copy into their own document (append_copy).
    pugi::xml_document oxmlParser;

    bkHTML& oHTML();

    pugi::xml_node createElement(std::string_view name);
    // The value as text by its type, trailing blanks removed; the document
    // escapes it when written.
    pugi::xml_node getTextElement(std::string_view name, const bk::Value& value, const bk::Value& unused = {});
    static std::string textOf(const bk::Value& value);

    std::string escape(std::string_view text, bool noMnemonics = false) { return oHTML().escape(text, noMnemonics); }
    std::string htmlEncode(std::string_view text, bool noMnemonics = false) { return oHTML().escape(text, noMnemonics); }
    std::string unEscape(std::string_view text) { return oHTML().unEscape(text); }
    std::string htmlDecode(std::string_view text) { return oHTML().unEscape(text); }

    // Characters above code 122 as "&#xHHHH;" of their UTF-16 code.
    std::string unicodeEncode(std::string_view text) const;
    // Characters above code 122 as "%HH" of their Windows-1252 byte; a
    // character the code page lacks as its UTF-8 bytes, so nothing is lost.
    std::string utf8encode(std::string_view text) const;
    // "%HH" back to characters, pass after pass until nothing changes.
    std::string utf8Decode(std::string_view text) const;

private:
    std::unique_ptr<bkHTML> m_html;
};

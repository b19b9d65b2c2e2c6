#pragma once

#include "Value.h"
#include "bkHTML.h"
#include "bkSession.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

// Makes XML elements with typed text content and offers the HTML escaping and
// character encoders the request writers need.
class bkXMLBuilder : public bkSession {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(bkXMLBuilder)

public:
    explicit bkXMLBuilder(QObject* parent = nullptr);
    ~bkXMLBuilder() override;

    // Elements are made in this document and live as long as the builder;
    // callers put a copy into their own document (append_copy).
    pugi::xml_document oxmlParser;

    bkHTML& oHTML();

    Q_INVOKABLE pugi::xml_node createElement(std::string_view name);
    // The value as text by its type, trailing blanks removed; the document
    // escapes it when written.
    Q_INVOKABLE pugi::xml_node getTextElement(std::string_view name, const bk::Value& value, const bk::Value& unused = {});
    static std::string textOf(const bk::Value& value);

    Q_INVOKABLE std::string escape(std::string_view text, bool noMnemonics = false) { return oHTML().escape(text, noMnemonics); }
    Q_INVOKABLE std::string htmlEncode(std::string_view text, bool noMnemonics = false) { return oHTML().escape(text, noMnemonics); }
    Q_INVOKABLE std::string unEscape(std::string_view text) { return oHTML().unEscape(text); }
    Q_INVOKABLE std::string htmlDecode(std::string_view text) { return oHTML().unEscape(text); }

    // Characters above code 122 as "&#xHHHH;" of their UTF-16 code.
    Q_INVOKABLE std::string unicodeEncode(std::string_view text) const;
    // Characters above code 122 as "%HH" of their Windows-1252 byte; a
    // character the code page lacks as its UTF-8 bytes, so nothing is lost.
    Q_INVOKABLE std::string utf8encode(std::string_view text) const;
    // "%HH" back to characters, pass after pass until nothing changes.
    Q_INVOKABLE std::string utf8Decode(std::string_view text) const;

private:
    std::unique_ptr<bkHTML> m_html;
};

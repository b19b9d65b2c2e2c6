#pragma once

#include "Cursor.h"
#include "bkSession.h"

#include <string>
#include <string_view>

// Converts text between plain characters and HTML character references,
// reduces markup to plain text or to a short list of harmless tags, and
// removes line breaks.
//
// Texts are UTF-8; a byte that does not begin a well-formed UTF-8 sequence is
// read as the Windows-1252 character of that byte. A character's "code" is
// its Windows-1252 byte where it has one and its Unicode code point
// otherwise, so the rules "above code 122" and "&#code;" mean the same for a
// text held either way. Output is always UTF-8.
class bkHTML : public bkSession {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(bkHTML)
    Q_PROPERTY(bool lUseChilkatHTMLtoText MEMBER lUseChilkatHTMLtoText)

public:
    explicit bkHTML(QObject* parent = nullptr);

    // When true, unEscape reduces the whole text to plain text (tags removed,
    // references decoded) instead of decoding references only.
    bool lUseChilkatHTMLtoText = false;
    // Characters that escape() never turns into references (the application's
    // global option; its owner copies it in).
    std::string cDoNotEscape;

    // Characters above code 122 outside tags and known references become
    // references; "&", "<", ">" and quotes stay, as the input is markup already.
    Q_INVOKABLE std::string escape(std::string_view text, bool noMnemonics = false) const;
    // The reference for one character (its first character counts).
    Q_INVOKABLE std::string getEscape(std::string_view character, bool noMnemonics = false) const;
    // Decodes references in passes until nothing changes, so doubly encoded
    // text comes back plain.
    Q_INVOKABLE std::string unEscape(std::string_view text) const;
    // The character of an entity name, or "&name;" when the name is unknown.
    Q_INVOKABLE std::string getCharacter(std::string_view name) const;

    Q_INVOKABLE std::string stripHTML(std::string_view text, bool htmlBreaks = false, std::string_view leftDelim = "<",
                                      std::string_view rightDelim = ">") const;
    Q_INVOKABLE std::string stripHTMLnBit(std::string_view text, std::string_view leftDelim = "<",
                                          std::string_view rightDelim = ">");
    // The restricted tag list (htmltag, newhtmltag, keepattributes), built once
    // per object.
    bk::CursorPtr getNBitTagsCursor();
    Q_INVOKABLE std::string flattenHTML(std::string_view text) const;

    struct Table; // the reference table htmlEscape, by character and by name

private:
    std::string decodeReferences(std::string_view text) const;

    const Table* m_table;
    bk::CursorPtr m_nBitTags;
};

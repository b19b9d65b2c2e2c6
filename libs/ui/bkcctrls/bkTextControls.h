#pragma once

#include "bkEditBox.h"
#include "bkTextBox.h"

// At init, bound to a text value, it takes no more characters than the
// bound value holds (a fixed-width field's width).
class bkCursorFieldTextBox : public bkTextBox {
    Q_OBJECT
    Q_PROPERTY(QString controlSource MEMBER m_controlSource)
public:
    explicit bkCursorFieldTextBox(QWidget* parent = nullptr) : bkTextBox(parent) {}
    bool init(const QVariantList& values = {}) override;

private:
    QString m_controlSource;
};

// Shows a value and takes no input.
class bkDisplayTextBox : public bkTextBox {
    Q_OBJECT
public:
    explicit bkDisplayTextBox(QWidget* parent = nullptr) : bkTextBox(parent) { setEnabled(false); }
};

// Keeps the focus while it holds an implausible e-mail address, with the
// transient message "Invalid email address".
class bkTextBoxEmail : public bkTextBox {
    Q_OBJECT
public:
    explicit bkTextBoxEmail(QWidget* parent = nullptr) : bkTextBox(parent) {}
    // Empty passes; otherwise an "@", a "." after the first "@", and no "@"
    // in front.
    static bool plausible(const QString& address);

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

// Tidies its comma list when it loses the focus.
class bkCommaDelimitedEditBox : public bkEditBox {
    Q_OBJECT
public:
    explicit bkCommaDelimitedEditBox(QWidget* parent = nullptr) : bkEditBox(parent) {}
    // No spaces around commas, single spaces, no leading spaces, no line
    // breaks; trailing spaces stay.
    static QString tidy(QString list);

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

// Read-only; a click opens its text as a mail or web link.
class weblinkTextbox : public bkTextBox {
    Q_OBJECT
public:
    explicit weblinkTextbox(QWidget* parent = nullptr);
    // The mail link of a text with "@", else the web link of the text.
    static QString linkFor(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

namespace bk::ui {
// The text as a web link: unchanged (trimmed) with an http or https scheme
// in any case, else "http://" in front.
QString webLink(const QString& text);
// Opens a link or a file with the desktop's opener; empty opens nothing.
void openLink(const QString& link);
// A new message to the address: the whole address, trimmed, is the one
// recipient, encoded, so nothing in it ("?", "&", "#") can add a header,
// another recipient or an attachment. Empty for an empty address.
QString mailtoLink(const QString& address);
} // namespace bk::ui

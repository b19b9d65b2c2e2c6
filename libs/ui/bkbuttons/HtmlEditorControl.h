#pragma once

#include <QString>

// What the buttons need of the embeddable HTML editor: insert at the caret,
// the whole document as HTML, its value, and its control source (an
// "alias.field"; the editor refuses an insertion while it is bound).
class HtmlEditorControl {
public:
    virtual ~HtmlEditorControl() = default;
    // Mode 0 takes the text as markup.
    virtual void insertAtCursor(const QString& text, int mode) = 0;
    virtual QString documentHTML() const = 0;
    virtual QString value() const = 0;
    virtual void setValue(const QString& html) = 0;
    virtual QString controlSource() const = 0;
    virtual void setControlSource(const QString& source) = 0;
    // Shows the bound field's value again.
    virtual void refreshControl() = 0;
    virtual void focusControl() = 0;
};

#pragma once

#include "bkCommandButton.h"

class HtmlEditorControl;

// A button that works on the HTML editor named cTargetControl on the host
// form; an empty name makes the click do nothing.
class bkHTMLEditorTargetButton : public bkCommandButton {
    Q_OBJECT
    Q_PROPERTY(QString cTargetControl MEMBER m_cTargetControl)
public:
    using bkCommandButton::bkCommandButton;

protected:
    // Null when cTargetControl is empty; a name that names nothing fails.
    HtmlEditorControl* target() const;
    QString m_cTargetControl;
};

// Removes the markup (paragraphs, list items and breaks kept) from the
// bound field, or from the editor's own value when no field is named.
class bkHTMLClearFormatting : public bkHTMLEditorTargetButton {
    Q_OBJECT
    Q_PROPERTY(QString cControlSource MEMBER m_cControlSource)
public:
    explicit bkHTMLClearFormatting(QWidget* parent = nullptr);
    void onClick() override;

private:
    QString m_cControlSource;
};

// Pastes the clipboard as plain text at the editor's caret and writes the
// whole document into the field the editor is bound to.
class bkHTMLPastePlain : public bkHTMLEditorTargetButton {
    Q_OBJECT
public:
    explicit bkHTMLPastePlain(QWidget* parent = nullptr);
    void onClick() override;
};

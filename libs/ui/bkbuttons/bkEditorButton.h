#pragma once

#include "bkCommandButton.h"

#include <QColor>
#include <QPointer>

#include <optional>

class bkEditBox;

// Puts markup around the selection of one edit box of the host form, found
// by name at the first refresh and kept. The same text stays selected
// inside the new markup.
class bkEditorButton : public bkCommandButton {
    Q_OBJECT
    Q_PROPERTY(QString cEditBox MEMBER m_cEditBox)
    Q_PROPERTY(QString cStartTag MEMBER m_cStartTag)
    Q_PROPERTY(QString cEndTag MEMBER m_cEndTag)
public:
    explicit bkEditorButton(QWidget* parent = nullptr);

    void refresh() override;
    void onClick() override { replaceEditBoxValue(); }
    Q_INVOKABLE virtual QString modifyEditBoxText();
    Q_INVOKABLE virtual void replaceEditBoxValue();
    bkEditBox* oEditBox() const { return m_oEditBox; }

protected:
    bkEditBox* editBox();
    void tags(const QString& tip, const QString& start, const QString& end = {});

    QString m_cEditBox;
    QString m_cStartTag;
    QString m_cEndTag;
    QPointer<bkEditBox> m_oEditBox;
};

class bkHTMLBoldButton : public bkEditorButton {
    Q_OBJECT
public:
    explicit bkHTMLBoldButton(QWidget* parent = nullptr);
};

class bkHTMLItalicButton : public bkEditorButton {
    Q_OBJECT
public:
    explicit bkHTMLItalicButton(QWidget* parent = nullptr);
};

class bkHTMLUnderlineButton : public bkEditorButton {
    Q_OBJECT
public:
    explicit bkHTMLUnderlineButton(QWidget* parent = nullptr);
};

class bkHTMLBreakButton : public bkEditorButton {
    Q_OBJECT
public:
    explicit bkHTMLBreakButton(QWidget* parent = nullptr);
};

class bkHTMLParagraphButton : public bkEditorButton {
    Q_OBJECT
public:
    explicit bkHTMLParagraphButton(QWidget* parent = nullptr);
};

// Moves the caret one character right, then starts a list item there.
class bkHTMLBulletButton : public bkEditorButton {
    Q_OBJECT
public:
    explicit bkHTMLBulletButton(QWidget* parent = nullptr);
    void onClick() override;
};

// Wraps the selection in a span of the colour chosen at each click; a
// cancelled colour dialog inserts nothing.
class bkHTMLColorButton : public bkEditorButton {
    Q_OBJECT
public:
    explicit bkHTMLColorButton(QWidget* parent = nullptr);
    void onClick() override;

protected:
    virtual std::optional<QColor> askColor();
};

// Replaces the whole text by the sorted comma list, keeping the selection.
class bkEditorSortButton : public bkEditorButton {
    Q_OBJECT
public:
    explicit bkEditorSortButton(QWidget* parent = nullptr);
    void replaceEditBoxValue() override;
};

/*
 * Reports text changes to anyChange and offers selection by start and length on top of Qt's text
 * cursor.
 */
#include "bkEditBox.h"

#include "ControlKit.h"
#include "bkErrorMgr.h"

#include <QTextCursor>

bkEditBox::bkEditBox(QWidget* parent) : QPlainTextEdit(parent), MemberKit(this, QStringLiteral("bkEditBox"))
{
    connect(this, &QPlainTextEdit::textChanged, this,
            bk::boundarySlot([this] { guard("anyChange", [this] { anyChange(); }); }, "bkEditBox.anyChange"));
}

bool bkEditBox::init(const QVariantList&)
{
    setFont(bk::ui::fontRule(font()));
    return true;
}

int bkEditBox::selStart() const { return textCursor().selectionStart(); }
int bkEditBox::selLength() const { return textCursor().selectionEnd() - textCursor().selectionStart(); }

void bkEditBox::select(int start, int length)
{
    QTextCursor c = textCursor();
    c.setPosition(start);
    // Keeping the anchor at start makes the selection; length 0 leaves just a caret.
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void bkEditBox::insertText(const QString& text)
{
    guard("insertText", [&] {
        const QString v = value();
        // Read before setValue, which resets the cursor. For "abcdef" with "cde" selected,
        // inserting "XY" gives "abXYf" and the caret goes to 2 + 2 = 4.
        const int start = selStart();
        setValue(v.left(start) + text + v.mid(start + selLength()));
        select(start + int(text.size()), 0);
    });
}

void bkEditBox::refresh()
{
    if (auto effect = bk::ui::appSpecialEffect()) m_nSpecialEffect = *effect;
}

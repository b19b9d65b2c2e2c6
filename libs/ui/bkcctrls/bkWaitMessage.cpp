/*
 * Shows a text on the strip and, for a non-zero time-out, waits and hides it again; with zero it
 * stays up until clear() or a later timed message.
 */
#include "bkWaitMessage.h"

#include "ControlKit.h"

bkWaitMessage::bkWaitMessage(QWidget* parent) : bkTextBox(parent)
{
    setObjectName(QStringLiteral("oWait"));
    setEnabled(false);
    setReadOnly(true);
    setCursor(Qt::WaitCursor);
    setFrame(false);
    hide();
    // Lets the bar paint before the caller goes on with long work.
    connect(this, &QLineEdit::textChanged, this, [] { bk::ui::interruptiblePause(0.01); });
}

bool bkWaitMessage::init(const QVariantList& values)
{
    if (QWidget* form = parentWidget()) setGeometry(0, 0, form->width() + 1, height());
    return bkTextBox::init(values);
}

void bkWaitMessage::waitMessage(const QString& text, double timeoutSeconds, bool clickable)
{
    if (m_lQuiet) return;
    guard("waitMessage", [&] {
        show();
        raise();
        // Comes after show(), so the short pause that a changed text starts finds the bar already
        // visible.
        setValue(text);
        setEnabled(clickable);
        refresh();
        if (timeoutSeconds != 0) {
            bk::ui::interruptiblePause(timeoutSeconds);
            hide();
        }
    });
}

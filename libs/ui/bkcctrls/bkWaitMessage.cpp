#include "bkWaitMessage.h"

#include "ControlKit.h"

#include <QCoreApplication>

bkWaitMessage::bkWaitMessage(QWidget* parent) : bkTextBox(parent)
{
    setObjectName(QStringLiteral("oWait"));
    setEnabled(false);
    setReadOnly(true);
    setCursor(Qt::WaitCursor);
    setFrame(false);
    hide();
    // Lets the bar paint before the caller goes on with long work: one pass
    // over the pending events (none while pauses are cut to nothing).
    connect(this, &QLineEdit::textChanged, this, [] {
        if (bk::ui::pauseScale() > 0) QCoreApplication::processEvents();
    });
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
        setValue(text);
        setEnabled(clickable);
        refresh();
        if (timeoutSeconds != 0) {
            bk::ui::interruptiblePause(timeoutSeconds);
            hide();
        }
    });
}

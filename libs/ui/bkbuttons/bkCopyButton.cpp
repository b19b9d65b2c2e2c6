/*
 * Two buttons for copying: one merely swaps its icon as the mouse enters and leaves, the other
 * fills the clipboard itself.
 */
#include "bkCopyButton.h"

#include "ControlKit.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>

bkCopyButton::bkCopyButton(QWidget* parent) : bkCommandButton(parent)
{
    setIcon(QIcon(bk::ui::graphicsFile(QStringLiteral("copy icon.gray.16.png"))));
}

void bkCopyButton::mouseEnter() { setIcon(QIcon(bk::ui::graphicsFile(QStringLiteral("copy icon.orange.16.png")))); }
void bkCopyButton::mouseLeave() { setIcon(QIcon(bk::ui::graphicsFile(QStringLiteral("copy icon.gray.16.png")))); }

bkCopyToClipboardButton::bkCopyToClipboardButton(QWidget* parent) : bkCommandButton(parent)
{
    setText(QStringLiteral("&Copy to clipboard"));
}

void bkCopyToClipboardButton::onClick()
{
    // The expression is read at the click, starting from this button, so the clipboard gets the
    // value of that moment.
    QApplication::clipboard()->setText(bk::ui::readTarget(this, m_cValue).toString());
}

#pragma once

#include "bkCommandButton.h"

// The copy picture, grey, orange while the mouse is over it; the owner
// gives it its action.
class bkCopyButton : public bkCommandButton {
    Q_OBJECT
public:
    explicit bkCopyButton(QWidget* parent = nullptr);

protected:
    void mouseEnter() override;
    void mouseLeave() override;
};

// Puts the current value of cValue's expression (a property path such as
// "lblSku.caption" on the host form) on the clipboard.
class bkCopyToClipboardButton : public bkCommandButton {
    Q_OBJECT
    Q_PROPERTY(QString cValue MEMBER m_cValue)
public:
    explicit bkCopyToClipboardButton(QWidget* parent = nullptr);
    void onClick() override;

private:
    QString m_cValue;
};

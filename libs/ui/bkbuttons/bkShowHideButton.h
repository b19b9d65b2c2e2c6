#pragma once

#include "bkCommandButton.h"

// Shows and masks again the text of a password box on the host form.
class bkShowHideButton : public bkCommandButton {
    Q_OBJECT
    Q_PROPERTY(QString cTargetTextBox MEMBER m_cTargetTextBox)
    Q_PROPERTY(QString cPasswordChar MEMBER m_cPasswordChar)
public:
    explicit bkShowHideButton(QWidget* parent = nullptr);
    void onClick() override;

private:
    QString m_cTargetTextBox;
    QString m_cPasswordChar;
};

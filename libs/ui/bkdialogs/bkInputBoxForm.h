#pragma once

#include "bkModalDialog.h"

class bkLabelControl;
class bkTextBox;

// Asks for one line of text. OK and Cancel only hide the dialog; Cancel
// empties cInput first. The caller reads cInput and lCancelled, then
// releases the dialog.
class bkInputBoxForm : public bkModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cInput READ cInput)

public:
    explicit bkInputBoxForm(QWidget* parent = nullptr);
    Q_INVOKABLE void cancel() override;
    QString cInput() const { return m_cInput; }

    bkLabelControl* lblPrompt;
    bkTextBox* txtInput;

private:
    QString m_cInput;
};

namespace bk::ui {
// The typed text without trailing blanks; empty when cancelled. Without a
// prompt: the message "InputBox requires a prompt." and no dialog.
QString inputbox2(const QString& prompt, const QString& caption = {}, const QString& defaultValue = {});
} // namespace bk::ui

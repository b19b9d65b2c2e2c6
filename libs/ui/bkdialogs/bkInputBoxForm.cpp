/*
 * Asks for a line of text and returns it. The text box copies each change into m_cInput, which the
 * caller reads once show returns; hiding instead of releasing keeps the dialog alive until then.
 */
#include "bkInputBoxForm.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"

bkInputBoxForm::bkInputBoxForm(QWidget* parent)
    : bkModalDialog(parent), lblPrompt(bk::ui::namedMember<bkLabelControl>(this, "lblPrompt")),
      txtInput(bk::ui::namedMember<bkTextBox>(this, "txtInput"))
{
    setName(QStringLiteral("bkInputBoxForm"));
    setHideOnClose(true);
    resize(380, 120);
    lblPrompt->setText(QStringLiteral("Prompt"));
    lblPrompt->setWordWrap(true);
    lblPrompt->setGeometry(10, 8, 360, 36);
    txtInput->setGeometry(10, 48, 360, 24);
    ctrOKCancel->setGeometry(198, 82, 172, 30);
    connect(txtInput, &QLineEdit::textChanged, this, [this](const QString& t) { m_cInput = t; });
}

void bkInputBoxForm::cancel()
{
    // Cleared before the base class ends the dialog, so the waiting caller finds an empty answer.
    m_cInput.clear();
    bkModalDialog::cancel();
}

namespace bk::ui {

QString inputbox2(const QString& prompt, const QString& caption, const QString& defaultValue)
{
    if (prompt.isEmpty()) {
        AppServices::current().postMessage(QStringLiteral("InputBox requires a prompt."));
        return {};
    }
    auto* dialog = new bkInputBoxForm;
    dialog->init();
    dialog->lblPrompt->setText(prompt);
    if (!caption.isEmpty()) dialog->setWindowTitle(caption);
    // Goes through the text box, whose change signal also fills m_cInput: OK without typing
    // answers the default.
    if (!defaultValue.isEmpty()) dialog->txtInput->setValue(defaultValue);
    dialog->show(1);
    QString answer = dialog->cInput();
    while (!answer.isEmpty() && answer.back().isSpace()) answer.chop(1);
    // With hide-on-close still set, release would only hide the dialog.
    dialog->setHideOnClose(false);
    dialog->release();
    return answer;
}

} // namespace bk::ui

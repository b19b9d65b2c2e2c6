#include "bkShowHideButton.h"

#include "ControlKit.h"
#include "bkRuntimeError.h"

bkShowHideButton::bkShowHideButton(QWidget* parent) : bkCommandButton(parent) { setText(QStringLiteral("Show")); }

void bkShowHideButton::onClick()
{
    QObject* box = bk::ui::findOnForm(this, m_cTargetTextBox);
    if (!box) throw bkRuntimeError(1925, "Unknown member " + m_cTargetTextBox.toStdString() + ".");
    if (text() == QStringLiteral("Show")) {
        m_cPasswordChar = box->property("passwordChar").toString();
        box->setProperty("passwordChar", QString());
        setText(QStringLiteral("Hide"));
    } else {
        box->setProperty("passwordChar", m_cPasswordChar);
        setText(QStringLiteral("Show"));
    }
}

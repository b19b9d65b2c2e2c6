#include "bkTextBox.h"

#include "ControlKit.h"
#include "bkSettingBinding.h"
#include "bkErrorMgr.h"
#include "SecretNames.h"

#include <QFocusEvent>
#include <QTimer>

bkTextBox::bkTextBox(QWidget* parent) : QLineEdit(parent), MemberKit(this, QStringLiteral("bkTextBox"))
{
    connect(this, &QLineEdit::textChanged, this,
            bk::boundarySlot([this] { guard("anyChange", [this] { anyChange(); }); }, "bkTextBox.anyChange"));
}

bool bkTextBox::init(const QVariantList&)
{
    setFont(bk::ui::fontRule(font()));
    return true;
}

void bkTextBox::refresh()
{
    if (auto effect = bk::ui::appSpecialEffect()) m_nSpecialEffect = *effect;
    bk::ui::showSetting(this);
}

QString bkTextBox::getObjectDump() const
{
    QString dump = MemberKit::getObjectDump();
    if (!m_passwordChar.isEmpty() && !text().isEmpty()) dump.replace(text(), QString::fromLatin1(bk::kRedacted));
    return dump;
}

void bkTextBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // After the click that gave the focus has placed the caret.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

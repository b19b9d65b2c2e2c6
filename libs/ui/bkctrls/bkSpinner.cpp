#include "bkSpinner.h"

#include "ControlKit.h"
#include "bkSettingBinding.h"

#include <QTimer>

bkSpinner::bkSpinner(QWidget* parent) : QSpinBox(parent), MemberKit(this, QStringLiteral("bkSpinner"))
{
    setRange(0, 999999);
}

bool bkSpinner::init(const QVariantList&)
{
    setFont(bk::ui::fontRule(font()));
    return true;
}

void bkSpinner::refresh()
{
    if (auto effect = bk::ui::appSpecialEffect()) m_nSpecialEffect = *effect;
    bk::ui::showSetting(this);
}

void bkSpinner::focusInEvent(QFocusEvent* e)
{
    QSpinBox::focusInEvent(e);
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

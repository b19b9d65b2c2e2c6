/*
 * Routes each toggle, by the user or by code, to the overridable anyChange, and takes font and
 * settings from the shared helpers.
 */
#include "bkCheckBox.h"

#include "ControlKit.h"
#include "bkSettingBinding.h"
#include "bkErrorMgr.h"

bkCheckBox::bkCheckBox(QWidget* parent) : QCheckBox(parent), MemberKit(this, QStringLiteral("bkCheckBox"))
{
    connect(this, &QCheckBox::toggled, this,
            bk::boundarySlot([this] { guard("anyChange", [this] { anyChange(); }); }, "bkCheckBox.anyChange"));
}

bool bkCheckBox::init(const QVariantList&)
{
    setFont(bk::ui::fontRule(font()));
    return true;
}

void bkCheckBox::refresh()
{
    // Without an application effect the present value stays.
    if (auto effect = bk::ui::appSpecialEffect()) m_nSpecialEffect = *effect;
    bk::ui::showSetting(this);
}

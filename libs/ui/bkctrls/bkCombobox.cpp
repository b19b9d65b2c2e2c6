/*
 * Sets up a list that cannot be edited and takes its font, effect and setting from the shared
 * helpers.
 */
#include "bkCombobox.h"

#include "ControlKit.h"
#include "bkSettingBinding.h"

bkCombobox::bkCombobox(QWidget* parent) : QComboBox(parent), MemberKit(this, QStringLiteral("bkCombobox"))
{
    setEditable(false);
}

bool bkCombobox::init(const QVariantList&)
{
    setFont(bk::ui::fontRule(font()));
    return true;
}

void bkCombobox::refresh()
{
    // Without an application effect the present value stays.
    if (auto effect = bk::ui::appSpecialEffect()) m_nSpecialEffect = *effect;
    bk::ui::showSetting(this);
}

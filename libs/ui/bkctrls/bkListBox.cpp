/*
 * Passes row changes to the virtual anyChange inside an error boundary.
 */
#include "bkListBox.h"

#include "ControlKit.h"
#include "bkErrorMgr.h"

bkListBox::bkListBox(QWidget* parent) : QListWidget(parent), MemberKit(this, QStringLiteral("bkListBox"))
{
    // Fires for changes made by code too, such as setCurrentRow.
    connect(this, &QListWidget::currentRowChanged, this,
            bk::boundarySlot([this] { guard("anyChange", [this] { anyChange(); }); }, "bkListBox.anyChange"));
}

bool bkListBox::init(const QVariantList&)
{
    setFont(bk::ui::fontRule(font()));
    return true;
}

void bkListBox::refresh()
{
    // Without an application-wide effect the present value stays.
    if (auto effect = bk::ui::appSpecialEffect()) m_nSpecialEffect = *effect;
}

#include "bkOKCancelButtons.h"

#include <QHBoxLayout>
#include <QStyle>

bkRefreshButton::bkRefreshButton(QWidget* parent) : bkCommandButton(parent)
{
    setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
}

bkOKCancelButtons::bkOKCancelButtons(QWidget* parent)
    : bkContainerControl(parent), cmdOK(new bkOKButton(this)), cmdCancel(new bkCancelButton(this))
{
    setName(QStringLiteral("ctrOKCancel"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cmdOK);
    layout->addWidget(cmdCancel);
}

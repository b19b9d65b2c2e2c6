#include "bkMoverBoundFilterable.h"

#include "ControlKit.h"
#include "bkContainers.h"
#include "bkLabelControl.h"

bkMoverBoundFilterable::bkMoverBoundFilterable(QWidget* parent)
    : bkMoverBound(parent), lblFilter(bk::ui::namedMember<bkLabelControl>(this, "lblFilter")),
      oFilter(bk::ui::namedMember<bkClearableTextbox>(this, "oFilter"))
{
    setName(QStringLiteral("bkMoverBoundFilterable"));
    lblFilter->setText(QStringLiteral("Filter:"));
    lblFilter->setGeometry(0, 0, 40, 22);
    oFilter->setGeometry(44, 0, 160, 22);
    m_nTop = 26;
    resize(width(), height() + m_nTop);
    placeMembers();
}

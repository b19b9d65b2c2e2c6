/*
 * Applies the font rule to a label and turns mouse releases into guarded calls of onClick.
 */
#include "bkLabelControl.h"

#include "ControlKit.h"
#include "bkErrorMgr.h"

#include <QMouseEvent>

bkLabelControl::bkLabelControl(QWidget* parent) : QLabel(parent), MemberKit(this, QStringLiteral("bkLabel")) {}

bool bkLabelControl::init(const QVariantList&)
{
    setFont(bk::ui::fontRule(font()));
    return true;
}

void bkLabelControl::click()
{
    guard("click", [this] { onClick(); });
}

void bkLabelControl::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // Releasing outside the label cancels the click, as with a button.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        bk::atBoundary([this] { click(); }, "bkLabel.click");
}

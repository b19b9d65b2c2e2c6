#include "bkGridCells.h"

#include "ControlKit.h"
#include "QObjectAdapter.h"
#include "bkTextControls.h"

#include <QKeyEvent>
#include <QMouseEvent>

bkSelectionGrid::bkSelectionGrid(QWidget* parent) : bkGrid(parent)
{
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

bkGridTextBox::bkGridTextBox(QWidget* parent) : bkTextBox(parent) { setReadOnly(true); }

void bkGridTextBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        guard("keyPress", [this] { bk::ui::callHost(this, "edit"); });
        return;
    }
    bkTextBox::keyPressEvent(e);
}

void bkGridTextBox::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton && !m_cRightClickMethod.isEmpty()) {
        guard("rightClick", [this] {
            bk::QObjectAdapter::invoke(bk::ui::hostForm(this), m_cRightClickMethod.toStdString(), {});
        });
        return;
    }
    bkTextBox::mousePressEvent(e);
}

void bkGridEmailTextBox::mouseReleaseEvent(QMouseEvent* e)
{
    bkGridTextBox::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton) return;
    guard("click", [this] {
        bk::ui::openLink(bk::ui::mailtoLink(text()));
    });
}

bool bkGridCheckLabel::init(const QVariantList& values)
{
    const bk::Value v = bk::ui::boundField(m_controlsource).value();
    const bool on = v.isLogical() && v.logical();
    setText(on ? QStringLiteral("\u2714") : QString());
    return bkLabelControl::init(values);
}

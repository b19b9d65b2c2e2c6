/*
 * A button that a timer hides once its timeout has run. init creates the timer, startTimeout arms
 * it, and a tick or any change of visibility stops it.
 */
#include "bkDisappearingCommandButton.h"

#include "QObjectAdapter.h"

bkButtonHideTimer::bkButtonHideTimer(QObject* button) : bkTimer(button), m_oParent(button) {}

bool bkButtonHideTimer::init(const QVariantList& values)
{
    m_oParent = values.isEmpty() ? nullptr : bk::QObjectAdapter::objectOf(values.first());
    return true;
}

void bkButtonHideTimer::onTick()
{
    // Stopped first, so one start gives one tick.
    setEnabled(false);
    if (auto* w = qobject_cast<QWidget*>(m_oParent.data())) w->hide();
}

bkDisappearingCommandButton::bkDisappearingCommandButton(QWidget* parent) : bkCommandButton(parent) {}

bool bkDisappearingCommandButton::init(const QVariantList& values)
{
    // Until this has run there is no timer, so startTimeout and stopTimeout test for it.
    m_timer = new bkButtonHideTimer(this);
    m_timer->setObjectName(QStringLiteral("oHideTimer"));
    m_timer->setInterval(m_nTimeout);
    return bkCommandButton::init(values);
}

void bkDisappearingCommandButton::setVisible(bool visible)
{
    stopTimeout();
    bkCommandButton::setVisible(visible);
}

void bkDisappearingCommandButton::startTimeout()
{
    if (m_timer) m_timer->setEnabled(true);
}

void bkDisappearingCommandButton::stopTimeout()
{
    if (m_timer) m_timer->setEnabled(false);
}

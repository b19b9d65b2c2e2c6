#pragma once

#include "bkCommandButton.h"
#include "bkTimer.h"

#include <QPointer>

// The timer that hides a disappearing button; made with that button as
// its creation argument (any other leaves oParent null).
class bkButtonHideTimer : public bkTimer {
    Q_OBJECT
public:
    explicit bkButtonHideTimer(QObject* button = nullptr);
    bool init(const QVariantList& values = {}) override;
    QObject* oParent() const { return m_oParent; }

protected:
    void onTick() override;

private:
    QPointer<QObject> m_oParent;
};

// A pop-up button that hides itself nTimeout milliseconds after the mouse
// last left it, unless the mouse comes back first. The delay is read once,
// when the button is made.
class bkDisappearingCommandButton : public bkCommandButton {
    Q_OBJECT
    Q_PROPERTY(int nTimeout MEMBER m_nTimeout)
public:
    explicit bkDisappearingCommandButton(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void setVisible(bool visible) override;

    Q_INVOKABLE void startTimeout();
    Q_INVOKABLE void stopTimeout();
    bkButtonHideTimer* oHideTimer() const { return m_timer; }

protected:
    void mouseEnter() override { stopTimeout(); }
    void mouseLeave() override { startTimeout(); }

private:
    int m_nTimeout = 250;
    QPointer<bkButtonHideTimer> m_timer;
};

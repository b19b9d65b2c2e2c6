#pragma once

#include "bkKitControl.h"

#include <QPushButton>

// The flat command button: while its special effect is plain it is grey
// (215), orange (255,152,102) on hover or focus while enabled, with a blue
// border while focused and a grey (100) one otherwise; lNoBorder drops the
// border. Style sheets draw it, so no shape is placed beside the button.
class bkCommandButton : public QPushButton, public bkKitControl {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QString caption READ text WRITE setText)
    Q_PROPERTY(bool lNoBorder MEMBER m_lNoBorder)
    Q_PROPERTY(bool lHasFocus READ lHasFocus)
    Q_PROPERTY(bool lDestroying READ lDestroying)
    Q_PROPERTY(int nSpecialEffect MEMBER m_nSpecialEffect)

public:
    explicit bkCommandButton(QWidget* parent = nullptr);
    ~bkCommandButton() override;

    // The font rule, then the look, decided once.
    virtual bool init(const QVariantList& values = {});
    void release();
    void releaseObject() override { release(); }

    bool lHasFocus() const { return m_lHasFocus; }
    Q_INVOKABLE virtual void refresh() {}
    // The button's action through the error routing, as a click by the
    // user runs it.
    Q_INVOKABLE void click();
    // The style sheet of the look: empty when the special effect is not plain.
    QString flatStyle() const;

protected:
    // What a click does; the base does nothing.
    virtual void onClick() {}
    virtual void mouseEnter() {}
    virtual void mouseLeave() {}
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

    bool m_lNoBorder = false;
    int m_nSpecialEffect = 1;

private:
    bool m_lHasFocus = false;
};

#pragma once

#include "MemberKit.h"

#include <QSpinBox>

// The spinner: six digits at most; selects its whole text on focus.
class bkSpinner : public QSpinBox, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(int nSpecialEffect MEMBER m_nSpecialEffect)

public:
    explicit bkSpinner(QWidget* parent = nullptr);
    ~bkSpinner() override { releaseChildren(); }

    virtual bool init(const QVariantList& values = {});
    void release() { delete this; }
    void releaseObject() override { release(); }

    Q_INVOKABLE virtual void refresh();

protected:
    void focusInEvent(QFocusEvent* e) override;

    int m_nSpecialEffect = 0;
};

#pragma once

#include "MemberKit.h"

#include <QButtonGroup>
#include <QFrame>

class QRadioButton;

// Two option buttons, value 1; at init every button takes the system's face.
class bkOptionGroup : public QFrame, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int nSpecialEffect MEMBER m_nSpecialEffect)

public:
    explicit bkOptionGroup(QWidget* parent = nullptr, bool sideBySide = false);
    ~bkOptionGroup() override { releaseChildren(); }

    virtual bool init(const QVariantList& values = {});
    void release() { delete this; }
    void releaseObject() override { release(); }

    int value() const { return m_buttons.checkedId(); }
    void setValue(int v);
    QRadioButton* button(int n) const;
    Q_INVOKABLE virtual void refresh();

protected:
    QButtonGroup m_buttons;
    int m_nSpecialEffect = 0;
};

// The same group with its buttons side by side.
class bkOptionGroupHorizontal : public bkOptionGroup {
    Q_OBJECT
public:
    explicit bkOptionGroupHorizontal(QWidget* parent = nullptr) : bkOptionGroup(parent, true) {}
};

/*
 * Joins Qt's check box to the member kit, with Qt's own checked state as the value.
 */
#pragma once

#include "MemberKit.h"

#include <QCheckBox>

// The check box: anyChange for every change of the value.
class bkCheckBox : public QCheckBox, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(bool value READ isChecked WRITE setChecked)
    Q_PROPERTY(int nSpecialEffect MEMBER m_nSpecialEffect)

public:
    explicit bkCheckBox(QWidget* parent = nullptr);
    // Runs before the Qt base destructor deletes the remaining child objects.
    ~bkCheckBox() override { releaseChildren(); }

    virtual bool init(const QVariantList& values = {});
    // Needs an object made with new; no pointer to it may be used afterwards.
    void release() { delete this; }
    void releaseObject() override { release(); }

    Q_INVOKABLE virtual void refresh();
    Q_INVOKABLE virtual void anyChange() {}

protected:
    int m_nSpecialEffect = 0;
};

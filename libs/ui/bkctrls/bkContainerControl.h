#pragma once

#include "bkKitControl.h"

#include <QFrame>

// The container as a control on a form: no border; lAutoEnableMembers,
// refreshExcept and save through every member, like the non-visual
// bkContainer.
class bkContainerControl : public QFrame, public bkKitControl {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(bool lDestroying READ lDestroying)
    Q_PROPERTY(bool lAutoEnableMembers MEMBER m_lAutoEnableMembers)

public:
    explicit bkContainerControl(QWidget* parent = nullptr);
    ~bkContainerControl() override;

    virtual bool init(const QVariantList& values = {}) { return true; }
    void release();
    void releaseObject() override { release(); }

    Q_INVOKABLE virtual void refresh();
    Q_INVOKABLE void refreshExcept(QObject* control);
    // Every member's save in member order; false when any member's failed.
    Q_INVOKABLE virtual bool save();

protected:
    bool m_lAutoEnableMembers = false;
};

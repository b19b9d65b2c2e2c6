#pragma once

#include "MemberKit.h"

#include <QTimer>

// The timer base: a QTimer whose tick runs at the event loop's boundary
// (a fault in it goes to the error manager and never leaves the tick), with
// the member kit; every object-valued property is released on destruction.
class bkTimer : public QTimer, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)

public:
    explicit bkTimer(QObject* parent = nullptr);
    ~bkTimer() override;

    virtual bool init(const QVariantList& values = {}) { return true; }
    void release();
    void releaseObject() override { release(); }

    bool enabled() const { return isActive(); }
    // Enabling starts the interval anew.
    void setEnabled(bool on);

protected:
    // One tick; empty in the base.
    virtual void onTick() {}
    bool releasesEveryObject() const override { return true; }

private:
    bool m_done = false;
};

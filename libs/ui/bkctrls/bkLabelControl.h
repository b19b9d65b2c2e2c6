#pragma once

#include "MemberKit.h"

#include <QLabel>

// The label as a control on a form (the non-visual bkLabel serves objects
// that are never shown): font rule, error routing, a refresh and a click.
class bkLabelControl : public QLabel, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QString caption READ text WRITE setText)
public:
    explicit bkLabelControl(QWidget* parent = nullptr);
    ~bkLabelControl() override { releaseChildren(); }

    virtual bool init(const QVariantList& values = {});
    void release() { delete this; }
    void releaseObject() override { release(); }

    Q_INVOKABLE virtual void refresh() {}
    // A click by the user runs it through the error routing.
    Q_INVOKABLE void click();

protected:
    virtual void onClick() {}
    void mouseReleaseEvent(QMouseEvent* e) override;
};

#pragma once

#include "bkFormMgr.h"

// The application's form manager: the Dashboard menu pad stands on the
// menu bar while any registered form is visible.
class bkwFormMgr : public bkFormMgr {
    Q_OBJECT
    Q_PROPERTY(QObject* oDashboardMenu READ oDashboardMenu)

public:
    explicit bkwFormMgr(QObject* parent = nullptr) : bkFormMgr(parent) { setName(QStringLiteral("bkwFormMgr")); }
    ~bkwFormMgr() override { dropDashboard(); }

    QObject* oDashboardMenu() const { return m_dashboard; }

protected:
    void afterOpen() override;
    void afterHide() override;

private:
    void dropDashboard();
    QPointer<QObject> m_dashboard;
};

#include "bkwFormMgr.h"

#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"

void bkwFormMgr::afterOpen()
{
    if (m_dashboard) return;
    auto* factory = qobject_cast<bkObjectFactory*>(bk::QObjectAdapter::globalObject("oFactory"));
    m_dashboard = factory ? factory->make(QStringLiteral("DashboardMenu")) : nullptr;
    if (m_dashboard) QMetaObject::invokeMethod(m_dashboard, "create");
}

void bkwFormMgr::afterHide()
{
    if (countVisible() == 0) dropDashboard();
}

void bkwFormMgr::dropDashboard()
{
    // Releasing the pad object takes the pad off the menu bar.
    QObject* pad = m_dashboard.data();
    m_dashboard = nullptr;
    if (!pad) return;
    if (bk::MemberKit* kit = bk::MemberKit::of(pad))
        kit->releaseObject();
    else
        delete pad;
}

/*
 * Shows a wizard with one extra check box that starts from the application object's lSetupComplete
 * and writes each toggle back to it.
 */
#include "bkSetupWizard.h"

#include "QObjectAdapter.h"

#include <QCheckBox>
#include <QResizeEvent>

bkSetupWizard::bkSetupWizard(QObject* app, QWidget* parent) : QWizard(parent), m_app(app)
{
    m_chkSetupComplete = new QCheckBox(QStringLiteral("Do not show this wizard again"), this);
    m_chkSetupComplete->setObjectName(QStringLiteral("chkSetupComplete"));
    m_chkSetupComplete->setChecked(bk::QObjectAdapter::readProperty(app, "lSetupComplete").toBool());
    // Connected after setChecked, so showing the stored state does not write it back. The QPointer
    // turns null if the application object is destroyed first.
    connect(m_chkSetupComplete, &QCheckBox::toggled, this, [this](bool on) {
        if (m_app) bk::QObjectAdapter::writeProperty(m_app, "lSetupComplete", on);
    });
    m_chkSetupComplete->move(10, height() - 47);
}

void bkSetupWizard::resizeEvent(QResizeEvent* event)
{
    QWizard::resizeEvent(event);
    m_chkSetupComplete->move(m_chkSetupComplete->x(), height() - 47);
}

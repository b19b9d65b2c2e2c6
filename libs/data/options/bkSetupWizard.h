#pragma once

#include <QPointer>
#include <QWizard>

class QCheckBox;

// A first-run wizard shell. The check box is bound to lSetupComplete of the
// application object given.
class bkSetupWizard : public QWizard {
    Q_OBJECT

public:
    explicit bkSetupWizard(QObject* app, QWidget* parent = nullptr);

    QCheckBox* chkSetupComplete() const { return m_chkSetupComplete; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QObject> m_app;
    QCheckBox* m_chkSetupComplete = nullptr;
};

#pragma once

#include "bkForm.h"

// The base of the application's main window: a window of its own on the
// desktop, centred, holding the application object once it is set.
class frmTopLevel : public bkForm {
    Q_OBJECT
    Q_PROPERTY(QObject* oApp MEMBER m_oApp)

public:
    explicit frmTopLevel(Session session = Session::Shared, QWidget* parent = nullptr);

    QObject* oApp() const { return m_oApp; }
    void setApp(QObject* app) { m_oApp = app; }

protected:
    void showEvent(QShowEvent* event) override;
    // A window whose place was restored is not centred.
    void keepPlace() { m_centred = true; }

private:
    QObject* m_oApp = nullptr;
    bool m_centred = false;
};

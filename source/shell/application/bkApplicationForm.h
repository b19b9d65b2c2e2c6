#pragma once

#include "frmTopLevel.h"

class bkApplication;

// The base of the application's main window: icon and caption from the
// application object, the main menu built on itself, its place and size
// kept in the home folder's formSettings table, and closing it ends the run.
// Its destruction ends the event loop.
class bkApplicationForm : public frmTopLevel {
    Q_OBJECT
    Q_PROPERTY(QString cMenu MEMBER m_cMenu)
    Q_PROPERTY(bool lCloseBox READ lCloseBox WRITE setCloseBox)

public:
    explicit bkApplicationForm(QWidget* parent = nullptr);
    ~bkApplicationForm() override;

    // values[0]: the application object.
    bool init(const QVariantList& values = {}) override;
    virtual void setup();
    virtual void doMenu();
    // After the first show; nothing in the base.
    Q_INVOKABLE virtual void animate() {}
    bool closeRequest() override;

    bool lCloseBox() const { return m_lCloseBox; }
    void setCloseBox(bool on);
    // The formSettings table of the application home.
    QString formSettingsPath() const;

protected:
    bkApplication* app() const;

private:
    void restoreGeometryRow();
    void saveGeometryRow();

    QString m_cMenu = QStringLiteral("mainmenu");
    bool m_lCloseBox = false;
    // The window's class set an icon before initialisation.
    bool m_ownIcon = false;
};

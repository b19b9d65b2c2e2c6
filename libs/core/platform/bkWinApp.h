#pragma once

#include "bkSession.h"

#include <QObject>
#include <QString>

// Finding, raising and closing another program's window. This platform
// gives a program no view of other programs' windows, so every search
// answers "not running" and asks nothing of any window; each call is traced
// so that a caller relying on it can be found in the log.
class bkWinApp : public bkSession {
    Q_OBJECT
    Q_PROPERTY(QString cWindowCaption MEMBER cWindowCaption)
    Q_PROPERTY(bool lIsAppRunning MEMBER lIsAppRunning)
    Q_PROPERTY(int nCloseDelay MEMBER nCloseDelay)
    Q_PROPERTY(qlonglong nThisApp MEMBER nThisApp)
public:
    explicit bkWinApp(QObject* parent = nullptr) : bkSession(parent) { m_name = QStringLiteral("bkWinApp"); }

    Q_INVOKABLE bool isRunning(const QString& windowName = {}, bool exact = false, bool doNotBringForward = false,
                               bool close = false);
    Q_INVOKABLE qlonglong getWindowID(const QString& caption, bool exact = false);
    Q_INVOKABLE void setAppFocus(qlonglong window);
    Q_INVOKABLE void closeApp(qlonglong window, bool prompt = false);

    QString cWindowCaption;
    bool lIsAppRunning = true;
    int nCloseDelay = 2000;
    qlonglong nThisApp = 0;
};

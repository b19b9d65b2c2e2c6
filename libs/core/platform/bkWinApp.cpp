#include "bkWinApp.h"

#include "AppServices.h"

bool bkWinApp::isRunning(const QString& windowName, bool exact, bool doNotBringForward, bool close)
{
    lIsAppRunning = false;
    getWindowID(windowName, exact);
    return lIsAppRunning;
}

qlonglong bkWinApp::getWindowID(const QString& caption, bool exact)
{
    bk::AppServices::current().trace(QStringLiteral("Other programs' windows cannot be searched here; \"%1\" is taken as not running.")
                   .arg(caption),
               QStringLiteral("bkWinApp.getWindowID"));
    return 0;
}

void bkWinApp::setAppFocus(qlonglong window)
{
    bk::AppServices::current().trace(QStringLiteral("Window %1 cannot be brought forward here.").arg(window),
               QStringLiteral("bkWinApp.setAppFocus"));
}

void bkWinApp::closeApp(qlonglong window, bool prompt)
{
    bk::AppServices::current().trace(QStringLiteral("Window %1 cannot be closed from here.").arg(window),
               QStringLiteral("bkWinApp.closeApp"));
}

#pragma once

#include "bkTimer.h"

class bkApplication;

// Watches the shutdown signal file in the shared folder. The first tick
// that finds it (and no exemption file in the home folder) warns the user
// and waits the warning interval; the next tick that finds it ends the run.
// A signal withdrawn while warned leaves the timer warned.
class tmrAppTimer : public bkTimer {
    Q_OBJECT
    Q_PROPERTY(bool lShuttingDown MEMBER m_lShuttingDown)

public:
    explicit tmrAppTimer(bkApplication* app = nullptr);

    bool lShuttingDown() const { return m_lShuttingDown; }
    // The interval the signal file asks for: the JSON member "interval" (a
    // number or a text of digits), else the number the plain text begins
    // with; 0 when it asks for none.
    static int getCustomInterval(const QString& path);

protected:
    void onTick() override;

private:
    bkApplication* m_app;
    bool m_lShuttingDown = false;
};

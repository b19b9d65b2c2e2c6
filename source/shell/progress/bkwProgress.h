#pragma once

#include "bkProgress.h"

class bkImageControl;

// The application's progress window: the heart beat on, and a mascot that
// runs along the bar beside two more shapes that follow the filled part.
// The bar is narrowed so the mascot still fits at its right end.
class bkwProgress : public bkProgress {
    Q_OBJECT

public:
    explicit bkwProgress(QWidget* parent = nullptr);

    // The inherited reset, then the extra shapes and the mascot cleared,
    // then (here, not in the top-level window) a one-second pause.
    Q_INVOKABLE void reset(bool unused = false);
    Q_INVOKABLE void update(const QVariant& count = {});

    bkImageControl* imgMascot;
    bkShape* shpProgress2;
    bkShape* shpProgress3;

protected:
    virtual bool pausesOnReset() const { return true; }
    // The width the extra shapes and the mascot follow.
    virtual int filledWidth() const;
};

// The same window on its own: always on top, without title bar, task-bar
// entry or tool tips. Used while the update downloads.
class bkwProgressTopLevel : public bkwProgress {
    Q_OBJECT

public:
    explicit bkwProgressTopLevel(QWidget* parent = nullptr);

protected:
    bool pausesOnReset() const override { return false; }
    int filledWidth() const override;
};

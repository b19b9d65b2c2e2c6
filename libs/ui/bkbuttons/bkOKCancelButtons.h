#pragma once

#include "bkCommandButton.h"
#include "bkContainerControl.h"
#include "bkHostCallButton.h"

// OK without an action of its own: the owner gives it one.
class bkOKButton : public bkCommandButton {
    Q_OBJECT
public:
    explicit bkOKButton(QWidget* parent = nullptr) : bkCommandButton(parent) { setText(QStringLiteral("&OK")); }
};

// The refresh glyph; the owner gives it its action.
class bkRefreshButton : public bkCommandButton {
    Q_OBJECT
public:
    explicit bkRefreshButton(QWidget* parent = nullptr);
};

// The pair of a dialog: cmdOK (the dialog binds its click) and cmdCancel
// (the dialog's cancel).
class bkOKCancelButtons : public bkContainerControl {
    Q_OBJECT
public:
    explicit bkOKCancelButtons(QWidget* parent = nullptr);
    bkOKButton* cmdOK;
    bkCancelButton* cmdCancel;
};

#pragma once

#include "bkCommandButton.h"

// Reloads every cursor adapter of its host maintenance form, with
// "Reloading data..." in the host's wait bar meanwhile.
class bkRefreshMaintFormButton : public bkCommandButton {
    Q_OBJECT
public:
    explicit bkRefreshMaintFormButton(QWidget* parent = nullptr) : bkCommandButton(parent)
    {
        setText(QStringLiteral("Refresh"));
    }
    void onClick() override;
};

/*
 * Declares the other-charge item list, which supplies its own columns and adds a ListID tag.
 */
#pragma once

#include "bkQBXItem.h"

// QuickBooks other-charge items.
class bkQBXItemOtherCharge : public bkQBXItem {
    Q_OBJECT

public:
    explicit bkQBXItemOtherCharge(QObject* parent = nullptr);
    bool setupFieldArray(const QString& specs = {}) override;
    void addTags() override;
};

#pragma once

#include "bkQBXItem.h"

// QuickBooks non-inventory items; their sales data stands in the sales-or-purchase block.
class bkQBXItemNonInventory : public bkQBXItem {
    Q_OBJECT

public:
    explicit bkQBXItemNonInventory(QObject* parent = nullptr);
    bool setupFieldArray(const QString& specs = {}) override;
    void addTags() override;
};

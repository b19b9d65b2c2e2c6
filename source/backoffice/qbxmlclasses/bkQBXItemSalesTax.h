/*
 * Declares the sales-tax item list, which supplies its own columns and adds a ListID tag.
 */
#pragma once

#include "bkQBXItem.h"

// QuickBooks sales-tax items.
class bkQBXItemSalesTax : public bkQBXItem {
    Q_OBJECT

public:
    explicit bkQBXItemSalesTax(QObject* parent = nullptr);
    bool setupFieldArray(const QString& specs = {}) override;
    void addTags() override;
};

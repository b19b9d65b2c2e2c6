#pragma once

#include "bkQuickBooksPOS.h"

// Point of Sale inventory items, read in pages of 200. SubCategory, WebItem
// and WebSKU are the items' custom fields, which the answer carries as data
// extensions.
class bkQBPOSItemInventory : public bkQuickBooksPOS {
    Q_OBJECT

public:
    explicit bkQBPOSItemInventory(QObject* parent = nullptr);
    bool setupFieldArray(const QString& specs = {}) override;
    void addTags() override;
};

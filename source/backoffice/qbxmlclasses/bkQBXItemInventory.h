#pragma once

#include "bkQBXItem.h"

// QuickBooks inventory items.
class bkQBXItemInventory : public bkQBXItem {
    Q_OBJECT
    Q_PROPERTY(bool lQuantityOnly READ lQuantityOnly WRITE setQuantityOnly)

public:
    explicit bkQBXItemInventory(QObject* parent = nullptr);
    bool setupFieldArray(const QString& specs = {}) override;
    void addTags() override;

    // Only ListID and QuantityOnHand, asked for by name; switching it rebuilds the specs.
    bool lQuantityOnly() const { return m_lQuantityOnly; }
    void setQuantityOnly(bool on) { applyQuantityOnly(on); }
};

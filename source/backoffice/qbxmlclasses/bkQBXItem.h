#pragma once

#include "bkQuickBooksXML.h"

// The base of the QuickBooks item classes: custom fields of type Item, and
// the quantity-only mode of the inventory kinds.
class bkQBXItem : public bkQuickBooksXML {
    Q_OBJECT

public:
    explicit bkQBXItem(QObject* parent = nullptr);

protected:
    // The normal specs, or while quantity-only just ListID and QuantityOnHand
    // without custom fields.
    bool setupItemFields(const QString& specs, const QString& customSpecs);
    // Switching on also names the wanted elements in queries; switching back
    // leaves that on.
    void applyQuantityOnly(bool on);

    bool m_lQuantityOnly = false;
};

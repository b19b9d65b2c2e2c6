#pragma once

#include "bkwCursorAdapter.h"

// Every SKU of the products and families, read only: table ("PRODUCT", or
// "FAMILY " with a blank so both are seven characters), pk, sku and name.
class bkwAllSKUsCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwAllSKUsCursorAdapter(QObject* parent = nullptr);
    // One row per view row meeting the condition (all without one):
    // {"sku/name", table, pk}, ordered by the first column.
    Q_INVOKABLE QVariantList getListArray(const QString& condition = {});
};

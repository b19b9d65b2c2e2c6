#pragma once

#include "bkwQBCursorAdapter.h"

// QuickBooks desktop categories (poscategory): the inventory items without a
// parent.
class bkwQBCategoryCursorAdapter : public bkwQBCursorAdapter {
    Q_OBJECT

public:
    explicit bkwQBCategoryCursorAdapter(QObject* parent = nullptr);
    ~bkwQBCategoryCursorAdapter() override;

};

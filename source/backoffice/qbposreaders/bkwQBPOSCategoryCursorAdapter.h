#pragma once

#include "bkwQBPOSCursorAdapter.h"

// QuickBooks Point of Sale categories (poscategory): the departments but the
// system department "SYS".
class bkwQBPOSCategoryCursorAdapter : public bkwQBPOSCursorAdapter {
    Q_OBJECT

public:
    explicit bkwQBPOSCategoryCursorAdapter(QObject* parent = nullptr);
    ~bkwQBPOSCategoryCursorAdapter() override;
};

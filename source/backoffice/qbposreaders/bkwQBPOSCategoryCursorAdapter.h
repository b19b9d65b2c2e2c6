#pragma once

#include "bkwQBPOSCursorAdapter.h"

// QuickBooks Point of Sale poscategory: departments, but the system department "SYS", become categories.
class bkwQBPOSCategoryCursorAdapter : public bkwQBPOSCursorAdapter {
    Q_OBJECT

public:
    explicit bkwQBPOSCategoryCursorAdapter(QObject* parent = nullptr);
    ~bkwQBPOSCategoryCursorAdapter() override;
};

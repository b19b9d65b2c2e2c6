#pragma once

#include "bkwQBPOSCursorAdapter.h"

// QuickBooks Point of Sale brands (posoem): every vendor.
class bkwQBPOSOEMCursorAdapter : public bkwQBPOSCursorAdapter {
    Q_OBJECT

public:
    explicit bkwQBPOSOEMCursorAdapter(QObject* parent = nullptr);
    ~bkwQBPOSOEMCursorAdapter() override;
};

#pragma once

#include "bkwQBPOSCursorAdapter.h"

// QuickBooks Point of Sale posoem: every vendor becomes a brand.
class bkwQBPOSOEMCursorAdapter : public bkwQBPOSCursorAdapter {
    Q_OBJECT

public:
    explicit bkwQBPOSOEMCursorAdapter(QObject* parent = nullptr);
    ~bkwQBPOSOEMCursorAdapter() override;
};

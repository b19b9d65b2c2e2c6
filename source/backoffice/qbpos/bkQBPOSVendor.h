#pragma once

#include "bkQuickBooksPOS.h"

// Point of Sale vendors, which the brand reader reads.
class bkQBPOSVendor : public bkQuickBooksPOS {
    Q_OBJECT

public:
    explicit bkQBPOSVendor(QObject* parent = nullptr);
    bool setupFieldArray(const QString& specs = {}) override;
};

#pragma once

#include "bkQuickBooksPOS.h"

// Point of Sale departments, which the category reader reads.
class bkQBPOSDepartment : public bkQuickBooksPOS {
    Q_OBJECT

public:
    explicit bkQBPOSDepartment(QObject* parent = nullptr);
    bool setupFieldArray(const QString& specs = {}) override;
};

#pragma once

#include "bkQuickBooksPOS.h"

// Point of Sale customers. Adds and modifies carry the record built from the
// row; the order writer finds web customers on the e-mail and full-name tags.
class bkQBPOSCustomer : public bkQuickBooksPOS {
    Q_OBJECT

public:
    explicit bkQBPOSCustomer(QObject* parent = nullptr);
    bool setupFieldArray(const QString& specs = {}) override;
    void addTags() override;
};

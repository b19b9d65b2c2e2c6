#pragma once

#include "bkwQBPOSCursorAdapter.h"

// QuickBooks Point of Sale customers (poscustomer) whose type begins with
// "Web". There are no sales reps, so the link is blank; CustomerID travels
// as customNumber, which no catalogue field takes.
class bkwQBPOSCustomerCursorAdapter : public bkwQBPOSCursorAdapter {
    Q_OBJECT

public:
    explicit bkwQBPOSCustomerCursorAdapter(QObject* parent = nullptr);
    ~bkwQBPOSCustomerCursorAdapter() override;

protected:
    void addTags() override;
};

#pragma once

#include "bkwQBCursorAdapter.h"

// QuickBooks desktop customers (poscustomer), active and inactive. A missing
// first or last name is taken from Name: the first name is the part before
// its first blank, the last name the rest; customers have no sales rep here.
class bkwQBCustomerCursorAdapter : public bkwQBCursorAdapter {
    Q_OBJECT

public:
    explicit bkwQBCustomerCursorAdapter(QObject* parent = nullptr);
    ~bkwQBCustomerCursorAdapter() override;

protected:
    void addTags() override;
};

#pragma once

#include "bkwCursorAdapter.h"

// The web store's discount coupons, pulled from the store, kept in the
// coupons form and pushed back.
class bkwCouponCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwCouponCursorAdapter(QObject* parent = nullptr);

    // The four columns, then the grid shows the rows again.
    void setupSelectGrid(bk::GridTarget& grid) override;

protected:
    void addTags() override;
    void addGridColumns() override;
};

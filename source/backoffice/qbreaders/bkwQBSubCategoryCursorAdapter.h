#pragma once

#include "bkwQBCursorAdapter.h"

// QuickBooks desktop subcategories (possubcategory): the inventory items
// whose parent is a top-level item, with no quantity and no price, that are
// for the web as products are (WebItem not beginning "no").
class bkwQBSubCategoryCursorAdapter : public bkwQBCursorAdapter {
    Q_OBJECT

public:
    explicit bkwQBSubCategoryCursorAdapter(QObject* parent = nullptr);
    ~bkwQBSubCategoryCursorAdapter() override;

};

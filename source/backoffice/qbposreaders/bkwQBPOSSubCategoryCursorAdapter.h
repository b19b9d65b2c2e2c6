#pragma once

#include "bkwQBPOSCursorAdapter.h"

// QuickBooks Point of Sale subcategories (possubcategory): the items'
// SubCategory custom field, once per subcategory and department, among the
// items for the web by the WebItem rule, whatever decides which items are
// products. The same text under two departments is two rows with one key.
class bkwQBPOSSubCategoryCursorAdapter : public bkwQBPOSCursorAdapter {
    Q_OBJECT

public:
    explicit bkwQBPOSSubCategoryCursorAdapter(QObject* parent = nullptr);
    ~bkwQBPOSSubCategoryCursorAdapter() override;
};

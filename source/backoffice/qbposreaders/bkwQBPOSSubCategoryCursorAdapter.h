#pragma once

#include "bkwQBPOSCursorAdapter.h"

// QuickBooks Point of Sale possubcategory: the items' SubCategory custom field under each department becomes a subcategory, once per
// subcategory and department, among the items for the web by the WebItem rule (whatever decides
// which items are products); the same text under two departments is two rows with one key.
class bkwQBPOSSubCategoryCursorAdapter : public bkwQBPOSCursorAdapter {
    Q_OBJECT

public:
    explicit bkwQBPOSSubCategoryCursorAdapter(QObject* parent = nullptr);
    ~bkwQBPOSSubCategoryCursorAdapter() override;
};

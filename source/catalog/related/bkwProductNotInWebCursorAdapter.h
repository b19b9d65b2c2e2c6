#pragma once

#include "bkwProductLinkerView.h"

// For the record linker: products that came from the back office and were
// never on the web (no web number, no variant key, no family), with a SKU
// or a name. Nothing is written back; a deleted row deletes the product
// with everything the product's own delete removes (links, custom fields,
// images and their files), so the linker leaves no orphans.
class bkwProductNotInWebCursorAdapter : public bkwProductLinkerView {
    Q_OBJECT

public:
    explicit bkwProductNotInWebCursorAdapter(QObject* parent = nullptr);

    // The view is queried again after the product went. False, with
    // cErrorText, when the product stays.
    bool delete_() override;
};

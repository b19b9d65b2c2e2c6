#pragma once

#include "bkwQBPOSCursorAdapter.h"

// QuickBooks Point of Sale products (posproduct): the inventory items that
// cPOSSelectProductsBy takes ("Inclusion": WebItem yes, x, y, true ...;
// "Exclusion": WebItem empty or not no; "All"). The select is built once,
// when the reader is made, from the settings of that moment.
class bkwQBPOSProductCursorAdapter : public bkwQBPOSCursorAdapter {
    Q_OBJECT

public:
    explicit bkwQBPOSProductCursorAdapter(QObject* parent = nullptr);
    ~bkwQBPOSProductCursorAdapter() override;

    bool init(const QVariantList& values = {}) override;

    // The select the settings of the moment make; the company name it binds
    // as :company.
    QString productSelect();

protected:
    void addTags() override;
};

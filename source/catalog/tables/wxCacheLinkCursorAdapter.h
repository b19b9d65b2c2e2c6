#pragma once

#include "bkwCursorAdapter.h"

// The pricing link between a product of the shared supplier catalogue and a
// catalogue product: supplier cost and price last calculated.
class wxCacheLinkCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit wxCacheLinkCursorAdapter(QObject* parent = nullptr);
    // The one row of the open cursor with that fkProduct; null for none or several.
    bk::RecordPtr getRecordByFKProduct(int64_t fkProduct, bool trim = false);
    Q_INVOKABLE int queryByFKProduct(int64_t fkProduct);

protected:
    void addTags() override;
};

#pragma once

#include "bkwCursorAdapter.h"

// Product statuses, kept by the user; their list fills the status drop-downs.
class wxStatusCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit wxStatusCursorAdapter(QObject* parent = nullptr);
    // One row per status ordered by name: {name without trailing blanks, pk};
    // with no statuses one row {"", 0}.
    Q_INVOKABLE QVariantList getArray();

protected:
    void addTags() override;
    void addGridColumns() override;
};

#pragma once

#include "bkwCursorAdapter.h"

// The web store's URL redirects (301), kept here so they can be edited and
// pushed like other records. After a push the row takes the target URL the
// store reports.
class bkwRedirectCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwRedirectCursorAdapter(QObject* parent = nullptr);

    // Never a quantity-only sync: the flag is ignored.
    void saveSync(QObject* web, bool qtyOnly = false) override;

protected:
    void addTags() override;
    void addGridColumns() override;
};

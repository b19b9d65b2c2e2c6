#pragma once

#include "bkwCursorAdapter.h"

// Customer price lists, pulled from the back office's price levels. Matched
// by key and every updatable field: a list changed meanwhile on another
// workstation refuses the write.
class wxPriceListCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit wxPriceListCursorAdapter(QObject* parent = nullptr);

protected:
    void addTags() override;
};

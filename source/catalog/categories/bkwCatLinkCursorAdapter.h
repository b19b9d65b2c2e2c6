#pragma once

#include "bkwCursorAdapter.h"

// The links of products and families to categories of the tree: one row
// per link, naming the owner by kind ("parent") and key and keeping the
// category's full name for display.
class bkwCatLinkCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwCatLinkCursorAdapter(QObject* parent = nullptr);

protected:
    void addTags() override;
};

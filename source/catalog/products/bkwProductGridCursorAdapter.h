#pragma once

#include "bkwCursorAdapter.h"

// The light product list the product maintenance form browses: a few
// columns of each product, selected like the product table (members only
// with lAllProducts, nFKCategory limits to direct links). Its columns are
// updatable by pk, yet the form edits the full product row, never this list.
class bkwProductGridCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    // Read by the next query; the open cursor stays as it is.
    Q_PROPERTY(bool lAllProducts MEMBER m_lAllProducts)
    Q_PROPERTY(qint64 nFKCategory MEMBER m_nFKCategory)

public:
    explicit bkwProductGridCursorAdapter(QObject* parent = nullptr);

    // The width the list gives url, whatever the product table's is.
    static constexpr int kUrlWidth = 150;

protected:
    void setupSelectCmd() override;
    void addTags() override;
    void addGridColumns() override;
    void postQueryHook() override;

private:
    bool m_lAllProducts = false;
    qint64 m_nFKCategory = 0;
};

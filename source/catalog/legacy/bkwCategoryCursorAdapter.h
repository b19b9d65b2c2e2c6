#pragma once

#include "bkwCursorAdapter.h"

namespace bk {
class GridTarget;
}
class bkwCatLinkCursorAdapter;
class bkwSubcategoryCursorAdapter;

// The top categories of the two-level category model (table category, web
// key categoryID). A save brings every subcategory's path in line with the
// category names; a delete takes the category's links, its subcategories
// with everything below them and their links along.
class bkwCategoryCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwCategoryCursorAdapter(QObject* parent = nullptr);

    // The base save; on success every subcategory path follows.
    Q_INVOKABLE bool save(const QVariant& rows = {}, bool noCascade = false);

    // Rows {trimmed name, pk} of the cursor, by name; one row {"", 0} when empty.
    Q_INVOKABLE QVariantList getListArray();
    // The stored name of the category in the cursor, trimmed; "" when absent.
    Q_INVOKABLE QString getName(qint64 key);

    // The members, made once: every link of the table, and the subcategories.
    bkwCatLinkCursorAdapter* getCatLinkCursor();
    bkwSubcategoryCursorAdapter* getSubCatCursor();

    // The subcategories' paths in line with the current names: all of
    // them, or those directly under the current category.
    Q_INVOKABLE void updateSubCategories();
    Q_INVOKABLE void updateSubCategory();

    // One column "Name" filling the grid less 20 pixels, then a redraw.
    void setupSelectGrid(bk::GridTarget& grid) override;

protected:
    void addTags() override;
    void cascadeDeletes(int64_t key) override;
};

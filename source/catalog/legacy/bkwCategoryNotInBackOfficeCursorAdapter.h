#pragma once

#include "bkwCursorAdapter.h"

namespace bk {
class GridTarget;
}

// The category linker's lists over the top categories: those without a
// back-office key (posPK, name and lastSave are written back), and those
// without a web key (nothing is written; a deleted row deletes the category
// row, without cascades).
class bkwCategoryNotInBackOfficeCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwCategoryNotInBackOfficeCursorAdapter(QObject* parent = nullptr);
    // One column "Name", 430 pixels wide, then a redraw.
    void setupSelectGrid(bk::GridTarget& grid) override;

protected:
    void addTags() override;
};

class bkwCategoryNotInWebCursorAdapter : public bkwCategoryNotInBackOfficeCursorAdapter {
    Q_OBJECT

public:
    explicit bkwCategoryNotInWebCursorAdapter(QObject* parent = nullptr);

protected:
    void addTags() override;
};

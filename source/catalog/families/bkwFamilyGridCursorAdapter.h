#pragma once

#include "bkwCursorAdapter.h"

// The families as selection grids show them: a few columns of the family
// table, the address cut or padded to 150 characters, and the same category
// filter as the family table.
class bkwFamilyGridCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(int nFKCategory MEMBER m_nFKCategory)

public:
    explicit bkwFamilyGridCursorAdapter(QObject* parent = nullptr);

    static constexpr int kUrlWidth = 150;

protected:
    void addTags() override;
    void addGridColumns() override;
    void setupSelectCmd() override;

private:
    int m_nFKCategory = 0;
};

#pragma once

#include "bkwCursorAdapter.h"

#include <QStringList>

// What the record linker's two product views share: some columns of the
// product table under a row condition, the four tags and the three grid
// columns.
class bkwProductLinkerView : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwProductLinkerView(QObject* parent = nullptr);

    // The three columns, then the grid shows the rows again.
    void setupSelectGrid(bk::GridTarget& grid);

protected:
    // The columns (pk comes first by itself), those of them written back, and
    // the row condition.
    void useColumns(const QStringList& columns, const QStringList& written, const QString& condition);
    void addTags() override;
    void addGridColumns() override;

    // Row tests alike on both back ends: a missing number counts as 0 and a
    // missing text as blank.
    static QString webSum();
    static QString hasSkuOrName();
    static QString blankPosPK();
};

#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class bkRecordInterface;

namespace bk {

// One column of the grid that lists a table's rows, in display order.
struct GridColumn {
    QString field;         // without alias
    QString caption;       // shown as given
    int width = 0;         // pixels
    QString controlSuffix; // the cell control is "bkGrid" + suffix of the library bkcctrls
    QString orderTag;      // only when the tag that sorts the column is not named like the field
};

// What setupSelectGrid needs of a grid; the user-interface layer implements it.
class GridTarget {
public:
    virtual ~GridTarget() = default;
    virtual void setupColumn(int column, const QString& controlSource, const QString& caption, int width,
                             const QString& className, const QString& classLibrary) = 0;
    // cTag of the column's header: a click on it sorts by that tag.
    virtual void setHeaderTag(int column, const QString& tag) = 0;
    // Shows the record source's rows again after a requery.
    virtual void Refresh() {}
    // Removes every column, last first, before the columns are built anew.
    virtual void deleteAllColumns() {}
    // The grid's width in pixels, for columns laid out to fill it.
    virtual int Width() const { return 0; }
};

// What setupSelectTreeview needs of a tree view; the user-interface layer
// implements it. Keys are text and unique per tree; a root has no parent key.
class TreeTarget {
public:
    virtual ~TreeTarget() = default;
    // childrenSorted: the node keeps its children in the order of their texts.
    virtual void addNode(const QString& key, const QString& parentKey, const QString& text, bool childrenSorted) = 0;
};

class GridColumns {
public:
    void addGridColumn(const QString& field, const QString& caption, int width, const QString& controlSuffix,
                       const QString& orderTag = {});
    const std::vector<GridColumn>& columns() const { return m_columns; }
    bool empty() const { return m_columns.empty(); }
    // Columns 1..n with the control source alias + "." + field; nothing when
    // no column was registered.
    void setupSelectGrid(GridTarget& grid, const QString& alias) const;

private:
    std::vector<GridColumn> m_columns;
};

// "K" + the key padded with zeros to 19 digits: tree-node keys are text and
// unique per table.
QString getTVKey(int64_t pk);

// Deletes the rows whose key expression repeats the key of a row kept. Of the
// rows sharing a key, the one with the lowest pk is kept (the first in record
// order when there is no pk field). The tag "deDupe" on the expression is built
// and becomes the order. Each deletion goes through the object's delete_ and
// is traced. Answers the number deleted; -1 for an empty expression.
int dedupe(bkRecordInterface& target, const QString& keyExpression);

} // namespace bk

#pragma once

#include "Cursor.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

class bkColumn;

// The rows of a cursor as a table, in the cursor's order and filter; one
// table column per grid column. reload() reads the row order again.
class CursorTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using Columns = std::function<const std::vector<bkColumn*>&()>;
    CursorTableModel(Columns columns, QObject* parent = nullptr);

    void setCursor(bk::CursorPtr cursor);
    bk::CursorPtr cursor() const { return m_cursor; }
    void reload();
    // The table row of a record; -1 when it is not shown.
    int rowOf(bk::RecNo r) const;
    bk::RecNo recordAt(int row) const { return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : 0; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Column changes happen outside the model; it is told around them.
    template <typename F>
    void beginResetModelFor(F&& change)
    {
        beginResetModel();
        change();
        endResetModel();
    }
    void headersChanged() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

private:
    Columns m_columns;
    bk::CursorPtr m_cursor;
    std::vector<bk::RecNo> m_rows;
};

/*
 * Presents a cursor to a view through a list of record numbers gathered in one walk, so a table
 * row is a position in that list, not a record number. The columns are asked from a callback at
 * each use, so a changed column list shows without being copied here. When the set or order of
 * records changes, reload() must run, since setData announces only the edited cell.
 */
#include "CursorTableModel.h"

#include "bkColumn.h"
#include "bkHeader.h"

#include <QFont>

using namespace bk;

CursorTableModel::CursorTableModel(Columns columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void CursorTableModel::setCursor(CursorPtr cursor)
{
    m_cursor = std::move(cursor);
    reload();
}

void CursorTableModel::reload()
{
    beginResetModel();
    m_rows.clear();
    if (m_cursor) {
        // Walking the cursor moves it: the current record is put back.
        const bool wasPastLast = m_cursor->eof();
        const RecNo keep = m_cursor->recno();
        // The callback is set aside so the walk does not report every record as a move; it goes
        // back only once the position is restored.
        auto onMove = std::move(m_cursor->onMove);
        m_cursor->onMove = nullptr;
        for (m_cursor->goTop(); !m_cursor->eof(); m_cursor->skip()) m_rows.push_back(m_cursor->recno());
        // Past the last record there is no record number to return to, so the position is rebuilt
        // by one skip from the bottom. If goBottom already ends at eof, the skip is left out.
        if (wasPastLast || keep <= 0) {
            m_cursor->goBottom();
            if (!m_cursor->eof()) m_cursor->skip();
        } else {
            m_cursor->goTo(keep);
        }
        m_cursor->onMove = std::move(onMove);
    }
    endResetModel();
}

int CursorTableModel::rowOf(RecNo r) const
{
    // With rows 7, 3, 9 record 3 gives row 1 and record 5 gives -1.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i] == r) return int(i);
    return -1;
}

int CursorTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int CursorTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns().size());
}

QVariant CursorTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_cursor || !index.isValid() || size_t(index.column()) >= m_columns().size()) return {};
    const bkColumn* c = m_columns()[size_t(index.column())];
    const int field = m_cursor->fieldIndex(c->field().toStdString());
    if (field < 0) return {};
    const Value& v = m_cursor->value(recordAt(index.row()), field);
    if (v.isLogical()) {
        if (role == Qt::CheckStateRole) return v.logical() ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::EditRole) return v.logical();
        // A logical has no display text, so its cell shows the check box alone.
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (v.isText()) return QString::fromStdString(v.text()).trimmed();
        return QString::fromStdString(v.toString());
    }
    return {};
}

bool CursorTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_cursor || !index.isValid() || m_cursor->readOnly()) return false;
    const bkColumn* c = m_columns()[size_t(index.column())];
    const int field = m_cursor->fieldIndex(c->field().toStdString());
    if (field < 0) return false;
    const RecNo r = recordAt(index.row());
    const Value& old = m_cursor->value(r, field);
    // A check box delivers a Qt::CheckState and an editor a bool, so a logical field needs both
    // branches.
    if (old.isLogical() && role == Qt::CheckStateRole)
        m_cursor->setValue(r, field, Value(value.toInt() == Qt::Checked));
    else if (old.isLogical())
        m_cursor->setValue(r, field, Value(value.toBool()));
    else if (old.isText())
        m_cursor->setValue(r, field, Value(value.toString().toStdString()));
    else
        return false;
    // Reached only after a write; values neither logical nor text were refused above.
    emit dataChanged(index, index);
    return true;
}

QVariant CursorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headings and sections out of range get Qt's default.
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= m_columns().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const bkHeader* h = m_columns()[size_t(section)]->header();
    if (!h) return {};
    switch (role) {
    case Qt::DisplayRole: return h->caption;
    case Qt::ForegroundRole: return h->foreColor;
    case Qt::FontRole: {
        QFont f;
        f.setBold(h->fontBold);
        return f;
    }
    default: return {};
    }
}

Qt::ItemFlags CursorTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Every cell gets the checkable flag, but a box appears only where data() answers the
    // check-state role, for logical fields.
    if (m_cursor && !m_cursor->readOnly()) f |= Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
    return f;
}

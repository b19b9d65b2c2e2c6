#pragma once

#include <QString>

class bkCursorAdapter;

namespace bk {
class Params;
}

namespace bk::catalog {

// The scope of a table of links to products and families: the links of one
// parent, named by its kind ("PRODUCT" or "FAMILY", kept upper case) and
// key, or every link. Each change closes the adapter's cursor, so the next
// read queries again, and sets the defaults of new rows.
class ParentScope {
public:
    const QString& kind() const { return m_kind; }
    qint64 key() const { return m_key; }
    bool all() const { return m_all; }

    void setKind(bkCursorAdapter& adapter, const QString& kind);
    void setKey(bkCursorAdapter& adapter, qint64 key);
    // Every link; new rows then belong to no parent.
    void setAll(bkCursorAdapter& adapter, bool on);
    // The every-link switch alone: the cursor and the new-row defaults stay,
    // for a read of every link that puts the scope back afterwards.
    void setAllOnly(bool on) { m_all = on; }
    // No parent and not every link: the scope finds nothing.
    void clear();

    // " where <prefix>parent = :scopeParent and <prefix>fkParent = :scopeKey"
    // with the kind and key bound in params, or nothing for every link. The
    // text is the same for every parent, so its prepared statement serves
    // them all.
    QString condition(bk::Params& params, const QString& prefix = {}) const;

private:
    QString m_kind;
    qint64 m_key = 0;
    bool m_all = false;
};

// Deletes every row the adapter holds, each through its own delete (so each
// writes its audit row and cascades further), whether that delete stays on
// the deleted row or moves on to another. A row that does not go raises,
// naming what, rather than being passed over or met again.
void deleteEveryRow(bkCursorAdapter& rows, const QString& what);

} // namespace bk::catalog

/*
 * Turns a header click into a sort of the owning grid.
 */
#include "bkHeader.h"

#include "bkColumn.h"
#include "bkGrid.h"

bkHeader::bkHeader(bkColumn* column, bkGrid* grid) : QObject(column), m_grid(grid)
{
    setObjectName(QStringLiteral("header"));
}

bkColumn* bkHeader::column() const { return qobject_cast<bkColumn*>(parent()); }

void bkHeader::click()
{
    // The grid is a guarded pointer, so a click after its destruction does nothing.
    if (!m_grid || !column()) return;
    m_grid->setOrder(cTag.isEmpty() ? column()->field() : cTag, column());
}

// nullptr until setupColumn has made one.
bkHeader* bkColumn::header() const
{
    for (QObject* c : children())
        if (auto* h = qobject_cast<bkHeader*>(c)) return h;
    return nullptr;
}

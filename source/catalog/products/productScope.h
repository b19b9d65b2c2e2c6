#pragma once

#include <QString>
#include <QStringList>

class bkCursorAdapter;

namespace bk::catalog {

// The conditions that make a select of the product table list the rows the
// store sees as products: members only when every product is asked for, and
// with a category above 0 only products linked to it themselves (a member
// is not listed through the links of its family). Logical columns are
// compared with the literal of the table's back end, as a bare logical
// column is no condition on every server.
QStringList productScope(bkCursorAdapter& table, bool allProducts, qint64 fkCategory);

} // namespace bk::catalog

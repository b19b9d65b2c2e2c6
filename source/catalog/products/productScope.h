#pragma once

#include <QString>
#include <QStringList>

namespace bk::catalog {

// The conditions that make a select of the product table list the rows the
// store sees as products: members only when every product is asked for, and
// with a category above 0 only products linked to it themselves (a member
// is not listed through the links of its family).
QStringList productScope(bool allProducts, qint64 fkCategory);

} // namespace bk::catalog

#pragma once

#include <QVariant>

class bkCursorAdapter;

namespace bk::dropship {

constexpr int kSKULength = 20;

// The query of the adapter for one SKU, cut or filled with blanks to 20
// characters, or one UPC, trimmed and an 11-digit code given its check
// digit: bound as a parameter, kept in cWhere for later queries. The row
// count; 0 without a query for a value that is not text.
int queryBySKU(bkCursorAdapter& adapter, const QVariant& sku);
int queryByUPC(bkCursorAdapter& adapter, const QVariant& upc);

} // namespace bk::dropship

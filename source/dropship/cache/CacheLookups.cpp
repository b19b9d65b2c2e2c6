#include "CacheLookups.h"

#include "bkCursorAdapter.h"
#include "TextCompare.h"
#include "bkUPC.h"

namespace bk::dropship {

int queryBySKU(bkCursorAdapter& adapter, const QVariant& sku)
{
    if (sku.typeId() != QMetaType::QString) return 0;
    // Cut or filled to the column's width; sent without the filling blanks,
    // which SQL Server ignores in a comparison and PostgreSQL does not.
    const std::string code = sku.toString().leftJustified(kSKULength, QLatin1Char(' '), true).toStdString();
    bk::Params p;
    p.set("sku", bk::Value(bk::rtrim(code)));
    adapter.setCWhere(QStringLiteral("sku = :sku"), p);
    return adapter.query();
}

int queryByUPC(bkCursorAdapter& adapter, const QVariant& upc)
{
    if (upc.typeId() != QMetaType::QString) return 0;
    std::string code = upc.toString().trimmed().toStdString();
    if (code.size() == 11) code = bkUPC().addCheckDigit(code);
    bk::Params p;
    p.set("upc", bk::Value(code));
    adapter.setCWhere(QStringLiteral("upc = :upc"), p);
    return adapter.query();
}

} // namespace bk::dropship

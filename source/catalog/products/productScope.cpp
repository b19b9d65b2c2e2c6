/*
 * Returns up to two SQL conditions on product for the caller to join with "and"; the first is
 * parenthesised so its "or" stays together.
 */
#include "productScope.h"

#include "ServerBackend.h"
#include "bkCursorAdapter.h"

namespace bk::catalog {

QStringList productScope(bkCursorAdapter& table, bool allProducts, qint64 fkCategory)
{
    QStringList conditions;
    if (!allProducts) {
        const QString yes = table.isServer() && table.serverBackend()
                                ? QString::fromStdString(table.serverBackend()->dialect().boolLiteral(true))
                                : QStringLiteral("1");
        // coalesce makes a null fkFamily count as 0, as null = 0 is not true in SQL.
        conditions << QStringLiteral("(coalesce(fkFamily, 0) = 0 or alwaysSyncAsProduct = %1)").arg(yes);
    }
    if (fkCategory > 0)
        conditions << QStringLiteral("pk in (select fkParent from CatLink where parent = 'PRODUCT' and fkCategory = %1)")
                          .arg(fkCategory);
    return conditions;
}

} // namespace bk::catalog

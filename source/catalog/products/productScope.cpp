#include "productScope.h"

namespace bk::catalog {

QStringList productScope(bool allProducts, qint64 fkCategory)
{
    QStringList conditions;
    if (!allProducts) conditions << QStringLiteral("(coalesce(fkFamily, 0) = 0 or alwaysSyncAsProduct)");
    if (fkCategory > 0)
        conditions << QStringLiteral("pk in (select fkParent from CatLink where parent = 'PRODUCT' and fkCategory = %1)")
                          .arg(fkCategory);
    return conditions;
}

} // namespace bk::catalog

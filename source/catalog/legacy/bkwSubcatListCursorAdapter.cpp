/*
 * Fills a list control with the full names of all subcategories. It reads the stored path and name
 * directly, so it needs neither the category table nor a walk up the parents.
 */
#include "bkwSubcatListCursorAdapter.h"

#include "Cursor.h"
#include "LegacyCategoryKit.h"

#include <algorithm>

bkwSubcatListCursorAdapter::bkwSubcatListCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwSubcatListCursorAdapter");
    m_alias = QStringLiteral("bksubcatlist");
    m_cursorSchema = QStringLiteral("pk I, parent C(150), name C(85)");
    m_selectCmd = QStringLiteral("select pk, parent, name from SUBCATEGORY");
    m_lAudit = false;
}

void bkwSubcatListCursorAdapter::postQueryHook()
{
    bkwCursorAdapter::postQueryHook();
    // Locked only after the query has filled the cursor.
    if (bk::CursorPtr c = cursor()) c->setReadOnly(true);
}

QVariantList bkwSubcatListCursorAdapter::getListArray()
{
    return guard("getListArray", [&]() -> QVariantList {
        if (!isOpen()) query();
        bk::Cursor& c = requireCursor();
        using bk::catalog::legacy::trimmed;
        std::vector<std::pair<QString, qint64>> rows;
        // The colon is added even when the path is empty: "Men:Shoes" and "Boots" give
        // "Men:Shoes:Boots", an empty path gives ":Boots".
        for (bk::RecNo r : visibleRows())
            rows.emplace_back(trimmed(c.value(r, "parent")) + QLatin1Char(':') + trimmed(c.value(r, "name")),
                              c.value(r, "pk").toInt());
        return bk::catalog::legacy::listArray(std::move(rows));
    });
}

/*
 * Keeps the top category rows and carries their changes down to the subcategories and links that
 * depend on them. A successful save has the subcategory member rebuild the stored paths, which
 * begin with a category name. A delete removes the category's links first, then the subcategories
 * directly under it, and each of those cascades further through its own adapter. The lists and
 * name lookups read the visible rows and query only if the cursor is not open.
 */
#include "bkwCategoryCursorAdapter.h"

#include "Cursor.h"
#include "GridColumns.h"
#include "LegacyCategoryKit.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwSubcategoryCursorAdapter.h"

#include <algorithm>

using bk::Value;

using bk::catalog::legacy::member;
using bk::catalog::legacy::trimmed;

bkwCategoryCursorAdapter::bkwCategoryCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCategoryCursorAdapter");
    m_alias = QStringLiteral("bkcategory");
    useTable(QStringLiteral("category"));
    m_cWebKeyField = QStringLiteral("categoryID");
    m_lCascadeDeletes = true;
}

void bkwCategoryCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("POSPK"), QStringLiteral("posPK"));
    addTag(QStringLiteral("CategoryID"), QStringLiteral("categoryID"));
}

// The flag is set so that the member covers links of every owner; a cascade by category has to
// reach products and families alike.
bkwCatLinkCursorAdapter* bkwCategoryCursorAdapter::getCatLinkCursor()
{
    auto* links = member<bkwCatLinkCursorAdapter>(*this, "catLink", "oCatLink");
    if (!links->lAllLinks()) links->setLAllLinks(true);
    return links;
}

bkwSubcategoryCursorAdapter* bkwCategoryCursorAdapter::getSubCatCursor()
{
    auto* subs = member<bkwSubcategoryCursorAdapter>(*this, "subcategory", "oSubcategory");
    subs->setProperty("lAutoQuery", true);
    return subs;
}

// The base save has to come first: the path refresh reads the category names back with a query of
// its own, so it would otherwise build paths from the old names. After a failed save the paths
// stay as they are.
bool bkwCategoryCursorAdapter::save(const QVariant& rows, bool noCascade)
{
    const bool ok = bkwCursorAdapter::save(rows, noCascade);
    if (ok) updateSubCategories();
    return ok;
}

QVariantList bkwCategoryCursorAdapter::getListArray()
{
    return guard("getListArray", [&]() -> QVariantList {
        if (!isOpen()) query();
        bk::Cursor& c = requireCursor();
        std::vector<std::pair<QString, qint64>> rows;
        for (bk::RecNo r : visibleRows()) rows.emplace_back(trimmed(c.value(r, "name")), c.value(r, "pk").toInt());
        return bk::catalog::legacy::listArray(std::move(rows));
    });
}

// Scans the rows instead of seeking, so the current row does not move.
QString bkwCategoryCursorAdapter::getName(qint64 key)
{
    return guard("getName", [&]() -> QString {
        if (!isOpen()) query();
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows())
            if (c.value(r, "pk").toInt() == key) return trimmed(c.value(r, "name"));
        return QString();
    });
}

void bkwCategoryCursorAdapter::updateSubCategories()
{
    guard("updateSubCategories", [&] {
        bkwSubcategoryCursorAdapter* subs = getSubCatCursor();
        subs->query(); // subcategories saved elsewhere since the member was made count
        subs->refreshParents();
    });
}

void bkwCategoryCursorAdapter::updateSubCategory()
{
    guard("updateSubCategory", [&] {
        const qint64 key = getPK();
        bkwSubcategoryCursorAdapter* subs = getSubCatCursor();
        subs->query(); // names saved since the member was made count
        // The filter leaves just the direct children. Deeper subcategories have no category key of
        // their own and are not refreshed here; updateSubCategories covers those.
        subs->setFilter(QStringLiteral("fkCategory = ") + QString::number(key));
        // The keys are a copied list, so the seeks and saves in refreshParent cannot disturb the
        // loop.
        for (qint64 pk : subs->keysInOrder()) subs->refreshParent(pk);
        subs->setFilter(QString());
    });
}

void bkwCategoryCursorAdapter::cascadeDeletes(int64_t key)
{
    bkwCursorAdapter::cascadeDeletes(key);
    // Both members are read again first: rows added since they were made
    // would otherwise stay behind pointing at a category that is gone.
    bkwCatLinkCursorAdapter* links = getCatLinkCursor();
    links->deleteByCascade(QStringLiteral("fkCategory"), Value(key));
    links->setLAllLinks(true);
    bkwSubcategoryCursorAdapter* subs = getSubCatCursor();
    subs->query();
    bk::CursorPtr c = subs->cursor();
    if (!c) return;
    // Keys are gathered before the first delete, because deleting while walking the rows would
    // change the set being walked.
    std::vector<qint64> under;
    for (bk::RecNo r : subs->visibleRows())
        if (c->value(r, "fkcategory").toInt() == key) under.push_back(c->value(r, "pk").toInt());
    // Each key is sought again, since an earlier subcategory's cascade may already have removed
    // that row; a key no longer found is skipped.
    for (qint64 pk : under)
        if (subs->seek(Value(int64_t(pk)), QStringLiteral("pk"))) subs->delete_();
}

void bkwCategoryCursorAdapter::setupSelectGrid(bk::GridTarget& grid)
{
    guard("setupSelectGrid", [&] {
        grid.setupColumn(1, alias() + QStringLiteral(".name"), QStringLiteral("Name"), grid.Width() - 20,
                         QStringLiteral("bkGridTextBox"), QStringLiteral("bkcctrls"));
        grid.Refresh();
    });
}

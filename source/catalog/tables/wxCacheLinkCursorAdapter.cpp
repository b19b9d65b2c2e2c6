/*
 * Binds the cacheLink table and finds links by product in two ways: in the rows already loaded, or
 * by a new query.
 */
#include "wxCacheLinkCursorAdapter.h"

#include "nameobj.h"
#include "Cursor.h"

wxCacheLinkCursorAdapter::wxCacheLinkCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("wxCacheLinkCursorAdapter");
    m_alias = QStringLiteral("wxcachelink");
    useTable(QStringLiteral("cacheLink"));
}

void wxCacheLinkCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    // The tag's name is shorter than its column, so ask for fkCProduct when ordering or seeking.
    addTag(QStringLiteral("fkCProduct"), QStringLiteral("fkCacheProduct"));
    addTag(QStringLiteral("fkProduct"), QStringLiteral("fkProduct"));
}

bk::RecordPtr wxCacheLinkCursorAdapter::getRecordByFKProduct(int64_t fkProduct, bool trim)
{
    return guard("getRecordByFKProduct", [&]() -> bk::RecordPtr {
        bk::Cursor& c = requireCursor();
        bk::RecNo found = 0;
        int hits = 0;
        // The scan runs to the end instead of stopping at the first match, because a second one
        // must be noticed: two rows for product 42 make hits 2 and the result null.
        for (bk::RecNo r : visibleRows())
            if (c.value(r, "fkProduct").toInt() == fkProduct) {
                found = r;
                ++hits;
            }
        if (hits != 1) return nullptr;
        bk::RecordPtr row = c.rowRecord(found);
        return trim ? trimnameobj(bk::Value(std::shared_ptr<bk::Object>(row))) : row;
    });
}

int wxCacheLinkCursorAdapter::queryByFKProduct(int64_t fkProduct)
{
    bk::Params p;
    p.set("fkProduct", bk::Value(fkProduct));
    // The key travels as a parameter, and this condition takes the place of the one set before.
    setCWhere(QStringLiteral("fkProduct = :fkProduct"), p);
    return query();
}

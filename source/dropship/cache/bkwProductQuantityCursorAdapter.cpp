/*
 * Keeps a cursor on the Product table that reads five columns and lists quantity as its one
 * updatable field. A change of feed or of the all-feeds switch goes through changeSelection, and
 * setupSelectCmd turns both values into the where clause. The lookups by SKU and UPC are handed to
 * shared functions that work on this same adapter.
 */
#include "bkwProductQuantityCursorAdapter.h"

#include "CacheLookups.h"

bkwProductQuantityCursorAdapter::bkwProductQuantityCursorAdapter(QObject* parent) : bkwDataCacheCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwProductQuantityCursorAdapter");
    m_alias = QStringLiteral("wxcacheprodqty");
    m_tables = QStringLiteral("Product");
    m_cursorSchema = QStringLiteral("pk I, sku C(20), upc C(20), active L, quantity I");
    m_updatableFieldList = QStringLiteral("quantity");
    // Runs on the member defaults, so the first command selects "where fkFeed = 0" until a feed is
    // set.
    setupSelectCmd();
}

void bkwProductQuantityCursorAdapter::setNFKFeed(qint64 feed)
{
    changeSelection("nFKFeed", [&] { m_nFKFeed = feed; });
}

void bkwProductQuantityCursorAdapter::setLAllFeeds(bool on)
{
    changeSelection("lAllFeeds", [&] { m_lAllFeeds = on; });
}

void bkwProductQuantityCursorAdapter::setupSelectCmd()
{
    QString cmd = QStringLiteral("select pk, sku, upc, active, quantity from Product");
    // The switch wins over the feed: with nFKFeed 3 and lAllFeeds on, no where clause is added.
    if (!m_lAllFeeds) cmd += QStringLiteral(" where fkFeed = %1").arg(m_nFKFeed);
    setCommand(cmd);
}

void bkwProductQuantityCursorAdapter::addTags()
{
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("sku"), QStringLiteral("UPPER(sku)"));
    addTag(QStringLiteral("upc"), QStringLiteral("upc"));
}

int bkwProductQuantityCursorAdapter::queryBySKU(const QVariant& sku)
{
    return guardOr("queryBySKU", 0, [&] { return bk::dropship::queryBySKU(*this, sku); });
}

int bkwProductQuantityCursorAdapter::queryByUPC(const QVariant& upc)
{
    return guardOr("queryByUPC", 0, [&] { return bk::dropship::queryByUPC(*this, upc); });
}

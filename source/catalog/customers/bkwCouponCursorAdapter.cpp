/*
 * Binds the cursor adapter to the coupon table and supplies its index tags and grid columns.
 * Loading and saving are left to the base class.
 */
#include "bkwCouponCursorAdapter.h"

bkwCouponCursorAdapter::bkwCouponCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCouponCursorAdapter");
    m_alias = QStringLiteral("bkcoupon");
    useTable(QStringLiteral("coupon"));
}

void bkwCouponCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    // Indexed in upper case, so a seek by name needs an upper-cased value.
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    addTag(QStringLiteral("type"), QStringLiteral("type"));
    addTag(QStringLiteral("expires"), QStringLiteral("expires"));
    addTag(QStringLiteral("startDate"), QStringLiteral("startDate"));
}

void bkwCouponCursorAdapter::addGridColumns()
{
    // The base version is not called, so these are the only columns this method adds, in display
    // order.
    addGridColumn(QStringLiteral("enabled"), QStringLiteral("Enabled"), 36, QStringLiteral("checkBox"));
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 200, QStringLiteral("textBox"));
    addGridColumn(QStringLiteral("startDate"), QStringLiteral("Start Date"), 115, QStringLiteral("textBox"));
    addGridColumn(QStringLiteral("expires"), QStringLiteral("End Date"), 115, QStringLiteral("textBox"));
}

void bkwCouponCursorAdapter::setupSelectGrid(bk::GridTarget& grid)
{
    // The base has to set up the grid first; refreshing before that would draw it without the new
    // setup.
    bkwCursorAdapter::setupSelectGrid(grid);
    guard("setupSelectGrid", [&] { grid.Refresh(); });
}

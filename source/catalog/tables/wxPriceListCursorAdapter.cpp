/*
 * Binds the price list table, has writes matched by key and updatable fields, and adds its tags to
 * the base's.
 */
#include "wxPriceListCursorAdapter.h"

wxPriceListCursorAdapter::wxPriceListCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("wxPriceListCursorAdapter");
    m_alias = QStringLiteral("wxpricelist");
    useTable(QStringLiteral("PRICELIST"));
    m_nWhereType = kKeyAndUpdatable;
}

void wxPriceListCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    // The key is upper-cased, so a seek on this tag needs an upper-cased value.
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    addTag(QStringLiteral("shortName"), QStringLiteral("upper(shortName)"));
}

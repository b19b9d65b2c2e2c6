/*
 * Binds the price table and limits its select to one product unless all prices are wanted. Both
 * setters close the cursor, so query again after using them.
 */
#include "wxPriceListPriceCursorAdapter.h"

#include "Expr.h"

wxPriceListPriceCursorAdapter::wxPriceListPriceCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("wxPriceListPriceCursorAdapter");
    m_alias = QStringLiteral("wxpricelistprice");
    useTable(QStringLiteral("PRICELISTPRICE"));
    m_nWhereType = kKeyAndUpdatable;
}

void wxPriceListPriceCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    for (const char* f : {"pk", "webPK", "fkProduct"}) addTag(QString::fromLatin1(f), QString::fromLatin1(f));
    addTag(QStringLiteral("fkPL"), QStringLiteral("fkPriceList"));
}

void wxPriceListPriceCursorAdapter::setNFKProduct(qint64 key)
{
    guard("nFKProduct", [&] {
        cursorClose();
        // Choosing a product ends the all-prices mode, and rows added from then on default to that
        // product.
        m_lAllPrices = false;
        m_nFKProduct = key;
        setFieldDefault(QStringLiteral("fkProduct"), bk::Value(int64_t(key)));
    });
}

void wxPriceListPriceCursorAdapter::setLAllPrices(bool all)
{
    guard("lAllPrices", [&] {
        cursorClose();
        // With no single product in force, a new row starts with product 0 and the caller must
        // fill in the real key.
        if (all) setFieldDefault(QStringLiteral("fkProduct"), bk::Value(int64_t(0)));
        m_lAllPrices = all;
    });
}

void wxPriceListPriceCursorAdapter::setupSelectCmd()
{
    bkwCursorAdapter::setupSelectCmd();
    if (m_lAllPrices) return;
    bk::Params p = whereParams();
    p.set("nFKProduct", bk::Value(int64_t(m_nFKProduct)));
    setCWhere(cWhere(), p);
    // The text is simply appended, so the base's select must not already end in a where clause.
    m_selectCmd = cleanupSelect(m_selectCmd + QStringLiteral(" where fkProduct = :nFKProduct"));
}

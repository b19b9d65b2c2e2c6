/*
 * Builds a select over part of the product table from a column list, a list of writable columns
 * and a row condition, which the derived constructors pass to useColumns. The static helpers
 * supply SQL fragments for those conditions.
 */
#include "bkwProductLinkerView.h"

#include "FamilyTools.h"

bkwProductLinkerView::bkwProductLinkerView(QObject* parent) : bkwCursorAdapter(parent)
{
    m_tables = QStringLiteral("product");
}

void bkwProductLinkerView::useColumns(const QStringList& columns, const QStringList& written, const QString& condition)
{
    QStringList notWritten;
    for (const QString& c : columns)
        if (!written.contains(c, Qt::CaseInsensitive)) notWritten << c;
    // The columns to protect are the ones absent from written, compared without case:
    // productNumber and sku with only SKU written leaves productNumber protected. m_tables must be
    // set by now.
    const bk::catalog::ColumnView view = bk::catalog::columnsOf(m_tables, columns, notWritten);
    m_selectCmd = view.select + QStringLiteral(" where ") + condition;
    m_cursorSchema = view.schema;
    m_updatableFieldList = view.updatable;
}

void bkwProductLinkerView::setupSelectGrid(bk::GridTarget& grid)
{
    bkwCursorAdapter::setupSelectGrid(grid);
    grid.Refresh();
}

QString bkwProductLinkerView::webSum()
{
    // A single null would make the sum null, which matches neither "= 0" nor "<> 0". Numbers 12,
    // null and 0 give 12.
    return QStringLiteral("coalesce(productNumber, 0) + coalesce(attributeID, 0) + coalesce(fkFamily, 0)");
}

QString bkwProductLinkerView::hasSkuOrName()
{
    // The outer brackets keep the "or" together when callers join this with "and".
    return QStringLiteral("(rtrim(coalesce(sku, '')) <> '' or rtrim(coalesce(name, '')) <> '')");
}

QString bkwProductLinkerView::blankPosPK() { return QStringLiteral("rtrim(coalesce(posPK, '')) = ''"); }

void bkwProductLinkerView::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("POSPK"), QStringLiteral("rtrim(posPK)"));
    addTag(QStringLiteral("sku"), QStringLiteral("upper(rtrim(sku))"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(rtrim(name))"));
}

void bkwProductLinkerView::addGridColumns()
{
    const QString box = QStringLiteral("TextBox");
    addGridColumn(QStringLiteral("sku"), QStringLiteral("SKU"), 120, box);
    addGridColumn(QStringLiteral("upc"), QStringLiteral("UPC"), 120, box);
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 430, box);
}

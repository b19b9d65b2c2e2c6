/*
 * Loads a light list of families for selection grids: a fixed set of family columns plus a url
 * that the select itself brings to a fixed width. The constructor lays down the columns and the
 * schema, and setupSelectCmd turns the plain select into the final one, with the url and, when a
 * category is set, its filter. Grid columns refer to tags by name, so a renamed tag has to change
 * in both places.
 */
#include "bkwFamilyGridCursorAdapter.h"

#include "FamilyTools.h"

bkwFamilyGridCursorAdapter::bkwFamilyGridCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwFamilyGridCursorAdapter");
    // No alias of its own: the table's name.
    m_alias = QStringLiteral("family");
    m_tables = QStringLiteral("family");
    const bk::catalog::ColumnView view = bk::catalog::columnsOf(
        m_tables,
        {QStringLiteral("active"), QStringLiteral("sku"), QStringLiteral("upc"), QStringLiteral("oem"),
         QStringLiteral("memberCount"), QStringLiteral("name"), QStringLiteral("productNumber"),
         QStringLiteral("webPKC"), QStringLiteral("categoryCount"), QStringLiteral("imageCount"),
         QStringLiteral("descriptionEmpty")},
        {QStringLiteral("memberCount")});
    m_selectCmd = view.select;
    // The url is not among the columns asked for above, so its schema entry is appended here. It
    // must stay last and keep the width that setupSelectCmd gives it.
    m_cursorSchema = view.schema + QStringLiteral(", url C(%1)").arg(kUrlWidth);
    m_updatableFieldList = view.updatable;
    m_cWebKeyField = QStringLiteral("productNumber");
}

void bkwFamilyGridCursorAdapter::setupSelectCmd()
{
    // Every value of the address is made 150 characters long, so the
    // cursor's column has that width on either back end.
    const QString url = isServer()
                            ? QStringLiteral("cast(coalesce(url, '') as char(%1)) as url").arg(kUrlWidth)
                            : QStringLiteral("substr(coalesce(url, '') || '%1', 1, %2) as url")
                                  .arg(QString(kUrlWidth, QLatin1Char(' ')))
                                  .arg(kUrlWidth);
    // Starts again from m_cSelectCMD, so a repeated call does not stack a second url or where
    // clause. The url goes in by text replacement, which needs " from family" spelled exactly so
    // in the select.
    QString select = m_cSelectCMD;
    select.replace(QStringLiteral(" from family"), QStringLiteral(", ") + url + QStringLiteral(" from family"));
    // A category of 0 means no filter. Only direct links count: a family linked to a subcategory
    // alone is not listed under the parent.
    if (m_nFKCategory > 0)
        select += QStringLiteral(" where pk in (select fkParent from CatLink where parent = 'FAMILY' and "
                                 "fkCategory = %1)")
                      .arg(m_nFKCategory);
    m_selectCmd = select;
}

void bkwFamilyGridCursorAdapter::addTags()
{
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("sku"), QStringLiteral("upper(sku)"));
    addTag(QStringLiteral("productNo"), QStringLiteral("productNumber"));
    addTag(QStringLiteral("webPKC"), QStringLiteral("webPKC"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    addTag(QStringLiteral("noDescript"), QStringLiteral("descriptionEmpty"));
    addTag(QStringLiteral("url"), QStringLiteral("upper(url)"));
    addTag(QStringLiteral("oem"), QStringLiteral("upper(oem)"));
    addTag(QStringLiteral("mbrCount"), QStringLiteral("memberCount"));
    bkwCursorAdapter::addTags();
}

void bkwFamilyGridCursorAdapter::addGridColumns()
{
    const QString text = QStringLiteral("TextBox");
    // The web key is text or a number depending on the field in use, and the sort tag must be the
    // one built on that same field.
    const bool textKeys = cWebKeyField().compare(QLatin1String("webPKC"), Qt::CaseInsensitive) == 0;
    addGridColumn(QStringLiteral("active"), QStringLiteral("Active"), 32, QStringLiteral("CheckBox"));
    addGridColumn(QStringLiteral("sku"), QStringLiteral("Sku"), 100, text);
    addGridColumn(QStringLiteral("oem"), QStringLiteral("Brand"), 80, text);
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 380, text);
    addGridColumn(QStringLiteral("memberCount"), QStringLiteral("# Members"), 60, text, QStringLiteral("mbrCount"));
    addGridColumn(cWebKeyField(), QStringLiteral("Web PK"), 120, text,
                  textKeys ? QStringLiteral("webPKC") : QStringLiteral("productNo"));
}

/*
 * Reads landing pages together with a count of their facet-value links. The join yields one row
 * per link, so the select depends on the grouping set beside it to fold them back into one row per
 * page.
 */
#include "bkwLandingPageCursorAdapter.h"

#include "CatalogSchema.h"

#include <QStringList>

bkwLandingPageCursorAdapter::bkwLandingPageCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwLandingPageCursorAdapter");
    m_alias = QStringLiteral("bklandpage");
    useTable(QStringLiteral("landingPage"));
}

void bkwLandingPageCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("lookup"), QStringLiteral("Lookup"), 300, QStringLiteral("TextBox"));
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 150, QStringLiteral("TextBox"));
    addGridColumn(QStringLiteral("URL"), QStringLiteral("URL"), 400, QStringLiteral("TextBox"));
}

void bkwLandingPageCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    addTag(QStringLiteral("url"), QStringLiteral("upper(URL)"));
    addTag(QStringLiteral("lookup"), QStringLiteral("upper(lookup)"));
}

void bkwLandingPageCursorAdapter::setFieldDefaults()
{
    // The base defaults are set first, so that the one below holds even if the base sets the same
    // field.
    bkwCursorAdapter::setFieldDefaults();
    setFieldDefault(QStringLiteral("allowIndex"), bk::Value(true));
}

void bkwLandingPageCursorAdapter::setupSelectCmd()
{
    // The outer join keeps a page without links as one row whose facetValueLink.pk is null.
    // Counting that column skips nulls, so such a page gets 0, where count(*) would give 1.
    m_selectCmd = QStringLiteral(
        "select landingPage.*, count(facetValueLink.pk) as linkCount from landingPage "
        "left outer join facetValueLink on facetValueLink.fkLandingPage = landingPage.pk");
    // The server groups only by columns it is told; every page column is named.
    QStringList group{QStringLiteral("landingPage.pk")};
    // Away from the server the page key alone forms the grouping. On it, the columns come from the
    // schema definition, so a field added there joins the grouping without a change here.
    if (isServer())
        if (const bk::TableDef* def = bk::catalog::CatalogSchema::table("landingPage"))
            for (const bk::Field& f : def->fields) group << QStringLiteral("landingPage.") + QString::fromStdString(f.name);
    m_cGroupBy = group.join(QStringLiteral(", "));
}

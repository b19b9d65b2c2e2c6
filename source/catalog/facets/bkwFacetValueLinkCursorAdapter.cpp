/*
 * Ties landing pages to facet values and translates the links into the ids the service knows. The
 * page key limits the select unless all links are wanted, and a change of page shows only after a
 * new query. For the service, the links held in the cursor are matched with the webPK stored for
 * each facet value.
 */
#include "bkwFacetValueLinkCursorAdapter.h"

#include "StoredRows.h"
#include "bkwFacetValueCursorAdapter.h"

#include <QVariantList>

#include <map>

using bk::Value;

bkwFacetValueLinkCursorAdapter::bkwFacetValueLinkCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwFacetValueLinkCursorAdapter");
    m_alias = QStringLiteral("bkfvlink");
    useTable(QStringLiteral("facetValueLink"));
}

void bkwFacetValueLinkCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkLandPage"), QStringLiteral("fkLandingPage"));
    addTag(QStringLiteral("fkFacetVal"), QStringLiteral("fkFacetValue"));
}

void bkwFacetValueLinkCursorAdapter::setNFKLandingPage(qint64 key)
{
    guard("nFKLandingPage", [&] {
        m_nFKLandingPage = key;
        // With all links in view the key is stored but does not become the default page of new
        // rows.
        if (!m_lAllLinks) setFieldDefault(QStringLiteral("fkLandingPage"), Value(int64_t(key)));
    });
}

void bkwFacetValueLinkCursorAdapter::setupSelectCmd()
{
    m_selectCmd = QStringLiteral("select * from facetValueLink");
    if (!m_lAllLinks) m_selectCmd += QStringLiteral(" where fkLandingPage = %1").arg(m_nFKLandingPage);
}

QObject* bkwFacetValueLinkCursorAdapter::getFacetValues()
{
    return guard("getFacetValues", [&]() -> QObject* {
        // The QPointer turns null if the object is destroyed elsewhere, and the next call then
        // asks the factory again.
        if (!m_oFacetValues) m_oFacetValues = getObjectRef(QStringLiteral("facetValue"), QStringLiteral("oFacetValueTable"));
        return m_oFacetValues.data();
    });
}

void bkwFacetValueLinkCursorAdapter::populateFacetValueArray(QObject* service)
{
    guard("populateFacetValueArray", [&] {
        if (!service) return;
        auto* values = qobject_cast<bkCursorAdapter*>(getFacetValues());
        std::map<qint64, qint64> webKeys;
        if (values) {
            // One read gives the webPK of all facet values, which spares a lookup per link. A null
            // webPK is kept as 0.
            const bk::CursorPtr rows = bk::catalog::readStored(
                *this, "select pk, webPK from " + values->getTable().toStdString());
            for (bk::RecNo r = 1; rows && r <= rows->reccount(); ++r)
                webKeys[rows->value(r, 0).toInt()] = rows->value(r, 1).isNull() ? 0 : rows->value(r, 1).toInt();
        }
        QVariantList ids;
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows()) {
            const auto it = webKeys.find(c.value(r, "fkFacetValue").toInt());
            // Links to facet values 5, 6 and 7, with webPK 50 for 5, 0 for 6 and no row for 7,
            // give the list {50}.
            if (it != webKeys.end() && it->second != 0) ids << it->second;
        }
        if (ids.isEmpty()) ids << QVariant();
        service->setProperty("aFacetValues", ids);
    });
}

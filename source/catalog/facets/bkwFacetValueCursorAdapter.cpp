/*
 * Reads stored facet values and turns the visible ones into a sorted pick list. The list is built
 * in one pass that makes the labels and finds their width, followed by a sort and a padding pass.
 */
#include "bkwFacetValueCursorAdapter.h"

#include "StoredRows.h"

#include <algorithm>

bkwFacetValueCursorAdapter::bkwFacetValueCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwFacetValueCursorAdapter");
    m_alias = QStringLiteral("bkfacetvalue");
    useTable(QStringLiteral("FACETVALUE"));
}

void bkwFacetValueCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
}

QVariantList bkwFacetValueCursorAdapter::getListArray()
{
    return guard("getListArray", [&] {
        struct Entry {
            QString label;
            qint64 pk;
        };
        std::vector<Entry> entries;
        qsizetype width = 0;
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows()) {
            const QString facet = bk::catalog::storedText(c.value(r, "facetName")).trimmed();
            const QString name = bk::catalog::storedText(c.value(r, "name")).trimmed();
            const QString label = facet + QStringLiteral("->") + name;
            // The width is taken before the filter below, so a value that is left out can still
            // widen the column.
            width = std::max(width, label.size());
            // The category is chosen apart from the facet values.
            if (name.contains(QLatin1Char('|')) || QStringLiteral("Category").contains(facet)) continue;
            entries.push_back({label, c.value(r, "pk").toInt()});
        }
        if (entries.empty()) return QVariantList{QVariant(QVariantList{QString(), qint64(0)})};
        // Labels that differ only in case compare as equal and keep the cursor's order.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.label.toUpper() < b.label.toUpper(); });
        QVariantList out;
        // Padding waits until the final width is known: with a width of 12, "Color->Red" gets two
        // trailing blanks.
        for (const Entry& e : entries) out << QVariant(QVariantList{e.label.leftJustified(width), e.pk});
        return out;
    });
}

/*
 * Binds the status table, gives it a one-column grid and turns the open cursor into a list of name
 * and key pairs for choosing a status.
 */
#include "wxStatusCursorAdapter.h"

#include "Cursor.h"
#include "Names.h"
#include "TextCompare.h"

#include <algorithm>

wxStatusCursorAdapter::wxStatusCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("wxStatusCursorAdapter");
    m_alias = QStringLiteral("wxstatus");
    useTable(QStringLiteral("status"));
}

void wxStatusCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
}

void wxStatusCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 500, QStringLiteral("TextBox"), QStringLiteral("name"));
}

QVariantList wxStatusCursorAdapter::getArray()
{
    return guard("getArray", [&] {
        bk::Cursor& c = requireCursor();
        std::vector<std::pair<std::string, qint64>> rows;
        // Names lose their trailing padding here, before sorting and display.
        for (bk::RecNo r : visibleRows())
            rows.emplace_back(bk::rtrim(c.value(r, "name").toString()), c.value(r, "pk").toInt());
        // Case is ignored only in the comparison: "open" sorts before "Shipped", and both are
        // returned as written. Names that differ only in case keep their view order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return bk::upper(a.first) < bk::upper(b.first); });
        QVariantList out;
        for (const auto& [name, pk] : rows) out.push_back(QVariantList{QString::fromStdString(name), pk});
        // An empty cursor still yields one entry, a blank name with key 0, so callers must treat
        // key 0 as no status.
        if (out.isEmpty()) out.push_back(QVariantList{QString(), qint64(0)});
        return out;
    });
}

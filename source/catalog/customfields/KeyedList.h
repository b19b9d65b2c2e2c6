#pragma once

#include "Cursor.h"
#include "CatalogSettings.h"
#include "StoredRows.h"

#include <QString>
#include <QVariantList>

#include <algorithm>
#include <vector>

namespace bk::catalog {

// {trimmed field, pk} per visible row, ordered by the stored field; the
// passed list when there is no row.
inline QVariantList keyedList(bk::Cursor& c, const std::vector<bk::RecNo>& rows, const char* field,
                              const QVariantList& passed)
{
    struct Entry {
        std::string stored;
        qint64 pk;
    };
    std::vector<Entry> entries;
    for (bk::RecNo r : rows) {
        const bk::Value v = c.value(r, field);
        entries.push_back({v.isNull() ? std::string() : v.toString(), c.value(r, "pk").toInt()});
    }
    if (entries.empty()) return passed;
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.stored < b.stored; });
    QVariantList out;
    for (const Entry& e : entries)
        out << QVariant(QVariantList{QString::fromStdString(bk::catalog::alltrim(e.stored)), e.pk});
    return out;
}

} // namespace bk::catalog

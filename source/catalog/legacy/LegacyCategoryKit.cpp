/*
 * Text and list helpers that the category adapters share for reading padded or null columns and
 * filling list controls.
 */
#include "LegacyCategoryKit.h"

#include <algorithm>

namespace bk::catalog::legacy {

QString trimmed(const Value& v) { return QString::fromStdString(v.isNull() ? std::string() : v.toString()).trimmed(); }

QVariantList listArray(std::vector<std::pair<QString, qint64>> rows)
{
    // Stable, so names differing only in case keep the order they came in: "boots" before "Boots"
    // stays that way.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first.toUpper() < b.first.toUpper(); });
    QVariantList out;
    for (const auto& [text, pk] : rows) out.push_back(QVariantList{text, pk});
    if (out.isEmpty()) out.push_back(QVariantList{QString(), qint64(0)});
    return out;
}

} // namespace bk::catalog::legacy

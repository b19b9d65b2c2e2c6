/*
 * Feeds a list of column definitions to a grid, builds fixed-width text keys from numbers, and
 * deletes records that share a key. dedupe works in two passes: it first walks the cursor and
 * groups the rows by key, then deletes all but one row of each group through the record interface.
 */
#include "GridColumns.h"

#include "RecordInterface.h"

#include <algorithm>
#include <map>

namespace bk {

void GridColumns::addGridColumn(const QString& field, const QString& caption, int width,
                                const QString& controlSuffix, const QString& orderTag)
{
    m_columns.push_back(GridColumn{field, caption, width, controlSuffix, orderTag});
}

void GridColumns::setupSelectGrid(GridTarget& grid, const QString& alias) const
{
    int n = 0;
    for (const GridColumn& c : m_columns) {
        // Grid columns are numbered from 1 in the order they were added.
        ++n;
        grid.setupColumn(n, alias + QLatin1Char('.') + c.field, c.caption, c.width,
                         QStringLiteral("bkGrid") + c.controlSuffix, QStringLiteral("bkcctrls"));
        if (!c.orderTag.isEmpty()) grid.setHeaderTag(n, c.orderTag);
    }
}

QString getTVKey(int64_t pk)
{
    // The largest int64_t has 19 digits, so non-negative keys have equal length and sort as text
    // in numeric order: 42 becomes K, 17 zeros and 42.
    return QStringLiteral("K") + QStringLiteral("%1").arg(pk, 19, 10, QLatin1Char('0'));
}

int dedupe(bkRecordInterface& target, const QString& keyExpression)
{
    // -1 means that nothing could be examined, as opposed to 0 for no record deleted.
    if (keyExpression.trimmed().isEmpty()) return -1;
    return target.guardOr("dedupe", -1, [&]() -> int {
        const CursorPtr open = target.cursor();
        if (!open) return -1;
        Cursor& c = *open;
        target.addTag(QStringLiteral("deDupe"), keyExpression);
        const int pkField = c.fieldIndex("pk");
        const auto key = c.compile(keyExpression.toStdString());

        struct Row {
            RecNo recno;
            Value pk;
        };
        // Rows of one key, in tag order; Value has no ordering, so keys are
        // grouped by their text form and their kind.
        std::vector<std::pair<Value, std::vector<Row>>> groups;
        std::map<std::string, std::size_t> byKey;
        for (c.goTop(); !c.eof(); c.skip(1)) {
            const Value k = c.eval(keyExpression.toStdString());
            // The type letter in front keeps a text 1 and a number 1 from falling into one group.
            const std::string id = std::string(1, k.typeLetter()) + k.toString();
            // The size is the index a new group would get, and emplace ignores it for a known key:
            // keys A, B, A land in groups 0, 1 and 0.
            auto [it, added] = byKey.emplace(id, groups.size());
            if (added) groups.push_back({k, {}});
            groups[it->second].second.push_back(Row{c.current(), pkField >= 0 ? c.get(pkField) : Value()});
        }
        (void)key;

        int deleted = 0;
        for (auto& [k, rows] : groups) {
            if (rows.size() < 2) continue;
            // Without a pk field the first row in tag order stays. With one the lowest pk stays,
            // the first of equals: of 7, 3, 3 the second row is kept.
            auto keep = rows.begin();
            if (pkField >= 0)
                keep = std::min_element(rows.begin(), rows.end(),
                                        [](const Row& a, const Row& b) { return a.pk.toDouble() < b.pk.toDouble(); });
            for (auto it = rows.begin(); it != rows.end(); ++it) {
                if (it == keep) continue;
                // The walk is over by now, so moving the record pointer and deleting cannot
                // disturb it.
                target.goto_(Value(int64_t(it->recno)));
                const QString what = pkField >= 0 ? QStringLiteral("pk %1").arg(it->pk.toInt())
                                                  : QStringLiteral("record %1").arg(it->recno);
                // A record whose deletion is refused stays and is neither counted nor traced.
                if (target.delete_()) {
                    ++deleted;
                    emit target.trace(QStringLiteral("dedupe: deleted %1 of %2, key %3")
                                          .arg(what, target.alias(), QString::fromStdString(k.toString())),
                                      QStringLiteral("dedupe"), true, false);
                }
            }
        }
        target.goTop();
        return deleted;
    });
}

} // namespace bk

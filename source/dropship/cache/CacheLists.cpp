/*
 * Turns cursor rows into trimmed text and list rows, and finds a row by its key. Text goes through
 * trimmedText, which gives an empty string for a value that is not text, so callers can compare
 * without a type check. The row functions look just at the record numbers handed to them.
 */
#include "CacheLists.h"

#include "TextCompare.h"

#include <algorithm>

namespace bk::dropship {

QString trimmedText(const bk::Value& v)
{
    return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString();
}

QString valueText(const bk::Value& v)
{
    if (v.isNull() || v.isText()) return trimmedText(v);
    return QString::fromStdString(v.toString()).trimmed();
}

QVariantList listArray(const bk::Cursor& c, const std::vector<bk::RecNo>& rows, const char* textField, bool keepIndent)
{
    const int text = c.fieldIndex(textField), pk = c.fieldIndex("pk");
    std::vector<std::pair<QString, qint64>> items;
    int width = 0;
    for (bk::RecNo r : rows) {
        const bk::Value& v = c.value(r, text);
        const QString t = keepIndent ? QString::fromStdString(bk::rtrim(v.isText() ? v.text() : std::string()))
                                     : trimmedText(v);
        width = std::max(width, int(t.size()));
        items.emplace_back(t, c.value(r, pk).toInt());
    }
    // Trimming here makes an indented path sort by its text and not its blanks; equal texts keep
    // the order of the rows.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first.trimmed().toUpper() < b.first.trimmed().toUpper(); });
    QVariantList out;
    for (const auto& [t, key] : items) out.push_back(QVariantList{t.leftJustified(width, QLatin1Char(' '), true), key});
    if (out.isEmpty()) out.push_back(QVariantList{QString(), qint64(0)});
    return out;
}

bk::RecNo rowWithKey(const bk::Cursor& c, const std::vector<bk::RecNo>& rows, qint64 key)
{
    const int pk = c.fieldIndex("pk");
    bk::RecNo found = 0;
    for (bk::RecNo r : rows)
        if (c.value(r, pk).toInt() == key) {
            // A second match makes the key ambiguous, so neither row is chosen.
            if (found) return 0;
            found = r;
        }
    return found;
}

} // namespace bk::dropship

/*
 * Joins up to two identifying parts of a record into a file name, then replaces the characters
 * unfit for one. textOf() turns a missing record, a missing field and a null into empty text, so
 * the loop skips them all alike.
 */
#include "getProductImageName.h"

#include "RecordInterface.h"
#include "TextCompare.h"
#include "bkCast.h"
#include "procutils.h"

namespace bk::catalog {

namespace {
QString textOf(const RecordPtr& r, const char* field)
{
    if (!r || !r->hasProperty(field)) return {};
    const Value v = r->get(field);
    return QString::fromStdString(v.isText() ? v.text() : (v.isNull() ? std::string() : v.toString()));
}
} // namespace

QString getProductImageName(const RecordPtr& recordIn, bkRecordInterface* local)
{
    const RecordPtr record = recordIn ? recordIn : (local ? local->getRecord() : nullptr);
    QString last;
    // Alias "bkproduct" with key 42 gives "bkp42"; without a record the number is 0.
    if (local)
        last = local->alias().left(3) + QString::number(record ? record->get("pk").toInt() : 0);
    else
        last = bk::uniqueToken().right(9);
    const QString candidates[] = {textOf(record, "name").left(100), textOf(record, "upc"), textOf(record, "sku"), last};
    QString name;
    int counted = 0;
    for (const QString& candidate : candidates) {
        const QString part = candidate.trimmed();
        if (!part.isEmpty()) {
            name += part;
            ++counted;
        }
        if (counted == 2) break;
        // An empty part still adds its hyphen, and the last loop folds the runs: "Red Mug", no UPC
        // and SKU "RM1" give "Red Mug--RM1", finally "Red-Mug-RM1".
        name += QLatin1Char('-');
    }
    name = name.trimmed();
    for (QChar c : {QLatin1Char(' '), QLatin1Char(','), QLatin1Char('.'), QLatin1Char('+'), QLatin1Char('%')})
        name.replace(c, QLatin1Char('-'));
    name = QString::fromStdString(bkCast().toWindowsFileName(name.toStdString(), true));
    while (name.contains(QLatin1String("--"))) name.replace(QLatin1String("--"), QLatin1String("-"));
    return name;
}

} // namespace bk::catalog

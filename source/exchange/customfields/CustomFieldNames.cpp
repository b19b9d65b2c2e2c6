/*
 * Converts between custom-field names and their column names, blanks becoming underscores and
 * back, and sets names in proper case.
 */
#include "CustomFieldNames.h"

#include <QStringList>

namespace bk::exchange {

QString properCase(const QString& text)
{
    // Doubled blanks give empty parts, which stay in the list so that join restores the spacing.
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& w : words)
        if (!w.isEmpty()) w = w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

QString facetColumn(const QString& name) { return QStringLiteral("facet") + QString(name).replace(QLatin1Char(' '), QLatin1Char('_')); }

QString nameOfColumn(const QString& rest) { return QString(rest).replace(QLatin1Char('_'), QLatin1Char(' ')); }

} // namespace bk::exchange

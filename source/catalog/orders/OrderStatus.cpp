/*
 * Matches a status against two fixed words by whole-text comparison, giving the order code one
 * shared test for both.
 */
#include "OrderStatus.h"

#include "CatalogSettings.h"

#include <QString>

namespace bk::catalog {

bool isCancelledOrRefunded(std::string_view status)
{
    const QString s = QString::fromStdString(alltrim(status));
    return s.compare(QLatin1String("cancelled"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("refunded"), Qt::CaseInsensitive) == 0;
}

} // namespace bk::catalog

/*
 * Chooses the table key at each call, so a changed setting takes effect at once.
 */
#include "CustomFieldMode.h"

#include "CatalogSettings.h"

namespace bk::catalog {

QString customFieldTableKey()
{
    return settingFlag("oApp", "lUseLinkedCustomFields") ? QStringLiteral("cfLink") : QStringLiteral("customField");
}

} // namespace bk::catalog

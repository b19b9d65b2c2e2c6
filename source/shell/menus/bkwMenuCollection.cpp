#include "bkwMenuCollection.h"

QList<bk::shell::MenuEntry> bkwMenuCollection::entries()
{
    return {opens(QStringLiteral("Collections"), QLatin1Char('C'), "bkwCollectionForm"),
            bk::shell::MenuEntry::separator(),
            opens(QStringLiteral("Collection Types"), QLatin1Char('T'), "bkwCollectionTypeForm"),
            opens(QStringLiteral("Groups"), QLatin1Char('G'), "bkwGroupForm")};
}

/*
 * Tests a factory key against the registered classes before making its object.
 */
#include "BuiltClasses.h"

#include "AppServices.h"
#include "bkObjectFactory.h"

namespace bk {

bool isBuilt(const QString& key)
{
    // The creation text must parse and its class be registered; the library and application parts
    // are parsed but not used.
    QString cls, lib, app;
    return bkObjectFactory::parseCreationText(bkObjectFactory::instance().getClass(key), cls, lib, app) &&
           bkObjectFactory::isRegistered(cls);
}

QObject* makeIfBuilt(const QString& key, const QVariantList& values)
{
    if (!isBuilt(key)) {
        AppServices::current().trace(QStringLiteral("No class for \"") + key + QStringLiteral("\" in this build; skipped."));
        return nullptr;
    }
    return bkObjectFactory::instance().make(key, {}, {}, values);
}

} // namespace bk

/*
 * Makes three classes creatable by name through the object factory; each key repeats the class
 * name, so lookups by these strings need this call first.
 */
#include "registerWebApiClasses.h"

#include "bcImageSyncWebDAV.h"
#include "bcTemplateBackup.h"
#include "bkObjectFactory.h"
#include "bkwImageSync.h"

namespace bk::webapi {

void registerImageClasses()
{
    bkObjectFactory::registerClass<bkwImageSync>(QStringLiteral("bkwImageSync"));
    bkObjectFactory::registerClass<bcImageSyncWebDAV>(QStringLiteral("bcImageSyncWebDAV"));
    bkObjectFactory::registerClass<bcTemplateBackup>(QStringLiteral("bcTemplateBackup"));
}

} // namespace bk::webapi

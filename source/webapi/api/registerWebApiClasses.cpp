#include "registerWebApiClasses.h"

#include "bcBizObjV3Array.h"
#include "bkAPIGraphQLBizObj.h"
#include "bkObjectFactory.h"

namespace bk::webapi {

void registerClasses()
{
    bkObjectFactory::registerClass<bkAPIBizObj>(QStringLiteral("bkAPIBizObj"));
    bkObjectFactory::registerClass<bkAPIGraphQLBizObj>(QStringLiteral("bkAPIGraphQLBizObj"));
    bkObjectFactory::registerClass<bcBizObj>(QStringLiteral("bcBizObj"));
    bkObjectFactory::registerClass<bcBizObjV3>(QStringLiteral("bcBizObjV3"));
    bkObjectFactory::registerClass<bcBizObjV3Array>(QStringLiteral("bcBizObjV3Array"));
    registerStoreClasses();
}

} // namespace bk::webapi

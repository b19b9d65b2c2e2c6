#include "registerWebApiClasses.h"

#include "bcBizObjV3Array.h"
#include "bcProduct.h"
#include "bcProductOption.h"
#include "bcProductSKU.h"
#include "bcProductVariant.h"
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
    // The store's catalogue: products and what hangs off one product.
    bkObjectFactory::registerClass<bcProduct>(QStringLiteral("bcProduct"));
    bkObjectFactory::registerClass<bcProductSKU>(QStringLiteral("bcProductSKU"));
    bkObjectFactory::registerClass<bcProductVariant>(QStringLiteral("bcProductVariant"));
    bkObjectFactory::registerClass<bcProductOption>(QStringLiteral("bcProductOption"));
}

} // namespace bk::webapi

/*
 * Binds class names, as text, to the C++ types the object factory creates for them.
 * registerClasses covers the base, catalogue, family and Google classes itself and calls
 * registerStoreClasses and registerImageClasses for the rest, so one call from the entry program
 * is enough. Business objects elsewhere ask for their helpers by these names through getObjectRef
 * and cast the result to the expected type.
 */
#include "registerWebApiClasses.h"

#include "bcBizObjV3Array.h"
#include "bcFFLOptions.h"
#include "bcFamily.h"
#include "bcOption.h"
#include "bcOptionValue.h"
#include "bcOptionset.h"
#include "bcOptionsetOption.h"
#include "bcProduct.h"
#include "bcProductConfigurableField.h"
#include "bcProductCustomField.h"
#include "bcProductImage.h"
#include "bcProductMetafield.h"
#include "bcProductModifier.h"
#include "bcProductOption.h"
#include "bcProductReview.h"
#include "bcProductRule.h"
#include "bcProductSKU.h"
#include "bcProductVariant.h"
#include "bcProductVariantMetafield.h"
#include "bcProductVideo.h"
#include "bkAPIGraphQLBizObj.h"
#include "bkObjectFactory.h"
#include "wxGoogleAPI.h"
#include "wxGoogleSheet.h"

namespace bk::webapi {

void registerClasses()
{
    // The text and the template argument are independent: the compiler does not notice when they
    // differ. Renaming a class means changing both here, and the names passed to getObjectRef as
    // well.
    bkObjectFactory::registerClass<bkAPIBizObj>(QStringLiteral("bkAPIBizObj"));
    bkObjectFactory::registerClass<bkAPIGraphQLBizObj>(QStringLiteral("bkAPIGraphQLBizObj"));
    bkObjectFactory::registerClass<bcBizObj>(QStringLiteral("bcBizObj"));
    bkObjectFactory::registerClass<bcBizObjV3>(QStringLiteral("bcBizObjV3"));
    bkObjectFactory::registerClass<bcBizObjV3Array>(QStringLiteral("bcBizObjV3Array"));
    // The store's catalogue: products and what hangs off one product.
    bkObjectFactory::registerClass<bcProduct>(QStringLiteral("bcProduct"));
    bkObjectFactory::registerClass<bcProductSKU>(QStringLiteral("bcProductSKU"));
    bkObjectFactory::registerClass<bcProductVariant>(QStringLiteral("bcProductVariant"));
    // VariantRowKit asks for this name and casts the object to bcProductOption; with another type
    // under the name the cast gives null and its option look-ups end without a result.
    bkObjectFactory::registerClass<bcProductOption>(QStringLiteral("bcProductOption"));
    bkObjectFactory::registerClass<bcProductRule>(QStringLiteral("bcProductRule"));
    bkObjectFactory::registerClass<bcProductImage>(QStringLiteral("bcProductImage"));
    bkObjectFactory::registerClass<bcProductCustomField>(QStringLiteral("bcProductCustomField"));
    bkObjectFactory::registerClass<bcProductConfigurableField>(QStringLiteral("bcProductConfigurableField"));
    bkObjectFactory::registerClass<bcProductReview>(QStringLiteral("bcProductReview"));
    bkObjectFactory::registerClass<bcProductVideo>(QStringLiteral("bcProductVideo"));
    bkObjectFactory::registerClass<bcProductMetafield>(QStringLiteral("bcProductMetafield"));
    bkObjectFactory::registerClass<bcProductVariantMetafield>(QStringLiteral("bcProductVariantMetafield"));
    bkObjectFactory::registerClass<bcProductModifier>(QStringLiteral("bcProductModifier"));
    // These two are declared in the same header and register their own groups; a new store or
    // image class belongs there, not in this list.
    registerStoreClasses();
    registerImageClasses();
    // Families as products with option sets, the shared options they are
    // built of, and the FFL option sets.
    bkObjectFactory::registerClass<bcFamily>(QStringLiteral("bcFamily"));
    // bcFamily requests this class and the next three by name when it saves or deletes a product's
    // options.
    bkObjectFactory::registerClass<bcOption>(QStringLiteral("bcOption"));
    bkObjectFactory::registerClass<bcOptionset>(QStringLiteral("bcOptionset"));
    bkObjectFactory::registerClass<bcOptionsetOption>(QStringLiteral("bcOptionsetOption"));
    bkObjectFactory::registerClass<bcOptionValue>(QStringLiteral("bcOptionValue"));
    bkObjectFactory::registerClass<bcFFLOptions>(QStringLiteral("bcFFLOptions"));
    bkObjectFactory::registerClass<wxGoogleAPI>(QStringLiteral("wxGoogleAPI"));
    bkObjectFactory::registerClass<wxGoogleSheet>(QStringLiteral("wxGoogleSheet"));
}

} // namespace bk::webapi

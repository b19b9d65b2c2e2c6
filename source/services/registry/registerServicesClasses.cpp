/*
 * Enters the service classes in bkObjectFactory, each under a text equal to its class name, so
 * that they can be asked for by name. One function does it all, as a flat run of calls with no
 * condition and no result. The template argument ties a name to its type at compile time, which is
 * why the header that defines each class has to be reachable from here. The quorvel names are also
 * the ones their constructors put in m_name.
 */
#include "registerServicesClasses.h"

#include "bkObjectFactory.h"
#include "wxB2BWaveBrand.h"
#include "wxB2BWaveCategory.h"
#include "wxB2BWaveCustomer.h"
#include "wxB2BWaveFamily.h"
#include "wxB2BWaveImageSync.h"
#include "wxB2BWaveOrder.h"
#include "wxB2BWaveOrderProduct.h"
#include "wxB2BWavePriceList.h"
#include "wxB2BWaveProduct.h"
#include "wxB2BWaveProductPrice.h"
#include "wxB2BWaveProductStatus.h"
#include "wxB2BWaveProductVariant.h"
#include "wxB2BWaveSalesRep.h"
#include "quorvelFacet.h"
#include "quorvelFacetValue.h"
#include "quorvelLandingPage.h"
#include "quorvelUserJob.h"
#include "wxFBDisposition.h"
#include "wxFBItem.h"
#include "wxOptionsFastBound.h"
#include "wxKVList.h"
#include "wxKVPerson.h"
#include "wxOptionsKlaviyo.h"
#include "sqLocation.h"
#include "wxShopifyOrder.h"
#include "wxShopifyOrderProduct.h"
#include "wxShopifyProductList.h"
#include "sqPayment.h"
#include "wxOptionsSquare.h"
#include "wxFoundBrand.h"
#include "wxFoundBuyer.h"
#include "wxFoundCategory.h"
#include "wxFoundFamily.h"
#include "wxFoundItem.h"
#include "wxFoundItemImage.h"
#include "wxFoundItemVariant.h"
#include "wxFoundOrder.h"
#include "wxFoundSubcategory.h"
#include "wxFoundVendor.h"
#include "wxFoundImageSync.h"
#include "wxOptionsFoundation.h"

namespace bk::services {

// A new class needs its header among the includes and a line here. The compiler checks the type
// but not the text, so a misspelt name still builds and the class is then registered under the
// wrong one. Renaming a class leaves the text behind as well, and code that asks by name depends
// on the text. These calls have to run before the factory is asked for one of these names.
void registerClasses()
{
    // No include here bears this class's name; its definition arrives through one of the other
    // headers.
    bkObjectFactory::registerClass<wxB2BWaveBizObj>(QStringLiteral("wxB2BWaveBizObj"));
    bkObjectFactory::registerClass<wxB2BWaveBrand>(QStringLiteral("wxB2BWaveBrand"));
    bkObjectFactory::registerClass<wxB2BWaveCategory>(QStringLiteral("wxB2BWaveCategory"));
    bkObjectFactory::registerClass<wxB2BWaveCustomer>(QStringLiteral("wxB2BWaveCustomer"));
    bkObjectFactory::registerClass<wxB2BWaveFamily>(QStringLiteral("wxB2BWaveFamily"));
    bkObjectFactory::registerClass<wxB2BWaveImageSync>(QStringLiteral("wxB2BWaveImageSync"));
    bkObjectFactory::registerClass<wxB2BWaveOrder>(QStringLiteral("wxB2BWaveOrder"));
    bkObjectFactory::registerClass<wxB2BWaveOrderProduct>(QStringLiteral("wxB2BWaveOrderProduct"));
    bkObjectFactory::registerClass<wxB2BWavePriceList>(QStringLiteral("wxB2BWavePriceList"));
    bkObjectFactory::registerClass<wxB2BWaveProduct>(QStringLiteral("wxB2BWaveProduct"));
    bkObjectFactory::registerClass<wxB2BWaveProductPrice>(QStringLiteral("wxB2BWaveProductPrice"));
    bkObjectFactory::registerClass<wxB2BWaveProductStatus>(QStringLiteral("wxB2BWaveProductStatus"));
    bkObjectFactory::registerClass<wxB2BWaveProductVariant>(QStringLiteral("wxB2BWaveProductVariant"));
    bkObjectFactory::registerClass<wxB2BWaveSalesRep>(QStringLiteral("wxB2BWaveSalesRep"));
    // The shared base quorvelBizObj has no entry of its own, unlike wxB2BWaveBizObj above. The
    // four have no options class beside them either: their base reads its settings from
    // quorvel.xml itself.
    bkObjectFactory::registerClass<quorvelFacet>(QStringLiteral("quorvelFacet"));
    bkObjectFactory::registerClass<quorvelFacetValue>(QStringLiteral("quorvelFacetValue"));
    bkObjectFactory::registerClass<quorvelLandingPage>(QStringLiteral("quorvelLandingPage"));
    // The one quorvel class here that keeps no cursor of service rows.
    bkObjectFactory::registerClass<quorvelUserJob>(QStringLiteral("quorvelUserJob"));
    bkObjectFactory::registerClass<wxFBDisposition>(QStringLiteral("wxFBDisposition"));
    bkObjectFactory::registerClass<wxFBItem>(QStringLiteral("wxFBItem"));
    bkObjectFactory::registerClass<wxOptionsFastBound>(QStringLiteral("wxOptionsFastBound"));
    bkObjectFactory::registerClass<wxKVList>(QStringLiteral("wxKVList"));
    bkObjectFactory::registerClass<wxKVPerson>(QStringLiteral("wxKVPerson"));
    bkObjectFactory::registerClass<wxOptionsKlaviyo>(QStringLiteral("wxOptionsKlaviyo"));
    bkObjectFactory::registerClass<sqLocation>(QStringLiteral("sqLocation"));
    // sqOrder, sqPaymentItem and sqTransaction have no include of their own name; their
    // definitions come in through another header above, so dropping an include that looks
    // unrelated can break these lines.
    bkObjectFactory::registerClass<sqOrder>(QStringLiteral("sqOrder"));
    bkObjectFactory::registerClass<sqPayment>(QStringLiteral("sqPayment"));
    bkObjectFactory::registerClass<sqPaymentItem>(QStringLiteral("sqPaymentItem"));
    bkObjectFactory::registerClass<sqTransaction>(QStringLiteral("sqTransaction"));
    bkObjectFactory::registerClass<wxOptionsSquare>(QStringLiteral("wxOptionsSquare"));
    bkObjectFactory::registerClass<wxFoundBrand>(QStringLiteral("wxFoundBrand"));
    bkObjectFactory::registerClass<wxFoundBuyer>(QStringLiteral("wxFoundBuyer"));
    bkObjectFactory::registerClass<wxFoundCategory>(QStringLiteral("wxFoundCategory"));
    bkObjectFactory::registerClass<wxFoundFamily>(QStringLiteral("wxFoundFamily"));
    bkObjectFactory::registerClass<wxFoundItem>(QStringLiteral("wxFoundItem"));
    bkObjectFactory::registerClass<wxFoundItemImage>(QStringLiteral("wxFoundItemImage"));
    bkObjectFactory::registerClass<wxFoundItemVariant>(QStringLiteral("wxFoundItemVariant"));
    bkObjectFactory::registerClass<wxFoundOrder>(QStringLiteral("wxFoundOrder"));
    bkObjectFactory::registerClass<wxFoundSubcategory>(QStringLiteral("wxFoundSubcategory"));
    bkObjectFactory::registerClass<wxFoundVendor>(QStringLiteral("wxFoundVendor"));
    bkObjectFactory::registerClass<wxFoundImageSync>(QStringLiteral("wxFoundImageSync"));
    bkObjectFactory::registerClass<wxOptionsFoundation>(QStringLiteral("wxOptionsFoundation"));
    // These come last although their includes stand before the wxFound ones; the two orders need
    // not match, since each call names its own type.
    bkObjectFactory::registerClass<wxShopifyOrder>(QStringLiteral("wxShopifyOrder"));
    bkObjectFactory::registerClass<wxShopifyOrderProduct>(QStringLiteral("wxShopifyOrderProduct"));
    bkObjectFactory::registerClass<wxShopifyProductList>(QStringLiteral("wxShopifyProductList"));
}

} // namespace bk::services

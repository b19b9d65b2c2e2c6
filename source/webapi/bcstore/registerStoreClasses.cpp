/*
 * Registers the store's web classes with the object factory, each under a text key equal to its
 * class name. From then on code can make an object from the key alone, as makeObject does, without
 * including the class's header. The keys are plain strings which the compiler does not check
 * against the callers, so both must be changed together.
 */
#include "registerWebApiClasses.h"

#include "bcCategory.h"
#include "bcCategoryTree.h"
#include "bcOrders.h"
#include "bcStoreResources.h"
#include "bkObjectFactory.h"

namespace bk::webapi {

// Must have run before a key is first asked for. A new store class needs its line here to be made
// by key.
void registerStoreClasses()
{
    bkObjectFactory::registerClass<bcCategory>(QStringLiteral("bcCategory"));
    bkObjectFactory::registerClass<bcCategoryTreeCategory>(QStringLiteral("bcCategoryTreeCategory"));
    bkObjectFactory::registerClass<bcCategoryTree>(QStringLiteral("bcCategoryTree"));
    bkObjectFactory::registerClass<bcCategoryMetafield>(QStringLiteral("bcCategoryMetafield"));
    bkObjectFactory::registerClass<bcChannel>(QStringLiteral("bcChannel"));
    bkObjectFactory::registerClass<bcChannelAssignment>(QStringLiteral("bcChannelAssignment"));
    bkObjectFactory::registerClass<bcCustomTemplateAssociation>(QStringLiteral("bcCustomTemplateAssociation"));
    bkObjectFactory::registerClass<bcBrand>(QStringLiteral("bcBrand"));
    bkObjectFactory::registerClass<bcCustomer>(QStringLiteral("bcCustomer"));
    bkObjectFactory::registerClass<bcCustomerAddress>(QStringLiteral("bcCustomerAddress"));
    bkObjectFactory::registerClass<bcCoupon>(QStringLiteral("bcCoupon"));
    bkObjectFactory::registerClass<bcGiftCertificate>(QStringLiteral("bcGiftCertificate"));
    // saveRedirect asks for this key when the profile does not sync redirects; it reports false if
    // it gets no object for it.
    bkObjectFactory::registerClass<bcRedirect>(QStringLiteral("bcRedirect"));
    bkObjectFactory::registerClass<bcTaxClass>(QStringLiteral("bcTaxClass"));
    bkObjectFactory::registerClass<bcTaxZone>(QStringLiteral("bcTaxZone"));
    bkObjectFactory::registerClass<bcWebhook>(QStringLiteral("bcWebhook"));
    bkObjectFactory::registerClass<bcSubcategory>(QStringLiteral("bcSubcategory"));
    bkObjectFactory::registerClass<bcOrder>(QStringLiteral("bcOrder"));
    bkObjectFactory::registerClass<bcOrderProduct>(QStringLiteral("bcOrderProduct"));
    bkObjectFactory::registerClass<bcOrderCoupon>(QStringLiteral("bcOrderCoupon"));
    bkObjectFactory::registerClass<bcOrderTax>(QStringLiteral("bcOrderTax"));
    bkObjectFactory::registerClass<bcOrderStatus>(QStringLiteral("bcOrderStatus"));
    bkObjectFactory::registerClass<bcShipment>(QStringLiteral("bcShipment"));
}

} // namespace bk::webapi

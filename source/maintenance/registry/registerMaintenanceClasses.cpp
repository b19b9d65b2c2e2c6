/*
 * Fills the object factory with a maker for each maintenance class, so that other code can create
 * them by name. Two helpers cover the two kinds: session jobs, whose initialisation can refuse,
 * and plain objects, which are simply constructed. Nothing is constructed here; each maker runs
 * when its name is asked for.
 */
#include "registerMaintenanceClasses.h"

#include "MaintSteps.h"
#include "SyncRecipes.h"
#include "bkObjectFactory.h"
#include "bkwMaint.h"
#include "bkwMaintProduct.h"
#include "batchMaintMerchCenterFeeds.h"
#include "bkwMaintGoogleFeed.h"
#include "bkwMaintMicrosoftFeed.h"
#include "bkwMaintFacebookFeed.h"
#include "wxOptionsMerchantCenterFeeds.h"
#include "bkwMaintPhoto.h"
#include "bkwMaintTextTemplate.h"
#include "bkwMaintProductPurge.h"
#include "bkwMaintDropShipPricing.h"

namespace bk::maintenance {

namespace {

// The maker ignores the argument list it is given, so T needs a constructor that can be called
// without arguments. The spelled-out QObject* return type gives the makers of all classes the same
// signature.
template <typename T>
void plain(const char* className)
{
    bkObjectFactory::registerClass(QString::fromLatin1(className), [](const QVariantList&) -> QObject* { return new T(); });
}

// A job is a session object: refused when its initialisation refuses.
template <typename T>
void job(const char* className)
{
    bkObjectFactory::registerClass<T>(QString::fromLatin1(className), [] { return new T(); });
}

} // namespace

// The string is the name callers must use, and nothing ties it to the template argument, so
// renaming a class means changing both. A new job belongs under job, or a refused init would go
// unnoticed; a step or recipe without an init belongs under plain.
void registerClasses()
{
    job<bkwMaint>("bkwMaint");
    job<bkwMaintProduct>("bkwMaintProduct");
    job<bkwMaintPhoto>("bkwMaintPhoto");
    job<bkwMaintTextTemplate>("bkwMaintTextTemplate");
    job<bkwMaintProductPurge>("bkwMaintProductPurge");
    job<bkwMaintDropShipPricing>("bkwMaintDropShipPricing");
    plain<batchMaintPhoto>("batchMaintPhoto");
    plain<batchMaintTextTemplate>("batchMaintTextTemplate");
    plain<batchMaintProduct>("batchMaintProduct");
    plain<batchUpdateDSPricing>("batchUpdateDSPricing");
    plain<batchMaintDaily>("batchMaintDaily");
    plain<batchSyncNoQty>("batchSyncNoQty");
    plain<batchSyncQtyOnly>("batchSyncQtyOnly");
    job<wxOptionsMerchantCenterFeeds>("wxOptionsMerchantCenterFeeds");
    plain<batchMaintMerchCenterFeeds>("batchMaintMerchCenterFeeds");
    job<bkwMaintGoogleFeed>("bkwMaintGoogleFeed");
    job<bkwMaintMicrosoftFeed>("bkwMaintMicrosoftFeed");
    job<bkwMaintFacebookFeed>("bkwMaintFacebookFeed");
}

} // namespace bk::maintenance

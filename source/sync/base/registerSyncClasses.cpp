/*
 * Ties the sync engines and the push objects to the text keys they are made by; registerClasses
 * has to run before the first object is asked for by key.
 */
#include "registerSyncClasses.h"

#include "bkwSync.h"
#include "bkwSyncEngine.h"
#include "bkwSyncPOS.h"
#include "bkwSyncPOSPush.h"
#include "bkwSyncWeb.h"

namespace bk::sync {

void registerClasses()
{
    // The key is the engine's own constant, so code that asks through that constant cannot drift
    // from the name registered here.
    bk::shell::registerSyncEngine<bkwSync>(QString::fromLatin1(bkwSyncEngine::kSync));
    bk::shell::registerSyncEngine<bkwSyncPOS>(QString::fromLatin1(bkwSyncEngine::kSyncPOS));
    bk::shell::registerSyncEngine<bkwSyncWeb>(QString::fromLatin1(bkwSyncEngine::kSyncWeb));
    // The push objects are made by factory key, never started as engines.
    bkObjectFactory::registerClass<bkwSyncPOSPushQuickBooks>(QStringLiteral("bkwSyncPOSPushQuickBooks"));
    bkObjectFactory::registerClass<bkwSyncPOSPushQuickBooksPOS>(QStringLiteral("bkwSyncPOSPushQuickBooksPOS"));
    bkObjectFactory::registerClass<bkwSyncPOSPushARS>(QStringLiteral("bkwSyncPOSPushARS"));
    bkObjectFactory::registerClass<bkwSyncPOSPushAxis>(QStringLiteral("bkwSyncPOSPushAxis"));
}

} // namespace bk::sync

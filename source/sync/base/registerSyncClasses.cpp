#include "registerSyncClasses.h"

#include "bkwSync.h"
#include "bkwSyncEngine.h"
#include "bkwSyncPOS.h"
#include "bkwSyncWeb.h"

namespace bk::sync {

void registerClasses()
{
    bk::shell::registerSyncEngine<bkwSync>(QString::fromLatin1(bkwSyncEngine::kSync));
    bk::shell::registerSyncEngine<bkwSyncPOS>(QString::fromLatin1(bkwSyncEngine::kSyncPOS));
    bk::shell::registerSyncEngine<bkwSyncWeb>(QString::fromLatin1(bkwSyncEngine::kSyncWeb));
}

} // namespace bk::sync

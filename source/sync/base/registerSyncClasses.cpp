#include "registerSyncClasses.h"

#include "bkwSync.h"
#include "bkwSyncPOS.h"
#include "bkwSyncEngine.h"

namespace bk::sync {

void registerClasses()
{
    bk::shell::registerSyncEngine<bkwSync>(QString::fromLatin1(bkwSyncEngine::kSync));
    bk::shell::registerSyncEngine<bkwSyncPOS>(QString::fromLatin1(bkwSyncEngine::kSyncPOS));
}

} // namespace bk::sync

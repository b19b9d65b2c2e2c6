#include "registerSyncClasses.h"

#include "bkwSync.h"
#include "bkwSyncEngine.h"
#include "bkwSyncPOS.h"

namespace bk::sync {

void registerClasses()
{
    bk::shell::registerSyncEngine<bkwSync>(QString::fromLatin1(bkwSyncEngine::kSync));
    bk::shell::registerSyncEngine<bkwSyncPOS>(QString::fromLatin1(bkwSyncEngine::kSyncPOS));
}

} // namespace bk::sync

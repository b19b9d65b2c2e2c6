#include "registerSyncClasses.h"

#include "bkwSync.h"
#include "bkwSyncEngine.h"
#include "bkwSyncWeb.h"

namespace bk::sync {

void registerClasses()
{
    bk::shell::registerSyncEngine<bkwSync>(QString::fromLatin1(bkwSyncEngine::kSync));
    bk::shell::registerSyncEngine<bkwSyncWeb>(QString::fromLatin1(bkwSyncEngine::kSyncWeb));
}

} // namespace bk::sync

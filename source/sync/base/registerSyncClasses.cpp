#include "registerSyncClasses.h"

#include "bkwSync.h"
#include "bkwSyncEngine.h"

namespace bk::sync {

void registerClasses()
{
    bk::shell::registerSyncEngine<bkwSync>(QString::fromLatin1(bkwSyncEngine::kSync));
}

} // namespace bk::sync

#include "registerExchangeClasses.h"

#include "bkObjectFactory.h"
#include "bkWorkbookXlsx.h"

namespace bk::exchange {

void registerClasses() { bkObjectFactory::registerClass<bkWorkbookXlsx>(QStringLiteral("bkWorkbookXlsx")); }

} // namespace bk::exchange

/*
 * Enters bkBizObj in bkObjectFactory under its class name.
 */
#include "registerClasses.h"

#include "bkBizObj.h"
#include "bkObjectFactory.h"

namespace bk::data {

void registerClasses()
{
    bkObjectFactory::registerClass<bkBizObj>(QStringLiteral("bkBizObj"));
}

} // namespace bk::data

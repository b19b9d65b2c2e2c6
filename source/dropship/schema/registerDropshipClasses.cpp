#include "registerDropshipClasses.h"

#include "bkObjectFactory.h"
#include "bkwAcuItemCatDescCursorAdapter.h"
#include "bkwCacheCategoryCursorAdapter.h"
#include "bkwCacheProductCursorAdapter.h"
#include "bkwFeedCursorAdapter.h"
#include "bkwImageCursorAdapter.h"
#include "bkwProductQuantityCursorAdapter.h"

namespace bk::dropship {

void registerClasses()
{
    bkObjectFactory::registerClass<bkwFeedCursorAdapter>(QStringLiteral("bkwFeedCursorAdapter"));
    bkObjectFactory::registerClass<bkwCacheCategoryCursorAdapter>(QStringLiteral("bkwCacheCategoryCursorAdapter"));
    bkObjectFactory::registerClass<bkwCacheProductCursorAdapter>(QStringLiteral("bkwCacheProductCursorAdapter"));
    bkObjectFactory::registerClass<bkwImageCursorAdapter>(QStringLiteral("bkwImageCursorAdapter"));
    bkObjectFactory::registerClass<bkwProductQuantityCursorAdapter>(QStringLiteral("bkwProductQuantityCursorAdapter"));
    bkObjectFactory::registerClass<bkwAcuItemCatDescCursorAdapter>(QStringLiteral("bkwAcuItemCatDescCursorAdapter"));
}

} // namespace bk::dropship

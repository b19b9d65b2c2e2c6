/*
 * Enters the data layer's classes in bkObjectFactory, so that code can make them from a string, as
 * tobizobj does with "bkBizObj". The names are literals beside the template argument: renaming a
 * class leaves its string as it was, and callers look it up by that string. This has to run before
 * the first object is made by name.
 */
#include "registerDataClasses.h"

#include "bkBizObj.h"
#include "bkCursorAdapter.h"
#include "bkSQLCursorAdapter.h"
#include "bkCursorFromCSV.h"
#include "bkDataMapperGraphQL.h"
#include "bkImportCSV.h"
#include "bkObjectFactory.h"
#include "magBase.h"
#include "bkOptionsJSON.h"
#include "bkOptionsMgr.h"

namespace bk::data {

void registerClasses()
{
    bkObjectFactory::registerClass<bkBizObj>(QStringLiteral("bkBizObj"));
    bkObjectFactory::registerClass<bkCursorAdapter>(QStringLiteral("bkCursorAdapter"));
    bkObjectFactory::registerClass<bkSQLCursorAdapter>(QStringLiteral("bkSQLCursorAdapter"));
    bkObjectFactory::registerClass<bkOptionsMgr>(QStringLiteral("bkOptionsMgr"));
    bkObjectFactory::registerClass<bkOptionsJSON>(QStringLiteral("bkOptionsJSON"));
    // bkCursorFrom, like bkImport and bkDataMapper below, has no include of its own; its
    // declaration arrives through the headers included above.
    bkObjectFactory::registerClass<bkCursorFrom>(QStringLiteral("bkCursorFrom"));
    bkObjectFactory::registerClass<bkCursorFromCSV>(QStringLiteral("bkCursorFromCSV"));
    bkObjectFactory::registerClass<bkImport>(QStringLiteral("bkImport"));
    bkObjectFactory::registerClass<bkImportCSV>(QStringLiteral("bkImportCSV"));
    bkObjectFactory::registerClass<bkDataMapper>(QStringLiteral("bkDataMapper"));
    bkObjectFactory::registerClass<bkDataMapperGraphQL>(QStringLiteral("bkDataMapperGraphQL"));
    bkObjectFactory::registerClass<magBase>(QStringLiteral("magBase"));
}

} // namespace bk::data

/*
 * Fills bkObjectFactory with the classes that can be made from a text name. Seven go in by type
 * alone; bkException goes in with a function, because its object is built from a fault and three
 * positional values.
 */
#include "registerClasses.h"

#include "bkChilkat.h"
#include "bkClassFactory.h"
#include "bkCustom.h"
#include "bkErrorMgr.h"
#include "bkException.h"
#include "bkObjectFactory.h"
#include "bkSession.h"
#include "bkSettingsMgr.h"

namespace bk::core {

void registerClasses()
{
    bkObjectFactory::registerClass<bkCustom>(QStringLiteral("bkCustom"));
    bkObjectFactory::registerClass<bkSession>(QStringLiteral("bkSession"));
    bkObjectFactory::registerClass<bkObjectFactory>(QStringLiteral("bkObjectFactory"));
    bkObjectFactory::registerClass<bkClassFactory>(QStringLiteral("bkClassFactory"));
    bkObjectFactory::registerClass<bkChilkat>(QStringLiteral("bkChilkat"));
    bkObjectFactory::registerClass<bkErrorMgr>(QStringLiteral("bkErrorMgr"));
    bkObjectFactory::registerClass<bkSettingsMgr>(QStringLiteral("bkSettingsMgr"));
    // Made from the fault being handled: outside a catch block there is
    // none, and the factory answers null.
    bkObjectFactory::registerClass(QStringLiteral("bkException"), [](const QVariantList& v) -> QObject* {
        // QVariantList::value gives an invalid QVariant past the end of the list, which converts
        // to 0 or empty text, so fewer than three values are accepted.
        return bkException::fromPending(v.value(0).toInt(), v.value(1).toString(), v.value(2).toInt());
    });
}

} // namespace bk::core

/*
 * Fills the object factory with the Point of Sale classes, so that other code can make them by
 * text alone. The template helper enters one class under its class name and, when a key is given,
 * under that key too. The readers and the order writer name their Point of Sale objects by these
 * keys, so each key text must match the one they hand to make().
 */
#include "registerQbPosClasses.h"

#include "QbPosUnavailableProcessor.h"
#include "bkObjectFactory.h"
#include "bkQBPOSCustomer.h"
#include "bkQBPOSDepartment.h"
#include "bkQBPOSItemInventory.h"
#include "bkQBPOSMasterObject.h"
#include "bkQBPOSSalesOrder.h"
#include "bkQBPOSSalesReceipt.h"
#include "bkQBPOSVendor.h"
#include "bkQuickBooksPOS.h"
#include "bkwQBPOSCategoryCursorAdapter.h"
#include "bkwQBPOSCustomerCursorAdapter.h"
#include "bkwQBPOSInvoice.h"
#include "bkwQBPOSOEMCursorAdapter.h"
#include "bkwQBPOSProductCursorAdapter.h"
#include "bkwQBPOSSubCategoryCursorAdapter.h"

namespace bk::backoffice {

namespace {
// A key that the class lookup does not rewrite is itself the class name, so
// the factory keys are registered beside the class names.
template <typename T>
void registerPos(const QString& className, const QString& key = {})
{
    bkObjectFactory::registerClass<T>(className);
    // A second entry for the same class: bkQBPOSCustomer answers to "bkQBPOSCustomer" and to
    // "QBPOSCustomer". With the default empty key only the class name is entered.
    if (!key.isEmpty()) bkObjectFactory::registerClass<T>(key);
}
} // namespace

void registerPointOfSaleClasses()
{
    // Registered through a function, not the template, because the key has nothing in common with
    // the class name. The function ignores the values passed to it.
    bkObjectFactory::registerClass(QStringLiteral("QBPOSXML"),
                                   [](const QVariantList&) -> QObject* { return new QbPosUnavailableProcessor(); });
    registerPos<bkQBPOSMasterObject>(QStringLiteral("bkQBPOSMasterObject"), QStringLiteral("QBPOSMasterObject"));
    registerPos<bkQuickBooksPOS>(QStringLiteral("bkQuickBooksPOS"));
    registerPos<bkQBPOSCustomer>(QStringLiteral("bkQBPOSCustomer"), QStringLiteral("QBPOSCustomer"));
    registerPos<bkQBPOSDepartment>(QStringLiteral("bkQBPOSDepartment"), QStringLiteral("QBPOSDepartment"));
    registerPos<bkQBPOSVendor>(QStringLiteral("bkQBPOSVendor"), QStringLiteral("QBPOSVendor"));
    // Both the product reader and the subcategory reader ask for this key. If make() gives them no
    // bkQuickBooksPOS for it, their init() fails.
    registerPos<bkQBPOSItemInventory>(QStringLiteral("bkQBPOSItemInventory"), QStringLiteral("QBPOSItemInventory"));
    registerPos<bkQBPOSSalesOrder>(QStringLiteral("bkQBPOSSalesOrder"), QStringLiteral("QBPOSSalesOrder"));
    registerPos<bkQBPOSSalesReceipt>(QStringLiteral("bkQBPOSSalesReceipt"));
    // The readers and the order writer; their keys ("boqbpos_Product" ...)
    // come from the class table.
    registerPos<bkwQBPOSCategoryCursorAdapter>(QStringLiteral("bkwQBPOSCategoryCursorAdapter"));
    registerPos<bkwQBPOSSubCategoryCursorAdapter>(QStringLiteral("bkwQBPOSSubCategoryCursorAdapter"));
    registerPos<bkwQBPOSOEMCursorAdapter>(QStringLiteral("bkwQBPOSOEMCursorAdapter"));
    registerPos<bkwQBPOSCustomerCursorAdapter>(QStringLiteral("bkwQBPOSCustomerCursorAdapter"));
    registerPos<bkwQBPOSProductCursorAdapter>(QStringLiteral("bkwQBPOSProductCursorAdapter"));
    registerPos<bkwQBPOSInvoice>(QStringLiteral("bkwQBPOSInvoice"));
}

} // namespace bk::backoffice

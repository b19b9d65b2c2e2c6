#include "registerBackofficeClasses.h"

#include "QbUnavailableProcessor.h"
#include "ascendProduct.h"
#include "bkObjectFactory.h"
#include "bkQBXCustomer.h"
#include "bkQBXDataExt.h"
#include "bkQBXDepartment.h"
#include "bkQBXItemGroup.h"
#include "bkQBXItemInventory.h"
#include "bkQBXItemInventoryAssembly.h"
#include "bkQBXItemNonInventory.h"
#include "bkQBXItemOtherCharge.h"
#include "bkQBXItemSalesTax.h"
#include "bkQBXMasterObject.h"
#include "bkQBXSalesOrder.h"
#include "bkQBXSalesReceipt.h"
#include "bkQBXVendor.h"
#include "bkQuickBooksXML.h"
#include "bkwQBCategoryCursorAdapter.h"
#include "bkwQBInvoice.h"
#include "bkwQBCustomerCursorAdapter.h"
#include "bkwQBOEMCursorAdapter.h"
#include "bkwQBProductCursorAdapter.h"
#include "bkwQBSubCategoryCursorAdapter.h"
#include "bkwKeystrokeInvoice.h"
#include "ksProduct.h"
#include "ksSalesOrder.h"
#include "ksSalesOrderDetail.h"
#include "wxQBOCompanyInfo.h"
#include "wxQBOCustomer.h"
#include "wxQBOInvoice.h"
#include "wxQBOItem.h"
#include "wxQBOPaymentMethod.h"
#include "wxQBOSalesReceipt.h"
#include "wxQBOSalesReceiptLine.h"

namespace bk::backoffice {

namespace {
// A key that the class lookup does not rewrite is itself the class name, so
// the factory keys are registered beside the class names.
template <typename T>
void registerQb(const QString& className, const QString& key)
{
    bkObjectFactory::registerClass<T>(className);
    if (!key.isEmpty()) bkObjectFactory::registerClass<T>(key);
}
} // namespace

void registerClasses()
{
    bkObjectFactory::registerClass(QStringLiteral("QBXML"),
                                   [](const QVariantList&) -> QObject* { return new QbUnavailableProcessor(); });
    bkObjectFactory::registerClass<bkQBXMasterObject>(QStringLiteral("bkQBXMasterObject"));
    registerQb<bkQuickBooksXML>(QStringLiteral("bkQuickBooksXML"), {});
    registerQb<bkQBXCustomer>(QStringLiteral("bkQBXCustomer"), QStringLiteral("QBCustomer"));
    registerQb<bkQBXVendor>(QStringLiteral("bkQBXVendor"), QStringLiteral("QBVendor"));
    registerQb<bkQBXItemInventory>(QStringLiteral("bkQBXItemInventory"), QStringLiteral("QBItemInventory"));
    registerQb<bkQBXItemInventoryAssembly>(QStringLiteral("bkQBXItemInventoryAssembly"),
                                           QStringLiteral("QBItemInventoryAssembly"));
    registerQb<bkQBXItemNonInventory>(QStringLiteral("bkQBXItemNonInventory"), QStringLiteral("QBItemNonInventory"));
    registerQb<bkQBXItemGroup>(QStringLiteral("bkQBXItemGroup"), QStringLiteral("QBItemGroup"));
    registerQb<bkQBXItemOtherCharge>(QStringLiteral("bkQBXItemOtherCharge"), QStringLiteral("QBItemOtherCharge"));
    registerQb<bkQBXItemSalesTax>(QStringLiteral("bkQBXItemSalesTax"), QStringLiteral("QBItemSalesTax"));
    registerQb<bkQBXDepartment>(QStringLiteral("bkQBXDepartment"), QStringLiteral("QBDepartment"));
    registerQb<bkQBXSalesOrder>(QStringLiteral("bkQBXSalesOrder"), QStringLiteral("QBSalesOrder"));
    registerQb<bkQBXSalesReceipt>(QStringLiteral("bkQBXSalesReceipt"), QStringLiteral("QBSalesReceipt"));
    registerQb<bkQBXDataExt>(QStringLiteral("bkQBXDataExt"), QStringLiteral("qbDataExt"));
    // The readers; their keys ("boqb_Product" ...) come from the class table.
    registerQb<bkwQBCategoryCursorAdapter>(QStringLiteral("bkwQBCategoryCursorAdapter"), {});
    registerQb<bkwQBSubCategoryCursorAdapter>(QStringLiteral("bkwQBSubCategoryCursorAdapter"), {});
    registerQb<bkwQBOEMCursorAdapter>(QStringLiteral("bkwQBOEMCursorAdapter"), {});
    registerQb<bkwQBProductCursorAdapter>(QStringLiteral("bkwQBProductCursorAdapter"), QStringLiteral("QBProduct"));
    registerQb<bkwQBCustomerCursorAdapter>(QStringLiteral("bkwQBCustomerCursorAdapter"), {});
    // Keystroke and Ascend; their keys ("boks_Product" ...) come from the class table.
    bkObjectFactory::registerClass<ksProduct>(QStringLiteral("ksProduct"));
    bkObjectFactory::registerClass<ksSalesOrder>(QStringLiteral("ksSalesOrder"));
    bkObjectFactory::registerClass<ksSalesOrderDetail>(QStringLiteral("ksSalesOrderDetail"));
    bkObjectFactory::registerClass<bkwDataKeystroke::bkwInvoice>(QStringLiteral("bkwDataKeystroke.bkwInvoice"));
    bkObjectFactory::registerClass<ascendProduct>(QStringLiteral("ascendProduct"));
    // QuickBooks Online; the keys come from the class table.
    registerQb<wxQBOCompanyInfo>(QStringLiteral("wxQBOCompanyInfo"), {});
    registerQb<wxQBOCustomer>(QStringLiteral("wxQBOCustomer"), {});
    registerQb<wxQBOItem>(QStringLiteral("wxQBOItem"), {});
    registerQb<wxQBOPaymentMethod>(QStringLiteral("wxQBOPaymentMethod"), {});
    registerQb<wxQBOSalesReceipt>(QStringLiteral("wxQBOSalesReceipt"), {});
    registerQb<wxQBOSalesReceiptLine>(QStringLiteral("wxQBOSalesReceiptLine"), {});
    registerQb<wxQBOInvoice>(QStringLiteral("wxQBOInvoice"), {});
    // The QuickBooks desktop order writer; its key "boqb_Invoice" comes from the class table.
    registerQb<bkwQBInvoice>(QStringLiteral("bkwQBInvoice"), {});
}

} // namespace bk::backoffice

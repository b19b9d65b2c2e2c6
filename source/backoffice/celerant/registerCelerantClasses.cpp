#include "registerCelerantClasses.h"

#include "bkObjectFactory.h"
#include "wxCelerantInvoice.h"
#include "wxCelerantProductCursorAdapter.h"
#include "wxCelerantReceiptCursorAdapter.h"

namespace bk::backoffice {

void registerCelerantClasses()
{
    using namespace bk::celerant;
    bkObjectFactory::registerClass<wxProductCursorAdapter>(QStringLiteral("wxDataCelerant.wxProductCursorAdapter"));
    bkObjectFactory::registerClass<wxInvoice>(QStringLiteral("wxDataCelerant.wxInvoice"));
    // The order lookup makes the receipt reader by its class name.
    bkObjectFactory::registerClass<wxReceiptCursorAdapter>(QStringLiteral("wxReceiptCursorAdapter"));
}

} // namespace bk::backoffice

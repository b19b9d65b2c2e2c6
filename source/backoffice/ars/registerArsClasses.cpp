/*
 * Enters the ARS readers, the order lookups and the invoice class in the object factory, each
 * under the text by which it is later created. It has to run before the factory is asked for one
 * of these names.
 */
#include "registerArsClasses.h"

#include "bkObjectFactory.h"
#include "bkwARSInvoice.h"
#include "bkwARSProductCursorAdapter.h"
#include "bkwARSReaders.h"

namespace bk::backoffice {

void registerArsClasses()
{
    using namespace bk::ars;
    // The text is the key, independent of the C++ type: renaming a class does not change it, and
    // changing the text breaks whoever asks for it.
    bkObjectFactory::registerClass<bkwCategoryCursorAdapter>(QStringLiteral("bkwDataARS.bkwCategoryCursorAdapter"));
    bkObjectFactory::registerClass<bkwSubCategoryCursorAdapter>(QStringLiteral("bkwDataARS.bkwSubCategoryCursorAdapter"));
    bkObjectFactory::registerClass<bkwOEMCursorAdapter>(QStringLiteral("bkwDataARS.bkwOEMCursorAdapter"));
    bkObjectFactory::registerClass<bkwOEMVendorCursorAdapter>(QStringLiteral("bkwDataARS.bkwOEMVendorCursorAdapter"));
    bkObjectFactory::registerClass<bkwCustomerCursorAdapter>(QStringLiteral("bkwDataARS.bkwCustomerCursorAdapter"));
    bkObjectFactory::registerClass<wxSalesRepCursorAdapter>(QStringLiteral("bkwDataARS.wxSalesRepCursorAdapter"));
    bkObjectFactory::registerClass<bkwProductCursorAdapter>(QStringLiteral("bkwDataARS.bkwProductCursorAdapter"));
    bkObjectFactory::registerClass<bkwInvoice>(QStringLiteral("bkwDataARS.bkwInvoice"));
    // The engine makes the course reader by its class name.
    bkObjectFactory::registerClass<bkwCourseCursorAdapter>(QStringLiteral("bkwCourseCursorAdapter"));
    // The lookups go under their bare names. Their base bkwARSLookupCursorAdapter is not entered,
    // as its constructor needs a name, alias, select and tag.
    bkObjectFactory::registerClass<bkwItemcodeCursorAdapter>(QStringLiteral("bkwItemcodeCursorAdapter"));
    bkObjectFactory::registerClass<bkwSaleHdrCursorAdapter>(QStringLiteral("bkwSaleHdrCursorAdapter"));
    bkObjectFactory::registerClass<bkwSOCtlgCursorAdapter>(QStringLiteral("bkwSOCtlgCursorAdapter"));
    bkObjectFactory::registerClass<bkwSOtotalCursorAdapter>(QStringLiteral("bkwSOtotalCursorAdapter"));
}

} // namespace bk::backoffice

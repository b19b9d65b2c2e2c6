/*
 * Enters the Axis classes in the object factory, each under a text key by which it can then be
 * created. Classes of the namespace bkwDataAxis carry that namespace in their key, while the API
 * objects use the bare class name.
 */
#include "registerAxisClasses.h"

#include "axisProduct.h"
#include "axisSalesOrder.h"
#include "axisSalesOrderDetail.h"
#include "bkObjectFactory.h"
#include "bkwAxisInvoice.h"
#include "bkwAxisReaders.h"

namespace bk::backoffice {

void registerAxisClasses()
{
    bkObjectFactory::registerClass<axisProduct>(QStringLiteral("axisProduct"));
    bkObjectFactory::registerClass<axisSalesOrder>(QStringLiteral("axisSalesOrder"));
    bkObjectFactory::registerClass<axisSalesOrderDetail>(QStringLiteral("axisSalesOrderDetail"));
    using namespace bkwDataAxis;
    // The qualified name is needed: the using directive above makes this class visible beside the
    // global bkwInvoice, and the bare name would be ambiguous.
    bkObjectFactory::registerClass<bkwDataAxis::bkwInvoice>(QStringLiteral("bkwDataAxis.bkwInvoice"));
    bkObjectFactory::registerClass<bkwProductCursorAdapter>(QStringLiteral("bkwDataAxis.bkwProductCursorAdapter"));
    bkObjectFactory::registerClass<bkwOEMCursorAdapter>(QStringLiteral("bkwDataAxis.bkwOEMCursorAdapter"));
    bkObjectFactory::registerClass<bkwCategoryCursorAdapter>(QStringLiteral("bkwDataAxis.bkwCategoryCursorAdapter"));
    bkObjectFactory::registerClass<bkwSubCategoryCursorAdapter>(QStringLiteral("bkwDataAxis.bkwSubCategoryCursorAdapter"));
    bkObjectFactory::registerClass<bkwCustomerCursorAdapter>(QStringLiteral("bkwDataAxis.bkwCustomerCursorAdapter"));
}

} // namespace bk::backoffice

/*
 * Binds class names, given as text, to the C++ types of the drop-ship module, so that other code
 * can ask bkObjectFactory for an object by its name. Table and service classes go in through
 * registerClass, while the user-interface classes go through bk::ui::registerKit. One function
 * makes the bindings and builds no object itself, so it has to run before the first request for
 * one of these names.
 */
#include "registerDropshipClasses.h"

#include "bkObjectFactory.h"
#include "bkwAcuItemCatDescCursorAdapter.h"
#include "bkwCacheCategoryCursorAdapter.h"
#include "bkwCacheProductCursorAdapter.h"
#include "bkwFeedCursorAdapter.h"
#include "bkwImageCursorAdapter.h"
#include "bkwProductQuantityCursorAdapter.h"
#include "bkwCacheCost.h"
#include "ssObjects.h"
#include "wxDSOrderBizObj.h"
#include "wxDSOrderSS.h"
#include "acuFTPBizObj.h"
#include "wxDSOrderAcu.h"
#include "wxDSBizObjPD.h"
#include "wxDSOrderPD.h"
#include "bkwCacheFeedPicker.h"
#include "bkwCacheForm.h"
#include "cntDetails.h"
#include "registerUiClasses.h"
#include "wxShipToFFLInfo.h"
#include "bkwCreateAllProductsDialog.h"

namespace bk::dropship {

// The key is a separate string and does not follow the template argument: renaming a class leaves
// its old key in force until the text is changed too, and a mistyped key still compiles.
void registerClasses()
{
    bkObjectFactory::registerClass<bkwFeedCursorAdapter>(QStringLiteral("bkwFeedCursorAdapter"));
    bkObjectFactory::registerClass<bkwCacheCategoryCursorAdapter>(QStringLiteral("bkwCacheCategoryCursorAdapter"));
    bkObjectFactory::registerClass<bkwCacheProductCursorAdapter>(QStringLiteral("bkwCacheProductCursorAdapter"));
    bkObjectFactory::registerClass<bkwImageCursorAdapter>(QStringLiteral("bkwImageCursorAdapter"));
    bkObjectFactory::registerClass<bkwProductQuantityCursorAdapter>(QStringLiteral("bkwProductQuantityCursorAdapter"));
    bkObjectFactory::registerClass<bkwAcuItemCatDescCursorAdapter>(QStringLiteral("bkwAcuItemCatDescCursorAdapter"));
    bkObjectFactory::registerClass<bkwCacheCost>(QStringLiteral("bkwCacheCost"));
    bkObjectFactory::registerClass<bkwCacheCostAcu>(QStringLiteral("bkwCacheCostAcu"));
    bkObjectFactory::registerClass<bkwCacheCostSS>(QStringLiteral("bkwCacheCostSS"));
    // wxDSOrderSS narrows the objects it obtains to the ss types with qobject_cast. A key bound to
    // an unrelated type would give it a null pointer there, and the order or tracking step would
    // end as a failure.
    bkObjectFactory::registerClass<ssOnhandInquiry>(QStringLiteral("ssOnhandInquiry"));
    bkObjectFactory::registerClass<ssInvoiceGetTrackingByPO>(QStringLiteral("ssInvoiceGetTrackingByPO"));
    bkObjectFactory::registerClass<ssOrderAddHeader>(QStringLiteral("ssOrderAddHeader"));
    bkObjectFactory::registerClass<ssOrderAddDetail>(QStringLiteral("ssOrderAddDetail"));
    bkObjectFactory::registerClass<ssOrderSubmit>(QStringLiteral("ssOrderSubmit"));
    bkObjectFactory::registerClass<wxDSOrderBizObj>(QStringLiteral("wxDSOrderBizObj"));
    bkObjectFactory::registerClass<wxDSOrderSS>(QStringLiteral("wxDSOrderSS"));
    bkObjectFactory::registerClass<acuFTPBizObj>(QStringLiteral("acuFTPBizObj"));
    bkObjectFactory::registerClass<acuOrderHeader>(QStringLiteral("acuOrderHeader"));
    bkObjectFactory::registerClass<acuOrderDetail>(QStringLiteral("acuOrderDetail"));
    bkObjectFactory::registerClass<wxDSOrderAcu>(QStringLiteral("wxDSOrderAcu"));
    bkObjectFactory::registerClass<wxDSOrderHeaderPD>(QStringLiteral("wxDSOrderHeaderPD"));
    bkObjectFactory::registerClass<wxDSOrderDetailPD>(QStringLiteral("wxDSOrderDetailPD"));
    bkObjectFactory::registerClass<wxDSOrderPD>(QStringLiteral("wxDSOrderPD"));
    // From here on the keys go through registerKit instead of registerClass; a new form or dialog
    // belongs in this group, a new table or service class in the group above.
    bk::ui::registerKit<bkwCacheAcuSportForm>(QStringLiteral("bkwCacheAcuSportForm"));
    bk::ui::registerKit<bkwCacheSportsSouthForm>(QStringLiteral("bkwCacheSportsSouthForm"));
    bk::ui::registerKit<cntDetails>(QStringLiteral("cntDetails"));
    bk::ui::registerKit<bkwCacheFeedPicker>(QStringLiteral("bkwCacheFeedPicker"));
    bk::ui::registerKit<wxShipToFFLInfo>(QStringLiteral("wxShipToFFLInfo"));
    bk::ui::registerKit<bkwCreateAllProductsDialog>(QStringLiteral("bkwCreateAllProductsDialog"));
    // The selection column's cell: the browse forms draw its box themselves.
    bkObjectFactory::registerClass(QStringLiteral("bkGridChk"), [](const QVariantList&) -> QObject* { return new QWidget(); });
}

} // namespace bk::dropship

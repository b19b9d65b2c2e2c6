#include "wxWebAppJSON.h"

#include "bkwWebApplication.h"

#include <QDateTime>

wxWebAppJSON::wxWebAppJSON(QObject* parent) : bkwProfileJSON(parent)
{
    m_name = QStringLiteral("wxWebAppJSON");
    setAutoLoad(true);
    addSettingsExcept(bkwWebApplication::contractSettings(), {"nGetInvoicesDays", "cOptionsMgrScript"});
    addSettings({
        {"cCategoryFormClass", QStringLiteral("bkwCategory2TVForm")},
        {"lUseMultiImage", true},
        {"cOrderStatusList", QString()},
        {"lDisableCategoryDescSync", false},
        {"lShowChannelOnOrders", false},
        {"lUseAutoTax", false},
        // The first "Modified Since Last Sync" import asks for every order.
        {"tLastInvoiceSyncStart", QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1))},
    });
}

void wxWebAppJSON::registerOptions()
{
    bkwProfileJSON::registerOptions();
    trace(QStringLiteral("Registering web app options..."));
    registerSettings({"cAdminURL", "cClassLocalCategory", "cGetInvoicesBy", "cStoreFrontURL",
                      "lMakeFamilyMemberSKUUnique", "lPluginMultipleImage", "lPluginHoverText", "lPrependBrandToName",
                      "lShowChannelOnOrders", "lSyncCoupons", "lSyncQuantitySeparately", "lSyncRedirects",
                      "lSyncSalesReps", "lZeroQtyIfInactive", "nLastOrder", "tLastInvoiceSyncStart"});
    trace(QStringLiteral("Web options registered"));
}

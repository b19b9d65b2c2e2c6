#include "wxBackOfficeAppJSON.h"

#include "bkwBackOfficeApp.h"

#include <QDateTime>

wxBackOfficeAppJSON::wxBackOfficeAppJSON(QObject* parent) : bkwProfileJSON(parent)
{
    m_name = QStringLiteral("wxBackOfficeJSON");
    addSettingsExcept(bkwBackOfficeApp::contractSettings(),
                      {"cCategoryName", "cSubcategoryName", "cMarketplacePrice", "cOptionsMgrScript"});
    addSettings({{"cBasePrice", QString()}, {"tLastBOInvoiceSync", QDateTime()}});
}

void wxBackOfficeAppJSON::registerOptions()
{
    bkwProfileJSON::registerOptions();
    trace(QStringLiteral("Registering back office options..."));
    registerSettings({"cBasePrice", "cClerk", "cShippingItem", "cSyncShippingFromChannels", "cSyncTaxFromChannels",
                      "cSKU", "cStoreCreditSKU", "lActivateRelinkedProducts", "lDisableAutoDeactivate",
                      "lPopulateIsFFLShipOnly", "lResyncAttributes", "lResyncCatName", "lResyncMetaDescription",
                      "lResyncNaturalSearchKeywords", "lResyncOEMName", "lResyncProdBrief", "lResyncProdDescription",
                      "lResyncProdKeywords", "lResyncProdName", "lResyncSubcatName", "lResyncProdShippingMetrics",
                      "lSyncRetailPrice", "lUseHeaderShipping", "tLastBOInvoiceSync"});
    trace(QStringLiteral("Back office options registered"));
}

void wxBackOfficeAppJSON::start() { load(); }

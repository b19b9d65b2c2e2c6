#include "bkwBackOfficeApp.h"

#include <QDateTime>

using bk::shell::Settings;

const Settings& bkwBackOfficeApp::contractSettings()
{
    static const Settings settings = {
        {"cBasePrice", QStringLiteral("Price1")},
        {"cCategoryName", QString()},
        {"cClassPrefix", QString()},
        {"cClerk", QString()},
        {"cMarketplacePrice", QString()},
        {"cOptionsMgrScript", QString()},
        {"cShippingItem", QStringLiteral("SHIPPING")},
        {"cSKU", QString()},
        {"cStoreCreditSKU", QString()},
        {"cSubcategoryName", QString()},
        {"cSyncShippingFromChannels", QStringLiteral("BigCommerce")},
        {"cSyncTaxFromChannels", QStringLiteral("BigCommerce")},
        {"lActivateRelinkedProducts", true},
        {"lCanSyncOrders", true},
        {"lDeactivateByProductActive", false},
        {"lDisableAutoDeactivate", false},
        {"lForceBackOfficeCategory", false},
        {"lLinkBrandsByName", false},
        {"lLinkCategoriesByName", false},
        {"lPopulateIsFFLShipOnly", false},
        {"lRequireShipToAddress", false},
        {"lResyncAttributes", false},
        {"lResyncCatName", false},
        {"lResyncMetaDescription", false},
        {"lResyncNaturalSearchKeywords", false},
        {"lResyncOEMName", false},
        {"lResyncProdBrief", false},
        {"lResyncProdDescription", false},
        {"lResyncProdKeywords", false},
        {"lResyncProdName", false},
        {"lResyncProdShippingMetrics", false},
        {"lResyncSubcatName", false},
        {"lSyncRetailPrice", true},
        {"lSyncSaleRepsFromPOS", false},
        {"lUseHeaderShipping", false},
        {"tLastBOInvoiceSync", QDateTime()},
    };
    return settings;
}

namespace {

// The settings every back office keeps in its file.
const QStringList& baseKept()
{
    static const QStringList names = {
        QStringLiteral("cBasePrice"), QStringLiteral("cClerk"), QStringLiteral("cMarketplacePrice"),
        QStringLiteral("cShippingItem"), QStringLiteral("cSKU"), QStringLiteral("cStoreCreditSKU"),
        QStringLiteral("cSyncShippingFromChannels"), QStringLiteral("cSyncTaxFromChannels"),
        QStringLiteral("lActivateRelinkedProducts"), QStringLiteral("lDisableAutoDeactivate"),
        QStringLiteral("lPopulateIsFFLShipOnly"), QStringLiteral("lResyncAttributes"), QStringLiteral("lResyncCatName"),
        QStringLiteral("lResyncMetaDescription"), QStringLiteral("lResyncNaturalSearchKeywords"),
        QStringLiteral("lResyncOEMName"), QStringLiteral("lResyncProdBrief"), QStringLiteral("lResyncProdDescription"),
        QStringLiteral("lResyncProdKeywords"), QStringLiteral("lResyncProdName"),
        QStringLiteral("lResyncProdShippingMetrics"), QStringLiteral("lResyncSubcatName"),
        QStringLiteral("lSyncRetailPrice"), QStringLiteral("lSyncSaleRepsFromPOS"), QStringLiteral("lUseHeaderShipping"),
        QStringLiteral("tLastBOInvoiceSync"),
    };
    return names;
}

} // namespace

bkwBackOfficeApp::bkwBackOfficeApp(QObject* parent) : bkwProfile(parent)
{
    setName(QStringLiteral("bkwBackOfficeApp"));
    addSettings(contractSettings());
    // The base's names first: a subclass's act after them.
    keep(baseKept());
}

void bkwBackOfficeApp::describe(const QString& className, const QString& systemName, const QString& classPrefix)
{
    setName(className);
    setRootName(systemName);
    addSettings({{"cClassPrefix", classPrefix}});
}

QString bkwBackOfficeApp::fileName() const
{
    return bk::shell::sharedProfileFolder() + bk::shell::profileFileName(name(), QStringLiteral("bkwBackOffice"));
}

#include "bkwWebApplication.h"

#include <QDateTime>

using bk::shell::nameList;

const bk::shell::Settings& bkwWebApplication::contractSettings()
{
    static const bk::shell::Settings settings = {
        {"cAdminURL", QString()},
        {"cCategoryFormClass", QString()},
        {"cClassImageSync", QString()},
        {"cClassLocalCategory", QStringLiteral("category2")},
        {"cClassPrefix", QString()},
        {"cGetInvoicesBy", QStringLiteral("Since Last Order")},
        {"cGiftCertSKU", QStringLiteral("WebGift")},
        {"cLogoImage", QString()},
        {"cOptionsMgrScript", QString()},
        // Also read as cStorefrontURL: names compare without regard to case.
        {"cStoreFrontURL", QString()},
        {"cWebPKType", QStringLiteral("I")},
        {"lAutoDeleteBrandsWithNoProducts", false},
        {"lDoNotTrackPreorderInventory", false},
        {"lMakeFamilyMemberSKUUnique", false},
        {"lPluginHoverText", false},
        {"lPluginMultipleImage", false},
        {"lPrependBrandToName", false},
        {"lReducePriorityOutOfStock", false},
        {"lSupportSalePrice", false},
        {"lSyncCoupons", false},
        {"lSyncFamiliesOnePass", false},
        {"lSyncImagesWithObject", false},
        {"lSyncMarketplaceMetaFields", false},
        {"lSyncNewInactiveProducts", false},
        {"lSyncProductStatus", false},
        {"lSyncQuantityDisabled", false},
        {"lSyncQuantitySeparately", false},
        {"lSyncRedirects", false},
        {"lSyncSalesReps", false},
        {"lUseMultiImage", false},
        {"lUsePriceList", false},
        {"lZeroQtyIfInactive", false},
        {"nGetInvoicesDays", 0.0},
        {"nLastOrder", 0.0},
    };
    return settings;
}

bkwWebApplication::bkwWebApplication(QObject* parent) : bkwProfile(parent)
{
    setName(QStringLiteral("bkwWebApplication"));
    addSettings(contractSettings());
    keep(nameList({"cAdminURL", "cClassLocalCategory", "cGetInvoicesBy", "cStoreFrontURL", "lMakeFamilyMemberSKUUnique",
                   "lPluginHoverText", "lPluginMultipleImage", "lPrependBrandToName", "lSyncCoupons",
                   "lSyncQuantityDisabled", "lSyncQuantitySeparately", "lSyncRedirects", "lSyncSalesReps",
                   "lUseMultiImage", "lZeroQtyIfInactive", "nGetInvoicesDays", "nLastOrder"}));
}

void bkwWebApplication::describe(const QString& className, const QString& storeName)
{
    setName(className);
    setRootName(storeName);
}

QString bkwWebApplication::fileName() const
{
    return bk::shell::sharedProfileFolder() + bk::shell::profileFileName(name(), QStringLiteral("bkwWeb"));
}

bkwWebBigCommerce::bkwWebBigCommerce(QObject* parent) : bkwWebApplication(parent)
{
    describe(QStringLiteral("bkwWebBigCommerce"), QStringLiteral("BigCommerce"));
    addSettings({
        {"cCategoryFormClass", QStringLiteral("bkwCategory2TVForm")},
        {"cClassPrefix", QStringLiteral("bc")},
        {"cClassImageSync", QStringLiteral("bcImageSync")},
        {"cGetInvoicesBy", QStringLiteral("Modified Since Last Sync")},
        {"cLogoImage", QStringLiteral("GRAPHICS\\BIGCOMMERCE2016_217X49.PNG")},
        {"lMakeFamilyMemberSKUUnique", true},
        {"lSupportSalePrice", true},
        {"lSyncMarketplaceMetaFields", true},
        {"lUseMultiImage", true},
        {"lSyncQuantitySeparately", true},
        {"lUseOAuth", true},
        {"cStoreHash", QString()},
        {"cClientID", QString()},
        {"cAccessToken", QString()},
        {"cAPIPath", QString()},
        {"cAPIv3Path", QString()},
        {"cAPIToken", QString()},
        {"cUsername", QString()},
        {"cUserWebDav", QString()},
        {"cPassword", QString()},
        {"cWebDavURL", QString()},
        {"lUseCopyChilkat", false},
        {"lUseCopyWinSCP", false},
        {"nWebDAVPostCopyDelay", 0.0},
        {"cOptionTypeDefault", QStringLiteral("RT")},
        {"lFirstOptionValueDefault", true},
        {"lEnableV3ProductModifiers", false},
        {"nFFLTransferFee1", 0.0},
        {"nFFLTransferFee2", 0.0},
        {"nFFLTransferFee3", 0.0},
        {"cURLStructureCategory", QStringLiteral("Short")},
        {"lSyncCategoryURLs", false},
        {"lCategoryURLAutoUpdate", false},
        {"lDisableCategoryDescSync", false},
        {"lDisableCategoryTemplateSync", false},
        {"lEnableMultiStorefront", false},
        {"lStencilTemplate", false},
        {"lShowChannelOnOrders", false},
        {"lShowLandingPageForm", false},
        {"lUseAutoTax", false},
        {"cOrderStatusList", QString()},
        {"nGetInvoicesDays", 7.0},
        // The first "Modified Since Last Sync" import asks for every order.
        {"tLastInvoiceSyncStart", QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1))},
    });
    keep(nameList({"cAPIPath", "cAPIv3Path", "cAPIToken", "cAccessToken", "cClientID", "cGiftCertSKU",
                   "cOptionTypeDefault", "cOrderStatusList", "cPassword", "cStoreHash", "cURLStructureCategory",
                   "cUsername", "cUserWebDav", "cWebDavURL", "lAutoDeleteBrandsWithNoProducts",
                   "lCategoryURLAutoUpdate", "lDisableCategoryDescSync", "lDisableCategoryTemplateSync",
                   "lDoNotTrackPreorderInventory", "lEnableMultiStorefront", "lEnableV3ProductModifiers",
                   "lFirstOptionValueDefault", "lReducePriorityOutOfStock", "lShowChannelOnOrders",
                   "lShowLandingPageForm", "lStencilTemplate", "lSyncCategoryURLs", "lSyncFamiliesOnePass",
                   "lSyncNewInactiveProducts", "lUseAutoTax", "lUseCopyChilkat", "lUseCopyWinSCP", "lUsePriceList",
                   "nWebDAVPostCopyDelay", "nFFLTransferFee1", "nFFLTransferFee2", "nFFLTransferFee3",
                   "tLastInvoiceSyncStart"}));
    keepSecrets(nameList({"cAccessToken", "cAPIToken", "cPassword"}));
}

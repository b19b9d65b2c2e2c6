#pragma once

#include <QString>
#include <QVariantMap>

namespace bk::webapi {

// What the web API objects need of the application object (oApp) and of the
// web-store profile (oWebApp): a handful of settings, the trace, messages,
// benchmarks and the pause of a rate-limit wait. The built-in host reads each
// setting by name from the global oApp or oWebApp when that object has it
// (the program's application object and profile), else answers with the
// value given to it; its trace, messages and benchmarks go to the core's
// AppServices. Tests and tools may install a host of their own.
//
// Credentials are read here only to be put into request headers: nothing in
// this library writes them to a file, a trace or an error text.
class WebApiHost {
public:
    WebApiHost();
    virtual ~WebApiHost();
    WebApiHost(const WebApiHost&) = delete;
    WebApiHost& operator=(const WebApiHost&) = delete;

    // Null before one is installed.
    static WebApiHost* installed();
    // The installed host, else the built-in one.
    static WebApiHost& current();
    // Null uninstalls. The caller keeps ownership.
    static void install(WebApiHost* host);

    // ---- oApp ----
    // The configured web store: "BigCommerce", "B2BWave", "Shopify".
    virtual QString cWebApp() const { return text("oApp", "cWebApp", m_webApp); }
    // The request and response copies go here; ends with a separator.
    virtual QString cXMLPath() const;
    // "Sku", "UPC" or "Name".
    virtual QString cMatchProductsBy() const { return text("oApp", "cMatchProductsBy", m_matchProductsBy); }
    virtual bool lTranslateNBSP() const { return flag("oApp", "lTranslateNBSP", m_translateNBSP); }
    virtual QString cCompanyName() const { return text("oApp", "cCompanyName", m_companyName); }
    // Families' single-value attributes become store options too.
    virtual bool lAddSingleValueOptions() const
    {
        return flag("oApp", "lAddSingleValueOptions", m_addSingleValueOptions);
    }
    // Nothing is written while tracing is off, and a verbose line only while
    // verbose tracing is on.
    virtual void trace(const QString& text, const QString& origin, bool verbose);
    virtual int postMessage(const QString& text);
    virtual QString benchmarkStart();
    virtual void benchmarkStop(const QString& key, const QString& label, const QString& origin);

    // ---- oWebApp ----
    virtual bool lUseOAuth() const { return flag("oWebApp", "lUseOAuth", m_useOAuth); }
    virtual QString cStoreHash() const { return text("oWebApp", "cStoreHash", m_storeHash); }
    // The store's own API URL of the legacy (non-OAuth) path.
    virtual QString cAPIPath() const { return text("oWebApp", "cAPIPath", m_apiPath); }
    virtual QString cClientID() const { return text("oWebApp", "cClientID", m_clientId); }
    virtual QString cAccessToken() const { return text("oWebApp", "cAccessToken", m_accessToken); }
    // Scheme and host of the store's API for OAuth apps, ending in "/".
    virtual QString cAPIHost() const { return text("oWebApp", "cAPIHost", m_apiHost); }
    // The store works out the tax itself (tax provider codes, no tax classes).
    virtual bool lUseAutoTax() const { return flag("oWebApp", "lUseAutoTax", m_useAutoTax); }
    // The storefront uses a Stencil theme: family members are v3 variants.
    virtual bool lStencilTemplate() const { return flag("oWebApp", "lStencilTemplate", m_stencilTemplate); }
    // A family option's first value is its default when none is marked.
    virtual bool lFirstOptionValueDefault() const
    {
        return flag("oWebApp", "lFirstOptionValueDefault", m_firstOptionValueDefault);
    }
    // The display type of a family option whose family names none.
    virtual QString cOptionTypeDefault() const { return text("oWebApp", "cOptionTypeDefault", m_optionTypeDefault); }
    // The FFL transfer fee of a level (1 to 3); 0 for any other level.
    virtual double nFFLTransferFee(int level) const;

    // ---- oWebApp: the storefront ----
    // The storefront's address ("https://shop.example.com").
    virtual QString cStoreFrontURL() const { return text("oWebApp", "cStoreFrontURL", m_storeFrontURL); }
    // The shape of a category's storefront path: "Short", "Long" or a
    // pattern of %parent% and %categoryname%.
    virtual QString cURLStructureCategory() const
    {
        return text("oWebApp", "cURLStructureCategory", m_urlStructureCategory);
    }
    // Category paths are made from the category's names at every save.
    virtual bool lCategoryURLAutoUpdate() const
    {
        return flag("oWebApp", "lCategoryURLAutoUpdate", m_categoryURLAutoUpdate);
    }
    // The catalogue's category path is sent as it stands.
    virtual bool lSyncCategoryURLs() const { return flag("oWebApp", "lSyncCategoryURLs", m_syncCategoryURLs); }
    virtual bool lDisableCategoryDescSync() const
    {
        return flag("oWebApp", "lDisableCategoryDescSync", m_disableCategoryDescSync);
    }
    virtual bool lDisableCategoryTemplateSync() const
    {
        return flag("oWebApp", "lDisableCategoryTemplateSync", m_disableCategoryTemplateSync);
    }
    // Redirects go to the catalogue's table for the redirect push instead of
    // straight to the store.
    virtual bool lSyncRedirects() const { return flag("oWebApp", "lSyncRedirects", m_syncRedirects); }

    // Any other setting of the web-store profile by name: the profile's when
    // it has one, else the value set on this host, else the fallback.
    virtual QVariant webAppSetting(const char* name, const QVariant& fallback = {}) const;
    void setWebAppSetting(const QString& name, const QVariant& value) { m_webAppSettings.insert(name.toLower(), value); }

    // ---- waits ----
    // Holds the caller for that many seconds while the event loop runs.
    virtual void pause(int seconds);
    // The same to the millisecond, for a wait the store states exactly.
    virtual void pauseMs(qint64 ms);

    // Settings of the built-in host.
    void setWebApp(QString v) { m_webApp = std::move(v); }
    void setXMLPath(QString v) { m_xmlPath = std::move(v); }
    void setMatchProductsBy(QString v) { m_matchProductsBy = std::move(v); }
    void setTranslateNBSP(bool v) { m_translateNBSP = v; }
    void setUseOAuth(bool v) { m_useOAuth = v; }
    void setStoreHash(QString v) { m_storeHash = std::move(v); }
    void setAPIPath(QString v) { m_apiPath = std::move(v); }
    void setClientID(QString v) { m_clientId = std::move(v); }
    void setAccessToken(QString v) { m_accessToken = std::move(v); }
    void setAPIHost(QString v) { m_apiHost = std::move(v); }
    void setUseAutoTax(bool v) { m_useAutoTax = v; }
    void setStencilTemplate(bool v) { m_stencilTemplate = v; }
    void setStoreFrontURL(QString v) { m_storeFrontURL = std::move(v); }
    void setURLStructureCategory(QString v) { m_urlStructureCategory = std::move(v); }
    void setCategoryURLAutoUpdate(bool v) { m_categoryURLAutoUpdate = v; }
    void setSyncCategoryURLs(bool v) { m_syncCategoryURLs = v; }
    void setDisableCategoryDescSync(bool v) { m_disableCategoryDescSync = v; }
    void setDisableCategoryTemplateSync(bool v) { m_disableCategoryTemplateSync = v; }
    void setSyncRedirects(bool v) { m_syncRedirects = v; }
    void setCompanyName(QString v) { m_companyName = std::move(v); }
    void setAddSingleValueOptions(bool v) { m_addSingleValueOptions = v; }
    void setFirstOptionValueDefault(bool v) { m_firstOptionValueDefault = v; }
    void setOptionTypeDefault(QString v) { m_optionTypeDefault = std::move(v); }
    void setFFLTransferFee(int level, double fee)
    {
        if (level >= 1 && level <= 3) m_fflTransferFee[level - 1] = fee;
    }

protected:
    // The setting of that name on the global object when it has one, else the fallback.
    static QString text(const char* global, const char* name, const QString& fallback);
    static bool flag(const char* global, const char* name, bool fallback);
    static double number(const char* global, const char* name, double fallback);

private:
    QString m_webApp = QStringLiteral("BigCommerce");
    QString m_xmlPath;
    QString m_matchProductsBy = QStringLiteral("Sku");
    bool m_translateNBSP = false;
    bool m_useOAuth = true;
    QString m_storeHash;
    QString m_apiPath;
    QString m_clientId;
    QString m_accessToken;
    QString m_apiHost = QStringLiteral("https://api.bigcommerce.com/");
    bool m_useAutoTax = false;
    bool m_stencilTemplate = false;

    // The storefront.
    QString m_storeFrontURL;
    QString m_urlStructureCategory = QStringLiteral("Short");
    bool m_categoryURLAutoUpdate = false;
    bool m_syncCategoryURLs = false;
    bool m_disableCategoryDescSync = false;
    bool m_disableCategoryTemplateSync = false;
    bool m_syncRedirects = false;
    QString m_companyName;
    bool m_addSingleValueOptions = false;
    bool m_firstOptionValueDefault = true;
    QString m_optionTypeDefault = QStringLiteral("RT");
    double m_fflTransferFee[3] = {0, 0, 0};
    QVariantMap m_webAppSettings;
};

} // namespace bk::webapi

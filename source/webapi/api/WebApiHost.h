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

    // Any other setting of the web-store profile by name: the profile's when
    // it has one, else the value set on this host, else the fallback.
    virtual QVariant webAppSetting(const char* name, const QVariant& fallback = {}) const;
    void setWebAppSetting(const QString& name, const QVariant& value) { m_webAppSettings.insert(name.toLower(), value); }

    // ---- waits ----
    // Holds the caller for that many seconds while the event loop runs.
    virtual void pause(int seconds);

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

protected:
    // The setting of that name on the global object when it has one, else the fallback.
    static QString text(const char* global, const char* name, const QString& fallback);
    static bool flag(const char* global, const char* name, bool fallback);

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
    QVariantMap m_webAppSettings;
};

} // namespace bk::webapi

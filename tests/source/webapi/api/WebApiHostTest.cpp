#include "Globals.h"
#include "QObjectAdapter.h"
#include "WebApiHost.h"

#include <QObject>

#include <gtest/gtest.h>

// The program's application object and web-store profile reach the API
// objects through the built-in host, by setting name.
TEST(WebApiHost, BuiltInHostReadsTheGlobalObjectsByName)
{
    bk::webapi::WebApiHost host;
    host.setStoreHash(QStringLiteral("given"));
    host.setXMLPath(QStringLiteral("/given/xml"));
    EXPECT_EQ(host.cStoreHash(), "given"); // no global: the value given to it

    QObject app;
    app.setProperty("cWebApp", QStringLiteral("BigCommerce"));
    app.setProperty("cXMLPath", QStringLiteral("/shared/xml"));
    QObject web;
    web.setProperty("cStoreHash", QStringLiteral("abc123"));
    web.setProperty("CACCESSTOKEN", QStringLiteral("t0ken")); // names compare without regard to case
    web.setProperty("lUseOAuth", false);
    bk::GlobalScope a("oApp", bk::QObjectAdapter::wrap(&app));
    bk::GlobalScope w("oWebApp", bk::QObjectAdapter::wrap(&web));

    EXPECT_EQ(host.cStoreHash(), "abc123");
    EXPECT_EQ(host.cAccessToken(), "t0ken");
    EXPECT_FALSE(host.lUseOAuth());
    EXPECT_EQ(host.cXMLPath(), "/shared/xml/");
    EXPECT_EQ(host.cAPIPath(), ""); // the profile lacks it: the host's own value
}

TEST(WebApiHost, TheDeploymentsVariablesNameTheStoresAPIHostAndTheSharesAuthorities)
{
    qunsetenv("WEXMORA_BIGCOMMERCE_API_HOST");
    qunsetenv("WEXMORA_BIGCOMMERCE_WEBDAV_CA_FILE");
    {
        const bk::webapi::WebApiHost unset;
        EXPECT_EQ(unset.cAPIHost(), QStringLiteral("https://api.bigcommerce.com/"));
        EXPECT_FALSE(unset.webAppSetting("cWebDAVCAFile").isValid());
    }
    qputenv("WEXMORA_BIGCOMMERCE_API_HOST", "http://127.0.0.1:5/");
    qputenv("WEXMORA_BIGCOMMERCE_WEBDAV_CA_FILE", "/deploy/ca.pem");
    const bk::webapi::WebApiHost set;
    EXPECT_EQ(set.cAPIHost(), QStringLiteral("http://127.0.0.1:5/"));
    EXPECT_EQ(set.webAppSetting("cWebDAVCAFile").toString(), QStringLiteral("/deploy/ca.pem"));
    qunsetenv("WEXMORA_BIGCOMMERCE_API_HOST");
    qunsetenv("WEXMORA_BIGCOMMERCE_WEBDAV_CA_FILE");
}

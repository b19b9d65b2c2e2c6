#include "wxWebShopify.h"

#include "QObjectAdapter.h"
#include "bkOAuth2.h"
#include "signInFlow.h"

#include <QRegularExpression>

namespace {

const char* const kScopes[] = {"read_products",      "write_products",      "read_files",
                               "write_files",        "read_orders",         "write_orders",
                               "read_draft_orders",  "write_draft_orders",  "read_metaobjects",
                               "write_metaobjects",  "read_metaobject_definitions",
                               "write_metaobject_definitions"};

QString scopeList()
{
    QStringList all;
    for (const char* s : kScopes) all << QString::fromLatin1(s);
    return all.join(QLatin1Char(','));
}

} // namespace

wxWebShopify::wxWebShopify(QObject* parent) : wxWebAppJSON(parent)
{
    m_name = QStringLiteral("wxWebShopify");
    setOptionsFileName(QStringLiteral("Shopify.json"));
    setSealEmptySecrets(true);
    addSettings({
        {"cClassPrefix", QStringLiteral("shop")},
        {"cClassImageSync", QStringLiteral("shopImageSync")},
        {"cLogoImage", QStringLiteral("graphics\\shopify logo_monotone_black_png.png")},
        {"cAccessToken", QString()},
        {"cShopName", QString()},
        // The deployment's, never stored.
        {"cShopifyClientID", qEnvironmentVariable("WEXMORA_SHOPIFY_CLIENT_ID").trimmed()},
        {"cShopURLPattern", qEnvironmentVariable("WEXMORA_SHOPIFY_SHOP_URL",
                                                 QStringLiteral("https://{shop}.myshopify.com"))},
    });
    addSettings(bk::shell::signInSettings());
}

void wxWebShopify::registerOptions()
{
    wxWebAppJSON::registerOptions();
    trace(QStringLiteral("Registering Shopify options..."));
    registerSettings({"cAccessToken"}, true);
    registerSettings({"cShopName"});
    trace(QStringLiteral("Shopify options registered"));
}

bool wxWebShopify::refuse(const QString& why)
{
    m_reason = why;
    return false;
}

bool wxWebShopify::getAccessToken()
{
    m_reason.clear();
    const QString shop = property("cShopName").toString().trimmed();
    // The name becomes part of the address that receives the code and the
    // verifier: nothing but a host label is taken.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    if (shop.isEmpty()) return refuse(QStringLiteral("The shop name is not set."));
    if (!label.match(shop).hasMatch())
        return refuse(QStringLiteral("The shop name may hold only letters, digits and hyphens."));
    const QString clientId = property("cShopifyClientID").toString().trimmed();
    if (clientId.isEmpty()) return refuse(QStringLiteral("No Shopify client id is set for this installation."));
    std::unique_ptr<bkOAuth2> flow = bk::shell::makeOAuthObject();
    if (!flow) return refuse(QStringLiteral("The sign-in object cannot be made."));

    QString address = property("cShopURLPattern").toString().trimmed();
    address.replace(QStringLiteral("{shop}"), shop.toLower());
    while (address.endsWith(QLatin1Char('/'))) address.chop(1);
    flow->nListenPort = property("nOAuthListenPort").toInt();
    flow->cAuthorizationEndpoint = address + QStringLiteral("/admin/oauth/authorize");
    flow->cTokenEndpoint = address + QStringLiteral("/admin/oauth/access_token");
    flow->cClientId = clientId;
    flow->lCodeChallenge = true;
    flow->cCodeChallengeMethod = QStringLiteral("S256");
    flow->cScope = scopeList();

    const QString url = flow->startAuth();
    if (!flow->lastMethodSuccess()) return refuse(flow->lastErrorText());
    if (!flow->launchBrowser(url)) {
        flow->cancel();
        return refuse(flow->lastErrorText());
    }
    const int state = bk::shell::awaitSignIn(*flow, property("nOAuthWaitLimit").toInt());
    if (state < 3) {
        flow->cancel();
        return refuse(QStringLiteral("No response from the browser!"));
    }
    if (state == 5) return refuse(QStringLiteral("OAuth2 failed to complete.\r\n\r\n") + flow->failureInfo());
    if (state == 4)
        return refuse(QStringLiteral("OAuth2 authorization was denied.\r\n\r\n") + flow->accessTokenResponse());
    if (state != 3)
        return refuse(QStringLiteral("Unexpected AuthFlowState:") + QStringLiteral("%1").arg(state, 10));

    bk::QObjectAdapter::writeProperty(this, "cAccessToken", flow->cAccessToken);
    bk::shell::writeBlankedResponse(flow->accessTokenResponse(), {QStringLiteral("access_token")},
                                    QStringLiteral("ShopifyAccessToken.json"));
    save(QStringLiteral("global"));
    return true;
}

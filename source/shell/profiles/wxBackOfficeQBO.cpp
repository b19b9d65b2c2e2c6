#include "wxBackOfficeQBO.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "bkOAuth2.h"
#include "bkObjectFactory.h"
#include "signInFlow.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

using bk::QObjectAdapter;

namespace {

QString fromEnvironment(const char* name) { return qEnvironmentVariable(name).trimmed(); }

// Of an access token with less time left the REST objects ask for a new one.
constexpr qint64 kRefreshMarginSeconds = 900;

} // namespace

wxBackOfficeQBO::wxBackOfficeQBO(QObject* parent) : wxBackOfficeAppJSON(parent)
{
    m_name = QStringLiteral("wxBackOfficeQBO");
    setOptionsFileName(QStringLiteral("QBO.json"));
    addSettings({
        {"cClassPrefix", QStringLiteral("boqbo")},
        {"lLinkCategoriesByName", true},
        {"cAccessToken", QString()},
        {"cRefreshToken", QString()},
        {"nAccessTokenExpiresIn", 0.0},
        {"nRefreshTokenExpiresIn", 0.0},
        {"tAccessTokenExpire", QDateTime()},
        {"tRefreshTokenExpire", QDateTime()},
        {"cCompanyID", QString()},
        {"cCompanyName", QString()},
        {"cPOSUPC", QStringLiteral("SKU")},
        {"cTaxCodeId", QString()},
        {"lUseSandboxAPI", false},
        // The deployment's, never stored.
        {"cQBOAuthorizationURL", qEnvironmentVariable("WEXMORA_QBO_AUTHORIZATION_URL",
                                                      QStringLiteral("https://appcenter.intuit.com/connect/oauth2"))},
        {"cQBOTokenURL", qEnvironmentVariable("WEXMORA_QBO_TOKEN_URL",
                                              QStringLiteral("https://oauth.platform.intuit.com/oauth2/v1/tokens/bearer"))},
        {"cQBOAPIURL", qEnvironmentVariable("WEXMORA_QBO_API_URL", QStringLiteral("https://quickbooks.api.intuit.com"))},
        {"cQBOSandboxAPIURL", qEnvironmentVariable("WEXMORA_QBO_SANDBOX_API_URL",
                                                   QStringLiteral("https://sandbox-quickbooks.api.intuit.com"))},
        // The authorities the API's certificate is checked against instead of
        // the system's, for a deployment behind its own proxy.
        {"cQBOCAFile", fromEnvironment("WEXMORA_QBO_CA_FILE")},
        {"cQBOCallbackSite", fromEnvironment("WEXMORA_QBO_CALLBACK_SITE")},
        {"cQBOClientID", fromEnvironment("WEXMORA_QBO_CLIENT_ID")},
        {"cQBOClientSecret", fromEnvironment("WEXMORA_QBO_CLIENT_SECRET")},
        {"cQBOSandboxClientID", fromEnvironment("WEXMORA_QBO_SANDBOX_CLIENT_ID")},
        {"cQBOSandboxClientSecret", fromEnvironment("WEXMORA_QBO_SANDBOX_CLIENT_SECRET")},
    });
    addSettings(bk::shell::signInSettings());
}

void wxBackOfficeQBO::registerOptions()
{
    wxBackOfficeAppJSON::registerOptions();
    trace(QStringLiteral("Registering QBO options..."));
    registerSettings({"cAccessToken", "cRefreshToken"}, true);
    registerSettings({"nAccessTokenExpiresIn", "nRefreshTokenExpiresIn", "tAccessTokenExpire", "tRefreshTokenExpire",
                      "cCompanyID", "cCompanyName", "cPOSUPC", "cTaxCodeId", "lUseSandboxAPI"});
    trace(QStringLiteral("QBO options registered"));
}

QString wxBackOfficeQBO::deployed(const char* name)
{
    const QString sealed = property(name).toString().trimmed();
    return sealed.isEmpty() ? QString() : decrypt(sealed);
}

bkOAuth2* wxBackOfficeQBO::getOAuthObject(QString* why)
{
    const auto refuse = [why](const QString& text) -> bkOAuth2* {
        if (why) *why = text;
        return nullptr;
    };
    const bool sandbox = property("lUseSandboxAPI").toBool();
    const QString id = deployed(sandbox ? "cQBOSandboxClientID" : "cQBOClientID");
    const QString secret = deployed(sandbox ? "cQBOSandboxClientSecret" : "cQBOClientSecret");
    if (id.isEmpty() || secret.isEmpty())
        return refuse(QStringLiteral("The client id and secret of QuickBooks Online") +
                      (sandbox ? QStringLiteral(" (sandbox)") : QString()) +
                      QStringLiteral(" are not set for this installation."));
    std::unique_ptr<bkOAuth2> flow = bk::shell::makeOAuthObject();
    if (!flow) return refuse(QStringLiteral("The sign-in object cannot be made."));
    // A refresh needs no callback page: only a sign-in asks for one.
    QString site = property("cQBOCallbackSite").toString().trimmed();
    if (!site.isEmpty() && !site.contains(QLatin1String("://"))) site.prepend(QStringLiteral("https://"));
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    if (!site.isEmpty()) flow->cAppCallbackUrl = site + QStringLiteral("/oauth/qbocallback.php");
    flow->nListenPort = property("nOAuthListenPort").toInt();
    flow->cAuthorizationEndpoint = property("cQBOAuthorizationURL").toString();
    flow->cTokenEndpoint = property("cQBOTokenURL").toString();
    flow->cClientId = id;
    flow->cClientSecret = secret;
    flow->lUseBasicAuth = true;
    flow->lCodeChallenge = false;
    flow->cScope = QStringLiteral("com.intuit.quickbooks.accounting");
    return flow.release();
}

void wxBackOfficeQBO::post(const QString& text) { bk::AppServices::current().postMessage(text); }

bool wxBackOfficeQBO::getAccessToken()
{
    QString why;
    std::unique_ptr<bkOAuth2> flow(getOAuthObject(&why));
    if (!flow) {
        post(why);
        return false;
    }
    // Without the callback page the browser would come straight to the
    // listener, an address the registration does not name.
    if (flow->cAppCallbackUrl.isEmpty()) {
        post(QStringLiteral("No callback page is set for QuickBooks Online sign-ins."));
        return false;
    }
    const QString url = flow->startAuth();
    if (!flow->lastMethodSuccess()) {
        post(flow->lastErrorText());
        return false;
    }
    if (!flow->launchBrowser(url)) {
        flow->cancel();
        post(flow->lastErrorText());
        return false;
    }
    const int state = bk::shell::awaitSignIn(*flow, property("nOAuthWaitLimit").toInt());
    if (state < 3) {
        flow->cancel();
        post(QStringLiteral("Request was not completed in the browser."));
        return false;
    }
    if (state == 5) {
        post(QStringLiteral("Authorization failed to complete.\r\n\r\n") + flow->failureInfo());
        return false;
    }
    if (state == 4) {
        post(QStringLiteral("Authorization denied.\r\n\r\n") + flow->accessTokenResponse());
        return false;
    }
    if (state != 3) {
        post(QStringLiteral("Unexpected authorization error ") + QString::number(state) + QLatin1Char('.'));
        return false;
    }
    const QString response = flow->accessTokenResponse();
    bk::shell::writeBlankedResponse(response, {QStringLiteral("access_token"), QStringLiteral("refresh_token")},
                                    QStringLiteral("QBOAccessTokenResponse.json"));
    const QJsonObject answer = QJsonDocument::fromJson(response.toUtf8()).object();
    const QDateTime now = bk::shell::signInNow();
    const double accessLife = answer.value(QStringLiteral("expires_in")).toDouble();
    const double refreshLife = answer.value(QStringLiteral("x_refresh_token_expires_in")).toDouble();
    QObjectAdapter::writeProperty(this, "cAccessToken", answer.value(QStringLiteral("access_token")).toString());
    QObjectAdapter::writeProperty(this, "nAccessTokenExpiresIn", accessLife);
    QObjectAdapter::writeProperty(this, "tAccessTokenExpire", now.addSecs(qint64(accessLife)));
    QObjectAdapter::writeProperty(this, "cRefreshToken", answer.value(QStringLiteral("refresh_token")).toString());
    QObjectAdapter::writeProperty(this, "nRefreshTokenExpiresIn", refreshLife);
    QObjectAdapter::writeProperty(this, "tRefreshTokenExpire", now.addSecs(qint64(refreshLife)));
    QObjectAdapter::writeProperty(this, "cCompanyID", flow->getRedirectReqParam(QStringLiteral("realmId")));
    save();

    if (QObject* info = bkObjectFactory::instance().make(QStringLiteral("qboCompanyInfo"))) {
        const std::unique_ptr<QObject> owned(info);
        if (QObjectAdapter::invoke(info, "query", {}).toDouble() > 0) {
            const bk::Value name = QObjectAdapter::invoke(info, "getValue", {bk::Value(std::string("companyName"))});
            // The cursor pads the name to its field's width.
            QObjectAdapter::writeProperty(this, "cCompanyName", QObjectAdapter::toVariant(name).toString().trimmed());
            save();
        }
    }
    return true;
}

bool wxBackOfficeQBO::refreshAccessToken()
{
    m_reason.clear();
    if (property("cRefreshToken").toString().isEmpty()) {
        m_reason = QStringLiteral("No refresh token available");
        return false;
    }
    const QDateTime now = bk::shell::signInNow();
    const QDateTime refreshExpire = property("tRefreshTokenExpire").toDateTime();
    if (!refreshExpire.isValid() || now > refreshExpire) {
        m_reason = QStringLiteral("QBO access has expired. Please re-authorize.");
        return false;
    }
    const QDateTime accessExpire = property("tAccessTokenExpire").toDateTime();
    if (accessExpire.isValid() && now.secsTo(accessExpire) >= kRefreshMarginSeconds) return true;

    QString why;
    std::unique_ptr<bkOAuth2> flow(getOAuthObject(&why));
    if (!flow) {
        m_reason = why;
        return false;
    }
    flow->cRefreshToken = property("cRefreshToken").toString();
    if (!flow->refreshAccessToken()) {
        m_reason = flow->lastErrorText();
        return false;
    }
    // The lifetimes are those the sign-in reported; a refresh's own are not
    // read.
    QObjectAdapter::writeProperty(this, "cAccessToken", flow->cAccessToken);
    QObjectAdapter::writeProperty(this, "tAccessTokenExpire",
                                  now.addSecs(qint64(property("nAccessTokenExpiresIn").toDouble())));
    QObjectAdapter::writeProperty(this, "cRefreshToken", flow->cRefreshToken);
    QObjectAdapter::writeProperty(this, "tRefreshTokenExpire",
                                  now.addSecs(qint64(property("nRefreshTokenExpiresIn").toDouble())));
    save();
    return true;
}

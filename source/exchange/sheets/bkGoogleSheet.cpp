#include "bkGoogleSheet.h"

#include "AppServices.h"
#include "bkBrowser.h"
#include "SecretBox.h"
#include "bkHTMLViewer.h"
#include "bkOAuth2.h"
#include "bkObjectFactory.h"
#include "bkTimerChilkatOAuth2.h"
#include "googleTokenFile.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>

#include <exception>
#include <memory>

const QString bkGoogleSheet::kAllowedPage = QStringLiteral("<html><body>Thank you for allowing access.</body></html>");
const QString bkGoogleSheet::kDeniedPage = QStringLiteral("<html><body>Access denied.</body></html>");
const QString bkGoogleSheet::kScope = QStringLiteral("https://www.googleapis.com/auth/spreadsheets");

namespace {

constexpr int kAttempts = 5;
// After this many failed attempts the other kind of browser is tried.
constexpr int kSwitchBrowserAfter = 3;
constexpr int kPollMs = 100;
const QString kLineBreak = QStringLiteral("\r\n");
const QString kDialogWaitPage = QStringLiteral(
    "<html><body><h3>Sign in to Google</h3><p>The Google sign-in page is open in your web browser. "
    "Allow access there; this window closes by itself once the sign-in is done.</p></body></html>");

// The installation's registration: sealed with the installation key, as the
// option files keep secrets. A value that does not open is no registration.
QString deployed(const char* name)
{
    const QString sealed = qEnvironmentVariable(name).trimmed();
    if (sealed.isEmpty()) return {};
    try {
        bk::SecretBox box;
        return box.open(sealed).value_or(QString());
    } catch (const std::exception&) {
        return {};
    }
}

template <typename T>
T* makeAs(const QString& key)
{
    QObject* o = bkObjectFactory::instance().make(key);
    auto* t = qobject_cast<T*>(o);
    if (o && !t) delete o;
    return t;
}

// The browser dialog as the OAuth2 timer closes it; the dialog releases
// itself when cancelled, so it is held weakly.
class DialogCloser : public bkTimerChilkatOAuth2::Viewer {
public:
    explicit DialogCloser(bkHTMLViewer* dialog) : m_dialog(dialog) {}
    void cancel() override
    {
        if (m_dialog) m_dialog->cancel();
    }

private:
    QPointer<bkHTMLViewer> m_dialog;
};

} // namespace

bkGoogleSheet::bkGoogleSheet(QObject* parent) : bkSpreadsheet(parent)
{
    m_name = QStringLiteral("bkGoogleSheet");
    m_alias = QStringLiteral("googleSheet");
    m_cAuthorizationEndpoint = qEnvironmentVariable("WEXMORA_GOOGLE_AUTHORIZATION_URL",
                                                    QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    m_cTokenEndpoint =
        qEnvironmentVariable("WEXMORA_GOOGLE_TOKEN_URL", QStringLiteral("https://www.googleapis.com/oauth2/v4/token"));
}

bkGoogleSheet::~bkGoogleSheet() = default;

bool bkGoogleSheet::init(const QVariantList& values)
{
    if (!bkSpreadsheet::init(values)) return false;
    m_cClientID = deployed("WEXMORA_GOOGLE_CLIENT_ID");
    m_cSecret = deployed("WEXMORA_GOOGLE_CLIENT_SECRET");
    setTokenFilePath();
    return true;
}

void bkGoogleSheet::setLUseGlobalCreds(bool on)
{
    m_lUseGlobalCreds = on;
    setTokenFilePath();
}

void bkGoogleSheet::setTokenFilePath()
{
    const bk::AppServices& app = bk::AppServices::current();
    const QString folder = m_lUseGlobalCreds ? app.cGlobalPath() : app.getAppHome();
    m_cTokenFile = QDir(folder).filePath(QFileInfo(m_cTokenFile).fileName());
}

bkOAuth2* bkGoogleSheet::getOAuth2Object()
{
    auto* flow = makeAs<bkOAuth2>(QStringLiteral("chilkatOAuth2"));
    if (!flow) return nullptr;
    flow->nListenPort = m_nListenPort;
    flow->cAuthorizationEndpoint = m_cAuthorizationEndpoint;
    flow->cTokenEndpoint = m_cTokenEndpoint;
    flow->cClientId = m_cClientID;
    flow->cClientSecret = m_cSecret;
    // An installed application sends its id and secret in the form.
    flow->lUseBasicAuth = false;
    flow->lCodeChallenge = true;
    flow->cCodeChallengeMethod = QStringLiteral("S256");
    flow->cScope = kScope;
    flow->cAllowedPage = kAllowedPage;
    flow->cDeniedPage = kDeniedPage;
    return flow;
}

bool bkGoogleSheet::getToken()
{
    if (refreshToken()) return true;
    std::unique_ptr<bkOAuth2> flow;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        flow.reset(getOAuth2Object());
        if (!flow) return false;
        const QString url = flow->startAuth();
        // The reason the refresh left stays: it says why a sign-in was needed.
        if (!flow->lastMethodSuccess()) return false;
        if (!authorizeViaBrowser(url, *flow)) return false;
        const int state = flow->flowState();
        if (state == 3) {
            const bk::exchange::GoogleTokenFile file(m_cTokenFile, m_lUseGlobalCreds);
            QString why;
            if (!file.write(flow->accessTokenResponse(), &why)) {
                m_cErrorText = why;
                return false;
            }
            m_cToken = flow->cAccessToken;
            return true;
        }
        if (state == 4)
            m_cErrorText = QStringLiteral("OAuth2 authorization was denied.") + kLineBreak + flow->accessTokenResponse();
        else if (state == 5)
            m_cErrorText = QStringLiteral("OAuth2 failed to complete.") + kLineBreak + flow->failureInfo();
        else
            m_cErrorText = QStringLiteral("Unexpected AuthFlowState: ") + QStringLiteral("%1").arg(state, 10);
        if (attempt == kAttempts) break;
        if (!bk::AppServices::current().yesNo(QStringLiteral("Authorization failed. Retry?"))) return false;
        if (attempt == kSwitchBrowserAfter) m_lUseDefaultBrowser = !m_lUseDefaultBrowser;
    }
    return false;
}

bool bkGoogleSheet::authorizeViaBrowser(const QString& authUrl, bkOAuth2& flow)
{
    if (m_lUseDefaultBrowser) {
        if (!waitInDesktopBrowser(authUrl, flow)) return false;
    } else {
        waitInDialog(authUrl, flow);
    }
    if (flow.flowState() < 3) {
        flow.cancel();
        m_cErrorText = QStringLiteral("No response from browser.");
        return false;
    }
    return true;
}

bool bkGoogleSheet::waitInDesktopBrowser(const QString& authUrl, bkOAuth2& flow)
{
    if (!flow.launchBrowser(authUrl)) {
        flow.cancel();
        m_cErrorText = flow.lastErrorText();
        return false;
    }
    // The listener runs on this thread: each wait lets it take the redirect.
    for (int waited = 0; flow.flowState() < 3 && waited < m_nBrowserWaitMs; waited += kPollMs) flow.sleepMs(kPollMs);
    return true;
}

void bkGoogleSheet::waitInDialog(const QString& authUrl, bkOAuth2& flow)
{
    QPointer<bkHTMLViewer> dialog = makeAs<bkHTMLViewer>(QStringLiteral("htmlViewer"));
    std::unique_ptr<bkTimerChilkatOAuth2> timer(makeAs<bkTimerChilkatOAuth2>(QStringLiteral("oAuth2Timer")));
    if (!dialog || !timer) {
        if (dialog) dialog->release();
        return;
    }
    // The bar first: hiding it afterwards would take its height from the page.
    dialog->setLHideOKCancel(true);
    dialog->setWidth(600);
    dialog->setHeight(800);
    dialog->setCURL(authUrl);
    // Without a web engine the address went to the desktop's browser: the
    // dialog says where the sign-in happens while it waits.
    dialog->oBrowser->oBrowser()->setHtml(kDialogWaitPage);
    DialogCloser closer(dialog);
    timer->oOAuth2 = &flow;
    timer->oHTMLViewer = &closer;
    timer->nWaitLimit = m_nDialogWaitMs;
    timer->start();
    dialog->show(1);
    timer->stop();
    if (dialog) dialog->release();
}

bool bkGoogleSheet::refreshToken()
{
    const bk::exchange::GoogleTokenFile file(m_cTokenFile, m_lUseGlobalCreds);
    if (!file.exists()) {
        m_cErrorText = QStringLiteral("No token stored.");
        return false;
    }
    const std::optional<QString> text = file.read();
    nlohmann::ordered_json stored =
        text ? nlohmann::ordered_json::parse(text->toStdString(), nullptr, false) : nlohmann::ordered_json();
    if (!stored.is_object()) {
        m_cErrorText = QStringLiteral("Failed to load googleSheets token JSON.");
        return false;
    }
    std::unique_ptr<bkOAuth2> flow(getOAuth2Object());
    if (!flow) {
        m_cErrorText = QStringLiteral("The sign-in object cannot be made.");
        return false;
    }
    const auto refresh = stored.find("refresh_token");
    flow->cRefreshToken = refresh != stored.end() && refresh->is_string()
                              ? QString::fromStdString(refresh->get<std::string>())
                              : QString();
    if (!flow->refreshAccessToken()) {
        m_cErrorText = flow->lastErrorText();
        return false;
    }
    m_cToken = flow->cAccessToken;
    // Only the access token changes: a new refresh token is not kept.
    stored["access_token"] = m_cToken.toStdString();
    QString why;
    if (!file.write(QString::fromStdString(stored.dump(2)), &why)) {
        m_cErrorText = why;
        return false;
    }
    return true;
}

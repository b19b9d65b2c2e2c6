#include "FakeServer.h"
#include "OAuthTestSupport.h"
#include "bkHTTP.h"
#include "bkOAuth2.h"
#include "hostAddress.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace oauth2test {
namespace {

QString param(const QString& url, const char* name)
{
    return QUrlQuery(QUrl(url)).queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

// Sends one request to the listener from this thread and pumps the flow's
// events until it has ended or the limit has passed.
int playRedirect(bkOAuth2& flow, int port, const QByteArray& request, int limitMs = 20000)
{
    QTcpSocket browser;
    browser.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    QObject::connect(&browser, &QTcpSocket::connected, &browser, [&] { browser.write(request); });
    for (int waited = 0; flow.flowState() < 3 && waited < limitMs; waited += 20) flow.sleepMs(20);
    return flow.flowState();
}

QByteArray redirectTo(const QString& query) { return "GET /?" + query.toLatin1() + " HTTP/1.1\r\nHost: x\r\n\r\n"; }

class OAuth2Listener : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = oauthtest::freeLoopbackPort();
        ASSERT_GT(port, 0);
        flow.nListenPort = port;
        flow.cAuthorizationEndpoint = QStringLiteral("https://auth.example/authorize");
        // Never reached by these cases: nothing listens on port 9.
        flow.cTokenEndpoint = QStringLiteral("http://127.0.0.1:9/token");
        flow.cClientId = QStringLiteral("client-1");
        flow.cScope = QStringLiteral("a,b");
    }
    // Another flow with the same settings, on a port of its own.
    void configure(bkOAuth2& f) const
    {
        f.nListenPort = oauthtest::freeLoopbackPort();
        f.cAuthorizationEndpoint = flow.cAuthorizationEndpoint;
        f.cTokenEndpoint = flow.cTokenEndpoint;
        f.cClientId = flow.cClientId;
    }
    bkOAuth2 flow;
    int port = 0;
};

TEST_F(OAuth2Listener, AuthorisationAddressCarriesARandomStateAndTheS256Challenge)
{
    flow.lCodeChallenge = true;
    const QString url = flow.startAuth();
    ASSERT_TRUE(flow.lastMethodSuccess()) << flow.lastErrorText().toStdString();
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://auth.example/authorize?response_type=code&"))) << url.toStdString();
    EXPECT_EQ(param(url, "client_id"), QStringLiteral("client-1"));
    EXPECT_EQ(param(url, "scope"), QStringLiteral("a,b"));
    EXPECT_EQ(param(url, "redirect_uri"), QStringLiteral("http://127.0.0.1:%1/").arg(port));
    EXPECT_EQ(param(url, "code_challenge_method"), QStringLiteral("S256"));
    // A SHA-256 in base64url without padding.
    EXPECT_EQ(param(url, "code_challenge").size(), 43);
    EXPECT_FALSE(param(url, "code_challenge").contains(QLatin1Char('=')));
    const QString state = param(url, "state");
    EXPECT_GE(state.size(), 32);
    EXPECT_EQ(flow.flowState(), 1);

    bkOAuth2 other;
    configure(other);
    other.lCodeChallenge = true;
    const QString second = other.startAuth();
    EXPECT_NE(param(second, "state"), state);
    EXPECT_NE(param(second, "code_challenge"), param(url, "code_challenge"));
}

TEST_F(OAuth2Listener, ListenerBindsTheLoopbackAddressOnly)
{
    flow.startAuth();
    ASSERT_TRUE(flow.lastMethodSuccess());
    EXPECT_TRUE(oauthtest::accepts(QStringLiteral("127.0.0.1"), port));
    const QString other = someHostAddress();
    if (other.isEmpty()) GTEST_SKIP() << "this host has no address besides loopback";
    EXPECT_FALSE(oauthtest::accepts(other, port));
}

TEST_F(OAuth2Listener, StartRefusesWhatCannotWork)
{
    struct Case {
        const char* label;
        std::function<void(bkOAuth2&)> change;
    };
    const Case cases[] = {
        {"no client id", [](bkOAuth2& f) { f.cClientId.clear(); }},
        {"endpoint not a web address", [](bkOAuth2& f) { f.cAuthorizationEndpoint = QStringLiteral("file:///etc"); }},
        {"plain challenge", [](bkOAuth2& f) { f.lCodeChallenge = true; f.cCodeChallengeMethod = QStringLiteral("plain"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        bkOAuth2 f;
        configure(f);
        c.change(f);
        EXPECT_TRUE(f.startAuth().isEmpty());
        EXPECT_FALSE(f.lastMethodSuccess());
        EXPECT_FALSE(f.lastErrorText().isEmpty());
        EXPECT_EQ(f.flowState(), 0);
    }
    // The port is taken by someone else.
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress(QHostAddress::LocalHost), 0));
    flow.nListenPort = squatter.serverPort();
    EXPECT_TRUE(flow.startAuth().isEmpty());
    EXPECT_TRUE(flow.lastErrorText().contains(QString::number(squatter.serverPort()))) << flow.lastErrorText().toStdString();
}

TEST_F(OAuth2Listener, RedirectWithAnotherStateFailsAndKeepsNothing)
{
    flow.startAuth();
    EXPECT_EQ(playRedirect(flow, port, redirectTo(QStringLiteral("code=stolen&state=forged&realmId=9"))), 5);
    EXPECT_FALSE(flow.failureInfo().isEmpty());
    EXPECT_TRUE(flow.getRedirectReqParam(QStringLiteral("code")).isEmpty());
    EXPECT_TRUE(flow.getRedirectReqParam(QStringLiteral("realmId")).isEmpty());
    EXPECT_TRUE(flow.cAccessToken.isEmpty());
    // One redirect, then the listener is gone.
    EXPECT_FALSE(oauthtest::accepts(QStringLiteral("127.0.0.1"), port));
}

TEST_F(OAuth2Listener, DenialEndsInStateFourWithTheRedirectsAnswer)
{
    const QString state = param(flow.startAuth(), "state");
    EXPECT_EQ(playRedirect(flow, port,
                           redirectTo(QStringLiteral("error=access_denied&error_description=No%20thanks&state=") +
                                      QString::fromLatin1(QUrl::toPercentEncoding(state)))),
              4);
    const QJsonObject answer = QJsonDocument::fromJson(flow.accessTokenResponse().toUtf8()).object();
    EXPECT_EQ(answer.value(QStringLiteral("error")).toString(), QStringLiteral("access_denied"));
    EXPECT_EQ(answer.value(QStringLiteral("error_description")).toString(), QStringLiteral("No thanks"));
}

TEST_F(OAuth2Listener, RequestsThatAreNoRedirectFailTheFlow)
{
    struct Case {
        const char* label;
        QByteArray request;
    };
    const Case cases[] = {
        {"a post", "POST /?code=x HTTP/1.1\r\nContent-Length: 0\r\n\r\n"},
        {"no request line", "\r\n\r\n"},
        {"too large", "GET /?" + QByteArray(20000, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        bkOAuth2 f;
        configure(f);
        f.startAuth();
        EXPECT_EQ(playRedirect(f, f.nListenPort, c.request), 5);
    }
}

TEST_F(OAuth2Listener, CancelStopsListening)
{
    flow.startAuth();
    QTimer::singleShot(50, &flow, [this] { flow.cancel(); });
    flow.sleepMs(200);
    EXPECT_EQ(flow.flowState(), 0);
    EXPECT_FALSE(oauthtest::accepts(QStringLiteral("127.0.0.1"), port));
}

// The whole flow: the browser stand-in opens the address, the fake
// authorisation endpoint sends it to the listener, the code is exchanged.
class OAuth2Flow : public ::testing::Test {
protected:
    void start(const QStringList& args)
    {
        ASSERT_TRUE(fake.start(QStringLiteral("oauth_fake.py"), args)) << fake.why().toStdString();
        base = QStringLiteral("http://127.0.0.1:%1").arg(fake.port());
        flow.nListenPort = oauthtest::freeLoopbackPort();
        flow.cAuthorizationEndpoint = base + QStringLiteral("/admin/oauth/authorize");
        flow.cTokenEndpoint = base + QStringLiteral("/admin/oauth/access_token");
        flow.cClientId = QStringLiteral("test-client");
    }
    QJsonObject stats()
    {
        bkHTTP http;
        return QJsonDocument::fromJson(QByteArray::fromStdString(http.httpGet((base + QStringLiteral("/stats")).toStdString())))
            .object();
    }
    int run()
    {
        const QString url = flow.startAuth();
        EXPECT_TRUE(flow.launchBrowser(url)) << flow.lastErrorText().toStdString();
        for (int waited = 0; flow.flowState() < 3 && waited < 20000; waited += 100) flow.sleepMs(100);
        return flow.flowState();
    }
    FakeServer fake;
    oauthtest::BrowserStandIn browser;
    QString base;
    bkOAuth2 flow;
};

TEST_F(OAuth2Flow, PkceCodeIsExchangedAndTheListenerTakesNoSecondRequest)
{
    start({});
    flow.lCodeChallenge = true;
    ASSERT_EQ(run(), 3) << flow.failureInfo().toStdString();
    EXPECT_TRUE(flow.cAccessToken.startsWith(QStringLiteral("AT-")));
    EXPECT_TRUE(stats().value(QStringLiteral("pkce_checked")).toBool());
    EXPECT_TRUE(browser.lastPage().startsWith(QStringLiteral("200 http://127.0.0.1:%1/").arg(flow.nListenPort)))
        << browser.lastPage().toStdString();
    EXPECT_FALSE(oauthtest::accepts(QStringLiteral("127.0.0.1"), flow.nListenPort));
    EXPECT_FALSE(flow.getRedirectReqParam(QStringLiteral("code")).isEmpty());

    // The sign-in timer of the browser dialog reads the same flow.
    struct Viewer : bkTimerChilkatOAuth2::Viewer {
        int cancelled = 0;
        void cancel() override { ++cancelled; }
    } viewer;
    bkTimerChilkatOAuth2 timer;
    timer.oOAuth2 = &flow;
    timer.oHTMLViewer = &viewer;
    timer.tick();
    EXPECT_EQ(viewer.cancelled, 1);
}

TEST_F(OAuth2Flow, BasicClientCredentialsAndRefresh)
{
    start({QStringLiteral("--client-secret"), QStringLiteral("s3cr3t"), QStringLiteral("--realm"), QStringLiteral("4620")});
    flow.cClientSecret = QStringLiteral("s3cr3t");
    flow.lUseBasicAuth = true;
    ASSERT_EQ(run(), 3) << flow.failureInfo().toStdString();
    EXPECT_EQ(flow.getRedirectReqParam(QStringLiteral("realmId")), QStringLiteral("4620"));
    // The secret went in the header, not in the form.
    EXPECT_FALSE(stats().value(QStringLiteral("last_token_form")).toObject().contains(QStringLiteral("client_secret")));
    const QString firstRefresh = flow.cRefreshToken;
    ASSERT_TRUE(firstRefresh.startsWith(QStringLiteral("RT-")));
    EXPECT_TRUE(flow.refreshAccessToken()) << flow.lastErrorText().toStdString();
    EXPECT_NE(flow.cRefreshToken, firstRefresh);

    // Wrong credentials: refused, nothing changes, no secret in the text.
    const QString access = flow.cAccessToken, refresh = flow.cRefreshToken;
    flow.cClientSecret = QStringLiteral("wrong-one");
    EXPECT_FALSE(flow.refreshAccessToken());
    EXPECT_EQ(flow.cAccessToken, access);
    EXPECT_EQ(flow.cRefreshToken, refresh);
    EXPECT_TRUE(flow.lastErrorText().contains(QStringLiteral("401"))) << flow.lastErrorText().toStdString();
    EXPECT_FALSE(flow.lastErrorText().contains(QStringLiteral("wrong-one")));
    EXPECT_FALSE(flow.lastErrorText().contains(refresh));
}

TEST_F(OAuth2Flow, WrongVerifierIsRefusedByTheTokenEndpoint)
{
    // A code bound to one flow's challenge is redeemed by another flow,
    // which does not hold that verifier: the exchange is refused and the
    // flow fails with the endpoint's reason.
    start({});
    flow.lCodeChallenge = true;
    const QString url = flow.startAuth();
    bkOAuth2 thief;
    thief.nListenPort = oauthtest::freeLoopbackPort();
    thief.cAuthorizationEndpoint = flow.cAuthorizationEndpoint;
    thief.cTokenEndpoint = flow.cTokenEndpoint;
    thief.cClientId = flow.cClientId;
    thief.lCodeChallenge = true;
    const QString stolen = thief.startAuth();
    QString forged = url;
    forged.replace(param(url, "state"), param(stolen, "state"));
    forged.replace(QString::fromLatin1(QUrl::toPercentEncoding(param(url, "redirect_uri"))),
                   QString::fromLatin1(QUrl::toPercentEncoding(param(stolen, "redirect_uri"))));
    ASSERT_TRUE(thief.launchBrowser(forged));
    for (int waited = 0; thief.flowState() < 3 && waited < 20000; waited += 100) thief.sleepMs(100);
    EXPECT_EQ(thief.flowState(), 5);
    EXPECT_TRUE(thief.failureInfo().contains(QStringLiteral("invalid_grant"))) << thief.failureInfo().toStdString();
    EXPECT_TRUE(thief.cAccessToken.isEmpty());
}

} // namespace
} // namespace oauth2test

/*
 * Runs the sign-in flow against two kinds of counterpart: raw sockets that play a browser on the
 * loopback listener, and a fake server that plays the authorisation and token endpoints.
 * startAuth() opens the listener and returns the address to visit; the redirect then brings a code
 * or an error, and flowState() tells how it went. The cases see 0 when nothing runs, 1 during the
 * wait, 3 after a token has arrived, 4 after a denial and 5 after a failed exchange. Sockets and
 * flow share one thread, so each wait has to go through sleepMs(), which lets their events run.
 */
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

// Gives the decoded value, or an empty string when the address lacks the parameter. A value that
// goes back into a request has to be encoded again, as stateOf() does.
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
    // States from 3 up are final, so the loop stops there. On a time-out the unfinished state is
    // returned, and the caller's comparison with 3, 4 or 5 fails instead of the test hanging.
    for (int waited = 0; flow.flowState() < 3 && waited < limitMs; waited += 20) flow.sleepMs(20);
    return flow.flowState();
}

// The query goes into the request line as it stands, so callers must have percent-encoded it: a
// raw space would end the request target early.
QByteArray redirectTo(const QString& query) { return "GET /?" + query.toLatin1() + " HTTP/1.1\r\nHost: x\r\n\r\n"; }

QString stateOf(const QString& url) { return QString::fromLatin1(QUrl::toPercentEncoding(param(url, "state"))); }

// Sends one request that is not to end the flow and pumps the flow's events
// until the listener has answered and closed; the answer's status, or 0.
int answerTo(bkOAuth2& flow, int port, const QByteArray& request)
{
    QTcpSocket browser;
    QByteArray answer;
    bool closed = false;
    QObject::connect(&browser, &QTcpSocket::connected, &browser, [&] { browser.write(request); });
    QObject::connect(&browser, &QTcpSocket::readyRead, &browser, [&] { answer += browser.readAll(); });
    QObject::connect(&browser, &QTcpSocket::disconnected, &browser, [&] { closed = true; });
    browser.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    for (int waited = 0; !closed && waited < 20000; waited += 20) flow.sleepMs(20);
    // Collects bytes that are still in the socket's buffer once the disconnect has been seen.
    answer += browser.readAll();
    // The status is the second word of the first line: "HTTP/1.1 404 Not Found" gives 404. An
    // answer that does not begin with "HTTP/" gives 0, which no case expects.
    const QList<QByteArray> words = answer.left(answer.indexOf("\r\n")).split(' ');
    return words.size() >= 2 && words[0].startsWith("HTTP/") ? words[1].toInt() : 0;
}

// Connections that are open while the redirect comes: idle ones, as a
// browser keeps spare sockets, and one that sends its request a piece at a
// time and never finishes it.
struct OtherClients {
    OtherClients(bkOAuth2& flow, int port, int idle)
    {
        // One socket more than asked for, as the last becomes the slow client: idle = 3 opens
        // four.
        for (int i = 0; i < idle + 1; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
            sockets.push_back(std::move(socket));
        }
        // Connected, or already pushed out by the newer ones.
        auto settled = [&] {
            for (const auto& s : sockets)
                if (s->state() == QAbstractSocket::HostLookupState || s->state() == QAbstractSocket::ConnectingState)
                    return false;
            return true;
        };
        // A closed socket counts as settled as well; waiting for all to be connected would run
        // into the limit whenever the listener drops some of them.
        for (int waited = 0; !settled() && waited < 20000; waited += 20) flow.sleepMs(20);
        // The request stops in the middle of a parameter name, without a line end, so the listener
        // can never take it for complete.
        sockets.back()->write("GET /?code=slow&st");
        // Hands the bytes to the system now instead of at the next turn of the event loop.
        sockets.back()->flush();
    }
    int open() const
    {
        int n = 0;
        for (const auto& s : sockets) n += s->state() == QAbstractSocket::ConnectedState;
        return n;
    }
    // Held by pointer because a QTcpSocket can be neither copied nor moved; the sockets close when
    // this object goes.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
};

class OAuth2Listener : public ::testing::Test {
protected:
    // Only settings are made here. The flow is not started, so that each case can still change
    // options that startAuth() reads.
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
        // The scope and the challenge option are not copied; a case that needs a challenge turns
        // it on itself.
        f.nListenPort = oauthtest::freeLoopbackPort();
        f.cAuthorizationEndpoint = flow.cAuthorizationEndpoint;
        f.cTokenEndpoint = flow.cTokenEndpoint;
        f.cClientId = flow.cClientId;
    }
    // Besides being the flow under test, it serves as the event pump for other flows, even after
    // one of them has been destroyed.
    bkOAuth2 flow;
    int port = 0;
};

TEST_F(OAuth2Listener, AuthorisationAddressCarriesARandomStateAndTheS256Challenge)
{
    // Has to be set before startAuth(), since the challenge is part of the address that it
    // returns.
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
    // Base64 turns the 32 bytes of the hash into 44 characters, the last of them "="; without it
    // 43 remain.
    EXPECT_FALSE(param(url, "code_challenge").contains(QLatin1Char('=')));
    const QString state = param(url, "state");
    EXPECT_GE(state.size(), 32);
    EXPECT_EQ(flow.flowState(), 1);

    // Two flows with the same client settings run side by side, so a difference in state or
    // challenge can come only from values made afresh for each start.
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
    // Checked first, so that the refusal on the other address below cannot be explained by a
    // listener that is not running at all.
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
    // Each round takes a fresh, working configuration and spoils one thing, so the refusal can be
    // put down to that change. The challenge case also turns the option on, as configure() leaves
    // it off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        bkOAuth2 f;
        configure(f);
        c.change(f);
        EXPECT_TRUE(f.startAuth().isEmpty());
        EXPECT_FALSE(f.lastMethodSuccess());
        EXPECT_FALSE(f.lastErrorText().isEmpty());
        // A refused start leaves the flow idle and not in the waiting state 1.
        EXPECT_EQ(f.flowState(), 0);
    }
    // The port is taken by someone else.
    QTcpServer squatter;
    // Port 0 lets the system choose a free port. The squatter keeps it open while the flow tries
    // to bind the same one, and the error text has to name that number.
    ASSERT_TRUE(squatter.listen(QHostAddress(QHostAddress::LocalHost), 0));
    flow.nListenPort = squatter.serverPort();
    EXPECT_TRUE(flow.startAuth().isEmpty());
    EXPECT_TRUE(flow.lastErrorText().contains(QString::number(squatter.serverPort()))) << flow.lastErrorText().toStdString();
}

// Only the redirect that brings this sign-in's state back, once, ends the
// wait; any other is refused and its code never used.
TEST_F(OAuth2Listener, RedirectWithoutTheOneRightStateIsRefusedAndTheWaitGoesOn)
{
    const QString state = stateOf(flow.startAuth());
    struct Case {
        const char* label;
        QString query;
    };
    // Position must not matter: a forged state next to the right one is refused whichever comes
    // first, and so is the right one given twice, because exactly one state parameter is accepted.
    const Case cases[] = {
        {"another state", QStringLiteral("code=stolen&state=forged&realmId=9")},
        {"no state", QStringLiteral("code=stolen&realmId=9")},
        {"the state twice, the right one last", QStringLiteral("code=stolen&state=forged&state=") + state},
        {"the state twice, the right one first", QStringLiteral("code=stolen&state=") + state + QStringLiteral("&state=forged")},
        {"the right state twice", QStringLiteral("code=stolen&state=") + state + QStringLiteral("&state=") + state},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The listener answers and closes this connection but goes on listening, so all five
        // rounds use the same start and the same port.
        EXPECT_EQ(answerTo(flow, port, redirectTo(c.query)), 400);
        EXPECT_EQ(flow.flowState(), 1);
        // A refused redirect must not leave its parameters behind, or a later reader would take
        // "stolen" for the code of this sign-in.
        EXPECT_TRUE(flow.getRedirectReqParam(QStringLiteral("code")).isEmpty());
        EXPECT_TRUE(flow.getRedirectReqParam(QStringLiteral("realmId")).isEmpty());
    }
    // The real one still ends the flow (its exchange fails: nothing listens
    // at the token endpoint), and then the listener is gone.
    EXPECT_EQ(playRedirect(flow, port, redirectTo(QStringLiteral("code=real&state=") + state)), 5);
    // The parameters of the accepted redirect stay readable although the exchange after it has
    // failed.
    EXPECT_EQ(flow.getRedirectReqParam(QStringLiteral("code")), QStringLiteral("real"));
    EXPECT_TRUE(flow.cAccessToken.isEmpty());
    EXPECT_FALSE(oauthtest::accepts(QStringLiteral("127.0.0.1"), port));
}

TEST_F(OAuth2Listener, DenialEndsInStateFourWithTheRedirectsAnswer)
{
    const QString state = param(flow.startAuth(), "state");
    EXPECT_EQ(playRedirect(flow, port,
                           redirectTo(QStringLiteral("error=access_denied&error_description=No%20thanks&state=") +
                                      QString::fromLatin1(QUrl::toPercentEncoding(state)))),
              4);
    // For a denial the redirect's own parameters are offered as a JSON object, already decoded:
    // "No%20thanks" arrives as "No thanks".
    const QJsonObject answer = QJsonDocument::fromJson(flow.accessTokenResponse().toUtf8()).object();
    EXPECT_EQ(answer.value(QStringLiteral("error")).toString(), QStringLiteral("access_denied"));
    EXPECT_EQ(answer.value(QStringLiteral("error_description")).toString(), QStringLiteral("No thanks"));
}

// A browser asks for its favicon before, or instead of, following the
// redirect; other local programs may send anything to the fixed port.
TEST_F(OAuth2Listener, RequestsThatAreNoRedirectAreAnsweredAndTheWaitGoesOn)
{
    const QString state = stateOf(flow.startAuth());
    struct Case {
        const char* label;
        QByteArray request;
        int status;
    };
    // Path, method and size are each judged apart from the state: the second and third requests
    // carry the right one and are still refused. The oversized request has no line end, so its 431
    // has to come while the request is still incomplete.
    const Case cases[] = {
        {"the favicon", "GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 404},
        {"another path with the state", "GET /other?code=x&state=" + state.toLatin1() + " HTTP/1.1\r\n\r\n", 404},
        {"a post", "POST /?code=x&state=" + state.toLatin1() + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 400},
        {"no request line", "\r\n\r\n", 400},
        {"too large", "GET /?" + QByteArray(20000, 'a'), 431},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(answerTo(flow, port, c.request), c.status);
        EXPECT_EQ(flow.flowState(), 1);
    }
    // A denial is the shortest proof that the wait survived, since it ends the flow in state 4
    // without asking the token endpoint.
    EXPECT_EQ(playRedirect(flow, port, redirectTo(QStringLiteral("error=access_denied&state=") + state)), 4);
}

TEST_F(OAuth2Listener, ConnectionsThatSendNoRequestAreClosedAfterTheTimeOut)
{
    // Shortens the time a client may stay without a complete request to 50 ms, and is set before
    // the listener starts.
    flow.setProperty("nClientTimeoutMs", 50);
    const QString state = stateOf(flow.startAuth());
    OtherClients others(flow, port, 3);
    // The slow client has to go as well: the bytes it has sent do not count as a request, so all
    // four sockets end up closed.
    for (int waited = 0; others.open() > 0 && waited < 20000; waited += 20) flow.sleepMs(20);
    EXPECT_EQ(others.open(), 0);
    EXPECT_EQ(flow.flowState(), 1);
    EXPECT_EQ(playRedirect(flow, port, redirectTo(QStringLiteral("error=access_denied&state=") + state)), 4);
}

TEST_F(OAuth2Listener, DestroyedWhileClientsArePending)
{
    // Held by pointer so that the flow can be destroyed in the middle of the case, while the
    // sockets live on and can observe it.
    auto doomed = std::make_unique<bkOAuth2>();
    configure(*doomed);
    doomed->startAuth();
    OtherClients others(*doomed, doomed->nListenPort, 5);
    // Answered after the others were taken: they are pending now.
    EXPECT_EQ(answerTo(*doomed, doomed->nListenPort, "GET /favicon.ico HTTP/1.1\r\n\r\n"), 404);
    doomed.reset();
    // The destroyed flow can no longer run the event loop, so the fixture's own flow does; without
    // it the sockets would not notice that their peer has gone.
    for (int waited = 0; others.open() > 0 && waited < 20000; waited += 20) flow.sleepMs(20);
    EXPECT_EQ(others.open(), 0);
}

TEST_F(OAuth2Listener, CancelStopsListening)
{
    flow.startAuth();
    // The timer fires inside the sleepMs() below, so cancel() is called while the flow is waiting.
    // The 200 ms leave ample room for the 50 ms timer.
    QTimer::singleShot(50, &flow, [this] { flow.cancel(); });
    flow.sleepMs(200);
    EXPECT_EQ(flow.flowState(), 0);
    EXPECT_FALSE(oauthtest::accepts(QStringLiteral("127.0.0.1"), port));
}

// The whole flow: the browser stand-in opens the address, the fake
// authorisation endpoint sends it to the listener, the code is exchanged.
class OAuth2Flow : public ::testing::Test {
protected:
    // Points both endpoints at the fake, whose port is known only once it is running; hence the
    // fake starts first. The arguments go to the script, and the flow itself is not started yet.
    void start(const QStringList& args)
    {
        ASSERT_TRUE(fake.start(QStringLiteral("oauth_fake.py"), args)) << fake.why().toStdString();
        base = QStringLiteral("http://127.0.0.1:%1").arg(fake.port());
        flow.nListenPort = oauthtest::freeLoopbackPort();
        flow.cAuthorizationEndpoint = base + QStringLiteral("/admin/oauth/authorize");
        flow.cTokenEndpoint = base + QStringLiteral("/admin/oauth/access_token");
        flow.cClientId = QStringLiteral("test-client");
    }
    // Asks the fake what it has seen, through a separate HTTP client, so the question does not
    // touch the flow under test.
    QJsonObject stats()
    {
        bkHTTP http;
        return QJsonDocument::fromJson(QByteArray::fromStdString(http.httpGet((base + QStringLiteral("/stats")).toStdString())))
            .object();
    }
    // startAuth() comes before the browser so that the listener is already open when the redirect
    // arrives. Returns the last state seen, which is below 3 if the limit of 20 seconds passed.
    int run()
    {
        const QString url = flow.startAuth();
        EXPECT_TRUE(flow.launchBrowser(url)) << flow.lastErrorText().toStdString();
        for (int waited = 0; flow.flowState() < 3 && waited < 20000; waited += 100) flow.sleepMs(100);
        return flow.flowState();
    }
    // Members are destroyed in reverse order, so the flow goes first and the fake server it talks
    // to goes last.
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
    // The fake's own record shows that the verifier was compared with the challenge; a token alone
    // would not prove that.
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
    // Called by hand instead of waiting for a timer: the flow is already in state 3, so a single
    // tick has to close the viewer, and exactly once.
    timer.tick();
    EXPECT_EQ(viewer.cancelled, 1);
}

TEST_F(OAuth2Flow, SignInCompletesWithManyIdleConnectionsAndASlowClientOpen)
{
    start({});
    const QString url = flow.startAuth();
    // Opened between the start and the browser, so 201 connections are already there when the real
    // redirect has to get through.
    OtherClients others(flow, flow.nListenPort, 200);
    ASSERT_TRUE(flow.launchBrowser(url)) << flow.lastErrorText().toStdString();
    for (int waited = 0; flow.flowState() < 3 && waited < 20000; waited += 100) flow.sleepMs(100);
    ASSERT_EQ(flow.flowState(), 3) << flow.failureInfo().toStdString();
    EXPECT_TRUE(flow.cAccessToken.startsWith(QStringLiteral("AT-")));
    for (int waited = 0; others.open() > 0 && waited < 20000; waited += 20) flow.sleepMs(20);
    EXPECT_EQ(others.open(), 0) << "the listener's end closes every other connection";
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
    // Kept to show that a refresh replaces the refresh token too, and not just the access token.
    const QString firstRefresh = flow.cRefreshToken;
    ASSERT_TRUE(firstRefresh.startsWith(QStringLiteral("RT-")));
    EXPECT_TRUE(flow.refreshAccessToken()) << flow.lastErrorText().toStdString();
    EXPECT_NE(flow.cRefreshToken, firstRefresh);

    // Wrong credentials: refused, nothing changes, no secret in the text.
    const QString access = flow.cAccessToken, refresh = flow.cRefreshToken;
    flow.cClientSecret = QStringLiteral("wrong-one");
    EXPECT_FALSE(flow.refreshAccessToken());
    // A failed refresh must keep both old tokens, so that the caller can correct the credentials
    // and try again.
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
    // The address keeps the first flow's challenge but takes the second flow's state and redirect
    // address. The second listener therefore accepts the redirect, and only the verifier is wrong
    // at the exchange.
    forged.replace(param(url, "state"), param(stolen, "state"));
    // Inside the address the redirect is percent-encoded, so both the text to find and its
    // replacement are encoded first; the decoded form would not be found.
    forged.replace(QString::fromLatin1(QUrl::toPercentEncoding(param(url, "redirect_uri"))),
                   QString::fromLatin1(QUrl::toPercentEncoding(param(stolen, "redirect_uri"))));
    ASSERT_TRUE(thief.launchBrowser(forged));
    for (int waited = 0; thief.flowState() < 3 && waited < 20000; waited += 100) thief.sleepMs(100);
    // State 5 and not 4: the redirect itself was accepted, and the failure came from the token
    // endpoint.
    EXPECT_EQ(thief.flowState(), 5);
    EXPECT_TRUE(thief.failureInfo().contains(QStringLiteral("invalid_grant"))) << thief.failureInfo().toStdString();
    EXPECT_TRUE(thief.cAccessToken.isEmpty());
}

} // namespace
} // namespace oauth2test

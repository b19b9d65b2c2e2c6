#include "FakeControl.h"
#include "FakeServer.h"
#include "OAuthTestSupport.h"
#include "JsonProfileTestSupport.h"
#include "QObjectAdapter.h"
#include "SecretBox.h"
#include "bkHTTP.h"
#include "bkOAuth2.h"
#include "signInFlow.h"
#include "wxQBOCompanyInfo.h"
#include "wxQBOItem.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

using bk::QObjectAdapter;

namespace signintest {

// Stands in for the company-information object of the QuickBooks Online
// connector: as many rows as the test says, and the company's name.
class CompanyInfoStandIn : public QObject {
    Q_OBJECT
public:
    // Static because the factory makes the object out of the tests' sight. A test sets the answers
    // beforehand, and SetUp puts the row count back, since a static outlives the test that changed
    // it.
    static inline int rows = 1;
    static inline QString companyName = QStringLiteral("Acme Outdoor LLC");
    Q_INVOKABLE int query() { return rows; }
    // The field name is compared without regard to case. Another field gives an invalid QVariant,
    // as a missing value would.
    Q_INVOKABLE QVariant getValue(const QString& field)
    {
        return field.compare(QLatin1String("companyName"), Qt::CaseInsensitive) == 0 ? QVariant(companyName)
                                                                                    : QVariant();
    }
};

namespace {

QVariant prop(QObject* o, const char* name) { return QObjectAdapter::readProperty(o, name); }
void set(QObject* o, const char* name, const QVariant& v) { QObjectAdapter::writeProperty(o, name, v); }
// Calls a method that takes no arguments and answers with a bool. A method that cannot be called
// fails the test here, so it is not mistaken for one that answered false.
bool invoke(QObject* o, const char* method)
{
    bool result = false;
    EXPECT_TRUE(QMetaObject::invokeMethod(o, method, Qt::DirectConnection, Q_RETURN_ARG(bool, result)));
    return result;
}

// The present moment as the sign-in code sees it. Since it does not advance, an expiry can be
// compared for equality: 3600 seconds from here is exactly 11:00.
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 0, 0));

// Holds one profile, one fake and one listener port at a time. A test calls makeQBO or makeShopify
// first; a test with several fakes calls restart() in between.
class SignInTest : public shelltest::JsonProfileWorld {
protected:
    void SetUp() override
    {
        JsonProfileWorld::SetUp();
        // Under the key itself while the class table names no class for it,
        // and under the connector's class once it does.
        for (const char* name : {"qboCompanyInfo", "wxQBOCompanyInfo"})
            bkObjectFactory::registerClass(QString::fromLatin1(name),
                                           [](const QVariantList&) -> QObject* { return new CompanyInfoStandIn; });
        CompanyInfoStandIn::rows = 1;
        // Set after the base fixture and taken back in TearDown, because the clock is a global of
        // the sign-in code and would otherwise reach into other tests.
        bk::shell::setSignInClock([] { return kNow; });
    }
    void TearDown() override
    {
        bk::shell::setSignInClock({});
        JsonProfileWorld::TearDown();
    }
    void startFake(QStringList args)
    {
        // The port has to be known before the fake starts, as its number is one of the fake's
        // arguments. The same number goes into nOAuthListenPort later.
        listenerPort = listenerHold.take();
        args << QStringLiteral("--listener-port") << QString::number(listenerPort);
        ASSERT_TRUE(fake.start(QStringLiteral("oauth_fake.py"), args)) << fake.why().toStdString();
        // Known only now, since the fake's own port is asked for after it was started.
        base = QStringLiteral("http://127.0.0.1:%1").arg(fake.port());
    }
    // The QuickBooks Online profile of an installation registered as
    // "qbo-client" with the fake.
    void makeQBO(const QStringList& fakeArgs = {})
    {
        startFake(QStringList{QStringLiteral("--client-id"), QStringLiteral("qbo-client"),
                              QStringLiteral("--client-secret"), QStringLiteral("qbo-secret"),
                              QStringLiteral("--realm"), QStringLiteral("9130350")} +
                  fakeArgs);
        profile = start("backOfficeQBO");
        ASSERT_NE(profile, nullptr);
        // Client ID and secret are given to the profile sealed, while the fake got them in plain
        // text; the profile has to open them before it uses them.
        bk::SecretBox box;
        set(profile, "cQBOClientID", box.seal(QStringLiteral("qbo-client")));
        set(profile, "cQBOClientSecret", box.seal(QStringLiteral("qbo-secret")));
        set(profile, "cQBOCallbackSite", base);
        set(profile, "cQBOAuthorizationURL", base + QStringLiteral("/connect/oauth2"));
        set(profile, "cQBOTokenURL", base + QStringLiteral("/oauth2/v1/tokens/bearer"));
        set(profile, "nOAuthListenPort", listenerPort);
        set(profile, "nOAuthWaitLimit", 20000);
        // The last step, so that the port is given up just before the profile's own listener needs
        // it.
        listenerHold.release();
    }
    // Shopify gets a client ID and no secret, and the ID is set unsealed. The {shop} in the
    // address pattern is replaced by the shop name, giving a path that begins with /acme-outdoor.
    void makeShopify(const QStringList& fakeArgs = {})
    {
        startFake(QStringList{QStringLiteral("--client-id"), QStringLiteral("0123456789abcdef0123456789abcdef")} +
                  fakeArgs);
        profile = make("webShopify");
        ASSERT_NE(profile, nullptr);
        set(profile, "cShopName", QStringLiteral("acme-outdoor"));
        set(profile, "cShopifyClientID", QStringLiteral("0123456789abcdef0123456789abcdef"));
        set(profile, "cShopURLPattern", base + QStringLiteral("/{shop}"));
        set(profile, "nOAuthListenPort", listenerPort);
        set(profile, "nOAuthWaitLimit", 20000);
        listenerHold.release();
    }
    // A new fake and a new profile for the next case.
    void restart()
    {
        fake.stop();
        // Taken off the list before it is deleted, so that the list keeps no pointer to a dead
        // object. Before the first case the profile is null, and both steps then do nothing.
        made.removeOne(profile);
        delete profile;
        profile = nullptr;
        // Cleared so that a case can count its own messages from zero.
        services.messages.clear();
    }
    // Asks the running fake for its counters, so it has to be called before restart() stops it.
    // The counts belong to one fake and begin anew with the next.
    QJsonObject stats()
    {
        bkHTTP http;
        return QJsonDocument::fromJson(
                   QByteArray::fromStdString(http.httpGet((base + QStringLiteral("/stats")).toStdString())))
            .object();
    }
    // Runs the sign-in with a timer of the application's that must fire
    // during the wait.
    bool signIn()
    {
        bool fired = false;
        // A zero timer fires only when the event loop runs. Its firing proves that getAccessToken
        // keeps the application alive during the wait. Calls that are refused before any wait go
        // through invoke() instead, since the timer would not get its turn there.
        QTimer::singleShot(0, [&fired] { fired = true; });
        const bool ok = invoke(profile, "getAccessToken");
        EXPECT_TRUE(fired);
        return ok;
    }

    oauthtest::BrowserStandIn browser;
    FakeServer fake;
    QString base;
    // Keeps the listener's port from startFake until the profile is set up.
    oauthtest::HeldLoopbackPort listenerHold;
    int listenerPort = 0;
    QObject* profile = nullptr;
};

TEST_F(SignInTest, QuickBooksOnlineStoresTokensRealmAndCompanyName)
{
    makeQBO();
    // The log folder is the application's.
    QObject application;
    // With this path set, the log copy is expected below the test's xml folder and no longer in
    // the log folder under home; both places are checked further down.
    application.setProperty("cXMLPath", root.path() + QStringLiteral("/xml"));
    const bk::GlobalScope oApp("oApp", QObjectAdapter::wrap(&application));
    ASSERT_TRUE(signIn()) << services.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(services.messages.isEmpty());
    const QString access = prop(profile, "cAccessToken").toString();
    const QString refresh = prop(profile, "cRefreshToken").toString();
    EXPECT_TRUE(access.startsWith(QStringLiteral("AT-")));
    EXPECT_TRUE(refresh.startsWith(QStringLiteral("RT-")));
    EXPECT_EQ(prop(profile, "nAccessTokenExpiresIn").toDouble(), 3600.0);
    // 8726400 seconds are 101 days. The expiry below is the clock's time plus this lifetime.
    EXPECT_EQ(prop(profile, "nRefreshTokenExpiresIn").toDouble(), 8726400.0);
    EXPECT_EQ(prop(profile, "tAccessTokenExpire").toDateTime(), kNow.addSecs(3600));
    EXPECT_EQ(prop(profile, "tRefreshTokenExpire").toDateTime(), kNow.addSecs(8726400));
    // The realm given to the fake on its command line comes back with the authorization and is
    // kept as the company ID.
    EXPECT_EQ(prop(profile, "cCompanyID").toString(), QStringLiteral("9130350"));
    EXPECT_EQ(prop(profile, "cCompanyName").toString(), QStringLiteral("Acme Outdoor LLC"));

    // What the browser was sent to, through the callback page.
    const QUrlQuery asked(QUrl(browser.openedAddress()));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("scope")), QStringLiteral("com.intuit.quickbooks.accounting"));
    // The address is itself a value inside a query, so it is compared fully decoded. It names the
    // callback page on the site, not the loopback listener that Shopify is sent to directly.
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
              base + QStringLiteral("/oauth/qbocallback.php"));
    // QuickBooks Online proves itself with its client secret, so no PKCE challenge may be sent.
    EXPECT_FALSE(asked.hasQueryItem(QStringLiteral("code_challenge")));

    // The copy in the log folder has the tokens blanked; the options file
    // holds them enciphered only.
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("log/QBOAccessTokenResponse.json")));
    const QJsonObject copy = json(root.path() + QStringLiteral("/xml/QBOAccessTokenResponse.json"));
    EXPECT_EQ(copy.value(QStringLiteral("access_token")).toString(), QString());
    EXPECT_EQ(copy.value(QStringLiteral("refresh_token")).toString(), QString());
    // A missing file or key would also read as an empty token. The lifetime shows that the copy is
    // really there and that just the tokens were taken out.
    EXPECT_EQ(copy.value(QStringLiteral("expires_in")).toInt(), 3600);
    // Read as raw bytes, so that a token would be found under any key.
    const QByteArray options = opts::readFile(shared + QStringLiteral("Options/QBO.json"));
    EXPECT_FALSE(options.contains(access.toLatin1()));
    EXPECT_FALSE(options.contains(refresh.toLatin1()));
    EXPECT_EQ(optionsFile("QBO.json").value(QStringLiteral("ccompanyname")).toString(), QStringLiteral("Acme Outdoor LLC"));
    // The trace lines must show neither the new access token nor the client secret.
    for (const QString& t : services.traces) {
        EXPECT_FALSE(t.contains(access)) << t.toStdString();
        EXPECT_FALSE(t.contains(QLatin1String("qbo-secret"))) << t.toStdString();
    }
}

TEST_F(SignInTest, QuickBooksOnlineCompanyWithoutInformationKeepsItsName)
{
    makeQBO();
    set(profile, "cCompanyName", QStringLiteral("Before"));
    // The query for the company's name then finds no row. The sign-in still has to succeed and
    // store realm and token, leaving the old name alone.
    CompanyInfoStandIn::rows = 0;
    ASSERT_TRUE(signIn());
    EXPECT_EQ(prop(profile, "cCompanyName").toString(), QStringLiteral("Before"));
    EXPECT_EQ(prop(profile, "cCompanyID").toString(), QStringLiteral("9130350"));
    EXPECT_FALSE(prop(profile, "cAccessToken").toString().isEmpty());
}

// One way a sign-in can end without tokens, used for both systems. The limit is how long the
// profile waits for the browser, so cases that have to run into it get a short one.
struct FailedSignInCase {
    const char* label;
    const char* fakeArg;
    int waitLimitMs;
    const char* message; // the beginning of what the user is shown
    const char* detail;  // a part of it
};

// A denial carries the server's answer behind a blank line, hence the opening brace in the
// message. It arrives by itself and may keep the long limit. A silent browser takes the whole 400
// ms, and a wrong state the whole 3000 ms, after which it ends in the same message as silence.
const FailedSignInCase kQBOFailures[] = {
    {"denied", "--deny", 20000, "Authorization denied.\r\n\r\n{", "access_denied"},
    {"browser silent", "--silent", 400, "Request was not completed in the browser.", ""},
    // Refused by the listener, which waits on for the real one.
    {"another state", "--wrong-state", 3000, "Request was not completed in the browser.", ""},
};

TEST_F(SignInTest, QuickBooksOnlineFailuresAreShownAndStoreNothing)
{
    for (const auto& c : kQBOFailures) {
        SCOPED_TRACE(c.label);
        // The fake's behaviour is fixed by its arguments, so each case needs a fresh one.
        restart();
        makeQBO({QString::fromLatin1(c.fakeArg)});
        set(profile, "nOAuthWaitLimit", c.waitLimitMs);
        set(profile, "cAccessToken", QStringLiteral("kept-access"));
        EXPECT_FALSE(signIn());
        // Exactly one: the reason is shown to the user once, and the list was emptied by
        // restart().
        ASSERT_EQ(services.messages.size(), 1);
        EXPECT_TRUE(services.messages[0].startsWith(QLatin1String(c.message))) << services.messages[0].toStdString();
        EXPECT_TRUE(services.messages[0].contains(QLatin1String(c.detail))) << services.messages[0].toStdString();
        // The token that was there before must survive a failed attempt.
        EXPECT_EQ(prop(profile, "cAccessToken").toString(), QStringLiteral("kept-access"));
        EXPECT_TRUE(prop(profile, "cCompanyID").toString().isEmpty());
        // No valid code came back, so the token endpoint must not have been asked at all.
        EXPECT_EQ(stats().value(QStringLiteral("token_requests")).toInt(), 0);
        EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("log/QBOAccessTokenResponse.json")));
        // The listener is gone, whatever the end.
        EXPECT_FALSE(oauthtest::accepts(QStringLiteral("127.0.0.1"), listenerPort));
    }
}

TEST_F(SignInTest, QuickBooksOnlineWithoutRegistrationDoesNotStart)
{
    makeQBO();
    set(profile, "lUseSandboxAPI", true);
    // makeQBO sets one registration, which does not serve for the sandbox. The attempt has to stop
    // with a message before the browser is opened.
    EXPECT_FALSE(invoke(profile, "getAccessToken"));
    set(profile, "lUseSandboxAPI", false);
    set(profile, "cQBOCallbackSite", QString());
    EXPECT_FALSE(invoke(profile, "getAccessToken"));
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_TRUE(services.messages[0].contains(QLatin1String("sandbox"))) << services.messages[0].toStdString();
    EXPECT_EQ(services.messages[1], QStringLiteral("No callback page is set for QuickBooks Online sign-ins."));
    // Counted at the fake, which shows that neither attempt got as far as the authorization page.
    EXPECT_EQ(stats().value(QStringLiteral("authorize")).toInt(), 0);
    // A refresh needs none.
    set(profile, "cRefreshToken", QStringLiteral("RT-seed-2"));
    set(profile, "tRefreshTokenExpire", kNow.addDays(1));
    // The callback site is still cleared here. A refresh goes straight to the token endpoint and
    // needs no page for the browser to return to.
    EXPECT_TRUE(invoke(profile, "refreshAccessToken")) << prop(profile, "cErrorText").toString().toStdString();
}

TEST_F(SignInTest, ShopifyPassesThePkceCheckWithTheTwelveScopes)
{
    makeShopify();
    ASSERT_TRUE(signIn()) << prop(profile, "cErrorText").toString().toStdString();
    const QString token = prop(profile, "cAccessToken").toString();
    EXPECT_TRUE(token.startsWith(QStringLiteral("AT-")));
    EXPECT_TRUE(prop(profile, "cErrorText").toString().isEmpty());
    // The fake's own word that it compared the verifier of the token request with the challenge of
    // the authorization request.
    EXPECT_TRUE(stats().value(QStringLiteral("pkce_checked")).toBool());
    const QJsonObject asked = stats().value(QStringLiteral("last_authorize")).toObject();
    EXPECT_EQ(asked.value(QStringLiteral("scope")).toString(),
              QStringLiteral("read_products,write_products,read_files,write_files,read_orders,write_orders,"
                             "read_draft_orders,write_draft_orders,read_metaobjects,write_metaobjects,"
                             "read_metaobject_definitions,write_metaobject_definitions"));
    // Here the browser returns directly to the profile's listener, so the port in the address has
    // to be the one taken for this test.
    EXPECT_EQ(asked.value(QStringLiteral("redirect_uri")).toString(),
              QStringLiteral("http://127.0.0.1:%1/").arg(listenerPort));
    EXPECT_TRUE(browser.openedAddress().startsWith(base + QStringLiteral("/acme-outdoor/admin/oauth/authorize?")))
        << browser.openedAddress().toStdString();
    EXPECT_EQ(logFile("ShopifyAccessToken.json").value(QStringLiteral("access_token")).toString(), QString());
    const QString stored = optionsFile("Shopify.json").value(QStringLiteral("caccesstoken")).toString();
    // Opening the stored text must give back the token in the profile, which proves that the
    // options file holds a sealed value and the right one.
    EXPECT_EQ(bk::SecretBox().open(stored), token);
}

// The same three endings as for QuickBooks Online with Shopify's own wording, looked for in
// cErrorText and not in the shown messages.
const FailedSignInCase kShopifyFailures[] = {
    {"denied", "--deny", 20000, "OAuth2 authorization was denied.\r\n\r\n{", "access_denied"},
    {"browser silent", "--silent", 400, "No response from the browser!", ""},
    {"another state", "--wrong-state", 3000, "No response from the browser!", ""},
};

TEST_F(SignInTest, ShopifyFailuresLeaveTheReasonAndTheStoredToken)
{
    for (const auto& c : kShopifyFailures) {
        SCOPED_TRACE(c.label);
        restart();
        makeShopify({QString::fromLatin1(c.fakeArg)});
        set(profile, "nOAuthWaitLimit", c.waitLimitMs);
        set(profile, "cAccessToken", QStringLiteral("kept-token"));
        EXPECT_FALSE(signIn());
        const QString why = prop(profile, "cErrorText").toString();
        EXPECT_TRUE(why.startsWith(QLatin1String(c.message))) << why.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String(c.detail))) << why.toStdString();
        EXPECT_EQ(prop(profile, "cAccessToken").toString(), QStringLiteral("kept-token"));
        // Shopify leaves the reason to its caller and shows nothing itself, unlike the QuickBooks
        // Online profile.
        EXPECT_TRUE(services.messages.isEmpty());
        EXPECT_EQ(stats().value(QStringLiteral("token_requests")).toInt(), 0);
    }
}

TEST_F(SignInTest, ShopifyNameThatIsNoHostLabelIsRefused)
{
    makeShopify();
    // The name becomes part of the shop's address. A slash, a question mark, a space or a leading
    // hyphen cannot stand in a host label, so such names have to be refused before an address is
    // built from them.
    for (const char* name : {"", "evil.example/x?", "shop name", "-shop"}) {
        SCOPED_TRACE(name);
        set(profile, "cShopName", QString::fromLatin1(name));
        EXPECT_FALSE(invoke(profile, "getAccessToken"));
        EXPECT_TRUE(prop(profile, "cErrorText").toString().startsWith(QLatin1String("The shop name")));
    }
    // One count for the whole loop: none of the names may have led to the authorization page.
    EXPECT_EQ(stats().value(QStringLiteral("authorize")).toInt(), 0);
}

// A flow that ends in a state the profiles do not know.
class StrangeFlow : public bkOAuth2 {
public:
    // Always the same unknown state, so the profile has to take its fallback for states it has no
    // message for.
    int flowState() const override { return 7; }
};

TEST_F(SignInTest, UnknownEndStatesAreReportedWithTheirNumber)
{
    // The next test's set-up registers the real class again.
    bkObjectFactory::registerClass(QStringLiteral("bkOAuth2"), [](const QVariantList&) -> QObject* { return new StrangeFlow; });
    makeShopify();
    EXPECT_FALSE(invoke(profile, "getAccessToken"));
    // Shopify's text pads the number with spaces on the left, so 7 stands at the end of a wider
    // field; the QuickBooks Online message below has it unpadded.
    EXPECT_EQ(prop(profile, "cErrorText").toString(), QStringLiteral("Unexpected AuthFlowState:         7"));
    restart();
    makeQBO();
    EXPECT_FALSE(invoke(profile, "getAccessToken"));
    // value(0) gives an empty string when nothing was shown, so the comparison fails in order
    // instead of reading past the list.
    EXPECT_EQ(services.messages.value(0), QStringLiteral("Unexpected authorization error 7."));
}

// A stored pair of tokens and what a refresh must make of it. The times are seconds from the fixed
// clock, and a negative one lies in the past. Answer and request are separate, because a token
// that is still good gives true without asking the endpoint, and a refused one gives false after
// asking.
struct RefreshCase {
    const char* label;
    const char* refreshToken;
    qint64 accessLeftSeconds;
    qint64 refreshLeftSeconds; // 0: no expiry stored
    bool answer;
    bool requested;
    const char* errorText;
};

// The limit lies at 900 seconds: with 900 left the token is kept, with 899 it is renewed. An
// expired or unknown end of the refresh token is refused locally, even while the access token has
// 100 seconds to go.
const RefreshCase kRefresh[] = {
    {"no refresh token", "", 100, 1000, false, false, "No refresh token available"},
    {"refresh token expired", "RT-seed-1", 100, -1, false, false, "QBO access has expired. Please re-authorize."},
    {"no refresh expiry", "RT-seed-1", 100, 0, false, false, "QBO access has expired. Please re-authorize."},
    {"900 seconds left", "RT-seed-1", 900, 100000, true, false, ""},
    {"899 seconds left", "RT-seed-1", 899, 100000, true, true, ""},
    {"refused by the endpoint", "RT-unknown", 10, 100000, false, true, "The access token was not refreshed."},
};

TEST_F(SignInTest, RefreshAccessTokenCasesInOrder)
{
    makeQBO();
    for (const auto& c : kRefresh) {
        SCOPED_TRACE(c.label);
        // One fake serves the whole table, so the request count is taken before and compared as a
        // difference.
        const int before = stats().value(QStringLiteral("refresh_requests")).toInt();
        const QDateTime accessExpire = kNow.addSecs(c.accessLeftSeconds);
        // Zero becomes an invalid date, which stands for an expiry that was never stored.
        const QDateTime refreshExpire = c.refreshLeftSeconds ? kNow.addSecs(c.refreshLeftSeconds) : QDateTime();
        set(profile, "cAccessToken", QStringLiteral("AT-old"));
        set(profile, "cRefreshToken", QString::fromLatin1(c.refreshToken));
        set(profile, "tAccessTokenExpire", accessExpire);
        set(profile, "tRefreshTokenExpire", refreshExpire);
        set(profile, "nAccessTokenExpiresIn", 3600.0);
        set(profile, "nRefreshTokenExpiresIn", 8726400.0);
        EXPECT_EQ(invoke(profile, "refreshAccessToken"), c.answer);
        EXPECT_EQ(stats().value(QStringLiteral("refresh_requests")).toInt() - before, c.requested ? 1 : 0);
        const QString why = prop(profile, "cErrorText").toString();
        if (*c.errorText) {
            EXPECT_TRUE(why.startsWith(QLatin1String(c.errorText))) << why.toStdString();
        } else {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        }
        // True for the 899-second case alone. With 900 seconds no request is made, and with
        // RT-unknown the request is made but refused; in both the old tokens and expiry must stay.
        const bool refreshed = c.answer && c.requested;
        EXPECT_EQ(prop(profile, "cAccessToken").toString() != QStringLiteral("AT-old"), refreshed);
        if (refreshed) {
            // The stored lifetimes count, not the refresh answer's own.
            EXPECT_EQ(prop(profile, "tAccessTokenExpire").toDateTime(), kNow.addSecs(3600));
            EXPECT_EQ(prop(profile, "tRefreshTokenExpire").toDateTime(), kNow.addSecs(8726400));
            // The endpoint hands out a new refresh token as well, and it has to replace the one
            // that was just used.
            EXPECT_NE(prop(profile, "cRefreshToken").toString(), QString::fromLatin1(c.refreshToken));
            EXPECT_FALSE(optionsFile("QBO.json").value(QStringLiteral("caccesstoken")).toString().contains(
                QStringLiteral("AT-")));
        } else {
            EXPECT_EQ(prop(profile, "cRefreshToken").toString(), QString::fromLatin1(c.refreshToken));
            EXPECT_EQ(prop(profile, "tAccessTokenExpire").toDateTime(), accessExpire);
        }
    }
}

// The QuickBooks Online company of the fake, reached with the tokens the
// OAuth fake hands out, and the real connector classes in place of the
// stand-in.
class SignInCompanyTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        bkObjectFactory::registerClass<wxQBOCompanyInfo>(QStringLiteral("wxQBOCompanyInfo"));
        ASSERT_TRUE(tls.isValid());
        // The fake company gets the same realm and token prefix that the OAuth fake uses, so a
        // token from the sign-in is one it accepts. Its certificate files go to the temporary
        // folder, where ca.pem is read later.
        ASSERT_TRUE(company.start(QStringLiteral("qbo_fake.py"),
                                  {QStringLiteral("--tls-dir"), tls.path(), QStringLiteral("--realm"),
                                   QStringLiteral("9130350"), QStringLiteral("--token-prefix"), QStringLiteral("AT-")}))
            << company.why().toStdString();
        application.setProperty("cXMLPath", root.path() + QStringLiteral("/xml"));
        application.setProperty("cPOSsku", QStringLiteral("Name"));
        // Published here and not in a constructor, because the scope must begin and end with the
        // test's set-up and tear-down.
        appScope.emplace("oApp", QObjectAdapter::wrap(&application));
    }
    void TearDown() override
    {
        // Ended before the base fixture deletes the profile, so that oBackOfficeApp does not point
        // to a dead object. The scopes close in the reverse of the order they were opened in.
        profileScope.reset();
        appScope.reset();
        SignInTest::TearDown();
    }
    // The profile of makeQBO pointed at the fake company and made public.
    void makeConnectedQBO()
    {
        makeQBO();
        set(profile, "cQBOAPIURL", QStringLiteral("https://127.0.0.1:%1").arg(company.port()));
        set(profile, "cQBOCAFile", tls.filePath(QStringLiteral("ca.pem")));
        // Connector objects made by the factory are given no profile; they find it under this
        // global name, so it has to be published before the first query.
        profileScope.emplace("oBackOfficeApp", QObjectAdapter::wrap(profile));
    }
    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return fakeControl(company.port(), tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    // The Authorization header of each request the company has logged, in order. A request without
    // the header adds an empty string, so the size is also the number of requests.
    std::vector<std::string> authorizations()
    {
        std::vector<std::string> out;
        for (const auto& r : control("requests")) out.push_back(r["headers"].value("Authorization", std::string()));
        return out;
    }

    QTemporaryDir tls;
    FakeServer company;
    // Stands above the two scopes so that it is destroyed after them.
    QObject application;
    std::optional<bk::GlobalScope> appScope;
    std::optional<bk::GlobalScope> profileScope;
};

TEST_F(SignInCompanyTest, QuickBooksOnlineStoresTokensRealmAndCompanyName)
{
    makeConnectedQBO();
    control("seed/CompanyInfo", {{{"CompanyName", "Acme Outdoor LLC"}, {"Country", "US"}}});
    ASSERT_TRUE(signIn()) << services.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prop(profile, "cCompanyID").toString(), QStringLiteral("9130350"));
    EXPECT_EQ(prop(profile, "cCompanyName").toString(), QStringLiteral("Acme Outdoor LLC"));
    EXPECT_EQ(optionsFile("QBO.json").value(QStringLiteral("ccompanyname")).toString(), QStringLiteral("Acme Outdoor LLC"));
    // The company was asked with the token of the sign-in.
    const QString access = prop(profile, "cAccessToken").toString();
    // Compares the whole list: one request, and already with the new token.
    EXPECT_EQ(authorizations(), std::vector<std::string>{"Bearer " + access.toStdString()});
    for (const QString& t : services.traces) EXPECT_FALSE(t.contains(access)) << t.toStdString();
}

TEST_F(SignInCompanyTest, QuickBooksOnlineCompanyWithoutInformationKeepsItsName)
{
    makeConnectedQBO();
    set(profile, "cCompanyName", QStringLiteral("Before"));
    // Nothing was seeded, so the company has no information to give. The single request below
    // shows that it was asked all the same.
    ASSERT_TRUE(signIn());
    EXPECT_EQ(prop(profile, "cCompanyName").toString(), QStringLiteral("Before"));
    EXPECT_EQ(authorizations().size(), 1u);
}

TEST_F(SignInCompanyTest, ATokenNearItsEndIsRefreshedBeforeTheRequest)
{
    struct Case { const char* label; int secondsLeft; bool refreshed; };
    const Case cases[] = {
        {"600 seconds left", 600, true},
        {"899 seconds left", 899, true},
        {"1000 seconds left", 1000, false},
    };
    makeConnectedQBO();
    control("seed/Item", {{{"Name", "^AB-1"}}});
    set(profile, "cCompanyID", QStringLiteral("9130350"));
    // A running total, as one fake serves the three cases.
    int refreshes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A different old token per case, so that one declared stale earlier cannot affect a later
        // one.
        const QString old = QStringLiteral("AT-old-%1").arg(c.secondsLeft);
        set(profile, "cAccessToken", old);
        set(profile, "cRefreshToken", QStringLiteral("RT-seed-%1").arg(c.secondsLeft));
        set(profile, "nAccessTokenExpiresIn", 3600.0);
        set(profile, "nRefreshTokenExpiresIn", 8726400.0);
        set(profile, "tAccessTokenExpire", kNow.addSecs(c.secondsLeft));
        set(profile, "tRefreshTokenExpire", kNow.addDays(30));
        // A refreshed token is the only one the company still takes.
        if (c.refreshed) control("stale", {old.toStdString()});
        const std::size_t before = authorizations().size();
        // Taken from the factory directly and so not on the fixture's list; the test lets go of it
        // with release(). The local name hides that list.
        QObject* made = factory->make(QStringLiteral("boqbo_Product"));
        auto* items = qobject_cast<wxQBOItem*>(made);
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->query(), 1) << items->cErrorText().toStdString();
        items->release();
        // Adds one for true and nothing for false, so the expected totals are 1, 2 and 2.
        refreshes += c.refreshed;
        EXPECT_EQ(stats().value(QStringLiteral("refresh_requests")).toInt(), refreshes);
        const QString now = prop(profile, "cAccessToken").toString();
        EXPECT_EQ(now != old, c.refreshed);
        const auto asked = authorizations();
        // One request per query means that the refresh came first. Sending the stale token, being
        // turned away and trying again would make two.
        ASSERT_EQ(asked.size(), before + 1);
        EXPECT_EQ(asked.back(), "Bearer " + now.toStdString());
    }
}

} // namespace
} // namespace signintest

#include "SignInTest.moc"

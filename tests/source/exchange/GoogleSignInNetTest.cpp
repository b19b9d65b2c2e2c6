// The Google sign-in against the fake Google (tests/fakes/google_fake.py),
// with the browser stand-in as the desktop's browser.

#include "AppServices.h"
#include "FakeServer.h"
#include "OAuthTestSupport.h"
#include "SecretBox.h"
#include "bkGoogleSheet.h"
#include "bkHTMLViewer.h"
#include "bkOAuth2.h"
#include "bkObjectFactory.h"
#include "googleTokenFile.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerExchangeClasses.h"
#include "registerUiClasses.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <memory>

namespace {

// One pair serves both sides: SetUp seals it into the environment for the program, and startGoogle
// hands it in the clear to the fake. If the two differed, the fake would be told about another
// client than the one that signs in.
const QString kClientId = QStringLiteral("123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.example");
const QString kSecret = QStringLiteral("GOCSPX-s3cr3tV4lu3-0f-24ch");

// Answers yes outside quiet mode, so a denied sign-in goes on to its next attempt, and keeps a
// record the tests read afterwards. In quiet mode the base class decides, which lets a test see
// the real answer.
class SignInServices : public bk::AppServices {
public:
    bool yesNo(const QString& text, int timeoutMs, bool secondDefault) override
    {
        // Recorded before the answer is chosen, so questions asked in quiet mode are listed as
        // well.
        questions << text;
        // Runs parallel to questions: entry i is the number of dialogs shown by the time question
        // i was asked.
        dialogsAtQuestion << dialogsShown;
        // Quiet mode is the real services' answer.
        return lQuiet() ? bk::AppServices::yesNo(text, timeoutMs, secondDefault) : true;
    }
    QStringList questions;
    QList<int> dialogsAtQuestion;
    // Raised by DialogWatch, so it stays 0 in a test that creates no watch.
    int dialogsShown = 0;
};

// Counts the browser dialogs shown and draws the first into the screenshots.
class DialogWatch : public QObject {
public:
    // A filter on the application object sees the events of all widgets, so the sign-in dialog is
    // caught without a pointer to it. The application must exist by then, and the services must
    // outlive the watch, which holds a reference to them.
    explicit DialogWatch(SignInServices& services) : m_services(services) { qApp->installEventFilter(this); }
    ~DialogWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* viewer = qobject_cast<bkHTMLViewer*>(watched)) {
                // The old value is compared before the count rises: the first dialog finds 0 and
                // is drawn, a second finds 1 and is just counted.
                if (m_services.dialogsShown++ == 0) {
                    size = viewer->size();
                    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
                    // QImage::save does not create folders, so without this the save would return
                    // false in a fresh build directory.
                    QDir().mkpath(folder);
                    saved = viewer->grab().toImage().save(folder + QStringLiteral("/googleSignInDialog.png"));
                }
            }
        // False passes the event on, so the dialog still shows as usual.
        return false;
    }
    QSize size;
    bool saved = false;

private:
    SignInServices& m_services;
};

class GoogleSignIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs and therefore has to
        // cope with a null sheet.
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(home());
        QDir().mkpath(global());
        services.setAppName(QStringLiteral("Wexmora"));
        services.setAppHome(home());
        services.setGlobalPath(global());
        services.setTrace(true, true);
        // The installed pointer refers to a member of this fixture, so TearDown must replace it
        // with null before the fixture is destroyed.
        bk::AppServices::install(&services);
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::ui::registerClasses();
        bk::exchange::registerClasses();
        // The environment gets the sealed texts, not the readable ones. It belongs to the whole
        // process, so TearDown unsets both variables to keep them from reaching later tests.
        bk::SecretBox installation;
        qputenv("WEXMORA_GOOGLE_CLIENT_ID", installation.seal(kClientId).toUtf8());
        qputenv("WEXMORA_GOOGLE_CLIENT_SECRET", installation.seal(kSecret).toUtf8());
    }
    void TearDown() override
    {
        // Released while the services are still installed. The pointer is null if startGoogle was
        // not called or failed before making the sheet.
        if (sheet) sheet->release();
        qunsetenv("WEXMORA_GOOGLE_CLIENT_ID");
        qunsetenv("WEXMORA_GOOGLE_CLIENT_SECRET");
        bk::AppServices::install(nullptr);
    }
    // The trailing slash matters: file names are appended to this text directly.
    QString home() const { return root.path() + QStringLiteral("/home/"); }
    QString global() const { return root.path() + QStringLiteral("/global/"); }
    QString homeFile() const { return home() + QStringLiteral("googleSheetsToken.json"); }

    // Call it inside ASSERT_NO_FATAL_FAILURE, because an ASSERT in here leaves just this function
    // and the test would go on with a null sheet. The arguments come by value, so adding the
    // client's pair does not touch the caller's list.
    void startGoogle(QStringList args)
    {
        args << QStringLiteral("--client-id") << kClientId << QStringLiteral("--client-secret") << kSecret;
        // The fake has to run first, since the endpoint addresses below need its port.
        ASSERT_TRUE(google.start(QStringLiteral("google_fake.py"), args)) << google.why().toStdString();
        QObject* o = bkObjectFactory::instance().make(QStringLiteral("bkGoogleSheet"));
        sheet = qobject_cast<bkGoogleSheet*>(o);
        ASSERT_TRUE(sheet);
        const QString base = QStringLiteral("http://127.0.0.1:") + QString::number(google.port());
        sheet->setProperty("cAuthorizationEndpoint", base + QStringLiteral("/o/oauth2/v2/auth"));
        sheet->setProperty("cTokenEndpoint", base + QStringLiteral("/oauth2/v4/token"));
        // Any free port: the redirect address names the one taken.
        sheet->setProperty("nListenPort", 0);
    }
    // What the fake saw, one outcome per request of that kind.
    QStringList outcomes(const QString& kind)
    {
        // Kept in the order of the fake's log, so a test can check a sequence: a refused refresh
        // followed by a sign-in gives invalid_grant, then code_exchanged for the kind "token". A
        // body that is no JSON array gives an empty list.
        QStringList found;
        for (const QJsonValue& entry : QJsonDocument::fromJson(fetch(QStringLiteral("http://127.0.0.1:%1/log").arg(google.port()))).array())
            if (entry[QStringLiteral("kind")].toString() == kind) found << entry[QStringLiteral("outcome")].toString();
        return found;
    }
    // The page at the end of the address's redirects; the wait lets the
    // listener on this thread answer.
    static QByteArray fetch(const QString& address)
    {
        QNetworkAccessManager net;
        QNetworkReply* reply = net.get(QNetworkRequest(QUrl(address)));
        // A nested event loop rather than a blocking wait: the sign-in's listener lives on this
        // thread and could not answer if the thread stood still. The finished signal arrives
        // through the loop, so connecting after get() is early enough.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Copied out before returning, because the reply belongs to the local manager and goes
        // away with it.
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }
    // A file that cannot be opened reads as empty, the same as an empty file.
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Goes around GoogleTokenFile on purpose, to put down text that is not sealed or not even
    // JSON.
    static void writePlain(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Reads through the program's own class, with shared selecting how the file is opened. Text
    // that cannot be read comes back as an empty object, so a lookup in it finds nothing instead
    // of failing.
    static QJsonObject stored(const QString& path, bool shared)
    {
        const auto text = bk::exchange::GoogleTokenFile(path, shared).read();
        return text ? QJsonDocument::fromJson(text->toUtf8()).object() : QJsonObject();
    }
    // No file below the test's folders holds any of the texts readably.
    void expectNowhere(const QStringList& secrets)
    {
        // Hidden files are left out by default, so the flag is needed to cover them;
        // Subdirectories reaches the home and global folders.
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QByteArray content = bytes(it.next());
            ++files;
            // An empty text is contained in any content and would fail each file, hence the check
            // below.
            for (const QString& s : secrets)
                if (!s.isEmpty()) EXPECT_FALSE(content.contains(s.toUtf8())) << it.filePath().toStdString();
        }
        // Guards against passing because there was nothing to search.
        EXPECT_GT(files, 0);
    }

    // Declared first and so destroyed last: the folder is removed after the other members are
    // gone.
    QTemporaryDir root;
    SignInServices services;
    oauthtest::BrowserStandIn browser;
    FakeServer google;
    // Owned by hand: whoever replaces it must release the old sheet first, and TearDown releases
    // the last one.
    bkGoogleSheet* sheet = nullptr;
};

TEST_F(GoogleSignIn, AValidTokenFileGivesATokenWithoutTheBrowserAndIsRewrittenSealed)
{
    ASSERT_NO_FATAL_FAILURE(startGoogle({QStringLiteral("--refresh-token"), QStringLiteral("1//RT-seed")}));
    ASSERT_EQ(sheet->cTokenFile(), homeFile());
    // A file from before it was sealed.
    writePlain(homeFile(), R"({"access_token": "ya29.old", "expires_in": 3599, "refresh_token": "1//RT-seed", "scope": "s"})");
    ASSERT_TRUE(sheet->getToken()) << sheet->cErrorText().toStdString();
    const QString first = sheet->cToken();
    EXPECT_TRUE(first.startsWith(QLatin1String("ya29.AT-")));
    EXPECT_FALSE(QFile::exists(browser.log()));
    EXPECT_TRUE(bk::SecretBox::isSealed(QString::fromUtf8(bytes(homeFile()))));
    QJsonObject file = stored(homeFile(), false);
    EXPECT_EQ(file.value(QStringLiteral("access_token")).toString(), first);
    // The refresh token and the scope "s" come from the file written above. They must survive,
    // since a refresh updates the stored object rather than replacing it.
    EXPECT_EQ(file.value(QStringLiteral("refresh_token")).toString(), QStringLiteral("1//RT-seed"));
    EXPECT_EQ(file.value(QStringLiteral("scope")).toString(), QStringLiteral("s"));
    EXPECT_EQ(file.value(QStringLiteral("expires_in")).toInt(), 3599);

    ASSERT_TRUE(sheet->getToken());
    // A token just issued is not reused: a second call refreshes again, which the two "refreshed"
    // entries below confirm.
    EXPECT_NE(sheet->cToken(), first);
    EXPECT_EQ(stored(homeFile(), false).value(QStringLiteral("access_token")).toString(), sheet->cToken());
    EXPECT_EQ(outcomes(QStringLiteral("token")), QStringList({QStringLiteral("refreshed"), QStringLiteral("refreshed")}));
    EXPECT_TRUE(outcomes(QStringLiteral("authorize")).isEmpty());
    expectNowhere({kSecret, sheet->cToken(), QStringLiteral("1//RT-seed")});
}

TEST_F(GoogleSignIn, ARefusedRefreshSignsInAndStoresTheWholeResponse)
{
    ASSERT_NO_FATAL_FAILURE(startGoogle({QStringLiteral("--refresh-token"), QStringLiteral("1//RT-gone"),
                                         QStringLiteral("--revoked"), QStringLiteral("1//RT-gone")}));
    ASSERT_TRUE(bk::exchange::GoogleTokenFile(homeFile(), false)
                    .write(R"({"access_token": "ya29.old", "refresh_token": "1//RT-gone"})"));
    ASSERT_TRUE(sheet->getToken()) << sheet->cErrorText().toStdString();
    // A refused refresh leads straight to the sign-in; the user is asked only after a denial.
    EXPECT_TRUE(services.questions.isEmpty());
    EXPECT_EQ(outcomes(QStringLiteral("authorize")), QStringList({QStringLiteral("code")}));
    EXPECT_EQ(outcomes(QStringLiteral("token")),
              QStringList({QStringLiteral("invalid_grant"), QStringLiteral("code_exchanged")}));
    EXPECT_TRUE(browser.lastPage().startsWith(QLatin1String("200 http://127.0.0.1:")));
    const QJsonObject file = stored(homeFile(), false);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
    // whole list also catches members that are missing or left over.
    const QStringList members = file.keys();
    EXPECT_EQ(members, QStringList({QStringLiteral("access_token"), QStringLiteral("expires_in"),
                                    QStringLiteral("refresh_token"), QStringLiteral("scope"),
                                    QStringLiteral("token_type")}));
    EXPECT_EQ(file.value(QStringLiteral("access_token")).toString(), sheet->cToken());
    const QString refresh = file.value(QStringLiteral("refresh_token")).toString();
    EXPECT_TRUE(refresh.startsWith(QLatin1String("1//RT-")));
    EXPECT_NE(refresh, QStringLiteral("1//RT-gone"));
    // The next call only refreshes, with the new refresh token.
    ASSERT_TRUE(sheet->getToken());
    // Still one authorization after two calls, so the second got its token from the stored refresh
    // token.
    EXPECT_EQ(outcomes(QStringLiteral("authorize")).size(), 1);
    EXPECT_EQ(stored(homeFile(), false).value(QStringLiteral("refresh_token")).toString(), refresh);
    expectNowhere({kSecret, sheet->cToken(), refresh});
    EXPECT_FALSE(sheet->getObjectDump().contains(kSecret));
}

TEST_F(GoogleSignIn, InQuietModeOneDenialEndsTheSignIn)
{
    ASSERT_NO_FATAL_FAILURE(startGoogle({QStringLiteral("--deny")}));
    services.setQuietMode(true);
    EXPECT_FALSE(sheet->getToken());
    EXPECT_TRUE(sheet->cErrorText().startsWith(QLatin1String("OAuth2 authorization was denied.\r\n")))
        << sheet->cErrorText().toStdString();
    EXPECT_TRUE(sheet->cErrorText().contains(QLatin1String("access_denied")));
    // One question and one authorization: the quiet answer stops the retries that a yes would
    // start.
    EXPECT_EQ(services.questions, QStringList({QStringLiteral("Authorization failed. Retry?")}));
    EXPECT_EQ(outcomes(QStringLiteral("authorize")).size(), 1);
    EXPECT_FALSE(QFile::exists(homeFile()));
}

TEST_F(GoogleSignIn, ThreeDenialsAnsweredYesMakeTheFourthAttemptUseTheDialog)
{
    ASSERT_NO_FATAL_FAILURE(startGoogle({QStringLiteral("--deny")}));
    DialogWatch watch(services);
    EXPECT_FALSE(sheet->getToken());
    EXPECT_TRUE(sheet->cErrorText().startsWith(QLatin1String("OAuth2 authorization was denied.")));
    // Five attempts, a question after each but the last; the dialog from the fourth.
    EXPECT_EQ(outcomes(QStringLiteral("authorize")).size(), 5);
    // Attempts one to three use the desktop's browser, so their questions see 0 dialogs. The
    // fourth opens the first dialog and its question sees 1. The fifth opens the second dialog and
    // ends without a question, which makes 2 in total.
    EXPECT_EQ(services.dialogsAtQuestion, QList<int>({0, 0, 0, 1}));
    EXPECT_EQ(services.dialogsShown, 2);
    // The switch to the dialog stays on the sheet after the call has failed.
    EXPECT_FALSE(sheet->property("lUseDefaultBrowser").toBool());
    EXPECT_EQ(watch.size, QSize(600, 800));
    EXPECT_TRUE(watch.saved);
    EXPECT_FALSE(QFile::exists(homeFile()));
}

TEST_F(GoogleSignIn, SilenceEndsEitherWaitWithoutAQuestion)
{
    ASSERT_NO_FATAL_FAILURE(startGoogle({QStringLiteral("--silent")}));
    DialogWatch watch(services);
    // Both waits are cut to 300 ms, as this test has to sit through each of them in full.
    sheet->setProperty("nBrowserWaitMs", 300);
    sheet->setProperty("nDialogWaitMs", 300);
    // The order counts because dialogsShown adds up over both passes: 0 after the desktop browser,
    // 1 after the dialog.
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop);
        sheet->setProperty("lUseDefaultBrowser", desktop);
        EXPECT_FALSE(sheet->getToken());
        EXPECT_EQ(sheet->cErrorText(), QStringLiteral("No response from browser."));
        EXPECT_EQ(services.dialogsShown, desktop ? 0 : 1);
    }
    EXPECT_TRUE(services.questions.isEmpty());
    EXPECT_EQ(outcomes(QStringLiteral("authorize")), QStringList({QStringLiteral("silent"), QStringLiteral("silent")}));
}

TEST_F(GoogleSignIn, AFlowThatCannotStartKeepsTheRefreshsReason)
{
    const struct {
        const char* name;
        QByteArray file; // empty: none
        const char* reason;
    } cases[] = {
        {"no file", {}, "No token stored."},
        {"not JSON", "{not json", "Failed to load googleSheets token JSON."},
        {"refused", R"({"refresh_token": "1//RT-unknown"})", "invalid_grant"},
    };
    // The fake is given no refresh token, so the one in the "refused" case is unknown to it and is
    // answered with invalid_grant.
    ASSERT_NO_FATAL_FAILURE(startGoogle({}));
    // The listener's port is taken: no flow starts.
    QTcpServer taken;
    // Must keep listening through the whole loop; once the port were free, a flow could start and
    // the error would no longer be the refresh's.
    ASSERT_TRUE(taken.listen(QHostAddress(QHostAddress::LocalHost), 0));
    sheet->setProperty("nListenPort", int(taken.serverPort()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, so each case starts from its own file or from none.
        QFile::remove(homeFile());
        if (!c.file.isEmpty()) writePlain(homeFile(), c.file);
        EXPECT_FALSE(sheet->getToken());
        EXPECT_TRUE(sheet->cErrorText().contains(QLatin1String(c.reason))) << sheet->cErrorText().toStdString();
    }
    EXPECT_TRUE(outcomes(QStringLiteral("authorize")).isEmpty());
    EXPECT_FALSE(QFile::exists(browser.log()));
}

// The home file holds a refresh token the fake accepts, yet the global folder has no file. The
// sign-in there shows that the home token is not borrowed, and the unchanged bytes show that the
// home file is not rewritten.
TEST_F(GoogleSignIn, GlobalCredentialsMoveTheFileAndTheNextCallSignsInThere)
{
    ASSERT_NO_FATAL_FAILURE(startGoogle({QStringLiteral("--refresh-token"), QStringLiteral("1//RT-seed")}));
    ASSERT_TRUE(bk::exchange::GoogleTokenFile(homeFile(), false).write(R"({"refresh_token": "1//RT-seed"})"));
    const QByteArray homeBefore = bytes(homeFile());
    sheet->setProperty("lUseGlobalCreds", true);
    EXPECT_EQ(sheet->cTokenFile(), global() + QStringLiteral("googleSheetsToken.json"));
    ASSERT_TRUE(sheet->getToken()) << sheet->cErrorText().toStdString();
    EXPECT_EQ(outcomes(QStringLiteral("authorize")), QStringList({QStringLiteral("code")}));
    EXPECT_EQ(bytes(homeFile()), homeBefore);
    // Sealed with the installation's key, which every workstation holds.
    EXPECT_TRUE(bk::SecretBox::isSealed(QString::fromUtf8(bytes(sheet->cTokenFile()))));
    EXPECT_EQ(stored(sheet->cTokenFile(), true).value(QStringLiteral("access_token")).toString(), sheet->cToken());
    // The same file opened as a personal one yields no token, which tells the two ways of sealing
    // apart.
    EXPECT_FALSE(stored(sheet->cTokenFile(), false).contains(QStringLiteral("access_token")));
    sheet->setProperty("lUseGlobalCreds", false);
    EXPECT_EQ(sheet->cTokenFile(), homeFile());
}

TEST_F(GoogleSignIn, TheBrowserShowsThePageOfTheOutcome)
{
    for (const bool deny : {false, true}) {
        SCOPED_TRACE(deny);
        // The first pass has neither a running fake nor a sheet. The second must drop both,
        // because startGoogle starts a new fake and overwrites the pointer.
        google.stop();
        if (sheet) sheet->release();
        ASSERT_NO_FATAL_FAILURE(startGoogle(deny ? QStringList{QStringLiteral("--deny")} : QStringList{}));
        // Owned by the pass, so the flow is gone before the sheet that made it is released.
        std::unique_ptr<bkOAuth2> flow(sheet->getOAuth2Object());
        ASSERT_TRUE(flow);
        const QString url = flow->startAuth();
        ASSERT_TRUE(flow->lastMethodSuccess()) << flow->lastErrorText().toStdString();
        // Here fetch plays the browser: it follows the authorization address to the listener and
        // returns the page a user would see.
        EXPECT_EQ(QString::fromUtf8(fetch(url)), deny ? bkGoogleSheet::kDeniedPage : bkGoogleSheet::kAllowedPage);
        EXPECT_EQ(flow->flowState(), deny ? 4 : 3);
    }
}

} // namespace

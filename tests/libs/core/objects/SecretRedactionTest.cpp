#include "ObjectKitTestSupport.h"

#include "FreeTable.h"
#include "debugutils.h"

#include <QDir>
#include <QFile>

using namespace kit;

// Secrets hidden in values whose names give nothing away, as a user pastes
// them into settings or a peer quotes them in an error.
namespace {

const char* const kSecrets[] = {"hunter2", "s3cr3t", "eyJtok", "pa55"};

void expectNoSecret(const QString& text, const char* where)
{
    for (const char* s : kSecrets) EXPECT_FALSE(text.contains(QLatin1String(s))) << where << ": " << text.toStdString();
}

class RedactionKit : public KitTest {
protected:
    QString logField(const char* name)
    {
        auto rows = bk::FreeTable::open(errorMgr->logPath().toStdString())->read();
        rows->goTo(1);
        return QString::fromStdString(rows->get(name).toString());
    }
};

} // namespace

TEST_F(RedactionKit, DumpHidesSecretsByNameAndByValue)
{
    KitSession owner;
    owner.setProperty("cStoreUrl", QStringLiteral("https://clerk:hunter2@store.example.com/api"));
    owner.setProperty("cLastHeader", QStringLiteral("Authorization: Bearer eyJtok.abc"));
    owner.setProperty("cSmtpPass", QStringLiteral("pa55"));
    owner.setProperty("cDSN", QStringLiteral("prod-s3cr3t"));
    const QString dump = owner.getObjectDump();
    expectNoSecret(dump, "dump");
    EXPECT_TRUE(dump.contains(QStringLiteral("CSTOREURL\t\thttps://********@store.example.com/api\r\n")))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("CSMTPPASS\t\t********\r\n")));
}

TEST_F(RedactionKit, ErrorLogBoxAndTracesHideSecretsInMessagesAndMemory)
{
    bk::GlobalScope g("gcKitLastCall", bk::Value("POST /token client_secret=s3cr3t"));
    KitSession owner;
    owner.init();
    EXPECT_THROW(owner.guard("signIn",
                             [&] {
                                 throw bkRuntimeError(
                                     1429, "Sign-in to https://clerk:hunter2@store.example.com refused; password=pa55");
                             }),
                 bk::ReturnToMaster);
    for (const char* f : {"message", "longdesc", "memory", "objects"}) expectNoSecret(logField(f), f);
    EXPECT_TRUE(logField("message").startsWith(QStringLiteral("Sign-in to https://********@store.example.com")));
    ASSERT_FALSE(services.boxes.isEmpty());
    expectNoSecret(services.boxes.join(QLatin1Char('\n')), "box");
    ASSERT_FALSE(services.traces.isEmpty());
    expectNoSecret(services.traces.join(QLatin1Char('\n')), "traces");
}

// The application log and the debug log of the built-in services, and an
// object's own debug log.
TEST_F(RedactionKit, TraceAndDebugLogsHideSecrets)
{
    const QString oldCwd = QDir::currentPath();
    const QByteArray oldTemp = qgetenv("TEMP");
    QDir().mkpath(tmp.qpath() + "/cwd");
    QDir::setCurrent(tmp.qpath() + "/cwd");
    QFile(tmp.qpath() + "/cwd/debug.txt").open(QIODevice::WriteOnly);
    qputenv("TEMP", (tmp.qpath() + "/temp").toUtf8());

    bk::AppServices app;
    app.setAppHome(tmp.qpath() + "/app/");
    app.setTrace(true, false);
    app.trace(QStringLiteral("GET https://clerk:hunter2@store.example.com X-Api: Bearer eyJtok"), "http");
    KitSession owner;
    owner.setProperty("lDebugLog", true);
    EXPECT_TRUE(owner.debugLog(QStringLiteral("connecting with Server=db;Pwd=pa55")));

    QDir::setCurrent(oldCwd);
    if (oldTemp.isEmpty())
        qunsetenv("TEMP");
    else
        qputenv("TEMP", oldTemp);
    const auto text = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString appLog = text(tmp.qpath() + "/app/log/Wexmora.log.txt");
    const QString debugLog = text(tmp.qpath() + "/temp/wxDebugLog.txt");
    const QString objectLog = text(tmp.qpath() + "/cwd/kitSession.txt");
    EXPECT_TRUE(appLog.contains(QStringLiteral("https://********@store.example.com"))) << appLog.toStdString();
    EXPECT_TRUE(debugLog.contains(QStringLiteral("Bearer ********"))) << debugLog.toStdString();
    expectNoSecret(appLog, "application log");
    expectNoSecret(debugLog, "debug log");
    EXPECT_TRUE(objectLog.contains(QStringLiteral("Server=db;Pwd=********"))) << objectLog.toStdString();
}

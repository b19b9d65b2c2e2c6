#include "AutomationClient.h"
#include "automation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

TEST(Automation, ExecuteRunsTheScriptWithItsValues)
{
    struct Case {
        QVariantList args;
        QVariant result;
        const char* parms;
    };
    const Case cases[] = {
        {{"return tvParm1+tvParm2", 2, 3}, 5, ",tvParm1,tvParm2"},
        {{"return 'plain'"}, "plain", ""},
        {{"return tvParm1.length + tvParm2", QVariantList{1, 2, 3}, 1}, 4, ",@tvParm1,tvParm2"},
        {{"return tvParm3", "a", "b", "c", "d"}, "c", ",tvParm1,tvParm2,tvParm3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parms);
        automation a;
        QVariantList args = c.args;
        EXPECT_EQ(a.execute(args), c.result);
        EXPECT_TRUE(a.lSuccess());
        EXPECT_EQ(a.cStatus(), QStringLiteral(".execute() completed\r\nParm string: ") + c.parms);
    }
    automation a;
    const auto run = [&a](QVariantList args) { return a.execute(args); };
    EXPECT_EQ(run({}), QVariant("No script provided"));
    // An array comes back as the script left it.
    QVariantList byRef{"tvParm1.push(9); return tvParm1.length;", QVariantList{1, 2}};
    EXPECT_EQ(a.execute(byRef), QVariant(3));
    EXPECT_EQ(byRef[1].toList().size(), 3);
    EXPECT_EQ(byRef[1].toList().last().toInt(), 9);
    EXPECT_EQ(run({"var x = 1;\nthrow new Error('broken');"}), QVariant(false));
    EXPECT_FALSE(a.lSuccess());
    EXPECT_TRUE(a.cStatus().startsWith("Error ")) << a.cStatus().toStdString();
    EXPECT_TRUE(a.cStatus().contains(" at line 2 in .execute(): broken")) << a.cStatus().toStdString();
    // The next run starts afresh.
    EXPECT_EQ(run({"return 1"}), QVariant(1));
    EXPECT_TRUE(a.lSuccess());
}

TEST(Automation, UsageTextAndGreeting)
{
    automation a;
    const QStringList lines = a.howToCall().split("\r\n");
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "This class provides COM access to script activities in Wexmora.exe");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[12], "Most recent progress is reflected in the .cStatus property");
    EXPECT_EQ(a.helloWorldText(), "Hello world!");
    EXPECT_FALSE(a.lStarted());
}

TEST(AutomationServer, ClientDrivesTheServerOnAUserOnlySocket)
{
    QTemporaryDir root;
    const QString runtime = root.filePath("run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_CONFIG_HOME", root.filePath("user"));
    env.insert("WEXMORA_COMMON_ROOT", root.filePath("shared"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(WEXMORA_PROGRAM), {"--automation"});
    ASSERT_TRUE(p.waitForReadyRead(60000)) << p.readAllStandardError().toStdString();
    const QString socket = QString::fromUtf8(p.readLine()).trimmed();
    EXPECT_EQ(socket, runtime + "/wexmora-automation");

    // Only its user may reach it.
    const QFileInfo info(socket);
    EXPECT_TRUE(info.permissions() & QFileDevice::WriteOwner);
    EXPECT_FALSE(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                       QFileDevice::WriteOther));

    {
        bk::AutomationClient client;
        ASSERT_TRUE(client.connect(socket));
        QJsonObject r = client.call("execute", {"return tvParm1+tvParm2", 2, 3});
        EXPECT_EQ(r.value("result").toInt(), 5);
        EXPECT_EQ(r.value("cStatus").toString(), ".execute() completed\r\nParm string: ,tvParm1,tvParm2");
        EXPECT_TRUE(r.value("lSuccess").toBool());

        r = client.call("start");
        EXPECT_EQ(r.value("cStatus").toString(), ".start() completed");
        EXPECT_FALSE(r.value("lStarted").toBool());
        // The started program's objects are at hand.
        r = client.call("execute", {"return oApp.cAppName"});
        EXPECT_EQ(r.value("result").toString(), "Wexmora");
        // makeobject is a global of every script.
        r = client.call("execute", {"return makeobject('automation', '').helloWorldText();"});
        EXPECT_EQ(r.value("result").toString(), "Hello world!") << r.value("cStatus").toString().toStdString();

        r = client.call("execute", {"nosuch();"});
        EXPECT_EQ(r.value("result"), QJsonValue(false));
        EXPECT_FALSE(r.value("lSuccess").toBool());
        EXPECT_TRUE(r.value("cStatus").toString().contains(" at line 1 in .execute(): ")) << r.value("cStatus").toString().toStdString();
        EXPECT_TRUE(client.call("noSuchCall").contains("error"));
    }
    // The last client gone, the server ends.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

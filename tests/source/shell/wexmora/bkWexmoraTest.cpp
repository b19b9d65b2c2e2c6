#include "ProfileSettings.h"
#include "ShellTestSupport.h"
#include "StandInTables.h"
#include "bkWexmoraSettings.h"
#include "wxOptionsWexmora.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using shelltest::RecordingApp;
using shelltest::ShellTest;

namespace {

QJsonObject readJson(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

void writeJson(const QString& path, const QJsonObject& o)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(o).toJson());
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(WexmoraSettings, EveryStoreHasItsSettingsAndTheDefaults)
{
    using bk::shell::SettingStore;
    EXPECT_EQ(bk::shell::wexmoraSettings().size(), 128u);
    const QStringList user = bk::shell::settingList(SettingStore::User).split(',');
    EXPECT_EQ(user.size(), 18);
    EXPECT_EQ(user.first(), "cDatabase");
    EXPECT_EQ(user.last(), "tTraceStarted");
    const QStringList global = bk::shell::settingList(SettingStore::Global).split(',');
    EXPECT_EQ(global.size(), 66);
    EXPECT_EQ(global.indexOf("lAddSingleValueOptions") + 1, global.indexOf("lAllowFamilySKUEdit"));
    EXPECT_EQ(global.last(), "nMessageTimeout");
    EXPECT_EQ(wxOptionsWexmora::stampNames().size(), 8);
}

TEST_F(ShellTest, SettingsStartWithTheirDefaults)
{
    RecordingApp& a = makeApp();
    const std::pair<const char*, QVariant> cases[] = {
        {"cCustNonTax", "WEBNOTAX"},          {"cDepositToAccount", "Undeposited Funds"},
        {"cWebApp", "BigCommerce"},           {"cPOSSystem", ""},
        {"lConfirmDeletes", true},            {"lAudit", false},
        {"nMaxZoomWidth", 1280},              {"nAutoRunLogLines", 1500},
        {"nOrderYears", 1},                   {"cImageBackgroundColor", "FFFFFF"},
        {"cAppLongName", "Wexmora by Wexmora LLC"}, {"nSpecialEffect", 1},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(a.property(name), value);
    }
    EXPECT_FALSE(a.property("tLastWebSync").toDateTime().isValid());
    const QString documents = sharedRoot() + QStringLiteral("/Documents/Wexmora/");
    EXPECT_EQ(a.cSourceImagesFolder(), documents + "Source Images/");
    EXPECT_EQ(a.cResizedImagesFolder(), documents + "Resized Images/");
    EXPECT_EQ(a.cXMLPath(), a.getAppHome() + "Logs/");
    EXPECT_EQ(a.property("cAppLogFile").toString(), a.getAppHome() + "Logs/Wexmora.log.txt");
    EXPECT_TRUE(QFileInfo(a.cXMLPath()).isDir());
}

TEST_F(ShellTest, FirstStartWritesBothListsAndBothJsonFiles)
{
    RecordingApp& a = makeApp(QStringLiteral("/Home=Shop2"));
    const QString global = sharedRoot() + QStringLiteral("/Documents/Wexmora/");
    EXPECT_EQ(a.cGlobalPath(), global);
    const QByteArray user = readAll(a.getAppHome() + "Wexmora.xml");
    EXPECT_TRUE(a.getAppHome().endsWith("/Wexmora/Shop2/"));
    EXPECT_TRUE(user.contains("<database>" + a.cDatabase().toUtf8() + "</database>")) << user.toStdString();
    EXPECT_TRUE(user.contains("<confirmdeletes>Y</confirmdeletes>"));
    EXPECT_FALSE(user.contains("<webapp>"));
    const QByteArray shared = readAll(global + "WexmoraGlobal.xml");
    EXPECT_TRUE(shared.contains("<webapp>BigCommerce</webapp>")) << shared.toStdString();
    EXPECT_TRUE(shared.contains("<maxzoomwidth>1280</maxzoomwidth>"));
    EXPECT_FALSE(shared.contains("<database>"));

    const QJsonObject sharedJson = readJson(global + "Wexmora.json");
    EXPECT_FALSE(sharedJson.isEmpty()) << readAll(global + "Wexmora.json").toStdString()
                                       << a.oOptionsJSON()->property("cErrorText").toString().toStdString();
    EXPECT_EQ(sharedJson.value("cdbtype").toString(), "native") << readAll(global + "Wexmora.json").toStdString();
    EXPECT_EQ(sharedJson.value("norderyears").toInt(), 1);
    EXPECT_TRUE(sharedJson.contains("tlastwebsync"));
    EXPECT_FALSE(sharedJson.contains("clastbingcategory"));
    const QJsonObject userJson = readJson(a.getAppHome() + "Wexmora.json");
    EXPECT_TRUE(userJson.contains("clastbingcategory"));
    EXPECT_TRUE(userJson.contains("lrecalllastbingcategory"));
    EXPECT_EQ(userJson.size(), 2);
}

TEST_F(ShellTest, UserFileNamingAnotherDatabaseMovesTheSharedFiles)
{
    {
        RecordingApp& a = makeApp(QStringLiteral("/Home=Shop2"));
        a.setProperty("cDatabase", root.path() + QStringLiteral("/Share/Data/riRadUdira"));
        a.saveOptions(QStringLiteral("User"));
        delete app.data();
    }
    RecordingApp& a = makeApp(QStringLiteral("/Home=Shop2"));
    const QString share = root.path() + QStringLiteral("/Share/");
    EXPECT_EQ(a.cGlobalPath(), share);
    EXPECT_EQ(a.cShutdownFile(), share + "WXShutdown.txt");
    EXPECT_TRUE(a.cNoShutdownFile().endsWith("/Wexmora/Shop2/NoWXShutdown.txt"));
    EXPECT_TRUE(QFileInfo::exists(share + "WexmoraGlobal.xml"));
    EXPECT_TRUE(QFileInfo::exists(share + "Wexmora.json"));
    EXPECT_TRUE(a.traces.contains("Global path set to " + share));
}

TEST_F(ShellTest, ConnectionStringIsStoredEnciphered)
{
    const QString sharedFile = sharedRoot() + QStringLiteral("/Documents/Wexmora/Wexmora.json");
    const QString plain = QStringLiteral("Server=db1;User Id=wx;Password=hunter2");
    {
        // An old plain value still reads ...
        writeJson(sharedFile, {{"cDBType", "SQL"}, {"cDBConnectionString", plain}, {"nOrderYears", "2"}});
        RecordingApp& a = makeApp();
        EXPECT_EQ(a.property("cDBConnectionString").toString(), plain);
        EXPECT_EQ(a.property("cDBType").toString(), "SQL");
        EXPECT_EQ(a.property("nOrderYears").toInt(), 2); // text in the file, a number here
        // ... and is enciphered at the next save.
        a.saveOptions();
        const QByteArray stored = readAll(sharedFile);
        EXPECT_FALSE(stored.contains("hunter2")) << stored.toStdString();
        EXPECT_TRUE(readJson(sharedFile).value("cdbconnectionstring").toString().startsWith("aesgcm:"));
        delete app.data();
    }
    RecordingApp& a = makeApp();
    EXPECT_EQ(a.property("cDBConnectionString").toString(), plain);
}

TEST_F(ShellTest, SharedFileWithoutTheConnectionStringLeavesItEmpty)
{
    const QString sharedFile = sharedRoot() + QStringLiteral("/Documents/Wexmora/Wexmora.json");
    writeJson(sharedFile, {{"cDBType", "sql"}});
    RecordingApp& a = makeApp();
    EXPECT_EQ(a.property("cDBType").toString(), "sql");
    EXPECT_EQ(a.property("cDBConnectionString").toString(), "");
}

TEST_F(ShellTest, SavingOneScopeWritesOnlyItsFiles)
{
    RecordingApp& a = makeApp();
    const QString global = a.cGlobalPath();
    const QStringList files{a.getAppHome() + "Wexmora.xml", a.getAppHome() + "Wexmora.json",
                            global + "WexmoraGlobal.xml", global + "Wexmora.json"};
    for (const QString& f : files) QFile::remove(f);
    a.saveOptions(QStringLiteral("user"));
    EXPECT_TRUE(QFileInfo::exists(files[0]));
    EXPECT_TRUE(QFileInfo::exists(files[1]));
    EXPECT_FALSE(QFileInfo::exists(files[2]));
    EXPECT_FALSE(QFileInfo::exists(files[3]));
}

// Two workstations on one shared file: the one with stale stamps saves last.
// Options of an owner that names no folders are kept nowhere: never in
// whatever folder the program happens to run in.
TEST_F(ShellTest, JsonOptionsWithoutFoldersWriteNothingInTheWorkingFolder)
{
    QObject owner;
    wxOptionsWexmora o;
    o.init({bk::QObjectAdapter::fromObject(&owner)});
    try {
        o.save();
    } catch (const std::exception&) {
        // Without a file there is nothing to save to; what counts is where nothing went.
    }
    EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(o.cFileUser().isEmpty());
    EXPECT_TRUE(o.cFileGlobal().isEmpty());
}

TEST_F(ShellTest, SavingNeverMovesARunStampBackwards)
{
    const QString folder = root.path() + QStringLiteral("/ws/");
    QDir().mkpath(folder);
    const QDateTime t1(QDate(2026, 3, 1), QTime(8, 0));
    const QDateTime t2(QDate(2026, 3, 2), QTime(9, 30));
    const QDateTime t3(QDate(2026, 3, 3), QTime(10, 0));
    QObject first, second;
    wxOptionsWexmora a, b;
    a.init({bk::QObjectAdapter::fromObject(&first)});
    b.init({bk::QObjectAdapter::fromObject(&second)});
    a.setFiles(folder + "a.json", folder + "Wexmora.json");
    b.setFiles(folder + "b.json", folder + "Wexmora.json");
    for (wxOptionsWexmora* o : {&a, &b}) o->setProperty("cKeyFile", folder + "Wexmora.key");
    a.load();
    b.load();

    first.setProperty("tLastWebSync", t1);
    first.setProperty("tLastPOSSync", t3);
    second.setProperty("tLastWebSync", t2);
    ASSERT_TRUE(b.save()) << b.cErrorText().toStdString();
    ASSERT_TRUE(a.save());

    QObject owner;
    wxOptionsWexmora c;
    c.init({bk::QObjectAdapter::fromObject(&owner)});
    c.setFiles(folder + "c.json", folder + "Wexmora.json");
    c.setProperty("cKeyFile", folder + "Wexmora.key");
    c.load(QStringLiteral("global"));
    EXPECT_EQ(owner.property("tLastWebSync").toDateTime(), t2);
    EXPECT_EQ(owner.property("tLastPOSSync").toDateTime(), t3);
    EXPECT_EQ(first.property("tLastWebSync").toDateTime(), t2); // the saver sees the later stamp too
}

// An unknown back office makes no profile and the start goes on; the web
// store's profile is made for the configured store.
TEST_F(ShellTest, StartMakesTheConfiguredProfilesAndLogsTheSession)
{
    shelltest::StandInTables tables;
    RecordingApp& a = makeApp({}, true);
    a.setProperty("cPOSSystem", "QB");
    a.start();
    for (const char* line : {"Loading back office app object.", "Loading web app object.",
                             "Loading cache config object.", "No class for \"backOfficeQB\" in this build; skipped.",
                             "Starting web app object."}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(a.traces.contains(QString::fromLatin1(line)));
    }
    EXPECT_FALSE(a.traces.contains("No class for \"webBigCommerce\" in this build; skipped."));
    EXPECT_EQ(bk::shell::activeProfile("oBackOfficeApp"), nullptr);
    ASSERT_NE(bk::shell::activeProfile("oWebApp"), nullptr);
    EXPECT_EQ(bk::shell::activeProfile("oWebApp")->metaObject()->className(), QByteArray("bkwWebBigCommerce"));
    a.exit();
    ASSERT_EQ(tables.rows["systemLog"].size(), 2);
    EXPECT_EQ(tables.rows["systemLog"][0].value("message"), "Begin session");
    EXPECT_EQ(tables.rows["systemLog"][1].value("message"), "End session");
}

TEST_F(ShellTest, QuietModeFromTheUnattendedSwitches)
{
    const std::pair<const char*, bool> cases[] = {
        {"/syncAll", true},         {"/SYNCNOQTY", true},  {"/syncOrdersOnly", true}, {"/syncQtyOnly", true},
        {"/maintDaily", true},      {"/maintProduct", true}, {"/runScript=x.scp", true}, {"/runScript", false},
        {"/Home=Shop2", false},
    };
    for (const auto& [line, quiet] : cases) {
        SCOPED_TRACE(line);
        RecordingApp& a = makeApp(QString::fromLatin1(line));
        a.decideQuietMode();
        EXPECT_EQ(a.lQuiet(), quiet);
        delete app.data();
    }
}

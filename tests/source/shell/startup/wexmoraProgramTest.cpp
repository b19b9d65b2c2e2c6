#include "FolderChanges.h"
#include "FreeTable.h"
#include "ProgramRun.h"
#include "StartUp.h"

#include "fileBytes.h"
#include "hostAddress.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

using shelltest::Outcome;

// Whether the process has a handler of its own for the signal, as the
// kernel reports it.
bool catches(qint64 pid, int signal)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// The built program under temporary per-user and shared roots, with no display.
class Program : public ::testing::Test {
protected:
    Outcome run(const QStringList& args = {}, const QString& sharedRoot = {})
    {
        return shelltest::runProgram(QStringLiteral(WEXMORA_PROGRAM), root, args, sharedRoot);
    }
    QString globalPath() const { return root.filePath(QStringLiteral("shared/Documents/Wexmora/")); }
    QString catalogue() const { return globalPath() + QStringLiteral("data/riRadUdira.wxdb"); }
    QString home() const { return root.filePath(QStringLiteral("user/Wexmora/")); }
    void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void setStoredVersion(const char* version)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(catalogue().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "UPDATE dbMeta SET value = ?1 WHERE name = 'Database Version'", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, version, -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }

    QTemporaryDir root;
};

} // namespace

TEST_F(Program, HelpWithoutDisplayListsTheSwitchesAndMakesNoCatalogue)
{
    for (const char* help : {"/?", "/Help"}) {
        SCOPED_TRACE(help);
        const Outcome r = run({QString::fromLatin1(help)});
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.out.contains(QLatin1String("Wexmora supports the following command line switches:")));
        EXPECT_TRUE(r.out.contains(QLatin1String("/NoSplash\t\tSuppress splash screen")));
        EXPECT_FALSE(QFileInfo::exists(catalogue()));
    }
}

TEST_F(Program, RunWithoutDisplayMakesTheCatalogueAndSaysWhereItIs)
{
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Outcome r = run();
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String("catalogue: ") + catalogue())) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String("\"/?\" lists the unattended runs")));
        EXPECT_TRUE(QFileInfo::exists(catalogue()));
    }
}

// A first start on empty roots writes both option lists and both JSON files.
TEST_F(Program, FirstRunWritesTheOptionFiles)
{
    ASSERT_EQ(run().code, 0);
    for (const QString& file : {home() + QStringLiteral("Wexmora.xml"), globalPath() + QStringLiteral("WexmoraGlobal.xml"),
                                home() + QStringLiteral("Wexmora.json"), globalPath() + QStringLiteral("Wexmora.json")}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(QFileInfo::exists(file));
    }
    EXPECT_TRUE(bk::test::readFile(globalPath() + QStringLiteral("Wexmora.json")).contains("\"cdbconnectionstring\""));
}

// The entry program registers the catalogue's declaration, so the first
// start makes every table of it and writes its seeds.
TEST_F(Program, FirstRunMakesTheDeclaredCatalogue)
{
    const Outcome r = run();
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(catalogue().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto count = [db](const char* sql) {
        sqlite3_stmt* st = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return n;
    };
    for (const char* table : {"product", "family", "category", "CatLink", "GROUP", "CUSTOMER", "INVOICE",
                              "invoiceDetail", "textTemplate", "systemlog", "benchmark"}) {
        SCOPED_TRACE(table);
        const std::string sql = std::string("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '") +
                                table + "'";
        EXPECT_EQ(count(sql.c_str()), 1);
    }
    EXPECT_EQ(count("SELECT count(*) FROM collectionType WHERE (pk = 1 AND name = 'Global') OR "
                    "(pk = 2 AND name = 'Member')"),
              2);
    sqlite3_close(db);
}

TEST_F(Program, ShutdownSignalStopsTheRun)
{
    write(globalPath() + QStringLiteral("WXShutdown.txt"), "600000");
    const Outcome r = run();
    EXPECT_EQ(r.code, 95);
    EXPECT_TRUE(r.err.contains(QLatin1String("Wexmora disabled for maintenance."))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(catalogue()));
    QFile log(home() + QStringLiteral("Logs/AutoRun.log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Wexmora disabled for maintenance."));
}

TEST_F(Program, ExemptWorkstationKeepsTheSignalAndRuns)
{
    write(globalPath() + QStringLiteral("WXShutdown.txt"), "600000");
    write(home() + QStringLiteral("NoWXShutdown.txt"), "");
    const Outcome r = run();
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(globalPath() + QStringLiteral("WXShutdown.txt")));
}

TEST_F(Program, SignalOfThisWorkstationAndUserIsWithdrawn)
{
    const QString ip = someHostAddress();
    if (ip.isEmpty()) GTEST_SKIP() << "this host has no address other than loopback";
    write(globalPath() + QStringLiteral("WXShutdown.txt"),
          QStringLiteral("{\"ip\":\"%1\",\"user\":\"%2\"}").arg(ip, bk::loginName()).toUtf8());
    const Outcome r = run();
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(globalPath() + QStringLiteral("WXShutdown.txt")));
}

TEST_F(Program, AnotherDatabaseVersionStopsTheRun)
{
    ASSERT_EQ(run().code, 0);
    // An older one is brought up to the program unattended (see also
    // programExitTest.cpp).
    setStoredVersion("0.10.0001");
    EXPECT_EQ(run().code, 0);

    // A newer catalogue is never rewritten by an older program.
    setStoredVersion("99.1.0001");
    const QByteArray before = bk::test::readFile(catalogue());
    const Outcome r = run();
    EXPECT_EQ(r.code, 96);
    EXPECT_TRUE(r.err.contains(QLatin1String("Database version does not match application version.")));
    EXPECT_EQ(bk::test::readFile(catalogue()), before);
}

TEST_F(Program, CatalogueThatCannotBeMadeStopsTheRun)
{
    // The shared root is a file: no folder can be made below it.
    const QString blocked = root.filePath(QStringLiteral("blocked"));
    write(blocked, "not a folder");
    const Outcome r = run({}, blocked);
    EXPECT_EQ(r.code, 98);
    EXPECT_TRUE(r.err.contains(QLatin1String("Database not open.  Please verify database location.")))
        << r.err.toStdString();
}

TEST_F(Program, CatalogueThatCannotBeReadIsNotOpenRatherThanAnotherVersion)
{
    ASSERT_EQ(run().code, 0);
    write(catalogue(), QByteArray(8192, 'x'));
    const Outcome r = run();
    EXPECT_EQ(r.code, 98) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String("Database not open.  Please verify database location.")))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1String("version"))) << r.err.toStdString();
}

// The saved window places are not worth a stopped start: a damaged table
// of them is kept aside under a stamped name, the log says so once, and the
// run goes on with a new one.
TEST_F(Program, DamagedFormSettingsAreSetAsideAndTheStartGoesOn)
{
    ASSERT_EQ(run().code, 0);
    const QString settings = home() + QStringLiteral("formSettings");
    const QByteArray whole = bk::test::readFile(settings);
    ASSERT_GT(whole.size(), 4096);
    const QString log = home() + QStringLiteral("Logs/Wexmora.log.txt");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"empty", {}}, {"cut", whole.left(4096)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QDir dir(home());
        for (const QString& f : dir.entryList({QStringLiteral("formSettings.*")}, QDir::Files))
            if (!f.endsWith(QLatin1String(".lck"))) QFile::remove(dir.filePath(f));
        QFile::remove(log);
        write(settings, c.bytes);

        const Outcome r = run();
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        QStringList aside = dir.entryList({QStringLiteral("formSettings.*")}, QDir::Files);
        aside.removeAll(QStringLiteral("formSettings.lck"));
        ASSERT_EQ(aside.size(), 1) << aside.join('|').toStdString();
        EXPECT_EQ(bk::test::readFile(dir.filePath(aside.first())), c.bytes);
        const QStringList lines =
            QString::fromUtf8(bk::test::readFile(log)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).filter(aside.first());
        EXPECT_EQ(lines.size(), 1) << bk::test::readFile(log).toStdString();
        EXPECT_NO_THROW(bk::FreeTable::open(settings.toStdString()));
    }
}

// A first start killed at any step of making any of its free tables (the
// error log and the form settings; in a first Sync All the sync log too):
// the next start finds each table whole or missing and ends with 0.
TEST_F(Program, FirstStartKilledWhileMakingItsTablesLeavesTheNextStartWhole)
{
    const struct {
        QStringList args;
        int steps;  // four for each table the start makes
    } starts[] = {{{}, 8}, {{QStringLiteral("/SyncAll")}, 12}};
    for (const auto& start : starts) {
        for (int step = 1; step <= start.steps; ++step) {
            SCOPED_TRACE(::testing::Message() << start.args.join(' ').toStdString() << " killed at step " << step);
            QTemporaryDir fresh;
            const QString program = QStringLiteral(WEXMORA_SYNC_PROGRAM);
            const Outcome killed = shelltest::runProgram(
                program, fresh, start.args, {}, {{QStringLiteral("WEXMORA_KILL_AT_TABLE_STEP"), QString::number(step)}});
            EXPECT_EQ(killed.code, -1) << "not killed; it ended with " << killed.code;
            const Outcome next = shelltest::runProgram(program, fresh, start.args);
            EXPECT_EQ(next.code, 0) << next.err.toStdString();
        }
    }
}

// The main window's place is kept in the form manager's table: moved and
// sized in one run, found there in the next, forgotten after Clear Form
// Settings.
TEST_F(Program, MainWindowPlaceIsKeptBetweenRunsUntilFormSettingsAreCleared)
{
    const auto runWith = [&](const char* steps) {
        const Outcome r = shelltest::runProgram(QStringLiteral(WEXMORA_SYNC_PROGRAM), root, {}, {},
                                                {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                                                 {QStringLiteral("WEXMORA_ANSWER_BOXES"), QStringLiteral("Yes")},
                                                 {QStringLiteral("WEXMORA_WINDOW_STEPS"), QString::fromLatin1(steps)}});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        const QStringList places = r.out.split(QLatin1Char('\n')).filter(QStringLiteral("Window: "));
        EXPECT_EQ(places.size(), 1) << r.out.toStdString();
        return places.value(0).trimmed();
    };
    const QString designed = runWith("report,place=33:44:800:700,close");
    ASSERT_FALSE(designed.isEmpty());
    ASSERT_NE(designed, QStringLiteral("Window: 33 44 800 700"));
    EXPECT_EQ(runWith("report,clear,exit"), QStringLiteral("Window: 33 44 800 700"));
    EXPECT_EQ(runWith("report,close"), designed);
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("formSettings.db")));
}

// A window run of the built program, with the debug log on; ended by SIGTERM
// once its hook is in place. Answers the debug log's text.
class WindowRun : public Program {
protected:
    QString runAndEnd(const QStringList& args)
    {
        QProcess p;
        const QString work = root.filePath(QStringLiteral("work"));
        const QString temp = root.filePath(QStringLiteral("temp"));
        QDir().mkpath(work);
        QDir().mkpath(temp);
        write(work + QStringLiteral("/debug.txt"), {});
        QFile::remove(temp + QStringLiteral("/wxDebugLog.txt"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("user")));
        env.insert(QStringLiteral("WEXMORA_COMMON_ROOT"), root.filePath(QStringLiteral("shared")));
        env.insert(QStringLiteral("TEMP"), temp);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work);
        p.start(QStringLiteral(WEXMORA_PROGRAM), args);
        if (!p.waitForStarted()) return {};
        // The hook is in place once the program catches SIGTERM itself (before
        // that the signal would end it the default way); a signal that comes
        // before the loop runs waits for it. The time limit is only a guard.
        const QDeadlineTimer guard(60000);
        while (p.state() == QProcess::Running && !catches(p.processId(), SIGTERM) && !guard.hasExpired())
            p.waitForFinished(20);
        EXPECT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
        EXPECT_TRUE(catches(p.processId(), SIGTERM));
        p.terminate();
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        QFile log(temp + QStringLiteral("/wxDebugLog.txt"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};

TEST_F(WindowRun, EndsWithZeroOnTheShutdownHookAndShowsTheSplashUnlessASwitchSuppressesIt)
{
    struct Case {
        QStringList args;
        bool shown;
    };
    for (const Case& c : {Case{{}, true}, Case{{QStringLiteral("/NoSplash")}, false}}) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const QString log = runAndEnd(c.args);
        EXPECT_TRUE(log.contains(QStringLiteral("Before oApp instatiate."))) << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("Splash shown: bkwSplashForm")), c.shown) << log.toStdString();
    }
}

// A first start killed after any change to the catalogue's files (twenty
// moments spread over all of them) leaves no catalogue that the next start
// takes for another version or for a whole one: the next start ends with 0.
TEST_F(Program, FirstStartKilledAtAnyMomentLeavesTheNextStartWhole)
{
    // How many changes a whole first start makes.
    int firstExit = -1;
    const int changes = shelltest::changesOfAWholeFirstStart(QStringLiteral(WEXMORA_PROGRAM), "riRadUdira.wxdb", firstExit);
    ASSERT_EQ(firstExit, 0);
    ASSERT_GE(changes, 20);
    // The last changes are the close's own removal of the log files, with
    // the process ending right after them: a kill there would come too late.
    // The kill also lands a little after the change it follows, and a run may
    // fold its changes differently: a start that got to its end before the
    // kill was a moment too late for this run, which must leave a whole
    // catalogue all the same. Nearly every moment must still be a kill.
    int killed = 0;
    for (int moment = 0; moment < 20; ++moment) {
        const int after = 1 + moment * (changes - 3) / 19;
        QTemporaryDir at;
        shelltest::FolderChanges watch(shelltest::watchedDataFolder(at), "riRadUdira.wxdb");
        QProcess p;
        shelltest::startProgram(p, QStringLiteral(WEXMORA_PROGRAM), at);
        std::string change;
        for (int seen = 0; seen < after && watch.next(p, change); ++seen) {
        }
        SCOPED_TRACE("killed after change " + std::to_string(after) + ": " + change);
        ::kill(p.processId(), SIGKILL);
        ASSERT_TRUE(p.state() == QProcess::NotRunning || p.waitForFinished(60000));
        if (p.exitStatus() == QProcess::CrashExit) ++killed;
        else EXPECT_EQ(p.exitCode(), 0) << "a first start that was not killed";
        const Outcome next = shelltest::runProgram(QStringLiteral(WEXMORA_PROGRAM), at);
        EXPECT_EQ(next.code, 0) << next.err.toStdString();
    }
    EXPECT_GE(killed, 16);
}

// Two first starts at once on two workstations that share the global
// folder: one makes the catalogue, the other waits for it and opens it.
TEST_F(Program, TwoFirstStartsAtOnceBothEndWithZero)
{
    for (int pair = 0; pair < 12; ++pair) {
        SCOPED_TRACE(pair);
        QTemporaryDir shared, one, two;
        QProcess a, b;
        shelltest::startProgram(a, QStringLiteral(WEXMORA_PROGRAM), one, {}, shared.path());
        shelltest::startProgram(b, QStringLiteral(WEXMORA_PROGRAM), two, {}, shared.path());
        const Outcome first = shelltest::finishProgram(a);
        const Outcome second = shelltest::finishProgram(b);
        EXPECT_EQ(first.code, 0) << first.err.toStdString();
        EXPECT_EQ(second.code, 0) << second.err.toStdString();
    }
}

TEST_F(Program, FolderInPlaceOfTheCatalogueIsNotOpenWithTheReason)
{
    ASSERT_TRUE(QDir().mkpath(catalogue()));
    const Outcome r = run();
    EXPECT_EQ(r.code, 98) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String("Database not open.  Please verify database location.")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(catalogue() + QStringLiteral("' is not a catalogue file: a folder stands in its place.")))
        << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(catalogue()).isDir());
}

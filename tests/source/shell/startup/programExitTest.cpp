#include "FolderChanges.h"
#include "ProgramRun.h"

#include "fileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

// How each way out of the built program ends: the exit code, the reason on
// standard error and in the auto-run log, and a catalogue that is whole in
// its file alone.

namespace {

using shelltest::Outcome;

const QString kProgram = QStringLiteral(WEXMORA_PROGRAM);
const QString kSyncProgram = QStringLiteral(WEXMORA_SYNC_PROGRAM);

// One answer of a query on a SQLite file; -1 when it fails. Opened for
// writing, so that its close takes the log files it made along.
int count(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

QString text(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    QString out;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

void execute(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class ProgramExit : public ::testing::Test {
protected:
    Outcome run(const QString& program, const QStringList& args = {}, const std::map<QString, QString>& env = {})
    {
        return shelltest::runProgram(program, root, args, {}, env);
    }
    QString globalPath() const { return root.filePath(QStringLiteral("shared/Documents/Wexmora/")); }
    QString dataFolder() const { return globalPath() + QStringLiteral("data/"); }
    QString catalogue() const { return dataFolder() + QStringLiteral("riRadUdira.wxdb"); }
    QString home() const { return root.filePath(QStringLiteral("user/Wexmora/")); }
    QString autoRunLog() const { return home() + QStringLiteral("Logs/AutoRun.log.txt"); }
    // The auto-run log, newest first, each line after its stamp and session.
    QStringList autoRunLines() const
    {
        QStringList lines;
        for (const QString& l : QString::fromUtf8(bk::test::readFile(autoRunLog())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << l.section(QStringLiteral("] "), 1);
        return lines;
    }
    void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString storedVersion() const
    {
        return text(catalogue(), "SELECT value FROM dbMeta WHERE name = 'Database Version'").trimmed();
    }
    void setStoredVersion(const char* version)
    {
        execute(catalogue(), (std::string("UPDATE dbMeta SET value = '") + version +
                              "' WHERE name = 'Database Version'").c_str());
    }
    // The write-ahead logs and shared-memory files left beside any SQLite
    // file under the roots.
    QStringList logsLeft() const
    {
        QStringList out;
        for (const QString& folder : {dataFolder(), globalPath(), home()})
            for (const QString& f : QDir(folder).entryList({QStringLiteral("*-wal"), QStringLiteral("*-shm")}, QDir::Files))
                out << folder + f;
        return out;
    }

    QTemporaryDir root;
};

// The line of the log that carries the reason: the same sentence as on
// standard error.
void expectReasonInBoth(const QStringList& log, const QString& err, const QString& reason)
{
    const QStringList lines = log.filter(reason);
    ASSERT_EQ(lines.size(), 1) << log.join('|').toStdString();
    EXPECT_TRUE(err.contains(lines.first())) << "stderr: " << err.toStdString() << "\nlog: " << lines.first().toStdString();
}

} // namespace

// Each task that could not do its work says what failed and why, in the
// log and on standard error alike, ends with its own code and never writes
// "Completed" for a step that did not run.
TEST_F(ProgramExit, UnattendedRunsThatFailSayWhy)
{
    ASSERT_EQ(run(kSyncProgram).code, 0);
    write(globalPath() + QStringLiteral("scripts/fail.scp"), "var a = 1;\nthrow new Error('the order file is gone');");
    const QString missing = globalPath() + QStringLiteral("scripts/missing.scp");
    const struct {
        const char* name;
        QString program;
        QStringList args;
        int code;
        QString reason;        // the sentence of log and standard error
        QString notInTheLog;   // what must not be written
    } cases[] = {
        {"missing script", kSyncProgram, {QStringLiteral("/runScript=missing.scp")}, 93,
         QStringLiteral("Script file not found: ") + missing + QStringLiteral(". (exit code 9003)"),
         QStringLiteral("Running script")},
        {"throwing script", kSyncProgram, {QStringLiteral("/runScript=fail.scp")}, 1,
         QStringLiteral("the order file is gone. (exit code 1)"), QStringLiteral("Completed script")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(autoRunLog());
        const Outcome r = run(c.program, c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        expectReasonInBoth(autoRunLines(), r.err, c.reason);
        EXPECT_TRUE(autoRunLines().filter(c.notInTheLog).isEmpty()) << autoRunLines().join('|').toStdString();
    }
    // The script's fault is a run-time error: its line names the fault, and
    // the error log has it although nobody could answer "Log error?".
    EXPECT_EQ(autoRunLines().filter(QStringLiteral("the order file is gone")).size(), 2)
        << autoRunLines().join('|').toStdString();
    // The error log lies beside the catalogue.
    EXPECT_EQ(count(dataFolder() + QStringLiteral("bkErrorLog.db"),
                    "SELECT count(*) FROM data WHERE message LIKE '%the order file is gone%'"),
              1);
    // Both engines are in the program: a run of orders and a whole cycle
    // with nothing set up to reach complete every step they hold.
    for (const auto& [args, steps] : std::initializer_list<std::pair<QString, QStringList>>{
             {QStringLiteral("/SyncOrdersOnly"),
              {QStringLiteral("Completed back office invoice sync."), QStringLiteral("Completed web invoice sync.")}},
             {QStringLiteral("/SyncAll"),
              {QStringLiteral("Completed web sync."), QStringLiteral("Completed back office sync."),
               QStringLiteral("Completed back office invoice sync."), QStringLiteral("Completed web invoice sync.")}}}) {
        SCOPED_TRACE(args.toStdString());
        QFile::remove(autoRunLog());
        const Outcome r = run(kProgram, {args});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        for (const QString& step : steps)
            EXPECT_EQ(autoRunLines().filter(step).size(), 1) << step.toStdString() << "\n"
                                                             << autoRunLines().join('|').toStdString();
    }
}

// A mistyped switch would make a nightly run that does nothing and
// succeeds: it is refused before the catalogue is opened.
TEST_F(ProgramExit, UnknownSwitchesAreRefusedBeforeTheCatalogueIsOpened)
{
    const struct {
        QStringList args;
        const char* named;
    } cases[] = {
        {{QStringLiteral("/SyncAl")}, "/SyncAl"},
        {{QStringLiteral("-SyncAll")}, "-SyncAll"},
        {{QStringLiteral("--help")}, "--help"},
        {{QStringLiteral("/Bogus")}, "/Bogus"},
        {{QStringLiteral("/NoSplash"), QStringLiteral("stray"), QStringLiteral("/SyncAll")}, "stray"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = run(kSyncProgram, c.args);
        EXPECT_EQ(r.code, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Unknown command line switch: ") + QString::fromLatin1(c.named) +
                                   QStringLiteral(".")))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("/SyncAll\t\tRun a full sync cycle"))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dataFolder())) << r.err.toStdString();
    }
    // The runtime's own switches and a script name with a blank as the last
    // switch are known.
    for (const QStringList& args : {QStringList{QStringLiteral("/NoSplash"), QStringLiteral("/Home=Shop2")},
                                    QStringList{QStringLiteral("/runScript=daily"), QStringLiteral("job.scp")}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        write(globalPath() + QStringLiteral("scripts/daily job.scp"), "var done = 1;");
        const Outcome r = run(kSyncProgram, args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
    }
}

// Nobody answers the update question of an unattended run: an older
// catalogue is brought up to the program and the run goes on.
TEST_F(ProgramExit, OlderCatalogueIsUpdatedUnattendedAndTheRunGoesOn)
{
    ASSERT_EQ(run(kSyncProgram).code, 0);
    const QString current = storedVersion();
    ASSERT_FALSE(current.isEmpty());
    setStoredVersion("0.10.0001");
    const Outcome r = run(kSyncProgram, {QStringLiteral("/SyncAll")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(storedVersion(), current);
    EXPECT_TRUE(autoRunLines().contains(QStringLiteral("---SyncAll complete---"))) << autoRunLines().join('|').toStdString();
    EXPECT_EQ(count(catalogue(), "SELECT count(*) FROM systemlog WHERE message = 'Database version mismatch'"), 1);
    EXPECT_EQ(run(kSyncProgram).code, 0);
}

// An update that fails ends the run with 97 and says why.
TEST_F(ProgramExit, FailedStructureUpdateEndsWith97AndSaysWhy)
{
    ASSERT_EQ(run(kSyncProgram).code, 0);
    setStoredVersion("0.10.0001");
    const QString inTheWay = dataFolder() + QStringLiteral(".backup");
    const struct {
        const char* name;
        std::function<void()> spoil;
        const char* why;
    } cases[] = {
        {"no backup", [&] { write(inTheWay, "a file in the way"); }, "the backup before the update failed"},
        {"update refused",
         [&] {
             QFile::remove(inTheWay);
             execute(catalogue(), "CREATE TRIGGER keep BEFORE UPDATE ON dbMeta BEGIN "
                                  "SELECT RAISE(ABORT, 'the version stays'); END");
         },
         "the version stays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        const Outcome r = run(kSyncProgram);
        EXPECT_EQ(r.code, 97) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("Your data structures did not update properly."))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.why))) << r.err.toStdString();
        EXPECT_TRUE(autoRunLines().filter(QLatin1String(c.why)).size() == 1) << autoRunLines().join('|').toStdString();
        EXPECT_EQ(storedVersion(), QStringLiteral("0.10.0001"));
    }
}

// With a display the user is asked; No leaves the catalogue in its version
// and structure and ends the run.
TEST_F(ProgramExit, NoToTheUpdateQuestionLeavesTheCatalogueAsItIs)
{
    ASSERT_EQ(run(kSyncProgram).code, 0);
    setStoredVersion("0.10.0001");
    const Outcome r = run(kSyncProgram, {},
                          {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                           {QStringLiteral("WEXMORA_ANSWER_BOXES"), QStringLiteral("No")}});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(
        QLatin1String("Box: Database version does not match application version.  Do you wish to update?")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("Box: Application cannot continue and will shutdown."))) << r.out.toStdString();
    EXPECT_EQ(storedVersion(), QStringLiteral("0.10.0001"));
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral(".backup")));
    EXPECT_EQ(count(catalogue(), "SELECT count(*) FROM systemlog WHERE message = 'Database version mismatch'"), 1);
}

// The catalogue as it is found: each case ends as the table says, and a
// catalogue that cannot be opened is named in full with the reason.
TEST_F(ProgramExit, CatalogueAsFound)
{
    const struct {
        const char* name;
        QByteArray bytes;
        int code;
        const char* reason;
    } cases[] = {
        {"not a database", QByteArray(8192, 'x'), 98, "file is not a database"},
        {"zero length", QByteArray(), 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(catalogue(), c.bytes);
        const Outcome r = run(kProgram);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        if (c.reason) {
            EXPECT_TRUE(r.err.contains(QLatin1String("Database not open.  Please verify database location.")));
            EXPECT_TRUE(r.err.contains(catalogue())) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QLatin1String(c.reason))) << r.err.toStdString();
            EXPECT_EQ(bk::test::readFile(catalogue()), c.bytes);
        } else {
            EXPECT_EQ(count(catalogue(), "SELECT count(*) FROM sqlite_master WHERE name = 'product'"), 1);
            EXPECT_EQ(run(kProgram).code, 0);
        }
        QFile::remove(catalogue());
    }
}

// A second user of the workstation whose account cannot write the shared
// folder: run as another user where the test may, else on a folder made
// read-only.
TEST_F(ProgramExit, SharedFolderNotWritableByThisUserIsNotOpen)
{
    ASSERT_EQ(run(kProgram).code, 0);
    const bool asAnotherUser = ::geteuid() == 0;
    QProcess p;
    // The folders above the roots may be the test run's own and closed to
    // others: nobody is let through them for this run and they are closed
    // again after it.
    std::vector<std::pair<QString, QFileDevice::Permissions>> opened;
    if (asAnotherUser) {
        for (QDir up = QFileInfo(root.path()).dir(); !up.isRoot(); up.cdUp()) {
            const QFileDevice::Permissions was = QFile::permissions(up.path());
            if (was & QFileDevice::ExeOther) continue;
            if (!QFile::setPermissions(up.path(), was | QFileDevice::ExeOther)) break;
            opened.emplace_back(up.path(), was);
        }
        // nobody may pass through the roots and own its home, no more.
        QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadOther | QFileDevice::ExeOther);
        // The per-user home becomes nobody's, the shared folders stay the
        // first user's.
        QProcess chown;
        chown.start(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("65534:65534"), root.filePath(QStringLiteral("user"))});
        ASSERT_TRUE(chown.waitForFinished());
        ASSERT_EQ(chown.exitCode(), 0);
        p.setChildProcessModifier([] {
            ::setgroups(0, nullptr);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(111);
        });
    } else {
        QFile::setPermissions(dataFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    shelltest::startProgram(p, kProgram, root);
    const Outcome r = shelltest::finishProgram(p);
    for (const auto& [path, was] : opened) QFile::setPermissions(path, was);
    if (!asAnotherUser)
        QFile::setPermissions(dataFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_NE(r.code, 111) << "could not become another user";
    EXPECT_EQ(r.code, 98) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("The catalogue folder '") + QDir::cleanPath(dataFolder()) +
                               QStringLiteral("' is not writable by this user")))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1String("Run-time error"))) << r.err.toStdString();
}

// Whichever way the program ends, the catalogue file alone holds every
// write: no log is left beside it or beside a free table, and a copy of the
// file alone has the last run's system-log rows.
TEST_F(ProgramExit, CatalogueFileAloneIsCompleteAfterEveryExit)
{
    ASSERT_EQ(run(kProgram).code, 0);
    const struct {
        const char* name;
        QStringList args;
        int code;
        std::function<void()> before;
        std::function<void()> after;
    } cases[] = {
        {"done", {}, 0, nullptr, nullptr},
        {"whole cycle", {QStringLiteral("/SyncAll")}, 0, nullptr, nullptr},
        {"script missing", {QStringLiteral("/runScript=none.scp")}, 93, nullptr, nullptr},
        {"shutdown signal", {},
         95,
         [this] { write(globalPath() + QStringLiteral("WXShutdown.txt"), "600000"); },
         [this] { QFile::remove(globalPath() + QStringLiteral("WXShutdown.txt")); }},
        {"newer catalogue", {}, 96, [this] { setStoredVersion("99.1.0001"); },
         [this] { setStoredVersion("0.10.0001"); }},
        {"not opened", {QStringLiteral("/SyncAll")}, 98,
         [this] {
             QFile::rename(catalogue(), catalogue() + QStringLiteral(".kept"));
             QDir().mkpath(catalogue());
         },
         [this] {
             QDir().rmdir(catalogue());
             QFile::rename(catalogue() + QStringLiteral(".kept"), catalogue());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before();
        const int before = count(catalogue(), "SELECT count(*) FROM systemlog");
        const Outcome r = run(kProgram, c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(logsLeft().isEmpty()) << logsLeft().join(QLatin1Char('|')).toStdString() << r.err.toStdString();
        if (c.after) c.after();
        // Everything the run wrote is in the file itself.
        QTemporaryDir copy;
        const QString alone = copy.filePath(QStringLiteral("riRadUdira.wxdb"));
        ASSERT_TRUE(QFile::copy(catalogue(), alone));
        EXPECT_EQ(count(alone, "SELECT count(*) FROM systemlog"), count(catalogue(), "SELECT count(*) FROM systemlog"));
        if (c.code == 0 || c.code == 94 || c.code == 93)
            EXPECT_GT(count(alone, "SELECT count(*) FROM systemlog"), before);
        ASSERT_TRUE(logsLeft().isEmpty()) << logsLeft().join(QLatin1Char('|')).toStdString();
    }
}


// A SIGTERM at any of twenty moments of a first start, each right after a
// change to the files of the home or the catalogue: the program ends with
// 0 or 95, never by the signal, and the next start ends with 0.
TEST_F(ProgramExit, ShutdownSignalWhileStartingEndsTheRunItself)
{
    int firstExit = -1;
    const int changes = shelltest::changesOfAWholeFirstStart(kProgram, {}, firstExit);
    ASSERT_EQ(firstExit, 0);
    ASSERT_GE(changes, 20);
    for (int moment = 0; moment < 20; ++moment) {
        const int after = 1 + moment * (changes - 1) / 19;
        SCOPED_TRACE("SIGTERM after change " + std::to_string(after));
        QTemporaryDir at;
        shelltest::FolderChanges watch(shelltest::watchedDataFolder(at));
        QProcess p;
        shelltest::startProgram(p, kProgram, at);
        for (int seen = 0; seen < after && watch.next(p); ++seen) {
        }
        if (p.state() == QProcess::Running) ::kill(p.processId(), SIGTERM);
        const Outcome r = shelltest::finishProgram(p);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "ended by the signal";
        EXPECT_TRUE(r.code == 0 || r.code == 95) << r.code << " " << r.err.toStdString();
        const Outcome next = shelltest::runProgram(kProgram, at);
        EXPECT_EQ(next.code, 0) << next.err.toStdString();
    }
}

// What the start-up does with its splash, as a recording splash writes it:
// the steps in order, the window off the top for the structure update and
// moved up after it, released on a mismatch before the question, and its
// timer started before the application's start shows the main window.
TEST_F(ProgramExit, StartUpReportsItsStepsOnTheSplash)
{
    ASSERT_EQ(run(kSyncProgram).code, 0);
    const std::map<QString, QString> recording{{QStringLiteral("WEXMORA_RECORD_SPLASH"), QStringLiteral("1")}};
    const auto lines = [](const Outcome& r) {
        QStringList out;
        for (const QString& l : r.out.split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("Splash: ")) || l.startsWith(QLatin1String("Window: ")) ||
                l.startsWith(QLatin1String("Box: Database version")))
                out << (l.startsWith(QLatin1String("Window: ")) ? QStringLiteral("Window") : l.trimmed());
        return out;
    };
    const auto with = [&](std::map<QString, QString> env) {
        env.insert(recording.begin(), recording.end());
        return env;
    };
    const struct {
        const char* name;
        bool olderCatalogue;
        QStringList args;
        std::map<QString, QString> env;
        QStringList expected;
    } cases[] = {
        {"unattended over an older catalogue",
         true,
         {QStringLiteral("/SyncAll")},
         {},
         {"Splash: status Loading application object...", "Splash: status Opening database...",
          "Splash: status Database version mismatch...", "Splash: alwaysOnTop false",
          "Splash: status Backing up database...", "Splash: status Updating database structure...",
          "Splash: top 186", "Splash: status Starting application...", "Splash: timer started"}},
        {"interactive over a current catalogue",
         false,
         {},
         {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
          {QStringLiteral("WEXMORA_ANSWER_BOXES"), QStringLiteral("Yes")},
          {QStringLiteral("WEXMORA_WINDOW_STEPS"), QStringLiteral("report,exit")}},
         {"Splash: status Loading application object...", "Splash: status Opening database...",
          "Splash: status Starting application...", "Splash: timer started", "Window"}},
        {"interactive over an older catalogue, the update declined",
         true,
         {},
         {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
          {QStringLiteral("WEXMORA_ANSWER_BOXES"), QStringLiteral("No")}},
         {"Splash: status Loading application object...", "Splash: status Opening database...",
          "Splash: status Database version mismatch...", "Splash: released",
          "Box: Database version does not match application version.  Do you wish to update?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.olderCatalogue) setStoredVersion("0.10.0001");
        const Outcome r = run(kSyncProgram, c.args, with(c.env));
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(lines(r), c.expected) << r.out.toStdString();
    }
}

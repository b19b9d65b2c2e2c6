/*
 * Checks the file and process helpers against the real file system and real programs such as
 * touch, false and sleep. Each group works in its own QTemporaryDir, so a count of directory
 * entries shows whether a helper left anything behind. The sync, opener and common folder settings
 * are process-wide: a test replaces one, calls the helper, then puts it back so that later tests
 * do not inherit it. Background syncs run apart from the caller, which is why tests drain them
 * with waitForBackgroundSyncs before they look at the result. Effects of detached programs are
 * polled through eventually instead.
 */
#include "procutils.h"

#include "errorNumber.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include "fileBytes.h"

#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using bk::test::errorNumber;
using bk::test::readFile;
using bk::test::writeFile;

namespace {

// Polls for something a detached program does; never a timing assertion.
// The limit is only a guard, generous for a machine busy with every test.
bool eventually(const std::function<bool()>& done)
{
    // Thirty seconds, asked about every 25 ms, so a slow machine gets roughly 1200 tries before
    // the wait is given up.
    const QDeadlineTimer guard(30000);
    while (!done() && !guard.hasExpired()) QThread::msleep(25);
    // Asks once more, so a condition that came true during the last sleep still counts. The
    // condition is therefore called again after it has succeeded and must give the same answer
    // twice.
    return done();
}

} // namespace

TEST(procutilsToken, TenCharactersAndNeverRepeated)
{
    // A set drops duplicates, so one repeated token among the 2000 would leave 1999 entries and
    // fail the count.
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString t = bk::uniqueToken();
        // Must be an ASSERT: the checks below index characters 0 to 9 and would run past a shorter
        // token.
        ASSERT_EQ(t.size(), 10);
        ASSERT_EQ(t[0], QLatin1Char('_'));
        for (int k = 1; k < 10; ++k) ASSERT_TRUE(t[k].isDigit() || (t[k] >= 'A' && t[k] <= 'Z')) << t.toStdString();
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 2000);
    const QString tmp = bk::tmpfile();
    EXPECT_TRUE(tmp.startsWith(QDir::tempPath() + QStringLiteral("/_")));
    EXPECT_TRUE(tmp.endsWith(QStringLiteral(".tmp")));
    // 14 is the 10 characters of a token plus the 4 of ".tmp".
    EXPECT_EQ(QFileInfo(tmp).fileName().size(), 14);
    // tmpfile gives a name and creates nothing; the caller makes the file.
    EXPECT_FALSE(QFileInfo::exists(tmp));
}

TEST(procutilsCopy, OverwriteRulesAndQuotedNamesDurableOrFromScratch)
{
    // The same rules must hold in both modes. They part only at the end, where a scratch source
    // may share its data with the destination instead of being copied.
    for (const bool fromScratch : {false, true}) {
        SCOPED_TRACE(fromScratch ? "from a scratch file" : "copied");
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.txt"));
        const QString b = dir.filePath(QStringLiteral("b.txt"));
        writeFile(a, "new");
        writeFile(b, "old");
        // The third argument true refuses an existing destination, so b keeps "old"; with false
        // the next call replaces it.
        EXPECT_FALSE(bk::apicopyfile(a, b, true, fromScratch));
        EXPECT_EQ(readFile(b), "old");
        EXPECT_TRUE(bk::apicopyfile(QLatin1Char('"') + a + QLatin1Char('"'), QLatin1Char('"') + b + QLatin1Char('"'),
                                    false, fromScratch));
        EXPECT_EQ(readFile(b), "new");
        EXPECT_FALSE(bk::apicopyfile(dir.filePath(QStringLiteral("none")), b, false, fromScratch));
        EXPECT_EQ(readFile(b), "new") << "a failed copy leaves the destination alone";
        EXPECT_TRUE(bk::apicopyfile(a, a, false, fromScratch)) << "a file copied onto itself survives";
        EXPECT_EQ(readFile(a), "new");
        // In the scratch pass a and b may by now be two names of one file. A POSIX rename between
        // two such names does nothing and leaves both, so a temporary name could stay behind; the
        // count of 2 below would show it.
        EXPECT_TRUE(bk::apicopyfile(a, b, false, fromScratch)) << "onto a file that may already be the same data";
        EXPECT_EQ(readFile(b), "new");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no scratch copies left";

        // A scratch picture is not copied again: the stored one shares its
        // data, and keeps every byte once the scratch name is gone.
        const QString scratch = dir.filePath(QStringLiteral("feed.jpg"));
        const QString stored = dir.filePath(QStringLiteral("stored.jpg"));
        const QByteArray picture(200000, '\x5a');
        writeFile(scratch, picture);
        ASSERT_TRUE(bk::apicopyfile(scratch, stored, true, fromScratch));
        std::error_code ec;
        // True when both names lead to the same device and inode, that is, a hard link. That is
        // expected for a scratch source and must not happen for a plain copy, where a later change
        // to one file would show in the other. The error code overload returns false on failure
        // instead of throwing.
        EXPECT_EQ(std::filesystem::equivalent(QFile::encodeName(scratch).toStdString(),
                                              QFile::encodeName(stored).toStdString(), ec),
                  fromScratch);
        ASSERT_TRUE(QFile::remove(scratch));
        EXPECT_EQ(readFile(stored), picture);
    }
}

namespace {

// Whether the file's first extent still waits for its place on the disk
// (data written but not yet sent); nullopt where the file system cannot say.
std::optional<bool> waitsForTheDisk(const QString& path)
{
    // Asks the kernel for the file's extent map. A failed open, a refused request and a file with
    // no extents, such as an empty one, all give nullopt, so the caller can tell "cannot say" from
    // "already placed".
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // The fiemap header ends in an open array, so the buffer adds room for one extent and takes
    // the header's alignment. Zeroing it also sets the start to 0 and the flags to none; the sync
    // flag would make the kernel write the data out first and spoil the question.
    alignas(fiemap) char buffer[sizeof(fiemap) + sizeof(fiemap_extent)] = {};
    auto* map = reinterpret_cast<fiemap*>(buffer);
    map->fm_length = FIEMAP_MAX_OFFSET;
    // Must match the room in the buffer, as the kernel fills in up to this many extents.
    map->fm_extent_count = 1;
    const bool asked = ::ioctl(fd, FS_IOC_FIEMAP, map) == 0;
    ::close(fd);
    if (!asked || map->fm_mapped_extents == 0) return std::nullopt;
    return (map->fm_extents[0].fe_flags & FIEMAP_EXTENT_DELALLOC) != 0;
}

} // namespace

TEST(procutilsSync, ABackgroundSyncSendsTheDataAndLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("feed.jpg"));
    const QByteArray picture(1149, '\x5a');
    writeFile(file, picture);
    // The test proves something only if the data is still waiting at the start. File systems
    // without delayed allocation or without extent maps are skipped, not failed.
    const std::optional<bool> before = waitsForTheDisk(file);
    if (!before || !*before) GTEST_SKIP() << "this file system does not show data not yet on the disk";
    bk::syncInBackground(file);
    bk::waitForBackgroundSyncs();
    // Comparing with an optional holding false also fails on nullopt, so an unanswered question
    // does not pass for a finished sync.
    EXPECT_EQ(waitsForTheDisk(file), std::optional<bool>(false)) << "the data went to the disk";
    EXPECT_EQ(readFile(file), picture);

    // A file that is gone, or goes while its sync is under way, is no fault;
    // a scratch picture is still copied whole after its sync was started.
    bk::syncInBackground(dir.filePath(QStringLiteral("none")));
    const QString gone = dir.filePath(QStringLiteral("gone.jpg"));
    writeFile(gone, picture);
    bk::syncInBackground(gone);
    // The sync may meet the file before or after the removal. On Linux an already open file
    // outlives its name, so both orders must pass quietly.
    EXPECT_TRUE(QFile::remove(gone));
    bk::syncInBackground(file);
    const QString stored = dir.filePath(QStringLiteral("stored.jpg"));
    EXPECT_TRUE(bk::apicopyfile(file, stored, true, true));
    bk::waitForBackgroundSyncs();
    EXPECT_EQ(readFile(stored), picture);
    // The two are feed.jpg and stored.jpg: a late sync must not bring gone.jpg back, nor the copy
    // leave a temporary name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A second name made from a scratch file whose background sync sent the
// very data it holds is not synced again; changed since, or not sent, it is.
TEST(procutilsSync, AScratchFilesSecondNameWaitsForItsBackgroundSyncInsteadOfSyncingAgain)
{
    // One situation and the number of syncs it must cost. For "the sync failed" the background
    // call returns -1 and counts 1, then the copy has to sync for itself and makes it 2; for
    // "unchanged" the copy adds none to the first.
    struct Case {
        const char* name;
        bool background;   // a background sync was started for the file
        bool failing;      // and it failed
        int changeAfter;   // then: 0 nothing, 1 a byte appended, 2 its times set back
        int syncs;         // syncs in all, the background one included
    };
    const Case cases[] = {
        {"unchanged after its sync", true, false, 0, 1},
        {"no sync started", false, false, 0, 1},
        {"the sync failed", true, true, 0, 2},
        {"a byte added after it", true, false, 1, 2},
        {"rewritten in place after it", true, false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString scratch = dir.filePath(QStringLiteral("feed.jpg"));
        QByteArray picture(1149, '\x5a');
        writeFile(scratch, picture);
        // Atomic because the callback may run on a background thread while the test reads the
        // count.
        std::atomic<int> syncs{0};
        bk::setDataSync([&](int fd) {
            // Read before the increment: only the first call, the background one, is to fail, and
            // after ++syncs the test for 0 would no longer hold.
            const bool fail = c.failing && syncs == 0;
            ++syncs;
            return fail ? -1 : ::fdatasync(fd);
        });
        if (c.background) bk::syncInBackground(scratch);
        // Lets the sync end before the file is changed, so that the change surely comes after it
        // and the expected counts do not depend on timing.
        bk::waitForBackgroundSyncs();
        if (c.changeAfter == 1) {
            picture += 'x';
            // Closing at the end of this block flushes the buffered byte, so the copy below sees
            // 1150 bytes.
            QFile f(scratch);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("x");
        } else if (c.changeAfter == 2) {
            // Stands for a rewrite that keeps the size: the length stays 1149 and only the file
            // times tell that something happened.
            const timespec earlier[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(scratch).constData(), earlier, 0), 0);
        }
        const QString stored = dir.filePath(QStringLiteral("stored.jpg"));
        EXPECT_TRUE(bk::apicopyfile(scratch, stored, true, true));
        EXPECT_EQ(syncs.load(), c.syncs);
        EXPECT_EQ(readFile(stored), picture);
        // The callback holds references to syncs and c, so it has to go before they do.
        bk::setDataSync({});
    }
}

// A copy is on the disk before it takes the destination's name; one that
// cannot be sent there leaves the destination as it was and nothing beside it.
TEST(procutilsSync, ACopyIsSyncedBeforeItTakesItsName)
{
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "the sync fails" : "the sync succeeds");
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.txt"));
        const QString stored = dir.filePath(QStringLiteral("stored.txt"));
        const QByteArray data(5000, 'd');
        writeFile(source, data);
        writeFile(stored, "old");
        int syncs = 0;
        // Looks at the disk from inside the sync, the one moment that shows the order: the copy
        // already has all 5000 bytes while the destination still reads "old".
        bk::setDataSync([&](int fd) {
            ++syncs;
            struct stat st {};
            EXPECT_EQ(::fstat(fd, &st), 0);
            EXPECT_EQ(st.st_size, data.size()) << "the whole copy is sent";
            EXPECT_EQ(readFile(stored), "old") << "the name waits for the sync";
            return failing ? -1 : ::fdatasync(fd);
        });
        // A failed sync must fail the whole copy, so the expected result is the opposite of
        // failing.
        EXPECT_EQ(bk::apicopyfile(source, stored, false), !failing);
        bk::setDataSync({});
        EXPECT_EQ(syncs, 1);
        EXPECT_EQ(readFile(stored), failing ? QByteArray("old") : data);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no copy left beside it";
    }
}

// The second name is made only once the background sync it waits for has
// ended.
TEST(procutilsSync, TheSecondNameWaitsForTheSyncUnderWay)
{
    QTemporaryDir dir;
    const QString scratch = dir.filePath(QStringLiteral("feed.jpg"));
    const QString stored = dir.filePath(QStringLiteral("stored.jpg"));
    writeFile(scratch, QByteArray(300, 'p'));
    std::mutex held;
    // Locked before the sync starts, so the callback stops at the mutex and the sync stays under
    // way until hold.unlock().
    std::unique_lock hold(held);
    std::atomic<int> syncs{0};
    std::atomic<bool> syncing{false};
    bk::setDataSync([&](int fd) {
        // Set before the callback blocks; otherwise the test could not learn that the sync has
        // begun.
        syncing = true;
        std::lock_guard released(held);
        ++syncs;
        return ::fdatasync(fd);
    });
    // Comes before the copier thread, so that the copy finds a sync to wait for.
    bk::syncInBackground(scratch);
    std::atomic<bool> copied{false};
    // Needs its own thread: the copy blocks until the mutex is released, and the test's thread is
    // the one that releases it.
    std::thread copier([&] { copied = bk::apicopyfile(scratch, stored, true, true); });
    ASSERT_TRUE(eventually([&] { return syncing.load(); }));
    // Gives a copy that does not wait the time to show itself. A copy that does wait passes
    // however long this takes.
    QThread::msleep(50);
    EXPECT_FALSE(QFileInfo::exists(stored)) << "named while its data was still on the way";
    EXPECT_FALSE(copied.load());
    hold.unlock();
    copier.join();
    bk::waitForBackgroundSyncs();
    EXPECT_TRUE(copied.load());
    // Only the background sync ran; the copy waited for it and added none.
    EXPECT_EQ(syncs.load(), 1);
    EXPECT_EQ(readFile(stored), QByteArray(300, 'p'));
    bk::setDataSync({});
}

TEST(procutilsRun, ArgumentsReachTheProgramWithoutAShell)
{
    QTemporaryDir dir;
    // A shell would run "touch pwned" after the semicolon; the program must
    // get the whole text as one file name instead.
    const QString hostile = QStringLiteral("x\"y; touch pwned");
    // The name is relative, so touch creates it in the working directory given as the third
    // argument. 1 means the program ran.
    EXPECT_EQ(bk::cmdlineexec(QStringLiteral("/usr/bin/touch"), {hostile}, dir.path(), QStringLiteral("hide")), 1);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(hostile)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("pwned"))));

    const QString target = dir.filePath(QStringLiteral("quiet 'a';b"));
    bk::runquiet(QStringLiteral("/usr/bin/touch"), {target});
    // Checked without polling, so runquiet must not return before the program has ended.
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("b")));
}

TEST(procutilsRun, ResultsOfCmdlineexec)
{
    // 0 means nothing was started, 1 that the program ran to its end whatever its exit code, and
    // -1 that the callback asked to stop.
    EXPECT_EQ(bk::cmdlineexec(QString()), 0);
    EXPECT_EQ(bk::cmdlineexec(QStringLiteral("/no/such/program")), 0);
    EXPECT_EQ(bk::cmdlineexec(QStringLiteral("/bin/false")), 1) << "the process ran and ended";
    QTemporaryDir dir;
    int asked = 0;
    EXPECT_EQ(bk::cmdlineexec(QStringLiteral("/bin/sleep"), {QStringLiteral("5")}, {}, QStringLiteral("NOR"),
                              [&] { return ++asked >= 1; }),
              -1);
    // The first answer was already true, so the callback must not be asked again.
    EXPECT_EQ(asked, 1);
}

TEST(procutilsShell, OpenerGetsTheFileAsOneArgument)
{
    QTemporaryDir dir;
    const QString before = bk::shellOpener();
    // With touch as the opener, the file that appears shows exactly which argument it was given; a
    // name split at its blanks would create other files.
    bk::setShellOpener(QStringLiteral("/usr/bin/touch"));
    const QString doc = dir.filePath(QStringLiteral("report; rm -rf x.pdf"));
    bk::shellexec(doc, QStringLiteral("ignored"), QStringLiteral("open"), true);
    // Polled because shellexec does not wait for the opener. The old opener is put back only after
    // this.
    EXPECT_TRUE(eventually([&] { return QFileInfo::exists(doc); }));
    bk::setShellOpener(before);

    // An executable gets the parameters, split like a command line but never
    // run by a shell.
    const QString script = dir.filePath(QStringLiteral("tool"));
    writeFile(script, "#!/bin/sh\ntouch \"$1\"\n");
    // The execute permission is what sets this file apart from a document that goes to the opener.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString made = dir.filePath(QStringLiteral("made by tool"));
    // The quotes keep "made by tool" together as $1. The semicolon, "touch" and the last path
    // arrive as further plain arguments, which the script ignores, so "second" must not appear.
    bk::shellexec(script, QLatin1Char('"') + made + QStringLiteral("\" ; touch ") + dir.filePath(QStringLiteral("second")));
    EXPECT_TRUE(eventually([&] { return QFileInfo::exists(made); }));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("second"))));
}

TEST(procutilsFolders, NamesIdentifiersAndErrors)
{
    // Names are matched without regard to case and lead to the same folders as their numbers, here
    // 16 and 5.
    EXPECT_EQ(bk::specialfolders(bk::Value("desktop")), bk::specialfolders(bk::Value(16)));
    EXPECT_EQ(bk::specialfolders(bk::Value("PERSONAL")), bk::specialfolders(bk::Value(5)));
    EXPECT_FALSE(bk::specialfolders(bk::Value("AppData")).isEmpty());
    const QString before = bk::commonFoldersRoot();
    bk::setCommonFoldersRoot(QStringLiteral("/srv/shared"));
    EXPECT_EQ(bk::specialfolders(bk::Value("commondocuments")), QStringLiteral("/srv/shared/Documents"));
    EXPECT_EQ(bk::specialfolders(bk::Value(35)), QStringLiteral("/srv/shared/AppData"));
    bk::setCommonFoldersRoot(before);
    // An unknown number gives an empty string, while an unknown name, an empty name or a logical
    // raises error 11 below.
    EXPECT_EQ(bk::specialfolders(bk::Value(9999)), QString()) << "no folder, no error";

    QString result = QStringLiteral("unchanged");
    EXPECT_EQ(errorNumber([&] { result = bk::specialfolders(bk::Value("")); }), 11);
    EXPECT_EQ(errorNumber([&] { bk::specialfolders(bk::Value("WINDOWS")); }), 11);
    EXPECT_EQ(errorNumber([&] { bk::specialfolders(bk::Value(true)); }), 11);
    // The error leaves the call before the assignment, so the variable keeps its old text.
    EXPECT_EQ(result, QStringLiteral("unchanged"));
}

TEST(procutilsProcesses, FindsAndEndsOwnProcessByName)
{
    QTemporaryDir dir;
    // A copy under a name nobody else uses, so that ending it harms nothing.
    const QString name = QStringLiteral("wxsleep") + bk::uniqueToken();
    // The name has 17 characters, "wxsleep" plus a 10 character token. Linux keeps just 15 in a
    // process's short name, so a lookup that compared only that would miss it.
    const QString exe = dir.filePath(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), exe));
    QProcess p;
    p.start(exe, {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(bk::isexerunning(name));
    // With true the process is ended as well; the result still says that it was found running.
    EXPECT_TRUE(bk::isexerunning(name, true));
    // Sleep was started for 30 seconds, so finishing within 10 shows it was ended early. The wait
    // also collects the child, so no dead entry remains for the next lookup.
    EXPECT_TRUE(p.waitForFinished(10000));
    EXPECT_FALSE(bk::isexerunning(name));
    EXPECT_FALSE(bk::isexerunning(QString()));
    EXPECT_FALSE(bk::isexcelinstalled());
}

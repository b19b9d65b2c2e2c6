#include "DataSession.h"
#include "SqliteDatabase.h"
#include "WalCheckpointer.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

using namespace bk;

namespace {

namespace fs = std::filesystem;

class WalCheckpointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/wexmora-wal-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "nebaLoda.wxdb").string();
    }
    void TearDown() override
    {
        WalCheckpointer::setBeforeCheckpoint({});
        if (db) sqlite3_close_v2(db);
        fs::remove_all(dir);
    }

    // A connection of the test's own in WAL mode with SQLite's checkpoints
    // off, as the database's own connection has them.
    void openRaw()
    {
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("CREATE TABLE t (n INTEGER, b BLOB)");
    }
    void exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK); }
    // One commit of a row nearly a page long: a few frames in the log.
    void commitRows(int count)
    {
        for (int i = 0; i < count; ++i) exec("INSERT INTO t VALUES (" + std::to_string(i) + ", zeroblob(4000))");
    }
    std::uintmax_t walSize() const
    {
        std::error_code ec;
        const auto size = fs::file_size(path + "-wal", ec);
        return ec ? 0 : size;
    }
    std::uintmax_t fileSize() const { return fs::file_size(path); }

    fs::path dir;
    std::string path;
    sqlite3* db = nullptr;
};

// Holds the worker in front of its first checkpoint until released.
struct HeldWorker {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<std::thread::id> reached;
    bool first = true;

    HeldWorker()
    {
        WalCheckpointer::setBeforeCheckpoint([this] {
            if (!first) return;
            first = false;
            reached.set_value(std::this_thread::get_id());
            released.wait();
        });
    }
};

TEST_F(WalCheckpointerTest, CommitsGoOnWhileTheWorkerCheckpoints)
{
    openRaw();
    HeldWorker held;
    auto reached = held.reached.get_future();
    {
        WalCheckpointer checkpointer(db, path, 10, 10000);
        commitRows(60);
        // The worker was asked once the log held ten frames and waits in
        // front of its checkpoint; the commits after that did not wait.
        ASSERT_EQ(reached.wait_for(std::chrono::minutes(1)), std::future_status::ready) << "no checkpoint was asked for";
        EXPECT_NE(reached.get(), std::this_thread::get_id());
        EXPECT_EQ(checkpointer.inlineCheckpoints(), 0);
        const auto before = fileSize();
        held.release.set_value();
        checkpointer.waitIdle();
        EXPECT_GE(checkpointer.backgroundCheckpoints(), 1);
        EXPECT_EQ(checkpointer.inlineCheckpoints(), 0);
        // The rows reached the file itself.
        EXPECT_GT(fileSize(), before + 50u * 4000u);

        // Once the log is copied back, the next commits write it from its
        // start again: it stays near its threshold however long the run.
        const auto wal = walSize();
        for (int round = 0; round < 5; ++round) {
            commitRows(20);
            checkpointer.waitIdle();
        }
        EXPECT_LE(walSize(), wal);
    }
    // The worker's connection went with it: closing the last one folds the
    // log into the file and removes it.
    sqlite3_close_v2(db);
    db = nullptr;
    EXPECT_FALSE(fs::exists(path + "-wal"));
}

TEST_F(WalCheckpointerTest, TheCommitterCheckpointsItselfWhenTheWorkerCannot)
{
    struct Case {
        const char* what;
        bool hold;           // the worker is held in front of its checkpoint
        bool unreachable;    // the worker's connection cannot be opened
    };
    const Case cases[] = {
        {"the worker cannot keep up", true, false},
        {"the worker cannot open the file", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        openRaw();
        std::optional<HeldWorker> held;
        if (c.hold) held.emplace();
        {
            WalCheckpointer checkpointer(db, c.unreachable ? (dir / "gone" / "x.wxdb").string() : path, 10, 40);
            commitRows(10);
            if (c.unreachable) checkpointer.waitIdle();
            commitRows(90);
            EXPECT_GE(checkpointer.inlineCheckpoints(), 1);
            EXPECT_EQ(checkpointer.backgroundCheckpoints(), 0);
            // Without the committer's own checkpoints the log would hold
            // every row; with them it is written from its start again
            // near the limit.
            EXPECT_LT(walSize(), 60u * (4096u + 24u));
            EXPECT_GT(fileSize(), 50u * 4000u);
            if (held) held->release.set_value();
        }
    }
}

TEST_F(WalCheckpointerTest, TheCataloguesConnectionHasOneUnlessItHoldsTheFileExclusively)
{
    DataSession session;
    {
        auto exclusive = SqliteDatabase::open(path, session.id(), SqliteOptions{30000, true}, true);
        EXPECT_EQ(exclusive->checkpointer(), nullptr);
    }
    auto catalogue = SqliteDatabase::open(path, session.id(), {}, false);
    ASSERT_NE(catalogue->checkpointer(), nullptr);
    catalogue->execScript("CREATE TABLE t (n INTEGER, b BLOB)");
    for (int i = 0; i < 600; ++i) catalogue->exec("INSERT INTO t VALUES (?, zeroblob(4000))", {Value(int64_t{i})});
    catalogue->checkpointer()->waitIdle();
    EXPECT_GE(catalogue->checkpointer()->backgroundCheckpoints(), 1);
    EXPECT_EQ(catalogue->checkpointer()->inlineCheckpoints(), 0);
    catalogue.reset();
    EXPECT_FALSE(fs::exists(path + "-wal"));
    auto again = SqliteDatabase::open(path, session.id());
    EXPECT_EQ(again->scalar("SELECT count(*) FROM t").toInt(), 600);
}

} // namespace

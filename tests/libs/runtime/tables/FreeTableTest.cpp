/*
 * These tests exercise FreeTable, a table kept in one SQLite file, from creation through reading,
 * deleting, packing and selecting. Each test works on a path in its own temporary directory,
 * usually with create first, then open, then calls on the opened object. Locking and interrupted
 * creation are tested with forked children, since a lock's release at process end and a kill at a
 * given step can only be seen from another process. A create hook, set inside the child alone,
 * stops or kills it at a chosen step. The parent then checks what is left at the path.
 */
#include "FreeTable.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include "errorNumber.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace bk;

namespace {

// Gives every test a new directory, so tables, journals and leftovers of one test cannot reach
// another.
class FreeTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/wexmora-ft-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // The base name matters: the cursor alias expected in the round trip test is "log", taken
        // from this file name.
        path = (dir / "log.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }


    std::filesystem::path dir;
    std::string path;
};

// Rows in the tests that use this schema are given by position, so a change in the field order
// means changing their values too.
const char* kSchema = "name C(10), note M, price N(10,2), qty I, ok L, day D, stamp T, fee Y";

} // namespace

TEST_F(FreeTableTest, RoundTripKeepsTypesAndWidthsAcrossReopen)
{
    const Schema schema = Schema::parse(kSchema);
    struct Case {
        const char* name;
        std::vector<Value> in;
        std::vector<Value> want;
    };
    // The wanted values show what storing does: 3.14159 in N(10,2) becomes 3.14, 9.9 in an integer
    // field becomes 9, a text of 15 characters is cut to 10, and -2.5 in currency becomes -25000
    // units. Null stays null and is distinct from the empty value of its type.
    const Case cases[] = {
        {"values",
         {"ab", "memo keeps blanks  ", 3.14159, int64_t{-7}, true, Date::fromYmd(2024, 2, 29),
          DateTime::fromParts(1999, 12, 31, 23, 59, 58), Currency::fromUnits(12345)},
         {"ab        ", "memo keeps blanks  ", 3.14, int64_t{-7}, true, Date::fromYmd(2024, 2, 29),
          DateTime::fromParts(1999, 12, 31, 23, 59, 58), Currency::fromUnits(12345)}},
        {"empty values",
         {"", "", 0.0, int64_t{0}, false, Date{}, DateTime{}, Currency{}},
         {"          ", "", 0.0, int64_t{0}, false, Date{}, DateTime{}, Currency{}}},
        {"nulls",
         {Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()},
         {Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()}},
        {"converted on the way in",
         {"longer than ten", "x", int64_t{5}, 9.9, false, DateTime::fromParts(2020, 1, 2, 3, 4, 5),
          Date::fromYmd(2020, 1, 2), -2.5},
         {"longer tha", "x", 5.0, int64_t{9}, false, Date::fromYmd(2020, 1, 2),
          DateTime::fromParts(2020, 1, 2), Currency::fromUnits(-25000)}},
    };

    FreeTable::create(path, schema);
    {
        // The table is closed at the end of this block, so the values checked below come from the
        // file and not from the object that wrote them.
        auto t = FreeTable::open(path);
        for (const auto& c : cases) t->append(c.in);
    }
    auto t = FreeTable::open(path);
    EXPECT_EQ(t->schema(), schema);
    EXPECT_EQ(t->schema()[0].width, 10);
    EXPECT_EQ(t->schema()[2].decimals, 2);
    auto cur = t->read();
    ASSERT_EQ(cur->reccount(), static_cast<int64_t>(std::size(cases)));
    EXPECT_EQ(cur->alias(), "log");
    for (std::size_t r = 0; r < std::size(cases); ++r) {
        SCOPED_TRACE(cases[r].name);
        for (std::size_t i = 0; i < schema.size(); ++i) {
            SCOPED_TRACE(schema[i].name);
            // Records count from 1 and fields from 0, hence r + 1 beside a plain i.
            EXPECT_EQ(cur->value(static_cast<RecNo>(r + 1), static_cast<int>(i)), cases[r].want[i]);
        }
    }
}

TEST_F(FreeTableTest, AppendFillsMissingFieldsWithEmptyValues)
{
    FreeTable::create(path, Schema::parse("name C(5), qty I, day D"));
    auto t = FreeTable::open(path);
    Record rec;
    // A Record is matched to the fields by name in any case, and a name the table does not have is
    // passed over without an error.
    rec.set("Qty", int64_t{4});
    rec.set("unknown", "ignored");
    EXPECT_EQ(t->append(rec), 1);
    // A vector is matched by position and may be shorter than the schema; the remaining fields get
    // the empty value of their type, not null.
    EXPECT_EQ(t->append(std::vector<Value>{"x"}), 2);

    auto cur = t->read();
    EXPECT_EQ(cur->value(1, 0), Value("     "));
    EXPECT_EQ(cur->value(1, 1), Value(int64_t{4}));
    EXPECT_EQ(cur->value(1, 2), Value(Date{}));
    EXPECT_EQ(cur->value(2, 0), Value("x    "));
    EXPECT_EQ(cur->value(2, 1), Value(int64_t{0}));
}

TEST_F(FreeTableTest, DeletedRowsStayUntilPack)
{
    FreeTable::create(path, Schema::parse("name C(5), qty I"));
    auto t = FreeTable::open(path, true);
    for (const char* n : {"a", "bbbbb", "c"}) t->append(std::vector<Value>{n, int64_t{1}});

    EXPECT_EQ(t->deleteWhere("name", "bbbbbb"), 0) << "not cut to the width before comparing";
    // The count covers rows that were really marked by this call: 99 does not exist, so only
    // record 2 counts.
    EXPECT_EQ(t->deleteRecords({2, 99}), 1);
    EXPECT_EQ(t->deleteRecords({2}), 0) << "already deleted";
    EXPECT_EQ(t->deleteWhere("NAME", "c"), 1) << "padded text matches its trimmed form";
    // A null matches no row, not even by way of the empty value.
    EXPECT_EQ(t->deleteWhere("qty", Value()), 0);
    // reccount includes rows marked as deleted, while recnos and read leave them out unless passed
    // true.
    EXPECT_EQ(t->reccount(), 3);
    EXPECT_EQ(t->recnos(), std::vector<int64_t>{1});
    EXPECT_EQ(t->read()->reccount(), 1);

    auto all = t->read(true);
    ASSERT_EQ(all->reccount(), 3);
    EXPECT_FALSE(all->isDeleted(1));
    EXPECT_TRUE(all->isDeleted(2));
    EXPECT_TRUE(all->isDeleted(3));

    t->pack();
    EXPECT_EQ(t->reccount(), 1);
    // Even with deleted rows asked for, only record 1 is left, so the marked rows are really gone
    // after pack.
    EXPECT_EQ(t->recnos(true), std::vector<int64_t>{1});
    EXPECT_EQ(t->append(std::vector<Value>{"d"}), 4) << "record numbers are not reused";
}

TEST_F(FreeTableTest, FaultsAreRuntimeErrors)
{
    FreeTable::create(path, Schema::parse("name C(5)"));
    const std::string junk = (dir / "junk.db").string();
    std::ofstream(junk) << "not a database, just text\n";

    struct Case {
        const char* name;
        std::function<void()> call;
        int error;
    };
    // This path serves both the open that must fail and the creates that must be refused, so it
    // has to stay absent throughout; the check after the loop relies on that.
    const std::string missing = (dir / "missing.db").string();
    // Creating over an existing table is refused here because the fields differ; with the same
    // fields the call succeeds and keeps the table, as a later test shows. The name with a quote
    // in it is put into a Field directly, so it is create that has to refuse it and not the
    // parser.
    const Case cases[] = {
        {"open missing", [&] { FreeTable::open(missing); }, err::FileNotFound},
        {"create over existing", [&] { FreeTable::create(path, Schema::parse("x I")); }, err::FileAccessDenied},
        {"open non-table", [&] { FreeTable::open(junk); }, err::InvalidOperation},
        {"field name not an identifier",
         [&] { FreeTable::create(missing, Schema({Field{"A\"B", FieldType::Integer, 4}})); }, err::InvalidArgument},
        {"reserved field name", [&] { FreeTable::create(missing, Schema::parse("_recno I")); }, err::InvalidArgument},
        {"no fields", [&] { FreeTable::create(missing, Schema()); }, err::NoFields},
        {"too many values", [&] { FreeTable::open(path)->append(std::vector<Value>{"a", "b"}); }, err::InvalidArgument},
        {"wrong type", [&] { FreeTable::open(path)->append(std::vector<Value>{1.5}); }, err::DataTypeMismatch},
        {"unknown field", [&] { FreeTable::open(path)->deleteWhere("nope", "a"); }, err::FieldNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bk::test::errorNumber(c.call), c.error);
    }
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a refused create leaves no file";

    try {
        FreeTable::open(missing);
    } catch (const bkRuntimeError& e) {
        EXPECT_EQ(e.message(), "File '" + missing + "' does not exist.");
    }
}

TEST_F(FreeTableTest, OverwriteReplacesTableUnlessInUse)
{
    FreeTable::create(path, Schema::parse("name C(5)"));
    FreeTable::open(path)->append(std::vector<Value>{"a"});
    {
        // Even a shared open blocks replacement, so a table cannot be swapped away under a reader.
        // Once the holder is gone, the same call replaces fields and rows alike.
        auto holder = FreeTable::open(path);
        EXPECT_EQ(bk::test::errorNumber([&] { FreeTable::create(path, Schema::parse("qty I"), true); }), err::FileInUse);
    }
    FreeTable::create(path, Schema::parse("qty I"), true);
    auto t = FreeTable::open(path);
    EXPECT_EQ(t->schema(), Schema::parse("qty I"));
    EXPECT_EQ(t->reccount(), 0);
}

TEST_F(FreeTableTest, OpensConflictByLockMode)
{
    FreeTable::create(path, Schema::parse("name C(5)"));
    struct Case {
        bool firstExclusive;
        bool secondExclusive;
        bool refused;
    };
    // Only two shared opens go together; an exclusive one on either side is refused.
    const Case cases[] = {
        {false, false, false},
        {false, true, true},
        {true, false, true},
        {true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "first exclusive " << c.firstExclusive << ", second exclusive "
                                          << c.secondExclusive);
        auto first = FreeTable::open(path, c.firstExclusive);
        try {
            // The second table lives only inside the try block, so just the first one is still
            // open afterwards.
            auto second = FreeTable::open(path, c.secondExclusive);
            EXPECT_FALSE(c.refused);
        } catch (const bkRuntimeError& e) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(e.number(), err::FileInUse);
            EXPECT_EQ(e.message(), "File is in use: " + path);
        }
        // The first table must be closed before the exclusive open below, which would otherwise be
        // refused by this test's own lock.
        first.reset();
        EXPECT_NO_THROW(FreeTable::open(path, true)) << "closing releases the lock";
    }
}

TEST_F(FreeTableTest, SharedOpensBothWrite)
{
    FreeTable::create(path, Schema::parse("name C(5)"));
    auto a = FreeTable::open(path);
    auto b = FreeTable::open(path);
    // Both objects work on the same file: record numbers run on from one to the other, and each
    // sees the other's appends and deletions at its next call.
    EXPECT_EQ(a->append(std::vector<Value>{"a"}), 1);
    EXPECT_EQ(b->append(std::vector<Value>{"b"}), 2);
    EXPECT_EQ(a->read()->reccount(), 2);
    EXPECT_EQ(b->deleteRecords({1}), 1);
    EXPECT_EQ(a->recnos(), std::vector<int64_t>{2});
}

TEST_F(FreeTableTest, LockOfAnotherProcessIsFreedWhenItEnds)
{
    FreeTable::create(path, Schema::parse("name C(5)"));
    for (bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "child killed" : "child exits");
        // The child reports through ready that it holds the table, and waits on release until the
        // parent lets it go.
        int ready[2], release[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(release), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            // The child must drop its own copy of the write end. While it held one, its read below
            // would never see the end of the pipe, and it would wait forever.
            close(release[1]);
            char status = 'R';
            try {
                auto t = FreeTable::open(path, true);
                (void)!write(ready[1], &status, 1);
                // Nothing is ever sent here: the read returns when the parent closes its end, and
                // the table is then closed normally as the block is left.
                char c;
                (void)!read(release[0], &c, 1);
            } catch (...) {
                status = 'E';
                (void)!write(ready[1], &status, 1);
            }
            // _exit ends the child at once, so it does not run on into the parent's remaining
            // tests or its exit handlers.
            _exit(0);
        }
        // With this copy closed, a child that dies before reporting makes the read below return 0
        // instead of blocking.
        close(ready[1]);
        close(release[0]);
        char status = 0;
        ASSERT_EQ(read(ready[0], &status, 1), 1);
        ASSERT_EQ(status, 'R') << "the child could not open the table";

        EXPECT_EQ(bk::test::errorNumber([&] { FreeTable::open(path, true); }), err::FileInUse);
        EXPECT_EQ(bk::test::errorNumber([&] { FreeTable::open(path, false); }), err::FileInUse);

        // The local variable hides the function of the same name, so the signal is sent through
        // ::kill.
        if (kill)
            ::kill(pid, SIGKILL);
        else
            close(release[1]);
        int ws = 0;
        // Waiting comes before the next open: only after the child has ended is its lock sure to
        // be released.
        ASSERT_EQ(waitpid(pid, &ws, 0), pid);
        EXPECT_EQ(kill, WIFSIGNALED(ws));
        if (kill) close(release[1]);
        close(ready[0]);

        EXPECT_NO_THROW(FreeTable::open(path, true));
    }
}

namespace {

// Runs the body in a child process; answers its wait status. The child ends
// with the error number the body raised (0 when none) as its exit code.
int inChild(const std::function<void()>& body)
{
    const pid_t pid = fork();
    // Any error becomes exit code 1, as an exit status keeps only eight bits of a number. _exit
    // also keeps the child from returning into the test.
    if (pid == 0) _exit(bk::test::errorNumber(body) == 0 ? 0 : 1);
    int ws = 0;
    waitpid(pid, &ws, 0);
    return ws;
}

using Step = FreeTable::CreateStep;

// A child that creates the table and waits at one step of it until told
// to go on: what another process does in between is then in no doubt.
class PausedCreator {
public:
    // Returns once the child has either reached the step or ended; paused tells which. Should the
    // socket pair fail, no child exists and paused stays false.
    PausedCreator(const std::string& path, const Schema& schema, Step at)
    {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ends[0]);
            const int fd = ends[1];
            // The hook is set after the fork, so it exists in the child's memory only and creates
            // in the parent run without a stop.
            FreeTable::setCreateHook([fd, at](Step s, const std::string&) {
                // At the chosen step the child sends one byte and then blocks until finish
                // answers. Other steps pass straight through.
                if (s != at) return;
                char c = 'S';
                (void)!write(fd, &c, 1);
                (void)!read(fd, &c, 1);
            });
            _exit(bk::test::errorNumber([&] { FreeTable::create(path, schema); }) == 0 ? 0 : 1);
        }
        // With the child's end closed here, a child that ends without
        // pausing is seen at once.
        close(ends[1]);
        m_fd = ends[0];
        char c = 0;
        // One byte means the child is waiting at its step; a read of 0 means it ended first.
        m_paused = read(m_fd, &c, 1) == 1;
    }
    // Covers a test that leaves early through a failed ASSERT: the child is still released and
    // waited for, not left blocked.
    ~PausedCreator()
    {
        if (m_pid > 0) finish();
    }
    // A copy would wait for the same child and close the same descriptor a second time.
    PausedCreator(const PausedCreator&) = delete;
    PausedCreator& operator=(const PausedCreator&) = delete;

    bool paused() const { return m_paused; }
    // Lets the child finish; answers its exit code (0: its create succeeded).
    int finish()
    {
        (void)!send(m_fd, "G", 1, MSG_NOSIGNAL);
        // MSG_NOSIGNAL in the send above keeps a child that is already gone from ending the test
        // with SIGPIPE; its status can still be collected here.
        int ws = 0;
        waitpid(m_pid, &ws, 0);
        // Marks the child as collected, so the destructor does not call finish again. A second
        // direct call would wait for the wrong process and has to be avoided.
        m_pid = -1;
        close(m_fd);
        // -1 stands for a child ended by a signal, which no normal exit code can equal.
        return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    }

private:
    int m_fd = -1;
    pid_t m_pid = -1;
    bool m_paused = false;
};

} // namespace

// Whatever moment a kill strikes, the next start finds at the path either
// the table that was there before or the whole new one, never a part.
TEST_F(FreeTableTest, KillDuringCreateLeavesTheOldTableOrTheWholeNewOne)
{
    const Schema schema = Schema::parse("name C(5), qty I");
    const Schema oldSchema = Schema::parse("old C(4)");
    for (bool replacing : {false, true}) {
        for (Step step : {Step::Started, Step::HalfWritten, Step::Written, Step::InPlace}) {
            SCOPED_TRACE(::testing::Message() << (replacing ? "replacing, " : "new, ") << "step " << int(step));
            // Each round starts from an empty directory, so what a killed create left behind
            // cannot affect the next step's result.
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            if (replacing) {
                FreeTable::create(path, oldSchema);
                // The row lets the check below tell the untouched old table from one that was
                // merely made again with the old fields.
                FreeTable::open(path)->append(std::vector<Value>{"kept"});
            }
            const int ws = inChild([&] {
                FreeTable::setCreateHook([step](Step s, const std::string&) {
                    // SIGKILL cannot be caught, so no destructor or cleanup code runs, just as in
                    // a sudden end of the process.
                    if (s == step) raise(SIGKILL);
                });
                FreeTable::create(path, schema, replacing);
            });
            ASSERT_TRUE(WIFSIGNALED(ws) && WTERMSIG(ws) == SIGKILL) << "the child was not stopped";

            // The new table may be seen at the path only from InPlace on; at the three earlier
            // steps the path still shows what was there before.
            const bool madeNew = step == Step::InPlace;
            EXPECT_EQ(std::filesystem::exists(path), replacing || madeNew);
            // With nothing at the path, an ordinary create must succeed despite whatever the
            // killed one left in the directory.
            if (!std::filesystem::exists(path)) FreeTable::create(path, schema);
            std::unique_ptr<FreeTable> t;
            ASSERT_NO_THROW(t = FreeTable::open(path));
            if (replacing && !madeNew) {
                EXPECT_EQ(t->schema(), oldSchema);
                EXPECT_EQ(t->read()->reccount(), 1);
            } else {
                EXPECT_EQ(t->schema(), schema);
                EXPECT_EQ(t->reccount(), 0);
                // Record number 1 shows that the new table is not just readable but empty and
                // writable.
                EXPECT_EQ(t->append(std::vector<Value>{"new", int64_t{1}}), 1);
            }
        }
    }
}

// Two processes make the same table: the one that comes second keeps the
// first one's table with its rows; one of other fields is refused.
TEST_F(FreeTableTest, SecondCreatorKeepsTheTableTheFirstPutInPlace)
{
    const Schema schema = Schema::parse("name C(5), qty I");
    const struct {
        const char* name;
        Step othersMoment;  // where this creator is when the other one makes its table
        const char* othersFields;
        int exitCode;  // of this creator
    } cases[] = {
        {"while it builds", Step::Written, "name C(5), qty I", 0},
        {"as it starts", Step::Started, "name C(5), qty I", 0},
        {"of other fields while it builds", Step::Written, "other I", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const Schema others = Schema::parse(c.othersFields);
        PausedCreator creator(path, schema, c.othersMoment);
        ASSERT_TRUE(creator.paused());
        // Runs in this process while the child is held at its step, so the order of the two
        // creates is fixed. The empty vector appends a row of empty values, whose survival is
        // checked below.
        ASSERT_EQ(bk::test::errorNumber([&] {
                      FreeTable::create(path, others);
                      FreeTable::open(path)->append(std::vector<Value>{});
                  }),
                  0);
        // Exit code 0 means the late creator accepted the table it found, although its own was not
        // the one put in place.
        EXPECT_EQ(creator.finish(), c.exitCode);
        auto t = FreeTable::open(path);
        // In the refused case too, the table at the path stays that of the other creator.
        EXPECT_EQ(t->schema(), others);
        EXPECT_EQ(t->reccount(), 1) << "the first creator's row is kept";
    }

    // Found in place before the call began: the same, without a word.
    EXPECT_EQ(bk::test::errorNumber([&] { FreeTable::create(path, Schema::parse("other I")); }), 0);
    EXPECT_EQ(FreeTable::open(path)->reccount(), 1);
}

TEST_F(FreeTableTest, CreatorsStartedTogetherBothEndWithTheOneTable)
{
    const Schema schema = Schema::parse("name C(5), qty I");
    PausedCreator first(path, schema, Step::Written);
    PausedCreator second(path, schema, Step::Written);
    // Both children have built their table and neither has put it in place yet. Releasing them one
    // after the other makes the second meet the first one's table at the last moment.
    ASSERT_TRUE(first.paused() && second.paused());
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(second.finish(), 0);
    auto t = FreeTable::open(path);
    EXPECT_EQ(t->schema(), schema);
    EXPECT_EQ(t->reccount(), 0);
}

namespace {

// A writer killed while its changes were already going into the file: the
// table's journal is left beside it, and the next open rolls it back.
void leaveHotJournal(const std::string& path)
{
    const int ws = inChild([&] {
        sqlite3* db = nullptr;
        // Opened through SQLite directly, since the test needs control over the cache and must
        // leave the transaction open.
        sqlite3_open(path.c_str(), &db);
        // A cache of one page spills the changes into the file before the commit.
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN", nullptr, nullptr, nullptr);
        // Each row holds 8000 hex characters, about 400,000 in all, far more than a single cached
        // page can keep back.
        for (int i = 0; i < 50; ++i)
            sqlite3_exec(db, "INSERT INTO data(\"name\") VALUES(hex(randomblob(4000)))", nullptr, nullptr, nullptr);
        // Killed before a commit or rollback, the process leaves the journal that tells SQLite how
        // to undo the spilled pages.
        raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(ws));
    // A size above 512 bytes shows that the journal holds page records beyond its header, so there
    // is something to roll back.
    ASSERT_GT(std::filesystem::file_size(path + "-journal"), 512u);
}

} // namespace

// A journal belongs to the file it was written for: it goes with the file
// set aside, and one left where no table stands is not rolled back into a
// new table made there.
TEST_F(FreeTableTest, JournalGoesWithTheTableSetAsideAndNeverIntoANewOne)
{
    const Schema schema = Schema::parse("name C(5)");
    const std::string aside = (dir / "log.db.damaged").string();
    for (bool setAside : {true, false}) {
        SCOPED_TRACE(setAside ? "set aside" : "file removed by hand");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        FreeTable::create(path, schema);
        FreeTable::open(path)->append(std::vector<Value>{"old"});
        leaveHotJournal(path);
        if (setAside) {
            EXPECT_TRUE(FreeTable::setAside(path, aside));
            // The journal must leave together with its table: the set-aside copy needs it to undo
            // the unfinished inserts, which the single row found there confirms.
            EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
            auto kept = FreeTable::open(aside);
            EXPECT_EQ(kept->read()->reccount(), 1) << "rolled back to its one row";
        } else {
            // Removes the table alone and leaves its journal at the path, where the next create
            // has to cope with it.
            std::filesystem::remove(path);
        }
        FreeTable::create(path, schema);
        std::unique_ptr<FreeTable> t;
        ASSERT_NO_THROW(t = FreeTable::open(path));
        // Old pages rolled back into the new file would bring back the old row, or leave a file
        // that does not open.
        EXPECT_EQ(t->reccount(), 0);
    }
}

TEST_F(FreeTableTest, SetAsideRefusesATableInUseOrATakenName)
{
    const std::string aside = (dir / "aside.db").string();
    FreeTable::create(path, Schema::parse("name C(5)"));
    {
        auto holder = FreeTable::open(path);
        // Setting aside needs the table to itself, so even a shared open stops it.
        EXPECT_EQ(bk::test::errorNumber([&] { FreeTable::setAside(path, aside); }), err::FileInUse);
    }
    std::ofstream(aside) << "taken";
    // An existing file at the target is never overwritten, and the refusal leaves the table where
    // it was.
    EXPECT_EQ(bk::test::errorNumber([&] { FreeTable::setAside(path, aside); }), err::FileAccessDenied);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(aside);
    EXPECT_TRUE(FreeTable::setAside(path, aside));
    EXPECT_FALSE(std::filesystem::exists(path));
    // An absent table is answered with false and not with an error, unlike the two refusals above.
    EXPECT_FALSE(FreeTable::setAside(path, aside)) << "nothing left to set aside";
    EXPECT_NO_THROW(FreeTable::open(aside));
}

TEST_F(FreeTableTest, SelectBindsEveryValueAndSkipsDeletedRows)
{
    FreeTable::create(path, Schema::parse(kSchema));
    auto t = FreeTable::open(path);
    // Later than the bound of 1 March used below, so rows with this stamp must not match it.
    const Value may(DateTime::fromParts(2024, 5, 1));
    t->append({Value("it's"), Value("memo 1"), Value(1.5), Value(int64_t(1)), Value(false), Value(Date{}), may});
    // Has the same name as the first row and is deleted below, so a select by that name must find
    // one row and not two.
    const int64_t gone = t->append({Value("it's"), Value("memo 2"), Value(2.5), Value(int64_t(2)), Value(false), Value(Date{}), may});
    t->append({Value("x] .AND."), Value("memo 3"), Value(3.5), Value(int64_t(3)), Value(true), Value(Date{}),
               Value(DateTime::fromParts(2024, 2, 29, 23, 59, 59))});
    t->append({Value("plain"), Value("memo 4"), Value(4.5), Value(int64_t(4)), Value(false), Value(Date{}),
               Value(DateTime::fromParts(2024, 3, 1))});
    t->deleteRecords({gone});

    // Reads field 0 of each record and trims the padding to the field width, so the wanted names
    // can be written short.
    const auto names = [](const std::shared_ptr<Cursor>& c) {
        std::vector<std::string> out;
        for (RecNo r = 1; r <= c->reccount(); ++r) out.push_back(rtrim(c->value(r, 0).text()));
        return out;
    };
    using Names = std::vector<std::string>;
    // Each question mark takes the next value from the list, and each value names the field it is
    // compared with. Values travel apart from the condition text, so the quote in "it's" needs no
    // doubling and "' OR 1=1 --" is merely a name that no row has.
    const struct {
        const char* condition;
        std::vector<FreeTable::Bound> values;
        Names rows;
    } cases[] = {
        {"\"name\" = ?", {{"name", Value("it's")}}, {"it's"}},
        {"\"name\" = ?", {{"name", Value("x] .AND.")}}, {"x] .AND."}},
        {"\"name\" = ?", {{"name", Value("' OR 1=1 --")}}, {}},
        // A text longer than the field is not cut to equal a stored one.
        {"\"name\" = ?", {{"name", Value("x] .AND.  Z")}}, {}},
        {"\"stamp\" < ?", {{"stamp", Value(DateTime::fromParts(2024, 3, 1))}}, {"x] .AND."}},
        {"\"qty\" IN (?, ?)", {{"qty", Value(int64_t(2))}, {"qty", Value(int64_t(4))}}, {"plain"}},
        {"", {}, {"it's", "x] .AND.", "plain"}},
    };
    // The stamp bound is strict: 29 February 23:59:59 matches, but the row stamped exactly 1 March
    // does not. For quantities 2 and 4 only "plain" comes back, as the row with 2 is deleted. An
    // empty condition takes every row not deleted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        const auto rows = t->select({"name", "qty"}, c.condition, c.values);
        EXPECT_EQ(rows->schema().size(), 2u) << "the named fields only";
        EXPECT_EQ(names(rows), c.rows);
    }
    // The same kind of condition works for deleting. It marks the February row alone, which leaves
    // the two names checked next.
    EXPECT_EQ(t->deleteWhere("\"stamp\" < ?", {{"stamp", Value(DateTime::fromParts(2024, 3, 1))}}), 1);
    EXPECT_EQ(names(t->select({"name"}, {}, {})), (Names{"it's", "plain"}));
    EXPECT_THROW(t->select({"nosuch"}, {}, {}), bkRuntimeError);
}

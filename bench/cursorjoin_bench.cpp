// A join of two 8,000-row session cursors in SQL, against the same join of
// two catalogue tables holding the same rows, in the same run. The ratios
// are printed at the end (target: within 1.5x).

#include "DataSession.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace bk;

namespace {

constexpr int kRows = 8000;
const char* kCursorJoin = "SELECT o.sku, o.qty, p.price FROM corders o JOIN cprices p ON p.sku = o.sku";
const char* kTableJoin = "SELECT o.sku, o.qty, p.price FROM torders o JOIN tprices p ON p.sku = o.sku";

// 7919 shares no factor with 8000, so i from 0 to 7999 gives each number once, in scattered order:
// 1 gives SKU7919, 2 gives SKU7838. Each order therefore matches exactly one price, and the join
// has kRows rows.
std::string sku(int i) { return "SKU" + std::to_string((i * 7919) % kRows); }

// Members are destroyed in reverse order: the cursors and the backend go before the session and
// the folder that holds the database file.
struct Fixture {
    benchsupport::TempFolder dir;
    DataSession session;
    std::unique_ptr<SqliteBackend> backend;
    CursorPtr orders, prices;

    Fixture()
    {
        // Makes this session the current one while the cursors are created.
        SessionScope scope(session);
        backend = std::make_unique<SqliteBackend>((dir.path / "join.wxdb").string(), SqliteOptions{}, true);
        backend->createTable({"torders", Schema::parse("sku C(20), qty I").fields(), {}});
        backend->createTable({"tprices", Schema::parse("sku C(20), price N(10,2)").fields(), {}});
        orders = Cursor::create("sku C(20), qty I", "corders");
        prices = Cursor::create("sku C(20), price N(10,2)", "cprices");
        SqliteDatabase& db = backend->connection();
        // All 16,000 inserts share one transaction, which keeps the loading quick; the rows are
        // kept only once commit is reached.
        SqliteDatabase::Transaction tx(db);
        for (int i = 0; i < kRows; ++i) {
            orders->append({Value(sku(i)), Value(i % 50)});
            // Prices are stored in key order while orders come scattered, so the join cannot
            // simply walk both sides in step. Steps of 0.25 fit two decimals exactly.
            prices->append({Value("SKU" + std::to_string(i)), Value(i * 0.25)});
            db.exec("INSERT INTO torders (sku, qty) VALUES (?, ?)", {Value(sku(i)), Value(i % 50)});
            db.exec("INSERT INTO tprices (sku, price) VALUES (?, ?)", {Value("SKU" + std::to_string(i)), Value(i * 0.25)});
        }
        tx.commit();
        // Opened in the session so that the SQL can name them by their aliases, corders and
        // cprices.
        session.open(orders);
        session.open(prices);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double g_tableBest = benchsupport::kNotTimed;
double g_cursorBest = benchsupport::kNotTimed;
double g_taggedBest = benchsupport::kNotTimed;

// The shared body of the three benchmarks; they differ in the SQL, the tags present and the
// variable that keeps the best time.
void join(benchmark::State& state, const char* sql, double& best)
{
    // Fetched before the loop, so that building the fixture on first use is not timed.
    Fixture& f = fixture();
    SessionScope scope(f.session);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto c = f.backend->select(sql, {}, nullptr, "joined");
        benchmark::DoNotOptimize(c);
        if (c->reccount() != kRows) state.SkipWithError("wrong row count");
        // Taken while c still holds the result, so the best time leaves out freeing it; the
        // framework's own figure includes it.
        benchsupport::keepBest(best, t0);
    }
}

void BM_JoinOfTwoTables(benchmark::State& state) { join(state, kTableJoin, g_tableBest); }

void BM_JoinOfTwoCursors(benchmark::State& state)
{
    // Makes sure no tag on the join field helps this run, whatever ran before.
    fixture().prices->deleteTags();
    join(state, kCursorJoin, g_cursorBest);
}

void BM_JoinOfTwoCursorsTagged(benchmark::State& state)
{
    fixture().prices->addTag("sku", "sku");
    join(state, kCursorJoin, g_taggedBest);
    // The fixture is shared, so the tag is taken off again.
    fixture().prices->deleteTags();
}

BENCHMARK(BM_JoinOfTwoTables)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_JoinOfTwoCursors)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_JoinOfTwoCursorsTagged)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!benchsupport::runBenchmarks(argc, argv)) return 1;
    constexpr double kNone = benchsupport::kNotTimed;
    // The table time is the divisor of both ratios, so nothing is printed without it. The cursor
    // figures are each optional, as a filter may leave them out. Times are in seconds, hence the
    // factor 1000.
    if (g_tableBest < kNone) {
        std::printf("%d x %d join: tables %.1f ms", kRows, kRows, g_tableBest * 1000);
        if (g_cursorBest < kNone)
            std::printf(", cursors %.1f ms (%.2fx)", g_cursorBest * 1000, g_cursorBest / g_tableBest);
        if (g_taggedBest < kNone)
            std::printf(", cursors with a tag %.1f ms (%.2fx)", g_taggedBest * 1000, g_taggedBest / g_tableBest);
        std::printf(" (target within 1.5x)\n");
    }
    return 0;
}

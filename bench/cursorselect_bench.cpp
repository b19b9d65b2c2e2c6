// A one-row equality select over a 100,000-row session cursor against the
// same select over a catalogue table holding the same rows, in the same run:
// the cursor without a tag against the table without an index (target:
// within 3x), and the cursor with a tag on the field against the table with
// an index on it (target: within 2x). The ratios are printed at the end.

#include "DataSession.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace bk;

namespace {

constexpr int kRows = 100000;
// One field list for the cursor and both tables, so that all three have the same columns.
const char* kFields = "sku C(20), name C(40), price N(10,2), qty I";

std::string sku(int i) { return "SKU" + std::to_string(i); }

struct Fixture {
    benchsupport::TempFolder dir;
    DataSession session;
    std::unique_ptr<SqliteBackend> backend;
    CursorPtr items;

    Fixture()
    {
        SessionScope scope(session);
        backend = std::make_unique<SqliteBackend>((dir.path / "select.wxdb").string(), SqliteOptions{}, true);
        // Two tables with the same rows: titems stays without an index and has to be scanned,
        // while titemsx gets one below.
        for (const char* table : {"titems", "titemsx"})
            backend->createTable({table, Schema::parse(kFields).fields(), {}});
        items = Cursor::create(kFields, "citems");
        SqliteDatabase& db = backend->connection();
        SqliteDatabase::Transaction tx(db);
        for (int i = 0; i < kRows; ++i) {
            // The same values go to the cursor and to both tables, so every select has the same
            // single row to find.
            const std::vector<Value> row{Value(sku(i)), Value("Product number " + std::to_string(i)),
                                         Value(i * 0.25), Value(i % 50)};
            items->append(row);
            db.exec("INSERT INTO titems (sku, name, price, qty) VALUES (?, ?, ?, ?)", row);
            db.exec("INSERT INTO titemsx (sku, name, price, qty) VALUES (?, ?, ?, ?)", row);
        }
        // Created after the rows are in, so the index is built in one go and not updated with each
        // insert.
        db.exec("CREATE INDEX titemsx_sku ON titemsx (sku)");
        tx.commit();
        // From here on the SQL can refer to the cursor as citems.
        session.open(items);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double g_tableBest = benchsupport::kNotTimed;
double g_indexedBest = benchsupport::kNotTimed;
double g_cursorBest = benchsupport::kNotTimed;
double g_taggedBest = benchsupport::kNotTimed;

// Each iteration looks up another key, spread over the whole cursor.
void selectOne(benchmark::State& state, const char* table, double& best)
{
    Fixture& f = fixture();
    SessionScope scope(f.session);
    // A table name cannot be a bound parameter, so it is joined into the text; the key is bound,
    // and the text stays the same for every lookup.
    const std::string sql = std::string("SELECT sku, name, price, qty FROM ") + table + " WHERE sku = ?";
    // Starts anew with each call, so all four benchmarks go through the same sequence of keys.
    int i = 0;
    for (auto _ : state) {
        // The first key is SKU7919 and the thirteenth SKU2947 (102947 % 100000). The key is made
        // before the clock is read, so the best time covers the select alone.
        const Value key(sku((++i * 7919) % kRows));
        const auto t0 = std::chrono::steady_clock::now();
        auto c = f.backend->select(sql, {key}, nullptr, "found");
        benchmark::DoNotOptimize(c);
        benchsupport::keepBest(best, t0);
        // Checked after the time is taken, so the check is not part of it. Keys are unique, so any
        // count but one means a wrong result.
        if (c->reccount() != 1) state.SkipWithError("not one row found");
    }
}

void BM_SelectFromTable(benchmark::State& state) { selectOne(state, "titems", g_tableBest); }
void BM_SelectFromIndexedTable(benchmark::State& state) { selectOne(state, "titemsx", g_indexedBest); }

void BM_SelectFromCursor(benchmark::State& state)
{
    // A tag left on sku would turn this into the tagged case.
    fixture().items->deleteTags();
    selectOne(state, "citems", g_cursorBest);
}

void BM_SelectFromTaggedCursor(benchmark::State& state)
{
    fixture().items->addTag("sku", "sku");
    selectOne(state, "citems", g_taggedBest);
    // Leaves the shared cursor without tags, as it was before.
    fixture().items->deleteTags();
}

// The scans are reported in milliseconds and the lookups by index or tag in microseconds. The
// stored best times are not affected by these units.
BENCHMARK(BM_SelectFromTable)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_SelectFromCursor)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_SelectFromIndexedTable)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_SelectFromTaggedCursor)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

// Prints one comparison, or nothing if either side was not timed. Times come in seconds and are
// shown in milliseconds with three decimals, so a lookup of 0.00002 s still shows as 0.020 ms.
void printRatio(const char* ours, double oursBest, const char* yardstick, double yardstickBest, const char* target)
{
    if (oursBest == benchsupport::kNotTimed || yardstickBest == benchsupport::kNotTimed) return;
    std::printf("one-row select over %d rows: %s %.3f ms, %s %.3f ms, ratio %.2fx (target within %s)\n", kRows, ours,
                oursBest * 1000, yardstick, yardstickBest * 1000, oursBest / yardstickBest, target);
}

} // namespace

int main(int argc, char** argv)
{
    if (!benchsupport::runBenchmarks(argc, argv)) return 1;
    // Like is compared with like: scan against scan here, tag against index below.
    printRatio("cursor without a tag", g_cursorBest, "table without an index", g_tableBest, "3x");
    printRatio("cursor with a tag", g_taggedBest, "table with an index", g_indexedBest, "2x");
    return 0;
}

// Filling a cursor from a native select over a 100,000-row catalogue table,
// against the sqlite3 command line tool's own CSV export of the same select
// on the same file. The ratio is printed at the end (target: within 2x).

#include "DataSession.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"
#include "Sqlite3CsvRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

using namespace bk;

namespace {

constexpr int kRows = 100000;
const char* kSelect = "SELECT pk, sku, name, qty, price, added, active FROM products";

struct Fixture {
    std::filesystem::path dir;
    std::string path;
    DataSession session;
    std::unique_ptr<SqliteBackend> backend;

    Fixture()
    {
        // mkdtemp writes the generated name over the X's, so the template must be a writable array
        // and not a literal.
        char tmpl[] = "/tmp/wexmora-bench-XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        dir = tmpl;
        path = (dir / "riRadUdira.wxdb").string();
        SessionScope scope(session);
        backend = std::make_unique<SqliteBackend>(path, SqliteOptions{}, true);
        backend->createTable({"products",
                              Schema::parse("sku C(20), name C(40), qty N(10,2), price Y, added D, active L").fields(),
                              {}});
        SqliteDatabase& db = backend->connection();
        // One transaction covers all rows; without it each insert would be committed on its own,
        // which is far slower.
        SqliteDatabase::Transaction tx(db);
        // Row 5 gets qty 1.25, the date 2020-06-06 and active false. The day never passes 28, so
        // it is valid in every month.
        for (int i = 0; i < kRows; ++i)
            db.exec("INSERT INTO products (sku, name, qty, price, added, active) VALUES (?, ?, ?, ?, ?, ?)",
                    {Value("SKU" + std::to_string(i)), Value("Product number " + std::to_string(i)), Value(i * 0.25),
                     Value(Currency::fromUnits(i * 100)), Value(Date::fromYmd(2020 + i % 5, 1 + i % 12, 1 + i % 28)),
                     Value(i % 2 == 0)});
        tx.commit();
        // Runs after the commit, as a checkpoint cannot be made inside the open transaction. It
        // moves the log's contents into the main file, the one whose path the sqlite3 tool is
        // given.
        db.execScript("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    ~Fixture()
    {
        // The backend is destroyed before its directory is removed, and the error_code form keeps
        // remove_all from throwing on a file error inside a destructor.
        backend.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& fixture()
{
    // Built on first use and shared by both benchmarks, so they read the same file.
    static Fixture f;
    return f;
}

double g_cursorBest = benchsupport::kNotTimed;
double g_cliBest = benchsupport::kNotTimed;

void BM_CursorFromSelect(benchmark::State& state)
{
    // Fetched before the loop, so that building the 100,000 rows is not timed.
    Fixture& f = fixture();
    SessionScope scope(f.session);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto c = f.backend->select(kSelect, {}, nullptr, "products");
        benchmark::DoNotOptimize(c);
        if (c->reccount() != kRows) state.SkipWithError("wrong row count");
        benchsupport::keepBest(g_cursorBest, t0);
    }
    benchsupport::countRows(state, kRows);
}

void BM_Sqlite3CliCsv(benchmark::State& state)
{
    benchsupport::sqlite3CsvRun(state, fixture().path, kSelect, kRows, g_cliBest);
}

BENCHMARK(BM_CursorFromSelect)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Sqlite3CliCsv)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runComparing(argc, argv, kRows, g_cursorBest, "cursor fill", g_cliBest, "sqlite3 CSV export",
                                      "2x");
}

// The cursor engine against an in-memory SQLite table doing the same work on
// the same 100,000 rows. Prints each operation's time ratio at the end
// (cursor time / SQLite time: below 1 means the cursor is faster).

#include "Cursor.h"
#include "DataSession.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace bk;

namespace {

// Keys are K and six digits, so every number below this count gives a distinct key of the same
// length, and text order equals number order.
constexpr int kRows = 100000;

struct RowData {
    std::string sku;
    std::string name;
    double price;
    int qty;
};

// The one data set both engines load. It is built once and lives until exit, which the SQLite
// bindings rely on.
const std::vector<RowData>& rows()
{
    static const std::vector<RowData> r = [] {
        std::vector<int> order(kRows);
        std::iota(order.begin(), order.end(), 0);
        // The fixed seed gives the same shuffled key order with each run of the program, so the
        // tag and the index are built from unsorted keys.
        std::mt19937 rng(42);
        std::shuffle(order.begin(), order.end(), rng);
        std::vector<RowData> v;
        v.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            char sku[16], name[32];
            std::snprintf(sku, sizeof sku, "K%06d", order[i]);
            std::snprintf(name, sizeof name, "Item %d", i);
            // Row 99999 gets price 999.63 (3699963 % 100000 = 99963, over 100) and quantity 99.
            // Quantities 0 to 99 repeat evenly, so the filter qty > 50 keeps 49 rows in each
            // hundred, 49,000 in all.
            v.push_back({sku, name, (i * 37 % 100000) / 100.0, i % 100});
        }
        return v;
    }();
    return r;
}

DataSession& session()
{
    static DataSession s;
    return s;
}

CursorPtr makeCursor()
{
    auto c = Cursor::create("sku C(10),name C(20),price N(10,2),qty I", "items");
    for (const auto& r : rows()) c->append({Value(r.sku), Value(r.name), Value(r.price), Value(r.qty)});
    return c;
}

// One tagged cursor serves the seek, skip and locate benchmarks. Its order and filter persist from
// one to the next, so each benchmark must set the order it needs and clear any filter it sets.
CursorPtr& sharedCursor()
{
    static CursorPtr c = [] {
        // The session is complete before this static is, so at exit the cursor is destroyed first
        // and the session after it.
        SessionScope s(session());
        auto cur = makeCursor();
        cur->addTag("sku", "sku");
        return cur;
    }();
    return c;
}

// Owns one connection. Each :memory: connection has a database of its own, which vanishes when the
// connection closes, so a new Db starts with an empty table.
struct Db {
    sqlite3* db = nullptr;
    Db()
    {
        sqlite3_open(":memory:", &db);
        exec("CREATE TABLE items (sku TEXT, name TEXT, price REAL, qty INTEGER)");
    }
    ~Db() { sqlite3_close(db); }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    void fill()
    {
        // One transaction around all the inserts; otherwise each insert would be a transaction of
        // its own and the time would be mostly commits.
        exec("BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO items VALUES (?, ?, ?, ?)", -1, &st, nullptr);
        for (const auto& r : rows()) {
            // SQLITE_STATIC makes SQLite use the caller's text without copying it. That holds here
            // because the strings belong to rows().
            sqlite3_bind_text(st, 1, r.sku.c_str(), static_cast<int>(r.sku.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, r.name.c_str(), static_cast<int>(r.name.size()), SQLITE_STATIC);
            sqlite3_bind_double(st, 3, r.price);
            sqlite3_bind_int(st, 4, r.qty);
            sqlite3_step(st);
            // A statement must be reset before it can be bound and stepped again for the next row.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        exec("COMMIT");
    }
};

Db& sharedDb()
{
    static Db d = [] {
        Db x;
        x.fill();
        // The counterpart of the sku tag on the shared cursor.
        x.exec("CREATE INDEX items_sku ON items (sku)");
        return x;
    }();
    return d;
}

// Both engines look up the same 1,000 keys in the same order, thanks to the fixed seed. Every key
// exists, since rows() holds each number below kRows once; a key may occur twice in the list.
std::vector<std::string> seekKeys()
{
    std::vector<std::string> keys;
    std::mt19937 rng(7);
    for (int i = 0; i < 1000; ++i) {
        char sku[16];
        std::snprintf(sku, sizeof sku, "K%06d", static_cast<int>(rng() % kRows));
        keys.push_back(sku);
    }
    return keys;
}

// ---- append ----

void Cursor_Append(benchmark::State& state)
{
    SessionScope s(session());
    // Creating, filling and freeing the cursor are all timed, as opening, filling and closing the
    // database are in SQLite_Append.
    for (auto _ : state) benchmark::DoNotOptimize(makeCursor());
    state.SetItemsProcessed(state.iterations() * kRows);
}

void SQLite_Append(benchmark::State& state)
{
    for (auto _ : state) {
        Db d;
        d.fill();
        benchmark::DoNotOptimize(d.db);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// ---- tag build ----

void Cursor_TagBuild(benchmark::State& state)
{
    SessionScope s(session());
    // Filled before the loop, so that only addTag is timed.
    auto c = makeCursor();
    for (auto _ : state) c->addTag("sku", "sku");
    state.SetItemsProcessed(state.iterations() * kRows);
}

void SQLite_TagBuild(benchmark::State& state)
{
    Db d;
    d.fill();
    for (auto _ : state) {
        d.exec("CREATE INDEX t_sku ON items (sku)");
        // The index must go before the next round, or CREATE INDEX would fail on the existing
        // name. The pause keeps the drop out of the measured time.
        state.PauseTiming();
        d.exec("DROP INDEX t_sku");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// ---- seek ----

void Cursor_Seek(benchmark::State& state)
{
    SessionScope s(session());
    auto& c = sharedCursor();
    c->setOrder("sku");
    const auto keys = seekKeys();
    // Converted to Value ahead of the loop so that the conversion is not timed with the seek.
    std::vector<Value> values(keys.begin(), keys.end());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c->seek(values[i++ % values.size()]));
        // Reads a field of the row found, as the SQLite side reads the name column.
        benchmark::DoNotOptimize(c->get(1));
    }
}

void SQLite_Seek(benchmark::State& state)
{
    auto& d = sharedDb();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.db, "SELECT name FROM items WHERE sku = ? LIMIT 1", -1, &st, nullptr);
    const auto keys = seekKeys();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& k = keys[i++ % keys.size()];
        sqlite3_bind_text(st, 1, k.c_str(), static_cast<int>(k.size()), SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(st));
        // The text pointer is valid only until the statement is stepped or reset, so the column is
        // read before sqlite3_reset.
        benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// ---- skip over a filter, in index order ----

void Cursor_SkipFiltered(benchmark::State& state)
{
    SessionScope s(session());
    auto& c = sharedCursor();
    c->setOrder("sku");
    c->setFilter("qty > 50");
    // Counts the rows really visited over all iterations; the filter lets through fewer than kRows
    // in each pass.
    int64_t n = 0;
    for (auto _ : state) {
        for (c->goTop(); !c->eof(); c->skip()) {
            benchmark::DoNotOptimize(c->get(3));
            ++n;
        }
    }
    // The cursor is shared, so a filter left on would change what later benchmarks see.
    c->setFilter("");
    state.SetItemsProcessed(n);
}

void SQLite_SkipFiltered(benchmark::State& state)
{
    auto& d = sharedDb();
    sqlite3_stmt* st = nullptr;
    // ORDER BY sku gives the same row order as the cursor's sku tag.
    sqlite3_prepare_v2(d.db, "SELECT qty FROM items WHERE qty > 50 ORDER BY sku", -1, &st, nullptr);
    int64_t n = 0;
    for (auto _ : state) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
            ++n;
        }
        // Rewinds the finished query so that the next iteration starts again at the first row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(n);
}

// ---- locate with an expression (a full scan: the match is the last row) ----

void Cursor_Locate(benchmark::State& state)
{
    SessionScope s(session());
    auto& c = sharedCursor();
    // With no order set the scan follows the order of appending, where Item 99999 comes last. In
    // sku order that row would stand wherever the shuffle put its key, and the scan could end
    // early.
    c->setOrder("");
    for (auto _ : state) benchmark::DoNotOptimize(c->locate("upper(name) = 'ITEM 99999' .and. qty = 99"));
    state.SetItemsProcessed(state.iterations() * kRows);
}

void SQLite_Locate(benchmark::State& state)
{
    auto& d = sharedDb();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.db, "SELECT rowid FROM items WHERE upper(name) = 'ITEM 99999' AND qty = 99 LIMIT 1", -1,
                       &st, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sqlite3_step(st));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The names matter: main pairs Cursor_X with SQLite_X by the text after the underscore, so a new
// pair needs the same ending and an entry in main's list.
BENCHMARK(Cursor_Append)->Unit(benchmark::kMillisecond);
BENCHMARK(SQLite_Append)->Unit(benchmark::kMillisecond);
BENCHMARK(Cursor_TagBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(SQLite_TagBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(Cursor_Seek)->Unit(benchmark::kMicrosecond);
BENCHMARK(SQLite_Seek)->Unit(benchmark::kMicrosecond);
BENCHMARK(Cursor_SkipFiltered)->Unit(benchmark::kMillisecond);
BENCHMARK(SQLite_SkipFiltered)->Unit(benchmark::kMillisecond);
BENCHMARK(Cursor_Locate)->Unit(benchmark::kMillisecond);
BENCHMARK(SQLite_Locate)->Unit(benchmark::kMillisecond);

// Remembers each run's time per iteration so that the pairs can be compared.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Nanoseconds per iteration by benchmark name. A repeated run overwrites the earlier one.
    std::map<std::string, double> nsPerIteration;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Only plain measured runs are kept, not aggregates such as mean or median. The adjusted
        // time is in the unit chosen at registration, so 2.5 in a millisecond benchmark is stored
        // as 2,500,000 ns.
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                nsPerIteration[r.benchmark_name()] = r.GetAdjustedRealTime() * unitFactor(r.time_unit);
    }

private:
    static double unitFactor(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kNanosecond: return 1;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kSecond: return 1e9;
        }
        return 1;
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-14s %14s %14s %8s\n", "operation", "cursor", "sqlite", "ratio");
    for (const char* op : {"Append", "TagBuild", "Seek", "SkipFiltered", "Locate"}) {
        auto c = reporter.nsPerIteration.find(std::string("Cursor_") + op);
        auto s = reporter.nsPerIteration.find(std::string("SQLite_") + op);
        // A --benchmark_filter can leave out one half of a pair; without both there is no ratio to
        // print.
        if (c == reporter.nsPerIteration.end() || s == reporter.nsPerIteration.end()) continue;
        std::printf("%-14s %12.0fns %12.0fns %8.2f\n", op, c->second, s->second, c->second / s->second);
    }
    benchmark::Shutdown();
    return 0;
}

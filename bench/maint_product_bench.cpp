// The daily product upkeep over an unchanged catalogue of 20,000 products
// (4,000 of them members of 2,000 families), which saves nothing, against
// a plain loop of the SQLite C API on the same file that runs the same
// per-record selects (the row, its custom fields, its category links,
// its images and, for a family, its members) and reads every column. The
// ratio is printed at the end (target: within 10x).

#include "CatalogBenchWorld.h"
#include "MemberKit.h"
#include "SqliteDatabase.h"
#include "bkwMaintProduct.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

using namespace bk;

namespace {

constexpr int kProducts = 20000;
constexpr int kFamilies = 2000;
constexpr int kRecords = kProducts + kFamilies;

struct Fixture : benchsupport::CatalogBenchWorld {
    Fixture()
    {
        // The job's log goes with the catalogue, not into the folder the bench runs in.
        oApp->set("cXMLPath", Value((dir.path / "").string()));
        {
            SessionScope scope(session);
            SqliteDatabase& db = connection();
            SqliteDatabase::Transaction tx(db);
            for (int f = 1; f <= kFamilies; ++f)
                db.exec("INSERT INTO family (sku, name, active, attribute1Label) VALUES (?1, ?2, 1, 'Color')",
                        {Value("F-" + std::to_string(f)), Value("Family " + std::to_string(f))});
            for (int i = 0; i < kProducts; ++i) {
                const int64_t family = i < 2 * kFamilies ? i / 2 + 1 : 0;
                db.exec("INSERT INTO product (sku, name, active, quantity, fkFamily, description, basePrice) "
                        "VALUES (?1, ?2, 1, ?3, ?4, 'A fine thing', ?5)",
                        {Value("SKU-" + std::to_string(i)), Value("Product " + std::to_string(i)), Value(i % 7),
                         Value(family), Value(Currency::fromUnits(int64_t(i) * 100))});
                if (i % 4 == 0)
                    db.exec("INSERT INTO CatLink (parent, fkParent, fkCategory) VALUES ('PRODUCT', ?1, 1)",
                            {Value(int64_t(i + 1))});
            }
            tx.commit();
        }
        // The first run settles what a new catalogue lacks; the timed runs
        // find nothing to save.
        runJob();
        checkpoint();
    }
    void runJob()
    {
        SessionScope scope(session);
        auto* job = new bkwMaintProduct();
        if (!job->init()) std::abort();
        job->doMaintenance();
        MemberKit::release(job);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double g_jobBest = benchsupport::kNotTimed;
double g_loopBest = benchsupport::kNotTimed;

void BM_ProductUpkeepJob(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f.runJob();
        benchsupport::keepBest(g_jobBest, t0);
    }
    benchsupport::countRows(state, kRecords);
}

// Steps every row of a statement and touches every column.
int64_t drain(sqlite3_stmt* s)
{
    int64_t n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) n += sqlite3_column_bytes(s, c);
    }
    sqlite3_reset(s);
    return n;
}

void BM_SqliteLoop(benchmark::State& state)
{
    const std::string file = fixture().file();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("the catalogue could not be opened");
        return;
    }
    const auto prepare = [db](const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return s;
    };
    sqlite3_stmt* keys[] = {prepare("SELECT pk FROM product ORDER BY pk"), prepare("SELECT pk FROM family ORDER BY pk")};
    sqlite3_stmt* rows[] = {prepare("SELECT * FROM product WHERE pk = ?1"), prepare("SELECT * FROM family WHERE pk = ?1")};
    sqlite3_stmt* fields = prepare("SELECT * FROM CustomField WHERE parent = ?1 AND fkParent = ?2");
    sqlite3_stmt* links = prepare("SELECT * FROM CatLink WHERE parent = ?1 AND fkParent = ?2");
    sqlite3_stmt* images = prepare("SELECT * FROM photo WHERE parent = ?1 AND fk = ?2");
    sqlite3_stmt* members = prepare("SELECT * FROM product WHERE fkFamily > 0 AND fkFamily = ?1");
    int64_t bytes = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int kind = 0; kind < 2; ++kind) {
            const char* parent = kind ? "FAMILY" : "PRODUCT";
            std::vector<int64_t> pks;
            while (sqlite3_step(keys[kind]) == SQLITE_ROW) pks.push_back(sqlite3_column_int64(keys[kind], 0));
            sqlite3_reset(keys[kind]);
            for (const int64_t pk : pks) {
                sqlite3_bind_int64(rows[kind], 1, pk);
                bytes += drain(rows[kind]);
                if (kind) {
                    sqlite3_bind_int64(members, 1, pk);
                    bytes += drain(members);
                }
                for (sqlite3_stmt* s : {fields, links, images}) {
                    sqlite3_bind_text(s, 1, parent, -1, SQLITE_STATIC);
                    sqlite3_bind_int64(s, 2, pk);
                    bytes += drain(s);
                }
            }
        }
        benchsupport::keepBest(g_loopBest, t0);
    }
    benchmark::DoNotOptimize(bytes);
    for (sqlite3_stmt* s : {keys[0], keys[1], rows[0], rows[1], fields, links, images, members}) sqlite3_finalize(s);
    sqlite3_close(db);
    benchsupport::countRows(state, kRecords);
}

BENCHMARK(BM_ProductUpkeepJob)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SqliteLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    return benchsupport::runComparing(argc, argv, kRecords, g_jobBest, "daily product upkeep, unchanged catalogue",
                                      g_loopBest, "SQLite C-API loop of the same selects", "10x");
}

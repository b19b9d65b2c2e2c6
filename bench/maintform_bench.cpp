// The maintenance form's text filter over 100,000 fetched rows (the rows the
// adapter holds, never queried again) against SQLite's own
// instr(upper(name), ?) over the same rows of the same file. The ratio is
// printed at the end (target: within 2x).

#include "CatalogTransactions.h"
#include "DataSession.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"
#include "bkCursorAdapter.h"
#include "bkMaintForm.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

using namespace bk;

namespace {

// Times setFilter on rows an adapter already holds against an SQL select that looks for the same
// text. One Fixture, built on first use, writes a temporary database, queries it once into the
// adapter and serves both benchmarks. The filter runs under the fixture's session, while the
// SQLite side opens a connection of its own on the same path. Both check for kMatches rows and
// leave their best pass in a global that main hands to runComparing.
constexpr int kRows = 100000;
// "Product number 4242" and 42420 to 42429.
const char* kValue = "NUMBER 4242";
// One plus ten. The space in kValue keeps out numbers such as 14242, and the numbers stop at
// 99999: with a million rows 424200 to 424299 would match too, making 111.
constexpr int kMatches = 11;

class Products : public bkCursorAdapter {
public:
    explicit Products(const std::string& db)
    {
        m_alias = QStringLiteral("products");
        m_tables = QStringLiteral("products");
        m_selectCmd = QStringLiteral("select * from products");
        m_cursorSchema = QStringLiteral("PK I, SKU C(20), NAME C(40)");
        m_cDatabase = QString::fromStdString(db);
    }
};

struct Fixture {
    std::filesystem::path dir;
    std::string path;
    DataSession session;
    Products* adapter = nullptr;

    Fixture()
    {
        char tmpl[] = "/tmp/wexmora-bench-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array.
        if (!mkdtemp(tmpl)) std::abort();
        dir = tmpl;
        path = (dir / "catalogue.wxdb").string();
        SessionScope scope(session);
        {
            SqliteBackend backend(path, SqliteOptions{}, true);
            backend.createTable({"products", Schema::parse("sku C(20), name C(40)").fields(), {}});
            SqliteDatabase& db = backend.connection();
            // One transaction spares a commit for each of the 100,000 inserts.
            SqliteDatabase::Transaction tx(db);
            for (int i = 0; i < kRows; ++i)
                db.exec("INSERT INTO products (sku, name) VALUES (?, ?)",
                        {Value("SKU" + std::to_string(i)), Value("Product number " + std::to_string(i))});
            tx.commit();
        }
        adapter = new Products(path);
        if (!adapter->init() || adapter->query() != kRows) std::abort();
    }
    // The adapter is released while its session is still current, and the folder goes last, after
    // the closing calls. With the error_code overload a failed removal does not throw out of the
    // destructor.
    ~Fixture()
    {
        {
            SessionScope scope(session);
            adapter->release();
            session.closeAll();
        }
        CatalogTransactions::closeAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double g_formBest = benchsupport::kNotTimed;
double g_sqliteBest = benchsupport::kNotTimed;

void BM_FormFilterOverFetchedRows(benchmark::State& state)
{
    Fixture& f = fixture();
    SessionScope scope(f.session);
    const QString condition = bkMaintForm::filterCondition(QString::fromLatin1(kValue), {QStringLiteral("name")});
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f.adapter->setFilter(condition);
        if (f.adapter->nFilterCount() != kMatches) state.SkipWithError("wrong match count");
        benchsupport::keepBest(g_formBest, t0);
        // Clearing the filter is kept out of the timing, so that the next pass again starts from
        // the unfiltered rows.
        state.PauseTiming();
        f.adapter->setFilter(QString());
        state.ResumeTiming();
    }
    benchsupport::countRows(state, kRows);
}

void BM_SqliteInstrUpper(benchmark::State& state)
{
    Fixture& f = fixture();
    auto db = SqliteDatabase::open(f.path, 0, {}, false);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // kValue is already in capitals, so only the column needs upper(). instr() counts from 1
        // and gives 0 for no match, hence the test for more than 0.
        auto c = db->select("SELECT pk, sku, name FROM products WHERE instr(upper(name), ?1) > 0", {Value(kValue)});
        if (c->reccount() != kMatches) state.SkipWithError("wrong match count from SQLite");
        benchsupport::keepBest(g_sqliteBest, t0);
    }
    benchsupport::countRows(state, kRows);
}

BENCHMARK(BM_FormFilterOverFetchedRows)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_SqliteInstrUpper)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runComparing(argc, argv, kRows, g_formBest, "form filter", g_sqliteBest,
                                      "SQLite instr(upper(name), ?)", "2x");
}

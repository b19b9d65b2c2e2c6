// Filling the product table's unsynced-only cursor (the rows the web push
// sends) from a catalogue of 100,000 products, half of them due, with the
// table's tags set up after the fill (each tag works out its keys when it is
// first used), against the sqlite3 command line tool's own CSV export of the
// same select on the same file. Each side runs for five seconds and keeps
// its best pass, so one slow pass of either side does not decide the ratio
// printed at the end (target: at most 1x, the export's own speed).

#include "CatalogBenchWorld.h"
#include "Sqlite3CsvRun.h"
#include "SqliteDatabase.h"
#include "bkwProductCursorAdapter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

using namespace bk;

namespace {

constexpr int kRows = 100000;
constexpr int kDue = kRows / 2;

// The product table with the select its query runs laid open.
class BenchProducts : public bkwProductCursorAdapter {
public:
    QString composedSelect()
    {
        setupSelectCmd();
        preQueryHook();
        const QString sql = composeSelect(m_selectCmd);
        m_selectCmd = m_cSelectCMD;
        return sql;
    }
};

struct Fixture : benchsupport::CatalogBenchWorld {
    Fixture()
    {
        SessionScope scope(session);
        SqliteDatabase& db = connection();
        SqliteDatabase::Transaction tx(db);
        const Value synced(DateTime::fromParts(2026, 12, 1, 9, 0, 0));
        const Value saved(DateTime::fromParts(2026, 12, 2, 9, 0, 0));
        const Value later(DateTime::fromParts(2026, 12, 3, 9, 0, 0));
        for (int i = 0; i < kRows; ++i) {
            const bool due = i % 2 == 0;
            db.exec("INSERT INTO product (sku, name, backOfficeName, upc, posPK, quantity, productNumber, active, "
                    "categoryCount, imageCount, descriptionEmpty, attributeText1, fkFamily, attributeID, purge, "
                    "basePrice, lastSave, lastSync) VALUES (?1, ?2, ?2, ?3, ?4, ?5, ?6, 1, 1, 2, 0, ?7, 0, 0, 0, ?8, ?9, ?10)",
                    {Value("SKU-" + std::to_string(i)), Value("Product number " + std::to_string(i)),
                     Value(std::to_string(400000000000LL + i)), Value("80000" + std::to_string(i) + "-1234567890"),
                     Value(i % 250), Value(int64_t(100000 + i)), Value(i % 3 ? "Red" : "Blue"),
                     Value(Currency::fromUnits(int64_t(i) * 100)), saved, due ? synced : later});
        }
        tx.commit();
        checkpoint();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double g_cursorBest = benchsupport::kNotTimed;
double g_cliBest = benchsupport::kNotTimed;
std::string g_select;

void BM_UnsyncedProductCursor(benchmark::State& state)
{
    Fixture& f = fixture();
    SessionScope scope(f.session);
    auto* p = new BenchProducts();
    if (!p->init()) {
        state.SkipWithError("the product table object could not be made");
        return;
    }
    p->setLUnsyncedOnly(true);
    g_select = p->composedSelect().toStdString();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int n = p->query();
        if (n != kDue) state.SkipWithError("wrong row count");
        benchsupport::keepBest(g_cursorBest, t0);
    }
    p->release();
    benchsupport::countRows(state, kDue);
}

void BM_Sqlite3CliCsv(benchmark::State& state) { benchsupport::sqlite3CsvRunOf(state, fixture().file(), g_select, kDue, g_cliBest); }

BENCHMARK(BM_UnsyncedProductCursor)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();
BENCHMARK(BM_Sqlite3CliCsv)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    return benchsupport::runComparing(argc, argv, kDue, g_cursorBest, "unsynced-only product cursor with tags",
                                      g_cliBest, "sqlite3 CSV export", "1x");
}

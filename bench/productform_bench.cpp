// The product form's grid: the light grid table reading a catalogue of
// 100,000 products and taking the form's "Active" with "Missing images"
// filter, against the sqlite3 command line tool's own CSV export of the same
// select with that condition on the same file in the same run. Each side
// keeps its best pass; the ratio is printed at the end (target: within 3x).

#include "CatalogBenchWorld.h"
#include "Sqlite3CsvRun.h"
#include "SqliteDatabase.h"
#include "bkwProductForm.h"
#include "bkwProductGridCursorAdapter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace bk;

namespace {

constexpr int kRows = 100000;

// Every other product active, every third without images.
constexpr int64_t shownRows()
{
    int64_t n = 0;
    for (int i = 0; i < kRows; ++i) n += (i % 2 == 0 && i % 3 == 0) ? 1 : 0;
    return n;
}
constexpr int64_t kShown = shownRows();

// The grid table with the select its query runs laid open.
class BenchGrid : public bkwProductGridCursorAdapter {
public:
    QString composedSelect()
    {
        setupSelectCmd();
        const QString sql = composeSelect(m_selectCmd);
        m_selectCmd.clear();
        return sql;
    }
};

struct Fixture : benchsupport::CatalogBenchWorld {
    Fixture()
    {
        SessionScope scope(session);
        SqliteDatabase& db = connection();
        SqliteDatabase::Transaction tx(db);
        for (int i = 0; i < kRows; ++i)
            db.exec("INSERT INTO product (sku, name, upc, posPK, quantity, productNumber, active, oem, url, "
                    "categoryCount, imageCount, descriptionEmpty, fkFamily) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                    "'Acme', ?8, 1, ?9, 0, 0)",
                    {Value("SKU-" + std::to_string(i)), Value("Product number " + std::to_string(i)),
                     Value(std::to_string(400000000000LL + i)), Value("80000" + std::to_string(i)), Value(i % 250),
                     Value(int64_t(100000 + i)), Value(i % 2 == 0), Value("/product-" + std::to_string(i)),
                     Value(int64_t(i % 3 == 0 ? 0 : 2))});
        tx.commit();
        checkpoint();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double g_gridBest = benchsupport::kNotTimed;
double g_cliBest = benchsupport::kNotTimed;
std::string g_select;

void BM_ProductGridFiltered(benchmark::State& state)
{
    Fixture& f = fixture();
    SessionScope scope(f.session);
    auto* grid = new BenchGrid();
    if (!grid->init()) {
        state.SkipWithError("the grid table could not be made");
        return;
    }
    const QString condition = bkwProductForm::statusCondition(true, false, false, true, false);
    const QString select = grid->composedSelect();
    g_select = (select + (select.contains(QLatin1String(" where "), Qt::CaseInsensitive) ? QStringLiteral(" and ")
                                                                                        : QStringLiteral(" where ")) +
                QStringLiteral("active = 1 and imageCount = 0"))
                   .toStdString();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        grid->query();
        grid->setOrder(QStringLiteral("sku"));
        grid->setFilter(condition);
        if (grid->nFilterCount() != kShown) state.SkipWithError("wrong row count");
        benchsupport::keepBest(g_gridBest, t0);
    }
    grid->release();
    benchsupport::countRows(state, kShown);
}

void BM_Sqlite3CliCsv(benchmark::State& state) { benchsupport::sqlite3CsvRunOf(state, fixture().file(), g_select, kShown, g_cliBest); }

BENCHMARK(BM_ProductGridFiltered)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_Sqlite3CliCsv)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    return benchsupport::runComparing(argc, argv, kShown, g_gridBest, "product grid with Active and Missing images",
                                      g_cliBest, "sqlite3 CSV export", "3x");
}

// The AcuSport supplier form listing "All" of a feed of 50,000 supplier
// products from the supplier catalogue on the test PostgreSQL, with every
// listed row tested against a catalogue of 20,000 products for the
// existing-product mark, against a plain QSqlQuery loop reading every
// field of the same select on the same server in the same run (target:
// within 2x). Skips without the WEXMORA_PG_* settings of scripts/pgtest.sh.
#include "CatalogBenchWorld.h"
#include "PgBenchDatabase.h"
#include "SupplierCacheBench.h"
#include "QObjectAdapter.h"
#include "bkCursorAdapter.h"
#include "bkwCacheForm.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerDropshipClasses.h"
#include "registerUiClasses.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Rows the select returns, not rows in the table: fill inserts 62,500, and one in five of them is
// not offered.
constexpr int64_t kSupplierRows = 50000;
constexpr int kCatalogueRows = 20000;
const char* const kSelect = "select 0 as Slctd, * from Product where fkFeed = 1 and isDropShippable = true and active = true";
double g_formBest = benchsupport::kNotTimed;
double g_queryBest = benchsupport::kNotTimed;

using benchsupport::env;
using benchsupport::runSql;

// The catalogue file with every fourth supplier UPC among its products, and
// the supplier catalogue "cachebrowse" made anew on the server, held by an
// advisory lock.
struct World : benchsupport::CatalogBenchWorld {
    benchsupport::PgBenchDatabase pg;
    QSqlDatabase& db = pg.db;
    std::optional<bk::GlobalScope> dropShip;
    bool ready = false;

    World()
    {
        {
            bk::SessionScope scope(session);
            bk::SqliteDatabase& file = connection();
            bk::SqliteDatabase::Transaction tx(file);
            // These UPCs go up in steps of 4 from 600000000000, while the supplier's go up by 1.
            // Supplier product 8 (600000000008) therefore matches own product 2, and supplier
            // product 9 matches none. Of the 50,000 offered rows 12,500 match: the 15,625
            // multiples of 4 up to 62,500, less the 3,125 that are also multiples of 5.
            for (int i = 0; i < kCatalogueRows; ++i)
                file.exec("INSERT INTO product (sku, name, upc, fkFamily) VALUES (?1, ?2, ?3, 0)",
                          {bk::Value("OWN-" + std::to_string(i)), bk::Value("Own product " + std::to_string(i)),
                           bk::Value(std::to_string(600000000000LL + 4 * i))});
            tx.commit();
            checkpoint();
        }
        oApp->set("cDBType", bk::Value("native"));
        // fill runs only after open has succeeded. The settings global and the ready flag come
        // last, so both benchmarks can take ready to mean a filled catalogue.
        if (!pg.open(QStringLiteral("cachebrowse"), 71092) || !fill()) return;
        auto settings = benchsupport::supplierSettings("cachebrowse");
        dropShip.emplace("oConfigDropShip", bk::Value(std::shared_ptr<bk::Object>(settings)));
        ready = true;
    }
    ~World() { dropShip.reset(); }
    bool fill()
    {
        // The chain stops at the first statement that fails. k % 50 + 1 gives categories 1 to 50,
        // the keys inserted just before; k = 50 falls in category 1 and, as a multiple of 5, is
        // not offered. The closing analyze gives the planner statistics for the freshly loaded
        // tables.
        return benchsupport::createSupplierTables(db) &&
               runSql(db, QStringLiteral("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) SELECT c, 0, 1, "
                                      "'Category ' || c, 'Category ' || c FROM generate_series(1, 50) c")) &&
               // Every fifth row of the feed is not offered for drop shipping.
               runSql(db, QStringLiteral("INSERT INTO Product (fkFeed, fkCategory, active, isDropShippable, sku, upc, name, "
                                      "oemName, quantity, MAPPrice, retailPrice, description) SELECT 1, k % 50 + 1, true, "
                                      "k % 5 <> 0, 'ACU-' || k, (600000000000 + k)::text, 'Supplier product ' || k, "
                                      "'Brand ' || (k % 40), k % 30, 0, 19.99, 'About product ' || k "
                                      "FROM generate_series(1, ") +
                                      QString::number(kSupplierRows * 5 / 4) + QStringLiteral(") k")) &&
               runSql(db, QStringLiteral("analyze"));
    }
};

World& world() { return benchsupport::world<World>(); }

void BM_CacheFormAll(benchmark::State& state)
{
    if (!world().ready) {
        state.SkipWithError("no supplier catalogue");
        return;
    }
    bk::SessionScope scope(world().session);
    for (auto _ : state) {
        // A new form is made for each pass, so no pass starts from a form that is already filled.
        // Opening it is not in the kept time.
        auto* form = new bkwCacheAcuSportForm();
        if (!form->init()) {
            state.SkipWithError("the form did not open");
            form->release();
            break;
        }
        const auto t0 = std::chrono::steady_clock::now();
        form->setNFKCategory(0);
        bkCursorAdapter* a = form->oCursor();
        bk::CursorPtr c = a->cursor();
        int64_t marked = 0;
        for (bk::RecNo r = 1; r <= c->reccount(); ++r)
            marked += form->upcInCatalogue(QString::fromStdString(c->value(r, "upc").toString())) ? 1 : 0;
        // At least one mark must be found, or the lookups would have been timed without ever
        // matching. SkipWithError does not leave the loop body, so the form is still released
        // below.
        if (a->nFilterCount() != kSupplierRows || marked == 0) state.SkipWithError("wrong row count");
        benchsupport::keepBest(g_formBest, t0);
        form->setHideOnClose(false);
        form->release();
        // No event loop runs between passes, so objects waiting for deferred deletion are deleted
        // here instead of piling up. This comes after keepBest and so lies outside the printed
        // best time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    benchsupport::countRows(state, kSupplierRows);
}

void BM_PlainQueryLoop(benchmark::State& state)
{
    if (!world().ready) {
        state.SkipWithError("no supplier catalogue");
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QSqlQuery q(world().db);
        // Must be set before exec; it spares the query from keeping rows for moving backwards.
        q.setForwardOnly(true);
        if (!q.exec(QString::fromLatin1(kSelect))) {
            state.SkipWithError("the select failed");
            break;
        }
        const int fields = q.record().count();
        int64_t rows = 0;
        qsizetype bytes = 0;
        while (q.next()) {
            // Converting every field to text makes the loop touch all the data, and DoNotOptimize
            // keeps the sum from being removed as unused.
            for (int f = 0; f < fields; ++f) bytes += q.value(f).toString().size();
            ++rows;
        }
        benchmark::DoNotOptimize(bytes);
        if (rows != kSupplierRows) state.SkipWithError("wrong row count from the query");
        benchsupport::keepBest(g_queryBest, t0);
    }
    benchsupport::countRows(state, kSupplierRows);
}

// Real time is used because much of the work happens in the server, which this process's CPU time
// would not show.
BENCHMARK(BM_CacheFormAll)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_PlainQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (env("WEXMORA_PG_PORT").empty() || env("WEXMORA_PG_HOST").empty()) {
        std::printf("cachebrowse_bench skipped: no test PostgreSQL (eval \"$(scripts/pgtest.sh start)\" first)\n");
        return 0;
    }
    // Has to be set before QApplication is constructed, since that is when the platform plugin is
    // chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::ui::registerClasses();
    bk::dropship::registerClasses();
    const int rc = benchsupport::runComparing(argc, argv, kSupplierRows, g_formBest, "supplier form listing All",
                                              g_queryBest, "QSqlQuery loop over the same select", "2x");
    // The world holds a Qt database connection, so it is dropped while the QApplication still
    // exists.
    benchsupport::worldHolder<World>().reset();
    return rc;
}

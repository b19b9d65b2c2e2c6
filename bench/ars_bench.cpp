// Reading 50,000 ARS items (10 percent linked to a base item, 5 percent kits
// of two components) through the ARS product reader, its kit step and its
// quantity correction included, against the sqlite3 command running the
// reader's select on the same container file in the same run (target:
// within 2x). The command has none of the program's text functions, so its
// select has each one replaced by a built-in of the same cost class
// (padr -> substr, proper -> lower, alltrim -> trim); the joins, the grouped
// committed-units sum and the filter are the reader's own.
#include "ArsContainer.h"
#include "CatalogTransactions.h"
#include "DataSession.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "SqliteDatabase.h"
#include "bkwARSProductCursorAdapter.h"
#include "registerArsClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"

#include "BenchSupport.h"
#include "Sqlite3CsvRun.h"

#include <benchmark/benchmark.h>

#include <QObject>
#include <QRegularExpression>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int64_t kRows = 50000;
double g_readerBest = benchsupport::kNotTimed;
double g_sqliteBest = benchsupport::kNotTimed;

struct World {
    std::string dir, file, select;
    QObject app, profile;
    std::unique_ptr<bk::GlobalScope> appScope, profileScope;

    World()
    {
        char tmpl[] = "/tmp/wexmora-arsbench-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        const QString data = QString::fromStdString(dir) + QStringLiteral("/data");
        QString error;
        if (!bk::ars::createContainer(data, error)) std::fprintf(stderr, "%s\n", qPrintable(error));
        file = bk::ars::containerFile(data).toStdString();
        app.setProperty("cPOSDataPath", data);
        appScope = std::make_unique<bk::GlobalScope>("oApp", bk::QObjectAdapter::wrap(&app));
        profileScope = std::make_unique<bk::GlobalScope>("oBackOfficeApp", bk::QObjectAdapter::wrap(&profile));
        fill();
        bk::ars::bkwProductCursorAdapter reader;
        reader.init();
        select = builtIns(reader.selectText()).toStdString();
    }
    void fill()
    {
        auto db = bk::SqliteDatabase::open(file, bk::DataSession::current().id());
        bk::SqliteDatabase::Transaction tx(*db);
        db->execScript("insert into DEPT (id_dept, \"desc\", arswebd) values (1, 'Knives', 1);"
                       "insert into CLASS (id_class, id_dept, \"desc\", arswebc) values (1, 1, 'Chef', 1);");
        const std::string item = "insert into ITEM (id_item, id_class, id_mfg, id_link, linked, arsweb, kit, qoh, "
                                 "commitQty, price1, disc1, itemCode, desc1, color, size) "
                                 "values (?1, 1, 1, ?2, ?3, 1, ?4, 40, 2, 19.99, 0, ?5, 'CHEF KNIFE ' || ?1, "
                                 "'Red, Blue', 'M')";
        for (int64_t i = 1; i <= kRows; ++i) {
            // Every tenth item draws on the item before it; every twentieth is a kit.
            const bool linked = i % 10 == 0;
            const bool kit = i % 20 == 5;
            db->exec(item, {bk::Value(i), bk::Value(int64_t(linked ? i - 1 : 0)), bk::Value(linked ? 2.0 : 0.0),
                            bk::Value(kit), bk::Value("KN-" + std::to_string(i))});
            if (kit)
                for (int64_t part : {i + 1, i + 2})
                    db->exec("insert into ITEMKIT (id_kititm, id_item, quantity) values (?1, ?2, 3)",
                             {bk::Value(i), bk::Value(part)});
        }
        tx.commit();
    }
    static QString builtIns(QString select)
    {
        select.replace(QRegularExpression(QStringLiteral("\\bpadr\\(")), QStringLiteral("substr("));
        select.replace(QRegularExpression(QStringLiteral("\\bproper\\(")), QStringLiteral("lower("));
        select.replace(QRegularExpression(QStringLiteral("\\balltrim\\(")), QStringLiteral("trim("));
        return select;
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_ArsProductReader(benchmark::State& state)
{
    world();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        bk::ars::bkwProductCursorAdapter reader;
        reader.init();
        if (reader.query() != kRows) state.SkipWithError("wrong product count");
        benchsupport::keepBest(g_readerBest, t0);
    }
    benchsupport::countRows(state, kRows);
}

void BM_Sqlite3SameSelect(benchmark::State& state)
{
    benchsupport::sqlite3CsvRun(state, world().file, world().select, kRows, g_sqliteBest);
}

BENCHMARK(BM_ArsProductReader)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Sqlite3SameSelect)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::backoffice::registerArsClasses();
    if (!benchsupport::runBenchmarks(argc, argv)) return 1;
    if (g_readerBest < benchsupport::kNotTimed && g_sqliteBest < benchsupport::kNotTimed)
        std::printf("ARS product reader: %.0f rows/s, sqlite3 with the same select: %.0f rows/s, ratio %.2fx "
                    "(target within 2x)\n",
                    kRows / g_readerBest, kRows / g_sqliteBest, g_readerBest / g_sqliteBest);
    return 0;
}

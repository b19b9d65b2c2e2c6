// The back-office engine's product pull of 20,000 items from the QuickBooks
// desktop simulator into an empty catalogue, and the same pull again with
// nothing changed, against a plain loop in the same run that parses the
// simulator's answers to the first pull with pugixml and writes the rows
// with sqlite3 in one transaction (targets: first pull within 5x,
// second within 3x of that loop). Then the import of a 20,000-row CSV file
// through the same engine against the sqlite3 tool importing that file with
// ".import --csv" (target within 5x). The ratios are printed at the end,
// each pull's also for its local work: its time without the time spent
// inside the simulator, which stands for QuickBooks.

#include "CatalogBenchWorld.h"
#include "QbDesktopBench.h"
#include "Sqlite3CsvRun.h"

#include "AppServices.h"
#include "MemberKit.h"
#include "QbDesktopProfile.h"
#include "QbDesktopSim.h"
#include "QbSimCompany.h"
#include "bkImportCSV.h"
#include "bkObjectFactory.h"
#include "bkQBXMasterObject.h"
#include "bkwCursorAdapter.h"
#include "bkwQBProductCursorAdapter.h"
#include "bkwSyncEngine.h"
#include "bkwSyncPOS.h"
#include "registerBackofficeClasses.h"
#include "registerClasses.h"
#include "registerSyncClasses.h"

#include <QCoreApplication>
#include <QDir>

#include <pugixml.hpp>
#include <sqlite3.h>

#include <fstream>

namespace {

constexpr int kItems = 20000;

double g_insideSimulator = 0; // seconds, summed over the requests of a pull

struct World : benchsupport::QbPullWorld {
    std::optional<QbDesktopSim::Registration> registration;

    World() : QbPullWorld(kItems)
    {
        // The registration puts the program's own processor back at the end.
        registration.emplace(company);
        benchsupport::registerTimedSim(company, &g_insideSimulator);
    }
    ~World()
    {
        bkQBXMasterObject::releaseGlobal();
        registration.reset();
    }

    void emptyCatalogue() { connection().execScript("DELETE FROM product; DELETE FROM CatLink;"); }
    int64_t products()
    {
        bk::CursorPtr c = backend->select("SELECT count(*) FROM product");
        return c ? c->value(1, 0).toInt() : -1;
    }

    // One product pull by a new engine, or the import of the file.
    bool run(const std::string& importFile = {})
    {
        bkwSyncEngine* engine = bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS));
        auto* pos = qobject_cast<bkwSyncPOS*>(engine);
        bool ok = false;
        if (pos) {
            pos->setPause([](int) {});
            if (importFile.empty()) {
                ok = pos->syncProducts();
            } else {
                // As the import dialog does: the file read typed from the product table.
                bkImportCSV importer;
                importer.init();
                importer.m_cImportFile = QString::fromStdString(importFile);
                importer.m_oTargetCursor = pos->oProducts();
                if (importer.import()) {
                    pos->setOPOSProducts(&importer);
                    ok = pos->syncProducts();
                    pos->setOPOSProducts(nullptr);
                }
            }
        }
        if (engine) bk::MemberKit::release(engine);
        return ok;
    }
};

World* g_world = nullptr;
double g_firstPull = benchsupport::kNotTimed;
double g_secondPull = benchsupport::kNotTimed;
double g_simulatorOfFirst = 0; // inside the simulator during the best first pull
double g_simulatorOfSecond = 0;
double g_plainLoop = benchsupport::kNotTimed;
double g_plainLoopIntoProducts = benchsupport::kNotTimed;
double g_plainLoopIntoProductsAtOnce = benchsupport::kNotTimed;
double g_plainReadOfProducts = benchsupport::kNotTimed;
double g_plainParse = benchsupport::kNotTimed;
double g_import = benchsupport::kNotTimed;
double g_sqliteImport = benchsupport::kNotTimed;
double g_sqliteImportIntoProducts = benchsupport::kNotTimed;
std::vector<std::string> g_answers; // the simulator's answers to the engine's first pull

void BM_FirstPull(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_world->emptyCatalogue();
        const std::size_t asked = g_world->company->log().size();
        g_insideSimulator = 0;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!g_world->run() || g_world->products() != kItems) state.SkipWithError("the pull did not add every item");
        const double before = g_firstPull;
        benchsupport::keepBest(g_firstPull, t0);
        if (g_firstPull < before) g_simulatorOfFirst = g_insideSimulator;
        g_answers.clear();
        const auto& calls = g_world->company->log();
        for (std::size_t i = asked; i < calls.size(); ++i)
            if (calls[i].op == "process") g_answers.push_back(calls[i].response);
    }
    benchsupport::countRows(state, kItems);
}

void BM_SecondPull(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_insideSimulator = 0;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!g_world->run()) state.SkipWithError("the second pull failed");
        const double before = g_secondPull;
        benchsupport::keepBest(g_secondPull, t0);
        if (g_secondPull < before) g_simulatorOfSecond = g_insideSimulator;
    }
    benchsupport::countRows(state, kItems);
}

// The same answers, read by hand and written in one transaction into a new
// file made by `schema`, through `insertSql`, whose parameters 1 to 5 take
// the item's ListID, name, sales description, price and quantity; then
// `finishSql`, when given, in the same transaction.
void timeLoop(benchmark::State& state, const char* fileName, const std::vector<std::string>& schema,
              const char* insertSql, double& best, const char* finishSql = nullptr)
{
    const std::string file = (g_world->dir.path / fileName).string();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        bool made = !schema.empty();
        for (const std::string& statement : schema)
            made = made && sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_stmt* insert = nullptr;
        if (made) sqlite3_prepare_v2(db, insertSql, -1, &insert, nullptr);
        int64_t rows = 0;
        if (insert) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (const std::string& answer : g_answers) {
                pugi::xml_document doc;
                doc.load_buffer(answer.data(), answer.size());
                for (pugi::xpath_node n : doc.select_nodes("//ItemInventoryRet")) {
                    const pugi::xml_node item = n.node();
                    sqlite3_bind_text(insert, 1, item.child_value("ListID"), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 2, item.child_value("Name"), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 3, item.child_value("SalesDesc"), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_double(insert, 4, std::atof(item.child_value("SalesPrice")));
                    sqlite3_bind_int64(insert, 5, std::atoll(item.child_value("QuantityOnHand")));
                    if (sqlite3_step(insert) == SQLITE_DONE) ++rows;
                    sqlite3_reset(insert);
                }
            }
            sqlite3_finalize(insert);
            if (finishSql && sqlite3_exec(db, finishSql, nullptr, nullptr, nullptr) != SQLITE_OK) rows = 0;
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
        if (rows != kItems) state.SkipWithError("the loop did not write every item");
        benchsupport::keepBest(best, t0);
    }
    benchsupport::countRows(state, kItems);
}

// The plain loop runs after the first pull, whose answers it takes.
void BM_PlainLoop(benchmark::State& state)
{
    timeLoop(state, "plain.db",
             {"CREATE TABLE item (listID TEXT, name TEXT, description TEXT, price REAL, quantity INTEGER)"},
             "INSERT INTO item VALUES (?1, ?2, ?3, ?4, ?5)", g_plainLoop);
}

// The catalogue's product table as its file declares it: the table first,
// then its indexes.
std::vector<std::string> productTableSchema()
{
    std::vector<std::string> schema;
    sqlite3* catalogue = nullptr;
    sqlite3_open_v2(g_world->file().c_str(), &catalogue, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(catalogue,
                       "SELECT sql FROM sqlite_master WHERE tbl_name = 'product' AND sql IS NOT NULL "
                       "ORDER BY type = 'index', name",
                       -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    sqlite3_close(catalogue);
    return schema;
}

// What the catalogue's own product table costs to write, whatever writes
// it: the same loop into a file with the catalogue's product table (its
// columns, defaults and indexes, read from the catalogue), the item's
// values in the columns the pull writes them to and the rest left to the
// table's defaults; a row at a time, and all rows at once from a temporary
// table of the plain loop's shape.
void BM_PlainLoopIntoProductTable(benchmark::State& state)
{
    timeLoop(state, "plain-product.db", productTableSchema(),
             "INSERT INTO product (posPK, sku, description, basePrice, quantity, name) VALUES (?1, ?2, ?3, ?4, ?5, ?2)",
             g_plainLoopIntoProducts);
}

void BM_PlainLoopIntoProductTableAtOnce(benchmark::State& state)
{
    std::vector<std::string> schema = productTableSchema();
    schema.emplace_back("CREATE TEMP TABLE item (listID TEXT, name TEXT, description TEXT, price REAL, quantity INTEGER)");
    timeLoop(state, "plain-product-at-once.db", schema, "INSERT INTO item VALUES (?1, ?2, ?3, ?4, ?5)",
             g_plainLoopIntoProductsAtOnce,
             "INSERT INTO product (posPK, sku, description, basePrice, quantity, name) "
             "SELECT listID, name, description, price, quantity, name FROM item");
}

// Not a target: what reading the catalogue's product table whole costs,
// whatever reads it (the pull holds every product): the 20,000 rows the
// pulls left, every cell read by a plain loop.
void BM_PlainReadOfProductTable(benchmark::State& state)
{
    benchsupport::timeReadOfProductTable(state, g_world->file(), kItems, g_plainReadOfProducts);
}

// Not a target: the plain loop's reading of the answers alone, without
// writing anything.
void BM_PlainParseOfAnswers(benchmark::State& state)
{
    benchsupport::timeParseOfAnswers(state, g_answers, kItems, g_plainParse);
}

std::string csvFile()
{
    const std::string file = (g_world->dir.path / "import.csv").string();
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file);
        out << "sku,name,basePrice,description\n";
        for (int i = 0; i < kItems; ++i)
            out << "CSV-" << i << ",Imported product " << i << "," << (3 + i % 40) << ".50,Row " << i << " of the file\n";
    }
    return file;
}

void BM_Import(benchmark::State& state)
{
    const std::string file = csvFile();
    for (auto _ : state) {
        state.PauseTiming();
        g_world->emptyCatalogue();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = g_world->run(file);
        if (!ok || g_world->products() != kItems) state.SkipWithError("the import did not add every row");
        benchsupport::keepBest(g_import, t0);
    }
    benchsupport::countRows(state, kItems);
}

void BM_Sqlite3Import(benchmark::State& state)
{
    const std::string file = csvFile();
    const std::string db = (g_world->dir.path / "import.db").string();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(db);
        state.ResumeTiming();
        benchsupport::sqlite3ImportRun(state, db, file, "product", kItems, g_sqliteImport);
    }
    benchsupport::countRows(state, kItems);
}

// As the plain loop into the product table, for the import: the tool
// imports the file into a table of its own and copies it into a new file's
// product table in the same run, each of the file's columns into the
// product column of its name and the rest left to the table's defaults.
void BM_Sqlite3ImportIntoProductTable(benchmark::State& state)
{
    const std::string file = csvFile();
    const std::string db = (g_world->dir.path / "import-product.db").string();
    const std::string schemaFile = (g_world->dir.path / "product-schema.sql").string();
    {
        std::ofstream out(schemaFile);
        for (const std::string& statement : productTableSchema()) out << statement << ";\n";
    }
    const std::string cmd = "/usr/bin/sqlite3 -batch '" + db + "' -cmd '.read " + schemaFile + "' -cmd '.import --csv " +
                            file + " t' 'INSERT INTO product (sku, name, basePrice, description) SELECT * FROM t; " +
                            "SELECT count(*) FROM product'";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(db);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        FILE* p = popen(cmd.c_str(), "r");
        long long n = -1;
        if (p) {
            if (std::fscanf(p, "%lld", &n) != 1) n = -1;
            pclose(p);
        }
        if (n != kItems) state.SkipWithError("the tool did not write every row into the product table");
        benchsupport::keepBest(g_sqliteImportIntoProducts, t0);
    }
    benchsupport::countRows(state, kItems);
}

BENCHMARK(BM_FirstPull)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SecondPull)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlainLoopIntoProductTable)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlainLoopIntoProductTableAtOnce)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlainReadOfProductTable)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlainParseOfAnswers)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Sqlite3Import)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Sqlite3ImportIntoProductTable)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void ratio(const char* ours, double oursBest, const char* peer, double peerBest, const char* target)
{
    if (oursBest < benchsupport::kNotTimed && peerBest < benchsupport::kNotTimed)
        std::printf("%s: %.0f rows/s, %s: %.0f rows/s, ratio %.2fx (target within %s)\n", ours, kItems / oursBest,
                    peer, kItems / peerBest, oursBest / peerBest, target);
}

// A pull's local work: its time less the time inside the simulator.
void localRatio(const char* ours, double oursBest, double insideSimulator, double peerBest, const char* target)
{
    if (oursBest < benchsupport::kNotTimed && peerBest < benchsupport::kNotTimed)
        std::printf("%s: total %.3f s, inside the simulator %.3f s, local work %.3f s, ratio %.2fx of the loop "
                    "(target within %s)\n",
                    ours, oursBest, insideSimulator, oursBest - insideSimulator,
                    (oursBest - insideSimulator) / peerBest, target);
}

// Not a target: what the catalogue's product table costs to write, whatever
// writes it, against the yardstick's own table and against ours.
void costOfProductTable(const char* peer, double intoProducts, double yardstick, const char* ours, double oursBest)
{
    if (intoProducts < benchsupport::kNotTimed && yardstick < benchsupport::kNotTimed && oursBest < benchsupport::kNotTimed)
        std::printf("%s into the catalogue's product table: %.0f rows/s, %.2fx its own time (%s %.2fx of it)\n", peer,
                    kItems / intoProducts, intoProducts / yardstick, ours, oursBest / intoProducts);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    World world;
    g_world = &world;
    if (!benchsupport::runBenchmarks(argc, argv)) return 1;
    ratio("first pull", g_firstPull, "pugixml and sqlite3 loop", g_plainLoop, "5x");
    localRatio("first pull", g_firstPull, g_simulatorOfFirst, g_plainLoop, "5x");
    costOfProductTable("the same loop", g_plainLoopIntoProducts, g_plainLoop, "first pull", g_firstPull);
    costOfProductTable("the same loop through a temporary table", g_plainLoopIntoProductsAtOnce, g_plainLoop, "first pull",
                       g_firstPull);
    ratio("second pull, nothing changed", g_secondPull, "pugixml and sqlite3 loop", g_plainLoop, "3x");
    localRatio("second pull", g_secondPull, g_simulatorOfSecond, g_plainLoop, "3x");
    if (g_plainReadOfProducts < benchsupport::kNotTimed && g_plainLoop < benchsupport::kNotTimed)
        std::printf("the catalogue's product table read whole by a plain loop: %.3f s, %.2fx the loop's time\n",
                    g_plainReadOfProducts, g_plainReadOfProducts / g_plainLoop);
    if (g_plainParse < benchsupport::kNotTimed && g_plainLoop < benchsupport::kNotTimed)
        std::printf("the loop's reading of the answers alone: %.3f s, %.2fx the loop's time\n", g_plainParse,
                    g_plainParse / g_plainLoop);
    ratio("CSV import", g_import, "sqlite3 .import --csv", g_sqliteImport, "5x");
    costOfProductTable("the tool's import", g_sqliteImportIntoProducts, g_sqliteImport, "CSV import", g_import);
    g_world = nullptr;
    return 0;
}

// The back-office half of an unattended cycle with nothing new (the product
// pull, then the orders step, which finds no order due) over 100,000 items
// the QuickBooks desktop simulator holds and the catalogue already links,
// against a plain loop in the same run that reads the same 100,000 catalogue
// rows with sqlite3 and parses the simulator's item answers to that cycle
// with pugixml, comparing each item with its row by posPK. Printed: the
// cycle's total, the time spent inside the simulator, the local work (the
// rest) and the loop; target: local work within 3x of the loop.

#include "QbDesktopBench.h"

#include "MemberKit.h"
#include "QbSimCompany.h"
#include "bkwSyncEngine.h"
#include "bkwSyncPOS.h"

#include <QCoreApplication>

#include <pugixml.hpp>
#include <sqlite3.h>

#include <cstdlib>
#include <unordered_map>

namespace {

constexpr int kItems = 100000;

double g_insideSimulator = 0; // seconds, summed over the requests of a cycle

struct World : benchsupport::QbPullWorld {
    World() : QbPullWorld(kItems) { benchsupport::registerTimedSim(company, &g_insideSimulator); }

    int64_t linked()
    {
        bk::CursorPtr c = backend->select("SELECT count(*) FROM product WHERE rtrim(posPK) <> ''");
        return c ? c->value(1, 0).toInt() : -1;
    }
    // The back-office steps of a cycle by a new engine: the pull, then the
    // orders; only the pull when asked.
    bool cycle(bool pullOnly = false)
    {
        bkwSyncEngine* engine = bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS));
        auto* pos = qobject_cast<bkwSyncPOS*>(engine);
        bool ok = false;
        if (pos) {
            pos->setPause([](int) {});
            ok = pos->syncProducts() && (pullOnly || pos->syncInvoices());
        }
        if (engine) bk::MemberKit::release(engine);
        return ok;
    }
};

World* g_world = nullptr;
double g_cycle = benchsupport::kNotTimed;
double g_simulatorOfBest = 0;
double g_plainLoop = benchsupport::kNotTimed;
double g_plainReadOfProducts = benchsupport::kNotTimed;
double g_plainParse = benchsupport::kNotTimed;
std::vector<std::string> g_answers; // the simulator's answers to the timed cycle

void BM_CycleWithNothingNew(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t asked = g_world->company->log().size();
        g_insideSimulator = 0;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!g_world->cycle()) state.SkipWithError("the cycle failed");
        const double before = g_cycle;
        benchsupport::keepBest(g_cycle, t0);
        if (g_cycle < before) g_simulatorOfBest = g_insideSimulator;
        g_answers.clear();
        const auto& calls = g_world->company->log();
        for (std::size_t i = asked; i < calls.size(); ++i)
            if (calls[i].op == "process") g_answers.push_back(calls[i].response);
    }
    benchsupport::countRows(state, kItems);
}

// The catalogue's rows by posPK, and every item of the cycle's answers
// compared with its row.
void BM_PlainLoop(benchmark::State& state)
{
    const std::string file = g_world->file();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT rtrim(posPK), rtrim(name), basePrice, quantity FROM product", -1, &rows, nullptr);
        struct Row {
            std::string name;
            double price;
            int64_t quantity;
        };
        std::unordered_map<std::string, Row> byKey;
        byKey.reserve(kItems);
        while (sqlite3_step(rows) == SQLITE_ROW)
            byKey.emplace(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)),
                          Row{reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)), sqlite3_column_double(rows, 2),
                              sqlite3_column_int64(rows, 3)});
        sqlite3_finalize(rows);
        sqlite3_close(db);
        int64_t same = 0;
        for (const std::string& answer : g_answers) {
            pugi::xml_document doc;
            doc.load_buffer(answer.data(), answer.size());
            for (pugi::xpath_node n : doc.select_nodes("//ItemInventoryRet")) {
                const pugi::xml_node item = n.node();
                const auto row = byKey.find(item.child_value("ListID"));
                if (row != byKey.end() && row->second.name == item.child_value("Name") &&
                    row->second.price == std::atof(item.child_value("SalesPrice")) &&
                    row->second.quantity == std::atoll(item.child_value("QuantityOnHand")))
                    ++same;
            }
        }
        if (same != kItems) state.SkipWithError("the loop did not find every item the same as its row");
        benchsupport::keepBest(g_plainLoop, t0);
    }
    benchsupport::countRows(state, kItems);
}

// Not a target: what reading the catalogue's product table whole costs,
// whatever reads it (the pull holds every product), every cell of its
// 100,000 rows read by a plain loop.
void BM_PlainReadOfProductTable(benchmark::State& state)
{
    benchsupport::timeReadOfProductTable(state, g_world->file(), kItems, g_plainReadOfProducts);
}

// Not a target: the loop's reading of the answers alone.
void BM_PlainParseOfAnswers(benchmark::State& state)
{
    benchsupport::timeParseOfAnswers(state, g_answers, kItems, g_plainParse);
}

BENCHMARK(BM_CycleWithNothingNew)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlainReadOfProductTable)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlainParseOfAnswers)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    World world;
    g_world = &world;
    // The catalogue filled and linked by a first pull, not timed.
    if (!world.cycle(true) || world.linked() != kItems) {
        std::fprintf(stderr, "the first pull did not link every item\n");
        return 1;
    }
    if (!benchsupport::runBenchmarks(argc, argv)) return 1;
    if (g_cycle < benchsupport::kNotTimed && g_plainLoop < benchsupport::kNotTimed) {
        const double local = g_cycle - g_simulatorOfBest;
        std::printf("cycle with nothing new over %d items: total %.3f s, inside the simulator %.3f s, local work %.3f s\n",
                    kItems, g_cycle, g_simulatorOfBest, local);
        std::printf("sqlite3 and pugixml loop: %.3f s; local work ratio %.2fx (target within 3x)\n", g_plainLoop,
                    local / g_plainLoop);
        if (g_plainReadOfProducts < benchsupport::kNotTimed)
            std::printf("the catalogue's product table read whole by a plain loop: %.3f s, %.2fx the loop's time\n",
                        g_plainReadOfProducts, g_plainReadOfProducts / g_plainLoop);
        if (g_plainParse < benchsupport::kNotTimed)
            std::printf("the loop's reading of the answers alone: %.3f s, %.2fx the loop's time\n", g_plainParse,
                        g_plainParse / g_plainLoop);
    }
    g_world = nullptr;
    return 0;
}

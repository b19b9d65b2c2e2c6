// Walking the category tree's table object over 5,000 categories of a
// four-level tree (a move builds no push record: the parent's web key and the
// inherited hidden flag are read only when the record is asked for), then
// refreshing every full name as the menu's reindex does, against a plain
// table object over the same rows walked with a replace of each row's full
// name and the same save, in the same run. The ratio is printed at the end
// (target: within 3x).

#include "CatalogBenchWorld.h"
#include "SqliteDatabase.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwCursorAdapter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

using namespace bk;

namespace {

// Levels of 10, 100, 1,000 and 3,890 categories, each row under one of the
// level above.
constexpr int kRows = 5000;
constexpr int kLevelStart[] = {1, 11, 111, 1111, kRows + 1};

// The category table without the tree's rules: the yardstick.
class PlainCategories : public bkwCursorAdapter {
public:
    PlainCategories()
    {
        m_alias = QStringLiteral("plaincategory2");
        useTable(QStringLiteral("category2"));
    }
};

struct Fixture : benchsupport::CatalogBenchWorld {
    Fixture()
    {
        SessionScope scope(session);
        SqliteDatabase& db = connection();
        SqliteDatabase::Transaction tx(db);
        std::vector<std::string> path(kRows + 1);
        for (int level = 0; level < 4; ++level) {
            const int first = kLevelStart[level], end = kLevelStart[level + 1];
            for (int pk = first; pk < end; ++pk) {
                const int above = level == 0 ? 0 : kLevelStart[level] - kLevelStart[level - 1];
                const int parent = level == 0 ? 0 : kLevelStart[level - 1] + (pk - first) % above;
                const std::string name = "Category " + std::to_string(pk);
                path[std::size_t(pk)] = level == 0 ? name : path[std::size_t(parent)] + ":" + name;
                db.exec("INSERT INTO category2 (pk, fkParent, name, fullName, webPK, webFKTree, hideOnStoreFront) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, 1, ?6)",
                        {Value(int64_t(pk)), Value(int64_t(parent)), Value(name),
                         Value(std::string(std::size_t(5 * level), ' ') + path[std::size_t(pk)]),
                         Value(int64_t(1000 + pk)), Value(pk % 97 == 0)});
            }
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

double g_treeBest = benchsupport::kNotTimed;
double g_plainBest = benchsupport::kNotTimed;

template <typename T>
T* made(benchmark::State& state)
{
    auto* t = new T();
    if (!t->init() || t->query() != kRows) {
        state.SkipWithError("the category table object could not be made or read");
        t->release();
        return nullptr;
    }
    return t;
}

void BM_CategoryWalkAndReindex(benchmark::State& state)
{
    Fixture& f = fixture();
    SessionScope scope(f.session);
    auto* t = made<bkwCategory2CursorAdapter>(state);
    if (!t) return;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        int64_t seen = 0;
        for (t->goTop(); !t->eof(); t->skip()) ++seen;
        for (t->goTop(); !t->eof(); t->skip()) {
            const Value key = t->getValue(QStringLiteral("pk"));
            t->replace(QStringLiteral("fullname"), Value(t->getFullName(key.toInt()).toStdString()));
        }
        t->save();
        benchsupport::keepBest(g_treeBest, t0);
        if (seen != kRows) state.SkipWithError("the walk missed rows");
    }
    t->release();
    benchsupport::countRows(state, kRows);
}

void BM_PlainWalkWithReplace(benchmark::State& state)
{
    Fixture& f = fixture();
    SessionScope scope(f.session);
    auto* t = made<PlainCategories>(state);
    if (!t) return;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (t->goTop(); !t->eof(); t->skip())
            t->replace(QStringLiteral("fullname"), t->getValue(QStringLiteral("fullname")));
        t->save();
        benchsupport::keepBest(g_plainBest, t0);
    }
    t->release();
    benchsupport::countRows(state, kRows);
}

BENCHMARK(BM_CategoryWalkAndReindex)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_PlainWalkWithReplace)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    return benchsupport::runComparing(argc, argv, kRows, g_treeBest, "category walk and reindex", g_plainBest,
                                      "plain walk with replace", "3x");
}

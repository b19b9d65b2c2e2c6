// Renaming a text template held by 5,000 of 50,000 products through the text
// templates form (the search of every product's texts, the rewrite and the
// save of each holder, in one transaction), beside the same 5,000 product
// saves through the product table in a plain loop, each writing the changed
// description the rename writes. The ratio is printed at
// the end (target: within 1.3x, so that finding the records adds little to
// saving them). The wait bar's pause on each of its messages (0.01 s, so it
// paints before the work goes on) is a wait, not work: the bench cuts the
// interface's pauses to nothing and says so.

#include "CatalogBenchWorld.h"
#include "CatalogTransactions.h"
#include "ControlKit.h"
#include "SqliteDatabase.h"
#include "bkCursorAdapter.h"
#include "bkObjectFactory.h"
#include "bkwTextTemplateForm.h"
#include "registerClasses.h"
#include "registerEditorsClasses.h"
#include "registerFormsClasses.h"
#include "registerUiClasses.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace bk;

namespace {

constexpr int kProducts = 50000;
constexpr int kHolders = 5000;

struct Fixture : benchsupport::CatalogBenchWorld {
    bkwTextTemplateForm* form = nullptr;
    bkCursorAdapter* products = nullptr;

    Fixture()
    {
        core::registerClasses();
        ui::registerClasses();
        editors::registerClasses();
        forms::registerClasses();
        SessionScope scope(session);
        {
            SqliteDatabase& db = connection();
            SqliteDatabase::Transaction tx(db);
            db.exec("INSERT INTO textTemplate (pk, name, text, active, fkOEM) VALUES (1, 'Gun', '<p>Care</p>', 1, 0)", {});
            for (int i = 1; i <= kProducts; ++i) {
                // Every tenth product holds the link, in its description.
                const std::string text = i % (kProducts / kHolders) == 0 ? "<p>Made here.</p>@templateGun@<p>End.</p>"
                                                                         : "<p>Made here.</p>@templateOther@<p>End.</p>";
                db.exec("INSERT INTO product (pk, sku, name, description, warranty) VALUES (?1, ?2, ?3, ?4, '')",
                        {Value(int64_t(i)), Value("SKU" + std::to_string(i)), Value("Product " + std::to_string(i)),
                         Value(text)});
            }
            tx.commit();
        }
        checkpoint();
        form = qobject_cast<bkwTextTemplateForm*>(bkObjectFactory::createInstance(QStringLiteral("bkwTextTemplateForm"), {}));
        if (!form) std::abort();
        products = qobject_cast<bkCursorAdapter*>(bkObjectFactory::instance().make(QStringLiteral("product")));
        if (!products) std::abort();
        products->setProperty("lAllProducts", true);
        if (products->query() != kProducts) std::abort();
    }
    ~Fixture()
    {
        SessionScope scope(session);
        products->release();
        form->setHideOnClose(false);
        form->release();
        CatalogTransactions::closeAll();
    }
};

// Made on first use and ended before the application object: the form is
// a window.
std::unique_ptr<Fixture> g_fixture;

Fixture& fixture()
{
    if (!g_fixture) g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

double g_renameBest = benchsupport::kNotTimed;
double g_loopBest = benchsupport::kNotTimed;

void BM_RenameThroughTheForm(benchmark::State& state)
{
    Fixture& f = fixture();
    bool toLong = true;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!f.form->renameTo(toLong ? QStringLiteral("Gunsmith") : QStringLiteral("Gun"))) state.SkipWithError("rename failed");
        benchsupport::keepBest(g_renameBest, t0);
        toLong = !toLong;
    }
    benchsupport::countRows(state, kHolders);
}

void BM_SameSavesInAPlainLoop(benchmark::State& state)
{
    Fixture& f = fixture();
    SessionScope scope(f.session);
    // The texts the rename writes, in turn, so that every save stores a
    // changed description as each of the rename's saves does.
    bool toLong = true;
    for (auto _ : state) {
        const Value text(toLong ? "<p>Made here.</p>@templateGunsmith@<p>End.</p>"
                                : "<p>Made here.</p>@templateGun@<p>End.</p>");
        const auto t0 = std::chrono::steady_clock::now();
        CatalogTransactions& tx = CatalogTransactions::of(f.session);
        tx.begin();
        for (int i = kProducts / kHolders; i <= kProducts; i += kProducts / kHolders) {
            if (!f.products->seek(Value(int64_t(i)), QStringLiteral("pk"))) state.SkipWithError("product not found");
            f.products->replace(QStringLiteral("description"), text);
            if (!f.products->save()) state.SkipWithError("save failed");
        }
        tx.commit();
        benchsupport::keepBest(g_loopBest, t0);
        toLong = !toLong;
    }
    benchsupport::countRows(state, kHolders);
}

BENCHMARK(BM_RenameThroughTheForm)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(BM_SameSavesInAPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    bk::ui::setPauseScale(0);
    std::printf("left out of the rename's timing: the interface's pauses (the wait bar's 0.01 s a message)\n");
    const int rc = benchsupport::runComparing(argc, argv, kHolders, g_renameBest, "template rename through the form",
                                              g_loopBest, "the same product saves in a plain loop", "1.3x");
    g_fixture.reset();
    return rc;
}

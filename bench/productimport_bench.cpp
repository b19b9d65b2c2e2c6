// The product import dialog's import of a 10,000-row file that changes the
// name and price of existing products (matched by pk; no images, nothing
// added to the back office), through the real back-office engine, beside the
// catalogue's own product save loop over the same rows in the same run: the
// product found by pk in the product table, the same fields replaced, saved,
// in one transaction. The ratio is printed at the end (target: within 3x).
//
// The progress window's pause on showing is taken out, and so is the
// engine's own pause after its product loop (a second a run, which the user
// sits out): the services count it instead, and the bench prints what it
// left out. As in a program without plug-ins, no plug-in is found.

#include "CatalogBenchWorld.h"
#include "CatalogTransactions.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "Globals.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCursorAdapter.h"
#include "bkObjectFactory.h"
#include "bkwImportProducts.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerExchangeClasses.h"
#include "registerSyncClasses.h"
#include "registerUiClasses.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace bk;

namespace {

constexpr int kRows = 10000;

class QuietServices : public AppServices {
public:
    int postMessage(const QString& text, bool, int, int, bool) override
    {
        last = text;
        return -1;
    }
    bool lQuiet() const override { return true; }
    // As its runPlugin (the default's): no scripts.
    bool hasPlugin(const QString&) override { return false; }
    void pause(int milliseconds) override
    {
        ++pauses;
        pausedMs += milliseconds;
    }
    QString last;
    int pauses = 0;
    long long pausedMs = 0;
};

struct Fixture : benchsupport::CatalogBenchWorld {
    QuietServices services;
    RecordPtr oBackOfficeApp = Record::make();
    std::optional<GlobalScope> backOffice;
    bkwImportProducts* dialog = nullptr;
    bkCursorAdapter* products = nullptr;
    std::string files[2];

    Fixture()
    {
        core::registerClasses();
        data::registerClasses();
        ui::registerClasses();
        sync::registerClasses();
        exchange::registerClasses();
        ui::setPauseScale(0);
        const QString home = QString::fromStdString(dir.path.string()) + QLatin1Char('/');
        services.setGlobalPath(home);
        services.setAppHome(home);
        services.setDatabase(QString::fromStdString(path));
        AppServices::install(&services);
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, Value>>{
                 {"cPOSSystem", Value("QuickBooks")},
                 {"cMatchProductsBy", Value("Sku")},
                 {"lAutoProperCaseProductName", Value(false)},
                 {"lAutoLinkFamilies", Value(false)}})
            oApp->set(name, value);
        oBackOfficeApp->set("cExcludePrefix", Value(""));
        backOffice.emplace("oBackOfficeApp", Value(std::shared_ptr<Object>(oBackOfficeApp)));
        SessionScope scope(session);
        {
            SqliteDatabase& db = connection();
            SqliteDatabase::Transaction tx(db);
            for (int i = 1; i <= kRows; ++i)
                db.exec("INSERT INTO product (pk, sku, name, basePrice, active, purge, isDropShip, quantity) "
                        "VALUES (?1, ?2, ?3, 1.0, 1, 0, 0, 0)",
                        {Value(int64_t(i)), Value("SKU" + std::to_string(i)), Value("Product " + std::to_string(i))});
            tx.commit();
        }
        checkpoint();
        // Two files, so that every run changes every product.
        for (int f = 0; f < 2; ++f) {
            std::string text = "pk,name,basePrice\n";
            for (int i = 1; i <= kRows; ++i)
                text += std::to_string(i) + ",Imported " + std::to_string(i) + (f ? " B" : " A") + "," +
                        std::to_string(2 + f + i % 50) + ".50\n";
            files[f] = (dir.path / ("products" + std::to_string(f) + ".csv")).string();
            if (!benchsupport::writeFile(files[f], text)) std::abort();
        }
        dialog = qobject_cast<bkwImportProducts*>(bkObjectFactory::instance().make(QStringLiteral("bkwImportProducts")));
        if (!dialog) std::abort();
        dialog->chkAddProductsToQB->setChecked(false);
        products = qobject_cast<bkCursorAdapter*>(bkObjectFactory::instance().make(QStringLiteral("product")));
        if (!products) std::abort();
        products->setProperty("lAllProducts", true);
        if (products->query() != kRows) std::abort();
    }
    ~Fixture()
    {
        SessionScope scope(session);
        products->release();
        MemberKit::release(dialog);
        CatalogTransactions::closeAll();
        backOffice.reset();
        AppServices::install(nullptr);
    }
    int64_t changed(const char* suffix)
    {
        CursorPtr c = backend->select(std::string("SELECT count(*) FROM product WHERE rtrim(name) LIKE '% ") + suffix + "'");
        return c ? c->value(1, 0).toInt() : -1;
    }
};

std::unique_ptr<Fixture> g_fixture;

Fixture& fixture()
{
    if (!g_fixture) g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

double g_importBest = benchsupport::kNotTimed;
int g_imports = 0;
double g_loopBest = benchsupport::kNotTimed;

void BM_ImportThroughTheDialog(benchmark::State& state)
{
    Fixture& f = fixture();
    int file = 0;
    for (auto _ : state) {
        f.dialog->setCImportFile(QString::fromStdString(f.files[file]));
        const auto t0 = std::chrono::steady_clock::now();
        if (!f.dialog->import()) state.SkipWithError("no engine");
        benchsupport::keepBest(g_importBest, t0);
        ++g_imports;
        if (f.changed(file ? "B" : "A") != kRows)
            state.SkipWithError(("not every product was updated: " + f.services.last.toStdString()).c_str());
        file = 1 - file;
    }
    benchsupport::countRows(state, kRows);
}

void BM_SameSavesInAPlainLoop(benchmark::State& state)
{
    Fixture& f = fixture();
    SessionScope scope(f.session);
    int file = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CatalogTransactions& tx = CatalogTransactions::of(f.session);
        tx.begin();
        for (int i = 1; i <= kRows; ++i) {
            if (!f.products->seek(Value(int64_t(i)), QStringLiteral("pk"))) state.SkipWithError("product not found");
            f.products->replace(QStringLiteral("name"), Value("Looped " + std::to_string(i) + (file ? " B" : " A")));
            f.products->replace(QStringLiteral("basePrice"), Value(double(2 + file + i % 50) + 0.5));
            if (!f.products->save()) state.SkipWithError("save failed");
        }
        tx.commit();
        benchsupport::keepBest(g_loopBest, t0);
        file = 1 - file;
    }
    benchsupport::countRows(state, kRows);
}

BENCHMARK(BM_ImportThroughTheDialog)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SameSavesInAPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    const int rc = benchsupport::runComparing(argc, argv, kRows, g_importBest, "product import through the dialog",
                                              g_loopBest, "the same product saves in a plain loop", "3x");
    if (g_fixture && g_imports > 0)
        std::printf("left out of the import's timing: the engine's pauses, %lld ms a run (%d in %d runs)\n",
                    g_fixture->services.pausedMs / g_imports, g_fixture->services.pauses, g_imports);
    g_fixture.reset();
    return rc;
}

// Merging a category that holds 5,000 product links into another through the
// merge dialog's run (1,000 of the products already link to the destination,
// so their source link goes; the others' links are moved; every product is
// stamped for the next push), against the sqlite3 command running the same
// link UPDATE and DELETE statements on a copy of the catalogue file, in the
// same run. The source has no web key and no address, so no store request
// is made: the run ends with the rename and hiding. The ratio is printed at
// the end (target: within 5x).

#include "AppServices.h"
#include "CatalogBenchWorld.h"
#include "Sqlite3CsvRun.h"
#include "bkObjectFactory.h"
#include "bkwMergeCategoryForm.h"
#include "registerEditorsClasses.h"
#include "registerUiClasses.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

using namespace bk;

namespace {

constexpr int kLinks = 5000;
constexpr int kAlsoInDestination = 1000;

// Messages and questions answered without a screen.
class QuietServices : public AppServices {
public:
    int postMessage(const QString&, bool, int, int, bool) override { return -1; }
    bool yesNo(const QString&, int, bool) override { return true; }
};

struct Fixture : benchsupport::CatalogBenchWorld {
    Fixture()
    {
        SessionScope scope(session);
        SqliteDatabase& db = connection();
        SqliteDatabase::Transaction tx(db);
        for (auto [pk, name] : {std::pair{1, "Source"}, std::pair{2, "Destination"}})
            db.exec("INSERT INTO category2 (pk, fkParent, name, fullName, webPK, webFKTree, url) VALUES (?1, 0, ?2, ?2, 0, 1, '')",
                    {Value(int64_t(pk)), Value(name)});
        // The links as they stand before every run, kept beside the table.
        db.execScript("CREATE TABLE bench_links (pk INTEGER PRIMARY KEY, parent TEXT, fkParent INTEGER, fkCategory INTEGER)");
        int64_t link = 0;
        for (int p = 1; p <= kLinks; ++p) {
            db.exec("INSERT INTO product (pk, sku, name, fkFamily) VALUES (?1, ?2, ?2, 0)",
                    {Value(int64_t(p)), Value("SKU-" + std::to_string(p))});
            db.exec("INSERT INTO bench_links VALUES (?1, 'PRODUCT', ?2, 1)", {Value(++link), Value(int64_t(p))});
            if (p <= kAlsoInDestination)
                db.exec("INSERT INTO bench_links VALUES (?1, 'PRODUCT', ?2, 2)", {Value(++link), Value(int64_t(p))});
        }
        // The statements the run makes of the links, for the yardstick.
        script = "BEGIN;\n";
        for (int p = 1; p <= kLinks; ++p) {
            const std::string sourceLink = std::to_string(p <= kAlsoInDestination ? 2 * p - 1 : kAlsoInDestination + p);
            script += p <= kAlsoInDestination
                          ? "DELETE FROM CatLink WHERE pk = " + sourceLink + ";\n"
                          : "UPDATE CatLink SET fkCategory = 2, lastSave = '2026-12-28 01:00:00' WHERE pk = " +
                                sourceLink + ";\n";
        }
        script += "COMMIT;\n";
        tx.commit();
        restore();
        // The yardstick's own copy of the file, and its script.
        pristine = (dir.path / "pristine.wxdb").string();
        copy = (dir.path / "copy.wxdb").string();
        std::filesystem::copy_file(file(), pristine);
        scriptFile = (dir.path / "links.sql").string();
        if (!benchsupport::writeFile(scriptFile, script)) std::abort();
    }
    // The links and the source category as before a run.
    void restore()
    {
        SqliteDatabase& db = connection();
        db.execScript("BEGIN; DELETE FROM CatLink; "
                      "INSERT INTO CatLink (pk, parent, fkParent, fkCategory, categoryName) "
                      "SELECT pk, parent, fkParent, fkCategory, '' FROM bench_links; "
                      "UPDATE category2 SET name = 'Source', hideOnStoreFront = 0 WHERE pk = 1; COMMIT;");
        checkpoint();
    }

    std::string script, scriptFile, pristine, copy;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double g_mergeBest = benchsupport::kNotTimed;
double g_sqliteBest = benchsupport::kNotTimed;

void BM_MergeCategory(benchmark::State& state)
{
    Fixture& f = fixture();
    SessionScope scope(f.session);
    auto* form = qobject_cast<bkwMergeCategoryForm*>(bkObjectFactory::createInstance(QStringLiteral("bkwMergeCategoryForm"), {}));
    if (!form) {
        state.SkipWithError("the merge dialog could not be made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        f.restore();
        form->refreshCategoryArray();
        form->setNPKFrom(1);
        form->setNPKTo(2);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const bool merged = form->merge();
        benchsupport::keepBest(g_mergeBest, t0);
        state.PauseTiming();
        const int64_t moved = f.backend->select("SELECT count(*) FROM CatLink WHERE fkCategory = 2")->value(1, 0).toInt();
        if (!merged || moved != kLinks) state.SkipWithError("the merge did not move every link");
        state.ResumeTiming();
    }
    MemberKit::release(form);
    benchsupport::countRows(state, kLinks);
}

void BM_Sqlite3SameStatements(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string cmd = "/usr/bin/sqlite3 -batch '" + f.copy + "' < '" + f.scriptFile +
                            "' && /usr/bin/sqlite3 -batch '" + f.copy + "' 'SELECT count(*) FROM CatLink WHERE fkCategory = 2'";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(f.pristine, f.copy, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        std::string printed;
        const bool ran = benchsupport::runCommand(cmd, printed);
        benchsupport::keepBest(g_sqliteBest, t0);
        if (!ran || std::stoll(printed.empty() ? "0" : printed) != kLinks) state.SkipWithError("wrong count from sqlite3");
    }
    benchsupport::countRows(state, kLinks);
}

BENCHMARK(BM_MergeCategory)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Sqlite3SameStatements)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QuietServices services;
    AppServices::install(&services);
    ui::registerClasses();
    editors::registerClasses();
    // No store is spoken to: the source has no web key and no address. The
    // progress window and the store's objects are objects without a face.
    for (const char* key : {"progress", "bkwProgress", "webappRedirect", "webappCategory"})
        bkObjectFactory::registerClass(QString::fromLatin1(key), [](const QVariantList&) -> QObject* { return new QObject(); });
    const int rc = benchsupport::runComparing(argc, argv, kLinks, g_mergeBest, "category merge", g_sqliteBest,
                                              "sqlite3 same link statements", "5x");
    AppServices::install(nullptr);
    return rc;
}

// The Google feed built and saved from a catalogue of 50,000 feed rows
// (40,000 stand-alone products and 10,000 members of 2,000 families, every
// one categorised through a link), against sqlite3's own CSV export of the
// same select on the same file. The ratio is printed at the end (target:
// within 10x).

#include "AppServices.h"
#include "CatalogBenchWorld.h"
#include "MemberKit.h"
#include "Sqlite3CsvRun.h"
#include "bkwMaintGoogleFeed.h"
#include "registerClasses.h"
#include "registerMaintenanceClasses.h"
#include "registerWebApiClasses.h"

#include <QCoreApplication>
#include <QDir>

#include <pugixml.hpp>

#include <benchmark/benchmark.h>

#include <string>

using namespace bk;

namespace {

// Stand-alone products come first in the product table. They carry the keys 1 to 40000, and the
// family members follow them.
constexpr int kProducts = 40000;
constexpr int kFamilies = 2000;
constexpr int kMembers = 5;
// 40000 + 2000 * 5 = 50000. The feed must hold exactly this many items for a pass to count, so a
// change to the three numbers above moves the check along with the data.
constexpr int kRows = kProducts + kFamilies * kMembers;

// Fills one catalogue in the constructor and keeps it for the whole run. buildAndSave only works
// on that data and can be repeated.
struct Fixture : benchsupport::CatalogBenchWorld {
    AppServices services;
    QString scripts;

    Fixture()
    {
        // The slash at the end matters, because the scripts folder name is appended straight to
        // this text.
        const QString global = QString::fromStdString((dir.path / "global").string()) + QLatin1Char('/');
        scripts = global + QStringLiteral("scripts/");
        QDir().mkpath(scripts);
        services.setGlobalPath(global);
        services.setCompanyName(QStringLiteral("Parks Outdoors"));
        // The global pointer refers to a member of this struct, which is why the destructor takes
        // it back before the members go.
        AppServices::install(&services);
        bk::core::registerClasses();
        bk::webapi::registerClasses();
        bk::maintenance::registerClasses();
        oApp->set("cMatchProductsBy", Value("SKU"));
        oApp->set("cXMLPath", Value((dir.path / "logs").string() + "/"));
        oWebApp->set("cStoreFrontURL", Value("https://shop.example"));
        SessionScope scope(session);
        SqliteDatabase& db = connection();
        // One transaction around all the inserts. Without it SQLite would commit after each
        // statement, and the set-up would take far longer.
        SqliteDatabase::Transaction tx(db);
        // These must be the first two rows of category2 and go in in this order: the second names
        // 1 as its parent, and the links below name 2. Tents has an empty googleCategory while its
        // parent has one.
        db.exec("INSERT INTO category2 (name, fkParent, googleCategory, googleType) VALUES ('Gear', 0, 'Sporting Goods', 'Gear')");
        db.exec("INSERT INTO category2 (name, fkParent, googleCategory, googleType) VALUES ('Tents', 1, '', 'Tents')");
        // Product numbers of families run from 100001 to 102000, clear of the products' own 1 to
        // 50000.
        for (int f = 1; f <= kFamilies; ++f) {
            db.exec("INSERT INTO family (sku, name, active, googleInclude, productNumber, googleAttribute1, "
                    "googleAttribute2, description, url) VALUES (?1, ?2, 1, 1, ?3, 'Color', 'Size', 'Soft cotton.', ?4)",
                    {Value("F-" + std::to_string(f)), Value("Shirt " + std::to_string(f)), Value(int64_t(100000 + f)),
                     Value("/shirt-" + std::to_string(f) + "/")});
            // Uses the loop counter as the family's key, so the family table must be empty at the
            // start and number its rows from 1.
            db.exec("INSERT INTO CatLink (parent, fkParent, fkCategory) VALUES ('FAMILY', ?1, 2)", {Value(int64_t(f))});
            db.exec("INSERT INTO photo (parent, fk, URLzoom, ordinal, useAsThumbnail) VALUES ('FAMILY', ?1, ?2, 1, 1)",
                    {Value(int64_t(f)), Value("https://img.example/f" + std::to_string(f) + ".jpg")});
        }
        for (int i = 0; i < kProducts + kFamilies * kMembers; ++i) {
            const bool member = i >= kProducts;
            // Five members in a row share a family: i = 40000 to 40004 give 1, i = 40005 gives 2,
            // and the last, i = 49999, gives 9999 / 5 + 1 = 2000. Stand-alone products get 0.
            const int64_t family = member ? (i - kProducts) / kMembers + 1 : 0;
            db.exec("INSERT INTO product (sku, name, active, googleInclude, productNumber, fkFamily, attributeID, "
                    "description, basePrice, salePrice, upc, weight, googleStock, attributeText1, attributeText2, url) "
                    "VALUES (?1, ?2, 1, 1, ?3, ?4, ?5, 'A fine thing for the trail', ?6, ?7, '012345678905', 2.5, "
                    "'in stock', 'Red', 'L', ?8)",
                    {Value("SKU-" + std::to_string(i)), Value("Product " + std::to_string(i)), Value(int64_t(i + 1)),
                     Value(family), Value(int64_t(member ? 7 : 0)), Value(Currency::fromUnits(int64_t(i) * 1000 + 10000)),
                     Value(Currency::fromUnits(i % 3 ? 0 : 50000)), Value("/p-" + std::to_string(i) + "/")});
            // Members get no link or photo of their own; only their family has them.
            if (!member) {
                db.exec("INSERT INTO CatLink (parent, fkParent, fkCategory) VALUES ('PRODUCT', ?1, 2)",
                        {Value(int64_t(i + 1))});
                db.exec("INSERT INTO photo (parent, fk, URLzoom, ordinal, useAsThumbnail) VALUES ('PRODUCT', ?1, ?2, 1, 1)",
                        {Value(int64_t(i + 1)), Value("https://img.example/p" + std::to_string(i) + ".jpg")});
            }
        }
        // The rows must be committed before the export benchmark, which reads the file from
        // outside this session, can see them.
        tx.commit();
        checkpoint();
    }
    ~Fixture() { AppServices::install(nullptr); }

    // The run's build and save, without the upload.
    int buildAndSave()
    {
        SessionScope scope(session);
        auto* job = new bkwMaintGoogleFeed();
        // A job that cannot start ends the program, as there would be nothing to time.
        if (!job->init()) std::abort();
        job->setProperty("cPath", scripts);
        job->query();
        job->resolveGCatAndType();
        const auto doc = job->buildXML();
        const bool saved = job->saveXMLFile(*doc, job->feedOptions());
        // Read before the job is released on the next line.
        const int items = job->property("nProductsUploaded").toInt();
        MemberKit::release(job);
        // -1 can never equal kRows, so a failed save fails the caller's check too.
        return saved ? items : -1;
    }
};

Fixture& fixture()
{
    // Built at the first call, which both benchmarks make before their timing starts.
    static Fixture f;
    return f;
}

double g_feedBest = benchsupport::kNotTimed;
double g_csvBest = benchsupport::kNotTimed;

void BM_GoogleFeedBuildAndSave(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (f.buildAndSave() != kRows) state.SkipWithError("the feed does not hold every row");
        benchsupport::keepBest(g_feedBest, t0);
    }
    benchsupport::countRows(state, kRows);
}

// The select with its bound values written in, as the tool takes it.
std::string literalSelect()
{
    std::string sql = bkwMaintGoogleFeed::selectStatement();
    // Each search resumes where the value was just put in, which ends because no value contains a
    // mark. The match is on plain text, so "?1" would also hit the start of "?10": the select must
    // keep to single-digit marks.
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"?1", "1"}, {"?2", "'PRODUCT'"}, {"?3", "'FAMILY'"}})
        for (std::size_t at = sql.find(mark); at != std::string::npos; at = sql.find(mark, at)) sql.replace(at, mark.size(), value);
    return sql;
}

void BM_Sqlite3CsvExport(benchmark::State& state)
{
    benchsupport::sqlite3CsvRun(state, fixture().file(), literalSelect(), kRows, g_csvBest);
}

// The number of passes is fixed because each one handles the whole catalogue. Wall time is used so
// that time spent waiting for another process counts as well.
BENCHMARK(BM_GoogleFeedBuildAndSave)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Sqlite3CsvExport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    return benchsupport::runComparing(argc, argv, kRows, g_feedBest, "Google feed build and save", g_csvBest,
                                      "sqlite3 .mode csv export of the same select", "10x");
}

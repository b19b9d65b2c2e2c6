// The daily photo upkeep over 50,000 images of 20,000 owners (15,000
// products and 5,000 families), none of them orphaned, so that a run
// renumbers nothing and deletes nothing, against a plain loop of the SQLite
// C API on the same file that does the same work: every image row in owner
// order, its ordinal and thumbnail checked against the renumbering, and its
// owner looked up by key. The ratio is printed at the end (target: within 5x).

#include "CatalogBenchWorld.h"
#include "MemberKit.h"
#include "SqliteDatabase.h"
#include "bkwMaintPhoto.h"
#include "registerClasses.h"
#include "registerDataClasses.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <string>

using namespace bk;

namespace {

constexpr int kProducts = 15000;
constexpr int kFamilies = 5000;
// Dealt out in turn over the 20,000 owners, so the first 10,000 owners get three images and the
// others two.
constexpr int kPhotos = 50000;

// Builds the catalogue and runs the job on it once, so that the timed runs and the plain loop both
// start from images already in order.
struct Fixture : benchsupport::CatalogBenchWorld {
    Fixture()
    {
        bk::core::registerClasses();
        bk::data::registerClasses();
        std::filesystem::create_directories(dir.path / "images");
        oApp->set("cSourceImagesFolder", Value((dir.path / "images").string() + "/"));
        oApp->set("cResizedImagesFolder", Value((dir.path / "images").string() + "/"));
        oApp->set("cXMLPath", Value((dir.path / "logs").string() + "/"));
        {
            // The block ends this session scope and its transaction before runJob opens a scope of
            // its own.
            SessionScope scope(session);
            SqliteDatabase& db = connection();
            SqliteDatabase::Transaction tx(db);
            // Keys are written out here and for the products, so the photo rows can work out their
            // owner's key without reading it back. Using ?2 twice makes the name the same as the
            // sku.
            for (int f = 1; f <= kFamilies; ++f)
                db.exec("INSERT INTO family (pk, sku, name, active) VALUES (?1, ?2, ?2, 1)",
                        {Value(int64_t(f)), Value("F-" + std::to_string(f))});
            // Every third product belongs to a family: product 3 to family 4, product 15000 to
            // family 1. The remainder plus one stays within 1 to 5000.
            for (int p = 1; p <= kProducts; ++p)
                db.exec("INSERT INTO product (pk, sku, name, active, fkFamily) VALUES (?1, ?2, ?2, 1, ?3)",
                        {Value(int64_t(p)), Value("SKU-" + std::to_string(p)), Value(int64_t(p % 3 == 0 ? p % kFamilies + 1 : 0))});
            // Two or three images an owner, numbered with gaps: the first run
            // closes them, the timed runs find nothing to change.
            for (int i = 0; i < kPhotos; ++i) {
                const int owner = i % (kProducts + kFamilies);
                const bool family = owner >= kProducts;
                // Owners 0 to 14999 become products 1 to 15000, and owners 15000 to 19999 become
                // families 1 to 5000. Each key therefore exists and no image is orphaned.
                const int64_t fk = family ? owner - kProducts + 1 : owner + 1;
                // Product 1 gets the images 0, 20000 and 40000 with the ordinals 10, 20010 and
                // 40010, which become 1, 2 and 3 in the first run. No image starts out as
                // thumbnail.
                db.exec("INSERT INTO photo (parent, fk, imageSource, imageName, ordinal, useAsThumbnail) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, 0)",
                        {Value(family ? "FAMILY" : "PRODUCT"), Value(fk), Value("src" + std::to_string(i) + ".jpg"),
                         Value("img" + std::to_string(i) + ".jpg"), Value(int64_t(10 + i))});
            }
            tx.commit();
        }
        runJob();
        // Comes after the job, so that the job's own changes are covered as well.
        checkpoint();
    }
    // Makes a new job each time, so nothing carries over from one run to the next except what is
    // in the catalogue.
    void runJob()
    {
        SessionScope scope(session);
        auto* job = new bkwMaintPhoto();
        if (!job->init()) std::abort();
        job->doMaintenance();
        MemberKit::release(job);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double g_jobBest = benchsupport::kNotTimed;
double g_loopBest = benchsupport::kNotTimed;

void BM_PhotoUpkeepJob(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f.runJob();
        benchsupport::keepBest(g_jobBest, t0);
    }
    benchsupport::countRows(state, kPhotos);
}

void BM_SqliteLoop(benchmark::State& state)
{
    // Asking for the fixture first makes sure that the file exists and has been renumbered before
    // it is opened here.
    const std::string file = fixture().file();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("the catalogue could not be opened");
        return;
    }
    const auto prepare = [db](const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return s;
    };
    // The order brings the images of one owner together, which the counting below relies on. The
    // key comes last to settle equal ordinals the same way each time.
    sqlite3_stmt* photos = prepare("SELECT * FROM photo ORDER BY parent, fk, ordinal, pk");
    sqlite3_stmt* renumber = prepare("UPDATE photo SET ordinal = ?1, useAsThumbnail = ?2, changed = 1 WHERE pk = ?3");
    // Products at 0 and families at 1, as the choice in the loop expects.
    sqlite3_stmt* owners[] = {prepare("SELECT pk FROM product WHERE pk = ?1"), prepare("SELECT pk FROM family WHERE pk = ?1")};
    int columns[4] = {};
    // SELECT * fixes no column order, so the four columns needed are found by name, whatever the
    // case of their letters.
    for (int c = 0; c < sqlite3_column_count(photos); ++c) {
        const char* name = sqlite3_column_name(photos, c);
        for (auto [i, n] : {std::pair{0, "pk"}, {1, "parent"}, {2, "fk"}, {3, "ordinal"}})
            if (strcasecmp(name, n) == 0) columns[i] = c;
    }
    int64_t found = 0, renumbered = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::string lastParent;
        // No owner has the key -1, so the first row always starts a new count.
        int64_t lastFk = -1, place = 0;
        // One transaction for the whole pass, so the look-ups do not each take and drop a lock on
        // the file.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        while (sqlite3_step(photos) == SQLITE_ROW) {
            // Copied into a string because SQLite's pointer does not outlive the next step of the
            // select.
            const std::string parent = reinterpret_cast<const char*>(sqlite3_column_text(photos, columns[1]));
            const int64_t fk = sqlite3_column_int64(photos, columns[2]);
            // Touches each column, so that the loop also pays for reading full rows and not just
            // the four it needs.
            for (int c = 0; c < sqlite3_column_count(photos); ++c) found += sqlite3_column_bytes(photos, c) > 0;
            // Counts 1, 2, 3 within an owner and goes back to 1 when the parent or the key
            // changes. The parent must be compared too, as product 1 and family 1 share a key.
            place = (parent == lastParent && fk == lastFk) ? place + 1 : 1;
            lastParent = parent;
            lastFk = fk;
            if (sqlite3_column_int64(photos, columns[3]) != place) {
                sqlite3_bind_int64(renumber, 1, place);
                // The first image of an owner becomes its thumbnail and the others do not.
                sqlite3_bind_int(renumber, 2, place == 1);
                sqlite3_bind_int64(renumber, 3, sqlite3_column_int64(photos, columns[0]));
                sqlite3_step(renumber);
                sqlite3_reset(renumber);
                ++renumbered;
            }
            // Tests only the start of the text, so blanks after FAMILY do not matter. Anything
            // else is looked up as a product.
            sqlite3_stmt* owner = owners[parent.rfind("FAMILY", 0) == 0 ? 1 : 0];
            sqlite3_bind_int64(owner, 1, fk);
            found += sqlite3_step(owner) == SQLITE_ROW;
            // SQLite refuses new values for a statement that has been stepped and not reset, so
            // the next image of this kind needs this.
            sqlite3_reset(owner);
        }
        // Puts the select back to its start for the next pass.
        sqlite3_reset(photos);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        benchsupport::keepBest(g_loopBest, t0);
    }
    // Keeps the compiler from dropping the reads and look-ups whose only result is this count.
    benchmark::DoNotOptimize(found);
    // A single update means that the job and the loop disagree on the order, and then they did not
    // do the same work.
    if (renumbered) state.SkipWithError("the job had left images to renumber");
    // Statements go before the connection, as sqlite3_close refuses to close one that still has
    // any.
    for (sqlite3_stmt* s : {photos, renumber, owners[0], owners[1]}) sqlite3_finalize(s);
    sqlite3_close(db);
    benchsupport::countRows(state, kPhotos);
}

// The fixed counts suffice because a single pass already covers all 50,000 images.
BENCHMARK(BM_PhotoUpkeepJob)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SqliteLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    return benchsupport::runComparing(argc, argv, kPhotos, g_jobBest, "daily photo upkeep, none orphaned", g_loopBest,
                                      "SQLite C-API loop of the same renumbering and look-ups", "5x");
}

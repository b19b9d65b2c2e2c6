// The web engine's push against the fake store, which holds it to 150
// requests a window (30 s as the store does; --window-ms shrinks it, the
// ratio is what counts): 10,000 changed products (images off), then their
// quantities, each set against the floor of the rate limit for the requests
// it sent ((ceil(requests / 150) - 1) windows). Then a push over 100,000
// products with nothing due, against the sqlite3 tool selecting the same
// due condition on the same catalogue file.

#include "AppServices.h"
#include "CatalogSchema.h"
#include "CatalogTransactions.h"
#include "DataSession.h"
#include "FakeServer.h"
#include "Globals.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "WebApiHost.h"
#include "WebBenchSupport.h"
#include "bcProduct.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "bkwCursorAdapter.h"
#include "bkwSyncWeb.h"
#include "registerCatalogClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerSyncClasses.h"
#include "registerWebApiClasses.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The same number goes to the store as its quota and into the floor below, so the limit and the
// yardstick change together.
constexpr int kQuota = 150;

// Compares the time taken with the least time the limit allows. With 10,000 requests and windows
// of 30 s, 10,000 / 150 rounds up to 67 windows, and as the last one need not run out, the floor
// is 66 * 30 = 1980 s.
void reportFloor(const char* what, int64_t requests, double took, double windowSeconds)
{
    // The cast keeps the division from dropping its fraction: 151 requests give ceil(1.007) = 2
    // and so one window of waiting, where a whole-number division would give 1 and none. 150
    // requests fit in the first window and have a floor of 0.
    const double floor = (std::ceil(double(requests) / kQuota) - 1) * windowSeconds;
    // With a floor of zero there is nothing to divide by, so the ratio is printed as 0.00, which
    // then says nothing about the target.
    std::printf("%s: %lld requests in %.1f s, floor %.1f s, ratio %.2fx (target within 1.2x)\n", what,
                static_cast<long long>(requests), took, floor, floor > 0 ? took / floor : 0.0);
}

// One catalogue file with its schema; every row a stand-alone product in
// category 1, which the store has.
struct Catalogue {
    // Kept without its extension: the database is opened as path + ".wxdb", while the
    // application's cDatabase property is given the bare path.
    std::string path;
    std::unique_ptr<bk::SqliteBackend> db;

    explicit Catalogue(const std::string& p) : path(p)
    {
        db = std::make_unique<bk::SqliteBackend>(path + ".wxdb", bk::SqliteOptions{}, true);
        // The manager works on a plain pointer to db for the length of this constructor; the
        // catalogue stays the owner.
        bk::SchemaManager m("unused", bk::catalog::CatalogSchema::declaration());
        m.setCurrent(db.get());
        m.update(bk::SchemaManager::kAllTables);
        // The category has to be there before products() runs, since each product it writes gets a
        // link to category 1.
        db->exec("insert into category2 (pk, webpk, name, fullname, fkparent, webfktree) values (1, 21, 'Caps', 'Caps', 0, 1)");
    }
    // Rows 1..n; due for the push and for the quantity push, or neither.
    void products(int n, const std::vector<int64_t>& webKeys, bool due)
    {
        // Due or not is only a matter of which of the two times is the save and which the sync. A
        // due row is saved at 10:00 and synced at 9:00; the others are synced an hour after their
        // save.
        const bk::Value early(bk::DateTime::fromParts(2026, 12, 1, 9, 0, 0));
        const bk::Value late(bk::DateTime::fromParts(2026, 12, 1, 10, 0, 0));
        // One transaction around all the rows; otherwise SQLite would commit each insert by
        // itself, which takes far longer at 100,000 products.
        db->exec("BEGIN");
        for (int i = 1; i <= n; ++i) {
            const std::string sku = "SKU" + std::to_string(i);
            // ?5 and ?6 are each used twice, so the product times and the quantity times get the
            // same pair and a row is due for both pushes or for neither. Without web keys the
            // row's own number serves as product number; with them, webKeys needs at least n
            // entries, product i taking entry i - 1.
            db->exec("insert into product (pk, sku, name, active, fkfamily, categorycount, baseprice, quantity, "
                     "productnumber, matchbychecked, lastsave, lastsync, lastqtysave, lastqtysync) "
                     "values (?1, ?2, ?3, 1, 0, 1, 10, 4, ?4, 1, ?5, ?6, ?5, ?6)",
                     {bk::Value(int64_t(i)), bk::Value(sku), bk::Value("Cap " + sku),
                      bk::Value(webKeys.empty() ? int64_t(i) : webKeys[std::size_t(i - 1)]), due ? late : early,
                      due ? early : late});
            db->exec("insert into catlink (parent, fkparent, fkcategory, categoryname) values ('PRODUCT', ?1, 1, 'Caps')",
                     {bk::Value(int64_t(i))});
        }
        db->exec("COMMIT");
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int windowMs = 30000;
    int products = 10000;
    int idleProducts = 100000;
    // Stops one short of the end because each option reads the argument after it; an option in
    // last place is ignored. Text that is no number becomes 0 through atoi.
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--window-ms")) windowMs = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--products")) products = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--idle-products")) idleProducts = std::atoi(argv[i + 1]);
    }
    // Declared ahead of the catalogues, so the directory is removed only after their databases are
    // closed.
    QTemporaryDir folder;
    FakeServer fake;
    if (!fake.start(QStringLiteral("bigcommerce_fake.py"), {})) {
        std::fprintf(stderr, "%s\n", fake.why().toStdString().c_str());
        return 1;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(fake.port());

    makeFactoryOutsideSessions();
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::catalog::registerClasses();
    bk::webapi::registerClasses();
    bk::sync::registerClasses();
    // Without the shell's class lookup, the profile's keys are bound here.
    bindStoreKey<bcProduct>("webAppProduct");

    BenchHost host;
    // The host gets its settings first and is installed after that. Host and services are locals
    // of main installed by address, which is why both are taken out again at the end.
    pointAtFakeStore(host, folder.path(), base);
    bk::webapi::WebApiHost::install(&host);
    bk::AppServices services;
    services.setGlobalPath(folder.path() + QLatin1Char('/'));
    bk::AppServices::install(&services);

    // Plain objects carrying dynamic properties take the place of the application's globals. They
    // are declared before the scopes that wrap them and so outlive those scopes.
    QObject oApp, oWebApp;
    oApp.setProperty("cWebApp", QStringLiteral("BigCommerce"));
    oApp.setProperty("cMatchProductsBy", QStringLiteral("sku"));
    oApp.setProperty("cXMLPath", folder.path() + QLatin1Char('/'));
    oWebApp.setProperty("lSyncQuantitySeparately", true);
    bk::GlobalScope appScope("oApp", bk::QObjectAdapter::wrap(&oApp));
    bk::GlobalScope webScope("oWebApp", bk::QObjectAdapter::wrap(&oWebApp));
    bk::DataSession session;
    bk::SessionScope sessionScope(session);

    // ---- 10,000 changed products, then their quantities ----
    {
        // Seeds the store with the same SKUs that products() writes, SKU1 to SKUn, to fit the
        // matching by sku set above.
        nlohmann::json seed = nlohmann::json::array();
        for (int i = 1; i <= products; ++i)
            seed.push_back({{"name", "Cap SKU" + std::to_string(i)}, {"sku", "SKU" + std::to_string(i)}});
        // The answer is read as a list of ids in the order of the seed: the id at place i - 1
        // becomes the product number of row i.
        const auto ids = nlohmann::json::parse(storeControl(base, "seed/v2/products", seed.dump()));
        std::vector<int64_t> keys;
        for (const auto& id : ids) keys.push_back(id.get<int64_t>());
        Catalogue cat(folder.filePath(QStringLiteral("push")).toStdString());
        cat.products(products, keys, true);
        oApp.setProperty("cDatabase", QString::fromStdString(cat.path));
        // Set after the seeding and before the engine is made, so the limit is in force for both
        // timed pushes.
        storeControl(base, "rate", nlohmann::json({{"quota", kQuota}, {"window_ms", windowMs}}).dump());

        auto* engine = qobject_cast<bkwSyncWeb*>(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncWeb)));
        if (!engine) {
            std::fprintf(stderr, "the web engine did not start\n");
            return 1;
        }
        engine->setProperty("lNoImages", true);
        // The sends the engine counts, one request each: the store's log of
        // 10,000 requests is too large to read back in one answer.
        auto t0 = std::chrono::steady_clock::now();
        engine->syncProducts(false, qlonglong(0));
        const double pushed = seconds(t0);
        // Read before the quantity push starts, so the count belongs to the product push alone.
        const int64_t pushRequests = engine->property("nProductsAdd").toInt() + engine->property("nProductsUpd").toInt();
        reportFloor("product push", pushRequests, pushed, windowMs / 1000.0);

        t0 = std::chrono::steady_clock::now();
        engine->syncQuantities(false);
        const double quantities = seconds(t0);
        // Sends that ended in an error are added to the updated quantities, so that they raise the
        // floor as well.
        reportFloor("quantity push", engine->property("nQtyUpd").toInt() + engine->nErrors(), quantities,
                    windowMs / 1000.0);
        bk::MemberKit::release(engine);
    }

    // ---- nothing due over 100,000 products ----
    {
        Catalogue cat(folder.filePath(QStringLiteral("idle")).toStdString());
        cat.products(idleProducts, {}, false);
        oApp.setProperty("cDatabase", QString::fromStdString(cat.path));
        auto* engine = qobject_cast<bkwSyncWeb*>(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncWeb)));
        if (!engine) return 1;
        engine->setProperty("lNoImages", true);
        // The due condition is taken from the engine itself, so the tool is measured on the same
        // rule. It has to be copied out before the engine is released.
        const QString due = engine->oProducts()->property("cUnsyncedOnlyWhere").toString();
        auto t0 = std::chrono::steady_clock::now();
        engine->syncProducts(false, qlonglong(0));
        const double ours = seconds(t0);
        bk::MemberKit::release(engine);

        // The first half narrows the tool's select to stand-alone products and those marked to
        // sync as products; the engine's condition is added in brackets so that an "or" inside it
        // cannot reach past the first half.
        const std::string select = "select * from product where (coalesce(fkFamily, 0) = 0 or alwaysSyncAsProduct = 1) and (" +
                                   due.toStdString() + ");";
        std::string quoted;
        // For the shell's single quotes: a quote in the text closes the string, adds an escaped
        // quote and opens it again, so x = 'a' becomes x = '\''a'\''.
        for (char c : select) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        const std::string cmd = "/usr/bin/sqlite3 -batch -csv '" + cat.path + ".wxdb' '" + quoted + "'";
        // The clock runs from before the process starts until pclose has waited for its end, so
        // the tool's start-up is part of its time.
        t0 = std::chrono::steady_clock::now();
        FILE* p = popen(cmd.c_str(), "r");
        int64_t lines = 0;
        if (p) {
            char buf[1 << 16];
            size_t n;
            // The output is read to its end and its line ends are counted; a selected row prints
            // at least one.
            while ((n = fread(buf, 1, sizeof buf, p)) > 0)
                for (size_t i = 0; i < n; ++i) lines += buf[i] == '\n';
            pclose(p);
        }
        const double tool = seconds(t0);
        // Any line printed means that the select found rows, so the case of nothing due was not
        // what ran and no ratio is given.
        if (!p || lines != 0) std::printf("nothing due: the sqlite3 tool was not timed (%lld rows)\n", static_cast<long long>(lines));
        else
            std::printf("nothing due over %d products: push %.3f s, sqlite3 %.3f s, ratio %.2fx (target within 3x)\n",
                        idleProducts, ours, tool, ours / tool);
    }
    // Comes while the session, the services and the temporary folder still exist; they go only
    // when main returns.
    bk::CatalogTransactions::closeAll();
    bk::AppServices::install(nullptr);
    bk::webapi::WebApiHost::install(nullptr);
    return 0;
}

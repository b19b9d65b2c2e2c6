// The web engine's order step against the fake store, which holds it to 150
// requests a window (30 s as the store does; --window-ms shrinks it, the
// ratio is what counts): 1,000 new orders of three lines each fetched and
// stored, set against the floor of the rate limit for the requests the run
// sent ((ceil(requests / 150) - 1) windows).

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
#include "bcOrders.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "bkwSyncWeb.h"
#include "registerCatalogClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerSyncClasses.h"
#include "registerWebApiClasses.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Runs one order sync of the web engine against a local fake store and compares the elapsed time
// with the least that the store's rate limit allows. main starts the store, registers the classes,
// prepares a catalogue and the globals, then seeds the orders and sets the limit before the engine
// is made. Only the sync call is timed. Afterwards the store's request count gives the floor, so
// kQuota has to serve both the limit sent to the store and that calculation.
constexpr int kQuota = 150;

// Builds one order in the store's JSON form. The id is the only thing that varies, and the line
// ids and address id follow from it.
nlohmann::json order(int id)
{
    const nlohmann::json address = {{"first_name", "Ann"}, {"last_name", "Lee"}, {"street_1", "1 Main St"},
                                    {"city", "Austin"},    {"state", "Texas"},   {"zip", "78751"},
                                    {"country", "United States"}, {"phone", "5125550100"}, {"email", "a@example.test"}};
    nlohmann::json lines = nlohmann::json::array();
    // Line ids are ten times the order id plus k, so order 12 has 121, 122 and 123. They stay
    // unique across orders as long as an order has fewer than ten lines.
    for (int k = 1; k <= 3; ++k)
        lines.push_back({{"id", id * 10 + k}, {"product_id", k}, {"sku", "SKU" + std::to_string(k)}, {"name", "Cap"},
                         {"quantity", 1}, {"base_price", "10.0000"}, {"base_total", "10.0000"}, {"upc", ""},
                         {"order_address_id", id}, {"applied_discounts", nlohmann::json::array()},
                         {"product_options", nlohmann::json::array()}});
    // The shipping address carries the order's id, the same value the lines give as
    // order_address_id, which ties them to it.
    nlohmann::json shipTo = address;
    shipTo["id"] = id;
    // The totals are written out, not summed: three lines at 10.00 make 30.00. A change to the
    // number of lines or the price has to be made here too.
    return {{"id", id},
            {"status_id", 11},
            {"status", "Awaiting Fulfillment"},
            {"subtotal_ex_tax", "30.0000"},
            {"coupon_discount", "0.0000"},
            {"total_tax", "0.0000"},
            {"total_inc_tax", "30.0000"},
            {"payment_method", "Credit Card"},
            {"billing_address", address},
            {"products", lines},
            {"shipping_addresses", nlohmann::json::array({shipTo})}};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int windowMs = 30000;
    int orders = 1000;
    // Stops one short of the end so that argv[i + 1] exists; an option given last without a value
    // is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--window-ms")) windowMs = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--orders")) orders = std::atoi(argv[i + 1]);
    }
    // Declared before the store, the services and the session, so the folder is removed after they
    // have been destroyed.
    QTemporaryDir folder;
    // Twenty windows of 30 s outlast a fake's usual life.
    qputenv("WEXMORA_FAKE_LIFETIME_SECONDS", "3600");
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
    // Without the shell's class lookup, the profile's key is bound here.
    bindStoreKey<bcOrder>("webAppInvoice");

    BenchHost host;
    pointAtFakeStore(host, folder.path(), base);
    bk::webapi::WebApiHost::install(&host);
    bk::AppServices services;
    services.setGlobalPath(folder.path() + QLatin1Char('/'));
    bk::AppServices::install(&services);

    // Kept without its extension: the backend below adds ".wxdb", while cDatabase receives the
    // bare path.
    const std::string path = folder.filePath(QStringLiteral("orders")).toStdString();
    {
        // The block ends this backend before the engine goes to work on the same catalogue.
        bk::SqliteBackend db(path + ".wxdb", bk::SqliteOptions{}, true);
        bk::SchemaManager m("unused", bk::catalog::CatalogSchema::declaration());
        m.setCurrent(&db);
        m.update(bk::SchemaManager::kAllTables);
        // The same SKU1 to SKU3 that the order lines name; products are matched by sku, so these
        // rows are there for the lines to find.
        for (int k = 1; k <= 3; ++k)
            db.exec("insert into product (pk, sku, name, active, fkfamily) values (?1, ?2, 'Cap', 1, 0)",
                    {bk::Value(int64_t(k)), bk::Value("SKU" + std::to_string(k))});
    }
    QObject oApp, oWebApp;
    oApp.setProperty("cWebApp", QStringLiteral("BigCommerce"));
    oApp.setProperty("cMatchProductsBy", QStringLiteral("sku"));
    oApp.setProperty("cXMLPath", folder.path() + QLatin1Char('/'));
    oApp.setProperty("cDatabase", QString::fromStdString(path));
    oWebApp.setProperty("cGetInvoicesBy", QStringLiteral("Since Last Order"));
    // Order ids start at 1, so with a last order of 0 the whole seed counts as new.
    oWebApp.setProperty("nLastOrder", 0.0);
    bk::GlobalScope appScope("oApp", bk::QObjectAdapter::wrap(&oApp));
    bk::GlobalScope webScope("oWebApp", bk::QObjectAdapter::wrap(&oWebApp));
    bk::DataSession session;
    bk::SessionScope sessionScope(session);

    nlohmann::json seed = nlohmann::json::array();
    for (int id = 1; id <= orders; ++id) seed.push_back(order(id));
    storeControl(base, "seed/v2/orders", seed.dump());
    // The limit has to be in place before the sync starts, or the floor worked out below would not
    // apply to the run.
    storeControl(base, "rate", nlohmann::json({{"quota", kQuota}, {"window_ms", windowMs}}).dump());

    // The cast gives null both when nothing was made and when the object is of another class, so
    // one test covers the two.
    auto* engine = qobject_cast<bkwSyncWeb*>(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncWeb)));
    if (!engine) {
        std::fprintf(stderr, "the web engine did not start\n");
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    engine->sync(QStringLiteral("invoices"));
    const double took = seconds(t0);
    // Read before the engine is released below.
    const int added = engine->property("nInvoiceAdd").toInt();
    bk::MemberKit::release(engine);

    // Counted by the store: its log of thousands of requests is too large to read back.
    const auto counted = nlohmann::json::parse(storeControl(base, "requests/count"));
    const int64_t requests = counted.value("count", int64_t(0));
    const double windowSeconds = windowMs / 1000.0;
    // The first window's quota can be spent at once, so only the later windows cost waiting. For
    // 1,000 requests, 1000 / 150 rounds up to 7, and 6 windows of 30 s make 180 s. The cast to
    // double matters, since integer division would give 6 before rounding up. Up to 150 requests
    // the floor is not above zero, and the ratio is printed as 0.00 instead of dividing by it.
    const double floor = (std::ceil(double(requests) / kQuota) - 1) * windowSeconds;
    std::printf("orders in: %d of %d orders stored, %lld requests in %.1f s, floor %.1f s, ratio %.2fx "
                "(target within 1.2x)\n",
                added, orders, static_cast<long long>(requests), took, floor, floor > 0 ? took / floor : 0.0);
    bk::CatalogTransactions::closeAll();
    // Both installed pointers refer to locals of main, so they are cleared before those objects go
    // out of scope.
    bk::AppServices::install(nullptr);
    bk::webapi::WebApiHost::install(nullptr);
    // The exit code tells whether the full number of orders was stored; a ratio above the target
    // does not change it.
    return added == orders ? 0 : 1;
}

// 500 supplier products of the AcuSport form made into catalogue products
// (the record, the cost looked up from the AcuSport fake, the picture from
// the HTTP fake, the product, pricing link, category link and photo in one
// transaction each), against a plain loop sending the same 1,000 requests
// (a cost and a picture per product) through bkHTTP in the same run
// (target: within 3x, so that the catalogue writes of a product stay of the
// order of its two requests). Skips without the WEXMORA_PG_* settings of
// scripts/pgtest.sh.
#include "AppServices.h"
#include "CatalogBenchWorld.h"
#include "FakeServer.h"
#include "ModalDriver.h"
#include "bkProgress.h"
#include "ControlKit.h"
#include "PgBenchDatabase.h"
#include "SupplierCacheBench.h"
#include "QObjectAdapter.h"
#include "bkCursorAdapter.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "bkwCacheForm.h"
#include "bkwModalDialog.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerDropshipClasses.h"
#include "registerUiClasses.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kProducts = 500;
double g_createBest = benchsupport::kNotTimed;
double g_requestsBest = benchsupport::kNotTimed;

using benchsupport::env;
using benchsupport::runSql;

const char* const kNamespace = "urn:bench:acu";

std::string upcOf(int k) { return std::to_string(700000000000LL + k); }

// The catalogue file, the supplier catalogue "createproducts" made anew on
// the server, the AcuSport fake knowing every product's cost and the HTTP
// fake serving one picture.
struct World : benchsupport::CatalogBenchWorld {
    benchsupport::PgBenchDatabase pg;
    QSqlDatabase& db = pg.db;
    FakeServer acu, http;
    QTemporaryDir site, images, home;
    std::optional<bk::GlobalScope> dropShip, remote;
    QObject appObject;
    bool ready = false;

    World()
    {
        oApp->set("cDBType", bk::Value("native"));
        oApp->set("cSourceImagesFolder", bk::Value((images.path() + QLatin1Char('/')).toStdString()));
        bk::AppServices::current().setAppHome(home.path());
        QImage photo(200, 150, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        if (!photo.save(site.filePath(QStringLiteral("p.jpg")), "JPEG")) return;
        if (!acu.start(QStringLiteral("acusport_fake.py"), {QStringLiteral("--namespace"), QString::fromLatin1(kNamespace),
                                                           QStringLiteral("--user"), QStringLiteral("acu"),
                                                           QStringLiteral("--password"), QStringLiteral("pw")}))
            return;
        if (!http.start(QStringLiteral("http_fake.py"), {QStringLiteral("--site-dir"), site.path()})) return;
        std::string items;
        for (int k = 1; k <= kProducts; ++k)
            items += (k > 1 ? ", \"" : "\"") + upcOf(k) + "\": {\"price\": \"" + std::to_string(10 + k % 90) + ".50\"}";
        bkHTTP setup;
        setup.cContentType = "application/json";
        setup.cHTTPVerb = "POST";
        setup.cPostBuffer = "{\"items\": {" + items + "}}";
        setup.httpPost("http://127.0.0.1:" + std::to_string(acu.port()) + "/_fake/setup");
        if (!pg.open(QStringLiteral("createproducts"), 71093) || !fill()) return;
        auto settings = benchsupport::supplierSettings("createproducts");
        settings->set("cAcuSportWebServiceRootURL", bk::Value(rootURL()));
        settings->set("cAcuSportSoapNamespace", bk::Value(kNamespace));
        dropShip.emplace("oConfigDropShip", bk::Value(std::shared_ptr<bk::Object>(settings)));
        appObject.setProperty("cFeedACUUsername", QStringLiteral("acu"));
        appObject.setProperty("cFeedACUPassword", QStringLiteral("pw"));
        appObject.setProperty("lFeedACUEnabled", true);
        remote.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&appObject));
        ready = true;
    }
    ~World()
    {
        remote.reset();
        dropShip.reset();
    }
    std::string rootURL() const { return "http://127.0.0.1:" + std::to_string(acu.port()) + "/acu/service.asmx"; }
    std::string pictureURL() const { return "http://127.0.0.1:" + std::to_string(http.port()) + "/site/p.jpg"; }
    bool fill()
    {
        return benchsupport::createSupplierTables(db) &&
               runSql(db, QStringLiteral("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) SELECT c, 0, 1, "
                                         "'Category ' || c, 'Category ' || c FROM generate_series(1, 10) c")) &&
               runSql(db, QStringLiteral("INSERT INTO Product (pk, fkFeed, fkCategory, active, isDropShippable, sku, upc, name, "
                                         "oemName, quantity, MAPPrice, retailPrice, description, attributeJSON) SELECT k, 1, "
                                         "k % 10 + 1, true, true, 'ACU-' || k, (700000000000 + k)::text, 'Supplier product ' "
                                         "|| k, 'Brand ' || (k % 20), k % 30, 0, 19.99, 'About product ' || k, "
                                         "'{\"Caliber\":\"308\"}' FROM generate_series(1, ") +
                                  QString::number(kProducts) + QStringLiteral(") k")) &&
               runSql(db, QStringLiteral("INSERT INTO Image (fkProduct, url, type) SELECT k, '") +
                                  QString::fromStdString(pictureURL()) +
                                  QStringLiteral("', 'main' FROM generate_series(1, ") + QString::number(kProducts) +
                                  QStringLiteral(") k")) &&
               runSql(db, QStringLiteral("analyze"));
    }
    // The catalogue as before the run: no products, links, category links or
    // photos. The last run's picture files stay until the folder goes (each
    // run names its own): deleted just before a run, they would make this
    // machine's file system search past each of them for every new picture.
    void clearCatalogue()
    {
        bk::SessionScope scope(session);
        for (const char* table : {"product", "cacheLink", "catlink", "photo", "OEM"})
            connection().exec(std::string("DELETE FROM ") + table);
    }
};

World& world() { return benchsupport::world<World>(); }

void BM_CreateProducts(benchmark::State& state)
{
    if (!world().ready) {
        state.SkipWithError("no supplier catalogue or fakes");
        return;
    }
    bk::SessionScope scope(world().session);
    for (auto _ : state) {
        state.PauseTiming();
        world().clearCatalogue();
        auto* form = new bkwCacheAcuSportForm();
        if (!form->init()) {
            state.SkipWithError("the form did not open");
            form->release();
            break;
        }
        form->setNFKCategory(0);
        // The person in front of the pricing dialog answers OK at once.
        bk::test::WhenShown<bkwModalDialog> person(
            [](bkwModalDialog* d) { QMetaObject::invokeMethod(d, "ok"); });
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        // Every listed row, as "Create Products from Cache" runs it: one
        // dialog, the progress window, the wait bar quiet.
        const int made = form->createAllProducts(false);
        benchsupport::keepBest(g_createBest, t0);
        if (made != kProducts || person.times != 1)
            state.SkipWithError(("made " + std::to_string(made) + " products").c_str());
        state.PauseTiming();
        form->setHideOnClose(false);
        form->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    benchsupport::countRows(state, kProducts);
}

void BM_PlainRequests(benchmark::State& state)
{
    if (!world().ready) {
        state.SkipWithError("no supplier catalogue or fakes");
        return;
    }
    const std::string cost = world().rootURL() + "?AcuWebService";
    const std::string picture = world().pictureURL();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        size_t bytes = 0;
        int answered = 0;
        // As the supplier table fetches pictures: one client for them all;
        // the cost lookup makes its own client for every call.
        bkHTTP get;
        for (int k = 1; k <= kProducts; ++k) {
            bkHTTP soap;
            soap.cContentType = "text/xml; charset=utf-8";
            soap.addHeader("SOAPAction", std::string("\"") + kNamespace + "/GetItemAvailQty\"");
            soap.cPostBuffer = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                                           "<GetItemAvailQty xmlns=\"") +
                               kNamespace + "\"><itemNo>ACU-" + std::to_string(k) + "</itemNo><upcCode>" + upcOf(k) +
                               "</upcCode><userName>acu</userName><password>pw</password></GetItemAvailQty>"
                               "</soap:Body></soap:Envelope>";
            const std::string answer = soap.httpPost(cost);
            const std::string image = get.httpGet(picture);
            bytes += answer.size() + image.size();
            if (answer.find("GetItemAvailQtyResult") != std::string::npos && !image.empty()) ++answered;
        }
        benchmark::DoNotOptimize(bytes);
        benchsupport::keepBest(g_requestsBest, t0);
        if (answered != kProducts) state.SkipWithError("a request was not answered");
    }
    benchsupport::countRows(state, kProducts);
}

BENCHMARK(BM_CreateProducts)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_PlainRequests)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (env("WEXMORA_PG_PORT").empty() || env("WEXMORA_PG_HOST").empty()) {
        std::printf("createproducts_bench skipped: no test PostgreSQL (eval \"$(scripts/pgtest.sh start)\" first)\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::ui::registerClasses();
    bk::dropship::registerClasses();
    // The shell's progress window is this window with a mascot.
    bk::ui::registerKit<bkProgress>(QStringLiteral("bkwProgress"));
    // Without the progress window's one-second pause at showing.
    bk::ui::setPauseScale(0);
    const int rc = benchsupport::runComparing(argc, argv, kProducts, g_createBest, "supplier products made into products",
                                              g_requestsBest, "bkHTTP loop of their cost and picture requests", "3x");
    benchsupport::worldHolder<World>().reset();
    return rc;
}

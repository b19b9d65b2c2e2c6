// The Axis product reader against curl, both talking to the fake Axis over
// HTTPS in the same run: 20,000 products read in 80 blocks of 250. curl
// fetches the same 80 block addresses (with the same bearer token) in one
// invocation, so it too keeps its connection; the difference is what the
// reader adds (preparation, mapping, cursor and copy files) to the same
// wire traffic.

#include "FakeServer.h"
#include "Globals.h"
#include "Record.h"
#include "WebBenchSupport.h"
#include "axisProduct.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "registerAxisClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerWebApiClasses.h"
#include "webtext.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The division is exact, 20,000 / 250 = 80, and the config loop relies on it: it runs kProducts /
// kBlock times, so a remainder would be rows that curl never asks for.
constexpr int kProducts = 20000;
constexpr int kBlock = 250;

// Wall-clock seconds of one curl process working through the whole config file, process start
// included. -1 stands for a run that could not be timed: curl did not start, took longer than ten
// minutes (600,000 ms) or exited with a nonzero code. main tests for a negative result before it
// divides.
double runCurl(const QString& config)
{
    const auto t0 = std::chrono::steady_clock::now();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("--silent"), QStringLiteral("--fail"), QStringLiteral("-K"), config});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0) return -1;
    return seconds(t0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tls, xml;
    FakeServer fake;
    // The credentials given here must equal the ones set on the profile further down, since those
    // are what the reader has to work with.
    if (!fake.start(QStringLiteral("axis_fake.py"),
                    {QStringLiteral("--tls-dir"), tls.path(), QStringLiteral("--user"), QStringLiteral("bench"),
                     QStringLiteral("--password"), QStringLiteral("pw"), QStringLiteral("--client-id"),
                     QStringLiteral("id"), QStringLiteral("--client-secret"), QStringLiteral("secret")})) {
        std::fprintf(stderr, "%s\n", fake.why().toStdString().c_str());
        return 1;
    }
    const std::string base = "https://127.0.0.1:" + std::to_string(fake.port());
    const std::string ca = tls.filePath(QStringLiteral("ca.pem")).toStdString();

    makeFactoryOutsideSessions();
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::webapi::registerClasses();
    bk::backoffice::registerAxisClasses();
    BenchHost host;
    host.setXMLPath(xml.path() + QLatin1Char('/'));
    bk::webapi::WebApiHost::install(&host);
    auto profile = bk::Record::make();
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, std::string>>{
             {"cAPIPath", base}, {"cAPICAFile", ca}, {"cAPIUsername", "bench"}, {"cAPIPassword", "pw"},
             {"cAPIClientID", "id"}, {"cAPIClientSecret", "secret"}, {"cNominateField", "Is Web"},
             {"cPriceField", "Web Price"}, {"cBackOfficeName", "shortDescription"}})
        profile->set(name, bk::Value(value));
    profile->set("nStoreID", bk::Value(1.0));
    profile->set("nInitialProductBlockSize", bk::Value(double(kBlock)));
    bk::GlobalScope profileScope("oBackOfficeApp", bk::Value(std::shared_ptr<bk::Object>(profile)));
    bk::GlobalScope appScope("oApp", bk::Value(std::shared_ptr<bk::Object>(bk::Record::make())));

    nlohmann::json seed = nlohmann::json::array();
    // Every product is active and has isWeb true, so a filter on isWeb lets all 20,000 through and
    // the row count can be checked exactly. The inventory row uses store 1, the same number as
    // nStoreID.
    for (int i = 1; i <= kProducts; ++i)
        seed.push_back({{"productId", i}, {"shortDescription", "Item " + std::to_string(i)},
                        {"manufacturerReference", "M" + std::to_string(i)}, {"active", true}, {"isWeb", true},
                        {"webPrice", 9.5}, {"itemNmbr", "SKU" + std::to_string(i)}, {"productUPC", std::to_string(i)},
                        {"storeInventory", {{{"storeId", 1}, {"qoh", 3}, {"qtyCommitted", 1}}}},
                        {"productAttributes", {{{"attributeName", "COLOR"}, {"descriptorValue", "Red"}},
                                               {{"attributeName", "SIZE"}, {"descriptorValue", "L"}}}}});
    bkHTTP control;
    control.cCAFile = ca;
    control.cContentType = "application/json";
    control.cPostBuffer = seed.dump();
    control.httpPost(base + "/_fake/seed/products");
    if (control.cResultCode != "200") {
        std::fprintf(stderr, "seeding failed: %s\n", control.cErrorMsg.c_str());
        return 1;
    }

    auto* product = new axisProduct();
    if (!product->init({})) return 1;
    auto t0 = std::chrono::steady_clock::now();
    const int rows = product->query();
    // A wrong row count makes the time -1, because a short read would look fast. The clock started
    // after init and is read here, before the token is fetched for curl, so the figure covers
    // query alone.
    const double ours = rows == kProducts ? seconds(t0) : -1;
    const std::string token = product->getBearerToken().toStdString();

    // The same 80 block addresses, parameters encoded as the reader sends them.
    const QString config = xml.filePath(QStringLiteral("read.curl"));
    {
        // The inner block closes the stream, so the file is complete before curl opens it.
        std::ofstream out(config.toStdString());
        for (int block = 0; block < kProducts / kBlock; ++block) {
            // ordered_json keeps the keys in the order they are added (take, skip, filter), where
            // plain nlohmann::json would sort them by name. Block 0 asks for skip 0, block 3 for
            // skip 750 and the last, block 79, for skip 19,750.
            nlohmann::ordered_json parms = {{"take", kBlock}, {"skip", block * kBlock}};
            parms["filter"] = {{"logic", "and"},
                               {"filters", {{{"field", "isWeb"}, {"operator", "eq"}, {"value", true}}}}};
            // A next line begins a new transfer that does not inherit the previous one's address,
            // headers or output, which is why they are written again for each block.
            if (block > 0) out << "next\n";
            out << "url = \"" << base << "/api/Ecomm/GetProducts?" << bk::webapi::urlencode(parms.dump()) << "\"\n"
                << "cacert = \"" << ca << "\"\nheader = \"Authorization: Bearer " << token << "\"\n"
                << "header = \"Accept: application/json\"\noutput = \"/dev/null\"\n";
        }
    }
    const double yardstick = runCurl(config);
    // The ratio is formed only when both times are valid. Missing the 1.5x target changes nothing
    // but the printed figure: the exit code is still 0.
    if (ours < 0 || yardstick < 0)
        std::printf("read 20,000 products in blocks of 250: not timed (a side failed: %d rows, %s)\n", rows,
                    product->cErrorText().toStdString().c_str());
    else
        std::printf("read 20,000 products in blocks of 250: ours %.3f s, curl %.3f s, ratio %.2fx (target within 1.5x)\n",
                    ours, yardstick, ours / yardstick);
    // The product is released while the host is still installed, and the host is uninstalled
    // before it goes out of scope.
    product->release();
    bk::webapi::WebApiHost::install(nullptr);
    return 0;
}

// The Shopify order download against curl, both talking to the fake shop
// over HTTPS in the same run: 1,000 orders of 3 lines, read as 10 pages of
// orders and one line query per order. curl posts the very bodies our
// object sent, in one invocation, so it too keeps its connection; the
// difference is what our objects add (query text, mapping, cursors, copy
// files) to the same wire traffic.

#include "FakeServer.h"
#include "WebBenchSupport.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerServicesClasses.h"
#include "registerWebApiClasses.h"
#include "wxShopifyOrder.h"
#include "wxShopifyOrderProduct.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr const char* kToken = "shpat_bench";
constexpr int kOrders = 1000;
constexpr int kLines = 3;

std::string control(const std::string& base, const std::string& ca, const std::string& route, const std::string& body = {})
{
    bkHTTP http;
    http.cCAFile = ca;
    http.cContentType = "application/json";
    http.cHTTPVerb = body.empty() ? "GET" : "POST";
    http.cPostBuffer = body;
    return body.empty() ? http.httpGet(base + "/_fake/" + route) : http.httpPost(base + "/_fake/" + route);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tls, xml;
    FakeServer fake;
    if (!fake.start(QStringLiteral("shopify_fake.py"),
                    {QStringLiteral("--tls-dir"), tls.path(), QStringLiteral("--key"), QString::fromLatin1(kToken)})) {
        std::fprintf(stderr, "%s\n", fake.why().toStdString().c_str());
        return 1;
    }
    const std::string base = "https://127.0.0.1:" + std::to_string(fake.port());
    const std::string ca = tls.filePath(QStringLiteral("ca.pem")).toStdString();

    makeFactoryOutsideSessions();
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::webapi::registerClasses();
    bk::services::registerClasses();
    BenchHost host;
    host.setXMLPath(xml.path() + QLatin1Char('/'));
    host.setWebApp(QStringLiteral("Shopify"));
    host.setWebAppSetting(QStringLiteral("cAccessToken"), QString::fromLatin1(kToken));
    host.setWebAppSetting(QStringLiteral("cShopName"), QStringLiteral("bench"));
    host.setWebAppSetting(QStringLiteral("cShopURLPattern"), QString::fromStdString(base + "/{shop}"));
    host.setWebAppSetting(QStringLiteral("cAPICAFile"), QString::fromStdString(ca));
    host.setWebAppSetting(QStringLiteral("cGetInvoicesBy"), QStringLiteral("Since Last Order"));
    bk::webapi::WebApiHost::install(&host);

    const std::string made = control(base, ca, "bulk/orders",
                                     "{\"orders\": " + std::to_string(kOrders) + ", \"lines\": " + std::to_string(kLines) + "}");
    if (made.empty()) {
        std::fprintf(stderr, "seeding failed\n");
        return 1;
    }

    auto* orders = new wxShopifyOrder();
    if (!orders->init({})) return 1;
    const auto t0 = std::chrono::steady_clock::now();
    const int rows = orders->query();
    const double ours = rows == kOrders && orders->oOrderProd()->reccount() == kOrders * kLines ? seconds(t0) : -1;
    if (ours < 0) std::fprintf(stderr, "our download: %d orders, %s\n", rows, orders->cErrorText().toStdString().c_str());

    // The same bodies, each from a file, to the same address.
    const nlohmann::json log = nlohmann::json::parse(control(base, ca, "requests"));
    const QString config = xml.filePath(QStringLiteral("download.curl"));
    int requests = 0;
    {
        std::ofstream out(config.toStdString());
        for (const auto& r : log) {
            const std::string file = xml.filePath(QStringLiteral("body%1.json").arg(requests)).toStdString();
            std::ofstream(file, std::ios::binary) << r["body"].get<std::string>();
            if (requests++) out << "next\n";
            out << "url = \"" << base << r["path"].get<std::string>() << "\"\n"
                << "cacert = \"" << ca << "\"\nheader = \"X-Shopify-Access-Token: " << kToken << "\"\n"
                << "header = \"Content-Type: application/json\"\nheader = \"Accept: application/json\"\n"
                << "data-binary = \"@" << file << "\"\noutput = \"/dev/null\"\n";
        }
    }
    const auto t1 = std::chrono::steady_clock::now();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("--silent"), QStringLiteral("--fail"), QStringLiteral("-K"), config});
    const double yardstick = curl.waitForFinished(600000) && curl.exitCode() == 0 ? seconds(t1) : -1;

    const char* what = "download 1,000 orders of 3 lines";
    if (ours < 0 || yardstick < 0)
        std::printf("%s: not timed (a side failed)\n", what);
    else
        std::printf("%s (%d requests): ours %.3f s, curl %.3f s, ratio %.2fx (target within 1.5x)\n", what, requests, ours,
                    yardstick, ours / yardstick);
    orders->release();
    bk::webapi::WebApiHost::install(nullptr);
    return 0;
}

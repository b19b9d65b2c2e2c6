// The B2B Wave product object against curl, both talking to the fake store
// over HTTPS in the same run: reading 40 pages of 250 products, then 1,000
// quantity PATCHes. curl sends the same requests in one invocation, so it
// too keeps its connection; the difference is what our object adds (its
// mapping, cursor and copy files) to the same wire traffic.

#include "DataSession.h"
#include "FakeServer.h"
#include "WebBenchSupport.h"
#include "WebApiHost.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerServicesClasses.h"
#include "registerWebApiClasses.h"
#include "wxB2BWaveProduct.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// One key serves the server's start arguments, the host's cAPIKey setting and curl's Authorization
// header, and the three have to stay the same.
constexpr const char* kKey = "bench-key";
constexpr int kProducts = 40 * 250;
constexpr int kPatches = 1000;

// One curl invocation of the whole config file; its seconds, or -1.
double runCurl(const QString& config)
{
    // The clock starts before the process does, so curl's launch counts in its time.
    const auto t0 = std::chrono::steady_clock::now();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("--silent"), QStringLiteral("--fail"), QStringLiteral("-K"), config});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0) return -1;
    return seconds(t0);
}

// A negative time on either side means that side failed, and then no ratio is printed. With ours
// at 1.2 and the yardstick at 1.0 the line shows a ratio of 1.20x.
void report(const char* what, double ours, double yardstick)
{
    if (ours < 0 || yardstick < 0) {
        std::printf("%s: not timed (a side failed)\n", what);
        return;
    }
    std::printf("%s: ours %.3f s, curl %.3f s, ratio %.2fx (target within 1.5x)\n", what, ours, yardstick,
                ours / yardstick);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tls, xml;
    FakeServer fake;
    if (!fake.start(QStringLiteral("b2bwave_fake.py"),
                    {QStringLiteral("--tls-dir"), tls.path(), QStringLiteral("--key"), QString::fromLatin1(kKey)})) {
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
    host.setWebApp(QStringLiteral("B2BWave"));
    host.setWebAppSetting(QStringLiteral("cAPIKey"), QString::fromLatin1(kKey));
    host.setWebAppSetting(QStringLiteral("cSubdomain"), QStringLiteral("bench"));
    // With cSubdomain set to bench, the pattern stands for the base address followed by
    // /bench/api/, which curl's config files spell out in full.
    host.setWebAppSetting(QStringLiteral("cAPIURLPattern"), QString::fromStdString(base + "/{subdomain}/api/"));
    host.setWebAppSetting(QStringLiteral("cAPICAFile"), QString::fromStdString(ca));
    bk::webapi::WebApiHost::install(&host);

    std::string seed = "[";
    // The JSON is put together by hand, with a comma before every element but the first. Each
    // product starts with quantity 1, so even the lowest value written by the PATCH loop, 2, is a
    // change.
    for (int i = 1; i <= kProducts; ++i)
        seed += (i > 1 ? "," : "") + std::string("{\"code\":\"SKU") + std::to_string(i) + "\",\"name\":\"Item " +
                std::to_string(i) + "\",\"quantity\":1}";
    seed += "]";
    bkHTTP control;
    control.cCAFile = ca;
    control.cContentType = "application/json";
    control.cPostBuffer = seed;
    control.httpPost(base + "/_fake/seed/products");
    if (control.cResultCode != "200") {
        std::fprintf(stderr, "seeding failed: %s\n", control.cErrorMsg.c_str());
        return 1;
    }

    // ---- read ----
    auto* product = new wxB2BWaveProduct();
    if (!product->init({})) return 1;
    auto t0 = std::chrono::steady_clock::now();
    const int rows = product->query(false);
    // Timed only when all 10,000 rows arrived; otherwise -1 carries the failure to report.
    const double oursRead = rows == kProducts ? seconds(t0) : -1;

    const QString readConfig = xml.filePath(QStringLiteral("read.curl"));
    {
        std::ofstream out(readConfig.toStdString());
        // The 40 full pages hold all 10,000 products, so page 41 lies past the end: curl makes 41
        // requests, one more than the label names.
        for (int page = 1; page <= 41; ++page) {
            if (page > 1) out << "next\n";
            out << "url = \"" << base << "/bench/api/products?paginated=1&per_page=250&page=" << page << "\"\n"
                << "cacert = \"" << ca << "\"\nheader = \"Authorization: Bearer " << kKey << "\"\n"
                << "header = \"Accept: application/json\"\noutput = \"/dev/null\"\n";
        }
    }
    report("read 40 pages of 250 products", oursRead, runCurl(readConfig));

    // ---- quantity PATCHes ----
    product->m_lSyncQuantityOnly = true;
    // Back to the first row, since the loop below walks forward from wherever the cursor stands.
    // This happens before the clock is restarted.
    product->goTop();
    t0 = std::chrono::steady_clock::now();
    bool saved = true;
    // The loop stops at the first save that fails, and oursPatch then becomes -1. Quantities run
    // from 2 for i = 0 to 1,001 for i = 999.
    for (int i = 0; i < kPatches && saved; ++i) {
        product->replace(QStringLiteral("quantity"), bk::Value(i + 2));
        saved = product->save();
        product->skip();
    }
    const double oursPatch = saved ? seconds(t0) : -1;

    const QString patchConfig = xml.filePath(QStringLiteral("patch.curl"));
    {
        std::ofstream out(patchConfig.toStdString());
        for (int i = 1; i <= kPatches; ++i) {
            if (i > 1) out << "next\n";
            // Naming PATCH overrides the POST that curl would choose because of data. The body's
            // quotes are escaped once for C++ and once for the config file, so product 1 is sent
            // {"product":{"quantity":3}}. The count starts at 1 here and at 0 in the reader's
            // loop, hence 3 where the reader's first row got 2.
            out << "url = \"" << base << "/bench/api/products/" << i << "\"\nrequest = \"PATCH\"\n"
                << "cacert = \"" << ca << "\"\nheader = \"Authorization: Bearer " << kKey << "\"\n"
                << "header = \"Content-Type: application/json\"\nheader = \"Accept: application/json\"\n"
                << "data = \"{\\\"product\\\":{\\\"quantity\\\":" << i + 2 << "}}\"\noutput = \"/dev/null\"\n";
        }
    }
    report("1,000 product PATCHes", oursPatch, runCurl(patchConfig));
    product->release();
    bk::webapi::WebApiHost::install(nullptr);
    return 0;
}

// The QuickBooks Online item reader against a plain loop of libcurl GETs,
// both reading the same 50 pages of 100 items from the fake company over
// HTTPS in the same run, each on one kept connection. The difference is
// what the reader adds to the same wire traffic: the token check before each
// page, the mapping into the pull cursor, the request copies and the key
// alignment.

#include "DataSession.h"
#include "FakeServer.h"
#include "WebBenchSupport.h"
#include "Globals.h"
#include "Record.h"
#include "WebApiHost.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "registerBackofficeClasses.h"
#include "registerCatalogClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerWebApiClasses.h"
#include "wxQBOItem.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kToken = "bench-token";
constexpr const char* kRealm = "4620816365";
constexpr int kPages = 50;
constexpr int kPageSize = 100;

// Returning anything but the byte count handed over makes libcurl end the transfer with a write
// error. The body is only counted, so the loop pays for no storing or parsing of the answers.
size_t sink(char*, size_t size, size_t count, void* total)
{
    *static_cast<size_t*>(total) += size * count;
    return size * count;
}

// The same pages with one easy handle; its seconds, or -1.
double plainLoop(const std::string& base, const std::string& ca)
{
    CURL* curl = curl_easy_init();
    if (!curl) return -1;
    // libcurl copies the string into the list, so the temporary may go at once. The list itself is
    // not copied by the handle and has to last until the final transfer is done.
    curl_slist* headers = curl_slist_append(nullptr, (std::string("Authorization: Bearer ") + kToken).c_str());
    headers = curl_slist_append(headers, "Accept: application/json");
    size_t bytes = 0;
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, sink);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &bytes);
    // The clock starts before any connection exists, so the TLS handshake of the first page counts
    // in the loop's time.
    const auto t0 = std::chrono::steady_clock::now();
    bool ok = true;
    for (int page = 0; page < kPages && ok; ++page) {
        // StartPosition counts from 1: page 0 asks for 1, page 1 for 101 and the last page, 49,
        // for 4901.
        const std::string query = "select * from Item where Name like '^%' StartPosition " +
                                  std::to_string(page * kPageSize + 1) + " MaxResults " + std::to_string(kPageSize);
        // The query holds spaces, quotes and a percent sign, which would break the URL unless
        // encoded; the % of the pattern travels as %25.
        const std::string url = base + "/v3/company/" + kRealm + "/query?minorversion=70&query=" +
                                QUrl::toPercentEncoding(QString::fromStdString(query)).toStdString();
        // Only the URL changes between pages. Keeping the handle is what lets libcurl reuse the
        // connection.
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        long status = 0;
        // A transfer that ends with an HTTP error still returns CURLE_OK here, so the status is
        // checked as well. The first failing page ends the loop.
        ok = curl_easy_perform(curl) == CURLE_OK &&
             curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    }
    const double took = seconds(t0);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return ok ? took : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the server, so both folders are removed only after the server object is
    // gone.
    QTemporaryDir tls, xml;
    FakeServer fake;
    if (!fake.start(QStringLiteral("qbo_fake.py"), {QStringLiteral("--tls-dir"), tls.path(), QStringLiteral("--realm"),
                                                    QString::fromLatin1(kRealm), QStringLiteral("--token-prefix"),
                                                    QString::fromLatin1(kToken)})) {
        std::fprintf(stderr, "%s\n", fake.why().toStdString().c_str());
        return 1;
    }
    const std::string base = "https://127.0.0.1:" + std::to_string(fake.port());
    const std::string ca = tls.filePath(QStringLiteral("ca.pem")).toStdString();

    makeFactoryOutsideSessions();
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::webapi::registerClasses();
    bk::catalog::registerClasses();
    bk::backoffice::registerClasses();
    BenchHost host;
    host.setXMLPath(xml.path() + QLatin1Char('/'));
    bk::webapi::WebApiHost::install(&host);
    // The reader gets the same token, realm, address and CA file as the plain loop, so both sides
    // talk to one server under one identity.
    auto profile = bk::Record::make();
    profile->set("cAccessToken", bk::Value(std::string(kToken)));
    profile->set("cCompanyID", bk::Value(std::string(kRealm)));
    profile->set("cQBOAPIURL", bk::Value(base));
    profile->set("cQBOCAFile", bk::Value(ca));
    profile->set("cPOSUPC", bk::Value(std::string("SKU")));
    auto application = bk::Record::make();
    application->set("cPOSSystem", bk::Value(std::string("QuickBooks Online")));
    application->set("cPOSsku", bk::Value(std::string("Name")));
    bk::GlobalScope appScope("oApp", bk::Value(std::shared_ptr<bk::Object>(application)));
    bk::GlobalScope profileScope("oBackOfficeApp", bk::Value(std::shared_ptr<bk::Object>(profile)));

    // One JSON array of 5,000 items, named ^IT-1 to ^IT-5000. The leading caret is what the plain
    // loop's pattern '^%' matches; without it that loop would time empty pages.
    std::string seed = "[";
    for (int i = 1; i <= kPages * kPageSize; ++i)
        seed += (i > 1 ? "," : "") + std::string("{\"Name\":\"^IT-") + std::to_string(i) +
                "\",\"Sku\":\"U" + std::to_string(i) + "\",\"Type\":\"Inventory\",\"UnitPrice\":9.5,\"QtyOnHand\":3}";
    seed += "]";
    bkHTTP control;
    control.cCAFile = ca;
    control.cContentType = "application/json";
    control.cPostBuffer = seed;
    control.httpPost(base + "/_fake/seed/Item");
    if (control.cResultCode != "200") {
        std::fprintf(stderr, "seeding failed: %s\n", control.cErrorMsg.c_str());
        return 1;
    }

    auto* items = qobject_cast<wxQBOItem*>(bkObjectFactory::instance().make(QStringLiteral("boqbo_Product")));
    if (!items) return 1;
    const auto t0 = std::chrono::steady_clock::now();
    const int rows = items->query();
    // A time counts only if exactly 5,000 rows came back, since a short read would pass for a fast
    // one. Making and releasing the object stay outside the clock.
    const double ours = rows == kPages * kPageSize ? seconds(t0) : -1;
    items->release();
    const double plain = plainLoop(base, ca);
    if (ours < 0 || plain < 0) {
        std::printf("read %d pages of %d items: not timed (a side failed)\n", kPages, kPageSize);
        return 1;
    }
    // The ratio is our time over libcurl's: 0.6 s against 0.5 s would print 1.20x. Missing the
    // target does not change the exit code.
    std::printf("read %d pages of %d items: ours %.3f s, libcurl %.3f s, ratio %.2fx (target within 1.5x)\n", kPages,
                kPageSize, ours, plain, ours / plain);
    return 0;
}

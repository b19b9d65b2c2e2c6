// The Quorvel facet-value object against curl, both reading from the fake
// service over HTTPS in the same run: 5,000 facet values in pages of 100.
// A full last page makes the object ask once more (an empty page ends the
// read), so curl fetches the same 51 addresses in one invocation, keeping
// its connection as the object's client does; the difference is what the
// object adds (mapping, cursor, copy files) to the same wire traffic.

#include "AppServices.h"
#include "DataSession.h"
#include "FakeServer.h"
#include "WebApiHost.h"
#include "WebBenchSupport.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "quorvelFacetValue.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerServicesClasses.h"
#include "registerWebApiClasses.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kValues = 5000;
constexpr int kPageSize = 100;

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
    QTemporaryDir tls, xml, shared;
    FakeServer fake;
    if (!fake.start(QStringLiteral("quorvel_fake.py"), {QStringLiteral("--tls-dir"), tls.path(), QStringLiteral("--user"),
                                                        QStringLiteral("bench"), QStringLiteral("--pass"),
                                                        QStringLiteral("bench-pass")})) {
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
    bk::AppServices services;
    services.setAppName(QStringLiteral("Wexmora"));
    services.setGlobalPath(shared.path() + QLatin1Char('/'));
    bk::AppServices::install(&services);
    BenchHost host;
    host.setXMLPath(xml.path() + QLatin1Char('/'));
    host.setWebAppSetting(QStringLiteral("cQuorvelCAFile"), QString::fromStdString(ca));
    bk::webapi::WebApiHost::install(&host);
    {
        QFile settings(shared.filePath(QStringLiteral("quorvel.xml")));
        if (!settings.open(QIODevice::WriteOnly)) return 1;
        settings.write(("<Quorvel><cAPIPath>" + base + "/api/</cAPIPath><cUser>bench</cUser><cPass>bench-pass</cPass></Quorvel>")
                           .c_str());
    }

    bkHTTP control;
    control.cCAFile = ca;
    control.cContentType = "application/json";
    control.cPostBuffer = "{\"count\": " + std::to_string(kValues) + ", \"facet_id\": 1}";
    control.httpPost(base + "/_fake/bulk/FacetValues");
    if (control.cResultCode != "200") {
        std::fprintf(stderr, "seeding failed: %s\n", control.cErrorMsg.c_str());
        return 1;
    }

    auto* values = new quorvelFacetValue();
    if (!values->init({})) return 1;
    const auto t0 = std::chrono::steady_clock::now();
    const int rows = values->query(false);
    const double ours = rows == kValues ? seconds(t0) : -1;

    const QString config = xml.filePath(QStringLiteral("read.curl"));
    {
        std::ofstream out(config.toStdString());
        for (int page = 1; page <= kValues / kPageSize + 1; ++page) {
            if (page > 1) out << "next\n";
            out << "url = \"" << base << "/api/FacetValues.php?user=bench&pass=bench-pass&limit=" << kPageSize
                << "&offset=" << kPageSize * (page - 1) + 1 << "\"\ncacert = \"" << ca
                << "\"\nheader = \"Accept: application/json\"\noutput = \"/dev/null\"\n";
        }
    }
    const double yardstick = runCurl(config);
    if (ours < 0 || yardstick < 0)
        std::printf("read 5,000 facet values in 50 pages: not timed (a side failed: %d rows)\n", rows);
    else
        std::printf("read 5,000 facet values in 50 pages: ours %.3f s, curl %.3f s, ratio %.2fx (target within 1.5x)\n",
                    ours, yardstick, ours / yardstick);
    values->release();
    bk::webapi::WebApiHost::install(nullptr);
    bk::AppServices::install(nullptr);
    return 0;
}

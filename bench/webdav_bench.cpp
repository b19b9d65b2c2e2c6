// The WebDAV image upload against a plain libcurl loop, both sending the
// same 200 resized photos to the share fake of the tests over HTTPS in the
// same run. Our copy is a PUT followed by the PROPFIND that verifies the
// target's length, so the ratio shows what that check and our client add to
// the bare uploads.

#include "DataSession.h"
#include "FakeServer.h"
#include "WebApiHost.h"
#include "WebBenchSupport.h"
#include "bcImageSyncWebDAV.h"
#include "bkObjectFactory.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerWebApiClasses.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kPhotos = 200;
constexpr const char* kPassword = "bench-secret";

// The share's connection check waits between tries; the bench does not.
class ShareHost : public BenchHost {
public:
    void pause(int) override {}
};

// One handle, one PUT a file, Basic authentication, the fake's CA.
double curlLoop(const std::string& folderUrl, const std::vector<QString>& files, const std::string& ca)
{
    CURL* c = curl_easy_init();
    if (!c) return -1;
    const auto t0 = std::chrono::steady_clock::now();
    bool ok = true;
    for (const QString& f : files) {
        QFile in(f);
        if (!in.open(QIODevice::ReadOnly)) return -1;
        const QByteArray bytes = in.readAll();
        const std::string url = folderUrl + "curl-" + f.section(QLatin1Char('/'), -1).toStdString();
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(c, CURLOPT_USERNAME, "dav-user");
        curl_easy_setopt(c, CURLOPT_PASSWORD, kPassword);
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, bytes.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char*, size_t s, size_t n, void*) { return s * n; });
        long status = 0;
        ok = ok && curl_easy_perform(c) == CURLE_OK &&
             curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status < 300;
    }
    const double t = seconds(t0);
    curl_easy_cleanup(c);
    return ok ? t : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tls, work;
    FakeServer fake;
    if (!fake.start(QStringLiteral("webdav_fake.py"),
                    {QStringLiteral("--tls-dir"), tls.path(), QStringLiteral("--password"), QString::fromLatin1(kPassword)})) {
        std::fprintf(stderr, "%s\n", fake.why().toStdString().c_str());
        return 1;
    }
    const std::string base = "https://127.0.0.1:" + std::to_string(fake.port()) + "/dav";
    const std::string ca = tls.filePath(QStringLiteral("ca.pem")).toStdString();

    // Photos as the preparation leaves them: JPEGs of the standard size.
    std::vector<QString> files;
    for (int i = 1; i <= kPhotos; ++i) {
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(QColor::fromHsv((i * 7) % 360, 200, 200));
        const QString f = work.filePath(QStringLiteral("bench-item-%1-image1.jpg").arg(i));
        if (!img.save(f, "JPG")) return 1;
        files.push_back(f);
    }

    makeFactoryOutsideSessions();
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::webapi::registerClasses();
    ShareHost host;
    host.setWebAppSetting(QStringLiteral("cWebDAVURL"), QString::fromStdString(base));
    host.setWebAppSetting(QStringLiteral("cUserWebDAV"), QStringLiteral("dav-user"));
    host.setWebAppSetting(QStringLiteral("cPassword"), QString::fromLatin1(kPassword));
    host.setWebAppSetting(QStringLiteral("cWebDAVCAFile"), QString::fromStdString(ca));
    bk::webapi::WebApiHost::install(&host);

    auto* sync = new bcImageSyncWebDAV();
    if (!sync->init({}) || !sync->connect()) {
        std::fprintf(stderr, "the share fake did not connect\n");
        return 1;
    }
    auto t0 = std::chrono::steady_clock::now();
    bool copied = true;
    for (const QString& f : files)
        copied = sync->copyFile(f, bk::webapi::WebDavClient::join(sync->cPath, f.section(QLatin1Char('/'), -1)), true) &&
                 copied;
    const double ours = copied ? seconds(t0) : -1;
    const double yardstick = curlLoop(sync->cPath.toStdString(), files, ca);
    sync->release();
    bk::webapi::WebApiHost::install(nullptr);

    if (ours < 0 || yardstick < 0) {
        std::printf("upload %d photos: not timed (a side failed)\n", kPhotos);
        return 1;
    }
    std::printf("upload %d photos: ours %.3f s, libcurl PUTs %.3f s, ratio %.2fx (target within 1.5x)\n", kPhotos, ours,
                yardstick, ours / yardstick);
    return 0;
}

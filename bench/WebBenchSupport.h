#pragma once

// What the benchmarks against the fake web services share: a web API host
// that traces and times nothing, the factory made outside every data
// session, and the seconds since a start.

#include "DataSession.h"
#include "WebApiHost.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"

#include <QLatin1String>
#include <QString>

#include <chrono>
#include <string>

class BenchHost : public bk::webapi::WebApiHost {
public:
    void trace(const QString&, const QString&, bool) override {}
    QString benchmarkStart() override { return {}; }
    void benchmarkStop(const QString&, const QString&, const QString&) override {}
};

inline void makeFactoryOutsideSessions()
{
    bk::DataSession* previous = bk::DataSession::currentOrNull();
    bk::DataSession::setCurrent(nullptr);
    bkObjectFactory::instance();
    bk::DataSession::setCurrent(previous);
}

inline double seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// ---- the fake store ----

// A control route of the fake store at base ("http://127.0.0.1:port"): a GET
// without a body, else a POST of it.
inline std::string storeControl(const std::string& base, const std::string& route, const std::string& body = {})
{
    bkHTTP http;
    http.cContentType = "application/json";
    http.cHTTPVerb = body.empty() ? "GET" : "POST";
    http.cPostBuffer = body;
    return body.empty() ? http.httpGet(base + "/_fake/" + route) : http.httpPost(base + "/_fake/" + route);
}

// The host pointed at the fake store with its hash and credentials; the
// request copies go to the folder.
inline void pointAtFakeStore(BenchHost& host, const QString& folder, const std::string& base)
{
    host.setXMLPath(folder + QLatin1Char('/'));
    host.setAPIHost(QString::fromStdString(base) + QLatin1Char('/'));
    host.setStoreHash(QStringLiteral("fakestore"));
    host.setClientID(QStringLiteral("fake-client"));
    host.setAccessToken(QStringLiteral("fake-token"));
}

// A profile key bound to a store class, as the shell's class lookup binds it.
template <typename T>
void bindStoreKey(const char* key)
{
    bkObjectFactory::registerClass(QLatin1String(key), [](const QVariantList& values) -> QObject* {
        auto* o = new T();
        if (!o->init(values)) {
            delete o;
            return nullptr;
        }
        return o;
    });
}

#pragma once

// What the benchmarks against the fake web services share: a web API host
// that traces and times nothing, the factory made outside every data
// session, and the seconds since a start.

#include "DataSession.h"
#include "WebApiHost.h"
#include "bkObjectFactory.h"

#include <chrono>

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

#pragma once

#include "bkHTTP.h"
#include "bkObjectFactory.h"

#include <string>

namespace celeranttest {

// The writer makes its HTTP client through the factory: while a test runs,
// that client trusts the fake endpoint's authority.
inline void trustAuthority(const std::string& caFile, int responseTimeout = 60)
{
    bkObjectFactory::registerClass(QStringLiteral("bkHTTP"), [caFile, responseTimeout](const QVariantList&) -> QObject* {
        auto* http = new bkHTTP;
        http->cCAFile = caFile;
        http->nResponseTimeout = responseTimeout;
        return http;
    });
}

inline void plainClients()
{
    bkObjectFactory::registerClass(QStringLiteral("bkHTTP"), [](const QVariantList&) -> QObject* { return new bkHTTP; });
}

} // namespace celeranttest

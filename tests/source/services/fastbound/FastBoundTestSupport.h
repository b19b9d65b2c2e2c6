/*
 * Runs tests against a fake FastBound account whose options file and request log use the same
 * account number and key.
 */
#pragma once

#include "../ServiceFakeSupport.h"
#include "wxFBBizObj.h"

namespace fastboundtest {

using namespace servicetest;

// The fake FastBound account, and FastBound.json naming the account, key
// and auditing user.
class FastBoundFake : public ServiceFake {
protected:
    // The base is built before any member of this class, so `kKey` can be passed only because it
    // is static.
    FastBoundFake() : ServiceFake("fastbound_fake.py", "WEXMORA_FASTBOUND_API_URL", "FastBound.json", kKey) {}

    void SetUp() override
    {
        ServiceFake::SetUp();
        writeOptions({{"cAccountNum", kAccount}, {"cAPIKey", kKey}, {"cAuditUser", kAuditUser}});
    }

    // The API requests so far as "METHOD path?take&skip", the account's prefix taken off.
    std::vector<std::string> requestLines()
    {
        std::vector<std::string> out;
        const std::string prefix = "/" + kAccount.toStdString() + "/api/";
        for (const auto& r : requests()) {
            std::string line = r["path"].get<std::string>();
            // `rfind` with position 0 matches only at the start, so a path without the account
            // prefix stays whole.
            if (line.rfind(prefix, 0) == 0) line = line.substr(prefix.size());
            std::string query;
            // The fixed order makes lines comparable however the query was sent: `take` 10 and
            // `skip` 20 always give `?take=10&skip=20`.
            for (const char* name : {"take", "skip"})
                if (r["query"].contains(name))
                    query += (query.empty() ? "?" : "&") + std::string(name) + "=" + r["query"][name].get<std::string>();
            out.push_back(r["method"].get<std::string>() + " " + line + query);
        }
        return out;
    }

    static inline const QString kAccount = QStringLiteral("40117");
    static inline const QString kKey = QStringLiteral("fb-key-9c2e");
    static inline const QString kAuditUser = QStringLiteral("clerk@shop.test");
};

} // namespace fastboundtest

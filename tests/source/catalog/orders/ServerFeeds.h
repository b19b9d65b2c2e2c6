#pragma once

// The supplier feeds of the order tests in the shared supplier catalogue on
// the test PostgreSQL, read by the real feed class.

#include "../../dropship/SupplierServer.h"
#include "OrderWorld.h"

namespace ordertest {

class ServerFeeds : public SupplierFeeds {
public:
    explicit ServerFeeds(cachetest::SupplierServer& server) : m_server(server) {}
    void add(int64_t pk, const std::string& name, const std::string& shortName) override
    {
        m_server.addFeed(pk, name, shortName);
    }
    void failReads(bool on) override { m_server.hideTable("feed", on); }

private:
    cachetest::SupplierServer& m_server;
};

} // namespace ordertest

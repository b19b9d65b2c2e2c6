#pragma once

// The supplier feeds of the order tests in the shared supplier catalogue on
// the test PostgreSQL, read by the real feed class.

#include "../../dropship/SupplierServer.h"
#include "OrderWorld.h"

namespace ordertest {

class ServerFeeds : public SupplierFeeds {
public:
    explicit ServerFeeds(bk::ServerBackend& db) : m_db(db) {}
    explicit ServerFeeds(cachetest::SupplierServer& server) : m_db(server.db()) {}
    void add(int64_t pk, const std::string& name, const std::string& shortName) override
    {
        cachetest::addFeed(m_db, pk, name, shortName);
    }
    void failReads(bool on) override { cachetest::hideTable(m_db, "feed", on); }

private:
    bk::ServerBackend& m_db;
};

} // namespace ordertest

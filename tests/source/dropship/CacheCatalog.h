#pragma once

// The catalogue on the test PostgreSQL beside the supplier catalogue's tables
// in a second database, which the real supplier table classes read through
// the drop-ship settings: for the catalogue's cases that read suppliers.

#include "../catalog/base/ServerCatalog.h"
#include "CacheWorld.h"

namespace cachetest {

class CacheCatalog : public catalogtest::ServerCatalog {
protected:
    void SetUp() override
    {
        ServerCatalog::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::dropship::registerClasses();
        m_cacheName = m_database + "_cache";
        admin("CREATE DATABASE " + m_cacheName);
        std::string why;
        m_cache = bk::ServerBackend::open(pgtest::connectionString(GetParam(), m_cacheName), why);
        ASSERT_TRUE(m_cache) << why;
        createCacheTables(*m_cache);
        m_settings.emplace("oConfigDropShip", bk::Value(std::shared_ptr<bk::Object>(
                                                  cachetest::cacheSettings(GetParam(), m_cacheName))));
    }
    void TearDown() override
    {
        m_settings.reset();
        ServerCatalog::TearDown();
        m_cache.reset();
        if (!m_cacheName.empty()) admin("DROP DATABASE IF EXISTS " + m_cacheName + " WITH (FORCE)");
    }

    bk::ServerBackend& cacheDb() { return *m_cache; }

    std::string m_cacheName;
    std::unique_ptr<bk::ServerBackend> m_cache;
    std::optional<bk::GlobalScope> m_settings;
};


} // namespace cachetest

#pragma once

// The shared supplier catalogue on the test PostgreSQL for tests whose own
// catalogue lies elsewhere (a native file of the test): its tables in a
// database of its own, the drop-ship settings pointing the real table
// classes there, and the classes registered. Dropped with the object.

#include "CacheWorld.h"

#include <atomic>
#include <optional>
#include <string>

namespace cachetest {

class SupplierServer {
public:
    SupplierServer() = default;
    SupplierServer(const SupplierServer&) = delete;
    SupplierServer& operator=(const SupplierServer&) = delete;
    ~SupplierServer() { close(); }

    // Empty once the catalogue stands; otherwise why it cannot (no test
    // PostgreSQL), for the test to skip with.
    std::string open(const std::string& driver = "QPSQL")
    {
        if (!pgtest::available()) return pgtest::kNoServer;
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::dropship::registerClasses();
        static std::atomic<int> counter{0};
        m_database = "wx_" + std::to_string(getpid()) + "_supplier_" + std::to_string(++counter);
        pgtest::admin("CREATE DATABASE " + m_database);
        std::string why;
        m_db = bk::ServerBackend::open(pgtest::connectionString(driver, m_database), why);
        if (!m_db) return "The supplier catalogue cannot be opened: " + why;
        createCacheTables(*m_db);
        m_settings.emplace("oConfigDropShip", bk::Value(std::shared_ptr<bk::Object>(cacheSettings(driver, m_database))));
        return {};
    }

    void close()
    {
        m_settings.reset();
        m_db.reset();
        if (!m_database.empty()) pgtest::admin("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)");
        m_database.clear();
    }

    bk::ServerBackend& db() { return *m_db; }
    const std::string& database() const { return m_database; }

    void addFeed(int64_t pk, const std::string& name, const std::string& shortName)
    {
        cachetest::addFeed(*m_db, pk, name, shortName);
    }

    // A supplier product of feed 1 with its stock, written or rewritten.
    void product(int64_t pk, bool active, int64_t quantity, const std::string& sku = {}, const std::string& upc = {},
                 int64_t feed = 1)
    {
        m_db->exec("INSERT INTO Product (pk, fkFeed, active, quantity, sku, upc) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                   "ON CONFLICT (pk) DO UPDATE SET active = EXCLUDED.active, quantity = EXCLUDED.quantity, "
                   "sku = EXCLUDED.sku, upc = EXCLUDED.upc, fkFeed = EXCLUDED.fkFeed",
                   {bk::Value(pk), bk::Value(feed), bk::Value(active), bk::Value(quantity), bk::Value(sku),
                    bk::Value(upc)});
    }

    // While on, every read of the table fails: it is not there.
    void hideTable(const std::string& table, bool on) { cachetest::hideTable(*m_db, table, on); }

private:
    std::string m_database;
    std::unique_ptr<bk::ServerBackend> m_db;
    std::optional<bk::GlobalScope> m_settings;
};

} // namespace cachetest

#pragma once

// The shared supplier catalogue on the test PostgreSQL: its tables made in
// the fixture's own database, the drop-ship settings pointing the table
// classes there through the driver under test, and the classes registered.

#include "Globals.h"
#include "PgTestSupport.h"
#include "Record.h"
#include "TextCompare.h"
#include "bkCursorAdapter.h"
#include "bkObjectFactory.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerDropshipClasses.h"

#include <memory>
#include <optional>
#include <string>

namespace cachetest {

struct Releaser {
    void operator()(bkCursorAdapter* a) const
    {
        if (a) a->release();
    }
};
template <typename T>
using Adapter = std::unique_ptr<T, Releaser>;

// The drop-ship settings of a test: the server of the fixture, reached by
// the Qt driver the test runs under.
inline std::shared_ptr<bk::Record> cacheSettings(const std::string& qtDriver, const std::string& database)
{
    auto s = bk::Record::make();
    s->set("cCacheDriver", bk::Value(qtDriver == "QPSQL" ? std::string("QPSQL") : pgtest::env("WEXMORA_PG_ODBC_DRIVER")));
    s->set("cCacheServer", bk::Value(pgtest::env("WEXMORA_PG_HOST")));
    s->set("nCachePort", bk::Value(int64_t(std::stoi(pgtest::env("WEXMORA_PG_PORT")))));
    s->set("cCacheDatabase", bk::Value(database));
    s->set("cCacheUsername", bk::Value(pgtest::env("WEXMORA_PG_USER")));
    s->set("cCachePassword", bk::Value(std::string()));
    return s;
}

// The supplier catalogue's tables, as the table classes read them.
inline void createCacheTables(bk::ServerBackend& b)
{
    b.exec("CREATE TABLE feed (pk serial PRIMARY KEY, name varchar(100), shortName varchar(3), "
           "onDemandOrderScript text, active boolean)");
    b.exec("CREATE TABLE Category (pk serial PRIMARY KEY, fkParent integer, fkFeed integer, firstSave timestamp, "
           "lastSave timestamp, vendorID varchar(10), name varchar(85), fullName varchar(160))");
    b.exec("CREATE TABLE Product (pk serial PRIMARY KEY, fkFeed integer, fkCategory integer, firstSave timestamp, "
           "lastSave timestamp, active boolean, description text, isDropShippable boolean, itemClass varchar(10), "
           "itemDescription varchar(50), itemGroup integer, itemStatus varchar(50), MAPPrice numeric(19,4), "
           "MAPType varchar(1), masterModelHeader varchar(50), modelHeader varchar(50), mpn varchar(20), "
           "name varchar(240), oemName varchar(30), quantity integer, quantityBox integer, quantityCase integer, "
           "retailPrice numeric(19,4), sku varchar(20), upc varchar(20), vendorGroup varchar(50), "
           "weight numeric(12,4), wildCatEligible boolean, attributeJSON text)");
    b.exec("CREATE TABLE Image (pk serial PRIMARY KEY, fkProduct integer, firstSave timestamp, lastSave timestamp, "
           "url varchar(200), type varchar(10))");
}

// An active supplier feed.
inline void addFeed(bk::ServerBackend& b, int64_t pk, const std::string& name, const std::string& shortName)
{
    b.exec("INSERT INTO feed (pk, name, shortName, active) VALUES (?1, ?2, ?3, true)",
           {bk::Value(pk), bk::Value(name), bk::Value(shortName)});
}

// While on, every read of the table fails: it is not there.
inline void hideTable(bk::ServerBackend& b, const std::string& table, bool on)
{
    b.exec(on ? "ALTER TABLE " + table + " RENAME TO " + table + "_away"
              : "ALTER TABLE " + table + "_away RENAME TO " + table);
}

// Feeds 1 Acu, 2 SS, 3 PD; a three-level tree of feed 1 (Guns > Rifles >
// Bolt Action) beside a top category of feed 2 and one with an empty name;
// products with 12- and 11-character (stored with its check digit) and
// blank UPCs; one image row per product that has one.
class CacheWorld : public pgtest::PgFixture {
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::dropship::registerClasses();
        createCacheTables(backend());
        m_settings = cacheSettings(GetParam(), m_database);
        m_scope.emplace("oConfigDropShip", bk::Value(std::shared_ptr<bk::Object>(m_settings)));
    }

    void TearDown() override
    {
        m_scope.reset();
        if (m_session) m_session->closeAll();
        PgFixture::TearDown();
    }

    void fillFeeds()
    {
        backend().exec("INSERT INTO feed (pk, name, shortName, active) VALUES (1, 'AcuSport', 'Acu', true), "
                       "(2, 'Sports South', 'SS', true), (3, 'ParkDesigns', 'PD', false)");
    }

    // Keys 1..3 down one chain of feed 1, 4 a top category of feed 2, 5 a
    // nameless row of feed 1. The stored full names are stale on purpose:
    // only a save writes them.
    void fillTree()
    {
        backend().exec("INSERT INTO Category (pk, fkParent, fkFeed, vendorID, name, fullName) VALUES "
                       "(1, 0, 1, '', 'Guns', 'Guns'), (2, 1, 1, '', 'Rifles', '     Guns:Rifles'), "
                       "(3, 2, 1, 'BA7', 'Bolt Action', '          Guns:Rifles:Bolt Action'), "
                       "(4, 0, 2, '', 'Knives', 'Knives'), (5, 1, 1, '', '', '')");
        backend().exec("SELECT setval('category_pk_seq', 10)");
    }

    void fillProducts()
    {
        backend().exec(
            "INSERT INTO Product (pk, fkFeed, fkCategory, active, sku, upc, name, quantity, retailPrice, mpn, "
            "attributeJSON) VALUES "
            "(1, 1, 3, true, 'ACU-100', '012345678905', 'Bolt rifle', 4, 499.99, 'BR-1', '{\"Caliber\":\"308\"}'), "
            "(2, 1, 3, true, 'ABCDEFGHIJKLMNOPQRST', '036000291452', 'Long SKU rifle', 1, 10, '', '{}'), "
            "(3, 1, 2, true, 'ACU-300', '', 'No code', 0, 5, '', NULL), "
            "(4, 2, 4, true, 'SS-1', '', 'Folding knife', 9, 20, 'FK', '{\"Blade\":\"3 in\"}')");
        backend().exec("SELECT setval('product_pk_seq', 10)");
    }

    template <typename T>
    Adapter<T> make(const char* key)
    {
        auto* o = bkObjectFactory::instance().make(QString::fromLatin1(key));
        auto* a = qobject_cast<T*>(o);
        if (!a) {
            // The factory gives no reason: the same class made by hand does.
            T probe;
            probe.init();
            ADD_FAILURE() << "no object for " << key << ": " << probe.cErrorText().toStdString();
        }
        return Adapter<T>(a);
    }

    std::string text(const std::string& sql) { return bk::rtrim(backend().select(sql)->value(1, 0).toString()); }
    int64_t number(const std::string& sql) { return backend().select(sql)->value(1, 0).toInt(); }

    std::shared_ptr<bk::Record> m_settings;
    std::optional<bk::GlobalScope> m_scope;
};

} // namespace cachetest

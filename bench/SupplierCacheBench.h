/*
 * Builds an empty supplier schema with one feed row through an open Qt connection, and separately
 * composes a settings record naming the server and database to read it from. The two halves meet
 * only in the database name: the caller passes supplierSettings the name of the database whose
 * connection createSupplierTables was given. Server, port and user come from the same environment
 * variables PgBenchDatabase::open reads, so both reach one server.
 */
#pragma once

// The shared supplier catalogue of the drop-ship benches on the test
// PostgreSQL: its tables as the supplier table classes read them, and the
// drop-ship settings that point those classes at a database of it.

#include "PgBenchDatabase.h"
#include "Record.h"

#include <QSqlDatabase>
#include <QString>

#include <string>

namespace benchsupport {

// The && chain stops at the first statement that fails, which runSql prints to stderr, and tables
// made before it stay. The statements have no IF NOT EXISTS, so a second call on the same database
// returns false at feed.
inline bool createSupplierTables(QSqlDatabase& db)
{
    // PostgreSQL folds these unquoted names to lower case, so fkFeed is stored as fkfeed. The fk
    // columns are plain integers without constraints, so the server accepts rows in whatever order
    // they are filled.
    return runSql(db, QStringLiteral("CREATE TABLE feed (pk serial PRIMARY KEY, name varchar(100), shortName varchar(3), "
                                     "onDemandOrderScript text, active boolean)")) &&
           runSql(db, QStringLiteral("CREATE TABLE Category (pk serial PRIMARY KEY, fkParent integer, fkFeed integer, "
                                     "firstSave timestamp, lastSave timestamp, vendorID varchar(10), name varchar(85), "
                                     "fullName varchar(160))")) &&
           runSql(db, QStringLiteral(
                          "CREATE TABLE Product (pk serial PRIMARY KEY, fkFeed integer, fkCategory integer, "
                          "firstSave timestamp, lastSave timestamp, active boolean, description text, "
                          "isDropShippable boolean, itemClass varchar(10), itemDescription varchar(50), itemGroup "
                          "integer, itemStatus varchar(50), MAPPrice numeric(19,4), MAPType varchar(1), "
                          "masterModelHeader varchar(50), modelHeader varchar(50), mpn varchar(20), name varchar(240), "
                          "oemName varchar(30), quantity integer, quantityBox integer, quantityCase integer, "
                          "retailPrice numeric(19,4), sku varchar(20), upc varchar(20), vendorGroup varchar(50), "
                          "weight numeric(12,4), wildCatEligible boolean, attributeJSON text)")) &&
           runSql(db, QStringLiteral("CREATE TABLE Image (pk serial PRIMARY KEY, fkProduct integer, firstSave "
                                     "timestamp, lastSave timestamp, url varchar(200), type varchar(10))")) &&
           runSql(db, QStringLiteral("INSERT INTO feed (pk, name, shortName, active) VALUES (1, 'AcuSport', 'Acu', true)"));
}

// The drop-ship settings reading the supplier catalogue from the database.
inline bk::RecordPtr supplierSettings(const std::string& database)
{
    auto settings = bk::Record::make();
    settings->set("cCacheDriver", bk::Value("QPSQL"));
    settings->set("cCacheServer", bk::Value(env("WEXMORA_PG_HOST")));
    // The variable must hold a number: env turns an unset one into an empty string, on which
    // std::stoi throws.
    settings->set("nCachePort", bk::Value(int64_t(std::stoi(env("WEXMORA_PG_PORT")))));
    settings->set("cCacheDatabase", bk::Value(database));
    settings->set("cCacheUsername", bk::Value(env("WEXMORA_PG_USER")));
    settings->set("cCachePassword", bk::Value(""));
    return settings;
}

} // namespace benchsupport

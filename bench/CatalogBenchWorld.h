#pragma once

// A catalogue of the program's own declared tables in a folder of its own,
// with the application and web-store profiles the table classes read, for
// the benchmarks of the catalogue's table classes. A benchmark fills its
// tables through connection() and then drops the write-ahead log.

#include "BenchSupport.h"
#include "CatalogSchema.h"
#include "DataSession.h"
#include "Globals.h"
#include "Record.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"
#include "registerCatalogClasses.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace benchsupport {

struct CatalogBenchWorld {
    TempFolder dir;
    std::string path; // the catalogue without its file ending
    bk::DataSession session;
    std::unique_ptr<bk::SqliteBackend> backend;
    bk::RecordPtr oApp = bk::Record::make();
    bk::RecordPtr oWebApp = bk::Record::make();
    std::optional<bk::GlobalScope> app, web;

    CatalogBenchWorld()
    {
        std::filesystem::create_directories(dir.path / "data");
        path = (dir.path / "data" / "riRadUdira").string();
        bk::SessionScope scope(session);
        backend = std::make_unique<bk::SqliteBackend>(file(), bk::SqliteOptions{}, true);
        bk::catalog::registerClasses();
        bk::SchemaManager m("unused", bk::catalog::CatalogSchema::declaration());
        m.setCurrent(backend.get());
        if (!m.update(bk::SchemaManager::kAllTables)) std::abort();
        oApp->set("cDatabase", bk::Value(path));
        app.emplace("oApp", bk::Value(std::shared_ptr<bk::Object>(oApp)));
        web.emplace("oWebApp", bk::Value(std::shared_ptr<bk::Object>(oWebApp)));
    }
    ~CatalogBenchWorld()
    {
        web.reset();
        app.reset();
        session.closeAll();
        backend.reset();
    }
    CatalogBenchWorld(const CatalogBenchWorld&) = delete;
    CatalogBenchWorld& operator=(const CatalogBenchWorld&) = delete;

    std::string file() const { return path + ".wxdb"; }
    bk::SqliteDatabase& connection() { return backend->connection(); }
    void checkpoint() { connection().execScript("PRAGMA wal_checkpoint(TRUNCATE)"); }
};

} // namespace benchsupport

#pragma once

// The catalogue on the native back end, for the table classes' tests.

#include "CatalogWorld.h"

#include "CatalogTransactions.h"
#include "DataTestSupport.h"
#include "SqliteBackend.h"

#include <filesystem>

namespace catalogtest {

// A catalogue file on the native back end in its own session, opened for a
// world and closed again; the fixtures below and those of other programs
// hold one.
struct NativeCatalogFile {
    void open(CatalogWorld& world, const std::string& file)
    {
        scope = std::make_unique<bk::SessionScope>(session);
        path = file;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        backend = std::make_unique<bk::SqliteBackend>(path + ".wxdb", bk::SqliteOptions{}, true);
        world.oApp->set("cDatabase", bk::Value(path));
        world.prepare();
    }
    void close(CatalogWorld& world)
    {
        world.finish();
        session.closeAll();
        bk::CatalogTransactions::closeAll();
        scope.reset();
    }

    std::string path;
    bk::DataSession session;
    std::unique_ptr<bk::SessionScope> scope;
    std::unique_ptr<bk::SqliteBackend> backend;
};

class CatalogBase : public ::testing::Test, public CatalogWorld {
protected:
    void SetUp() override
    {
        m_file.open(*this, dir.file("data/riRadUdira"));
        path = m_file.path;
    }
    void TearDown() override { m_file.close(*this); }
    bk::CatalogBackend& store() override { return *m_file.backend; }
    bool server() const override { return false; }

    datatest::TempDir dir;
    std::string path;
    NativeCatalogFile m_file;
    bk::DataSession& m_session = m_file.session;
};

} // namespace catalogtest

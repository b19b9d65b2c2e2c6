#pragma once

// The catalogue on the native back end, for the table classes' tests.

#include "CatalogWorld.h"

#include "CatalogTransactions.h"
#include "DataTestSupport.h"
#include "SqliteBackend.h"

#include <filesystem>

namespace catalogtest {

class CatalogBase : public ::testing::Test, public CatalogWorld {
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<bk::SessionScope>(m_session);
        path = dir.file("data/riRadUdira");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        m_store = std::make_unique<bk::SqliteBackend>(path + ".wxdb", bk::SqliteOptions{}, true);
        oApp->set("cDatabase", bk::Value(path));
        prepare();
    }
    void TearDown() override
    {
        finish();
        m_session.closeAll();
        bk::CatalogTransactions::closeAll();
        m_scope.reset();
    }
    bk::CatalogBackend& store() override { return *m_store; }
    bool server() const override { return false; }

    datatest::TempDir dir;
    std::string path;
    bk::DataSession m_session;
    std::unique_ptr<bk::SessionScope> m_scope;
    std::unique_ptr<bk::SqliteBackend> m_store;
};

} // namespace catalogtest

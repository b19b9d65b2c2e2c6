#pragma once

// The catalogue on the server back end (cDBType "sql"), for the table
// classes' server tests; parameterised by the driver.

#include "CatalogWorld.h"

#include "CatalogTransactions.h"
#include "PgTestSupport.h"

namespace catalogtest {

class ServerCatalog : public pgtest::PgFixture, public CatalogWorld {
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        oApp->set("cDBType", bk::Value("SQL"));
        oApp->set("cDBConnectionString", bk::Value(pgtest::connectionString(GetParam(), m_database)));
        prepare();
    }
    void TearDown() override
    {
        finish();
        if (m_session) m_session->closeAll();
        bk::CatalogTransactions::closeAll();
        PgFixture::TearDown();
    }
    bk::CatalogBackend& store() override { return backend(); }
    bool server() const override { return true; }
};

} // namespace catalogtest

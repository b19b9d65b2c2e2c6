#pragma once

#include "CatalogTransactions.h"
#include "DataSession.h"
#include "Globals.h"
#include "PgTestSupport.h"
#include "QObjectAdapter.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace celeranttest {

// The Celerant database on the test PostgreSQL. Its name is always
// "celerant", so the tests that use it take turns: each holds an advisory
// lock of the server from set-up to tear-down, and makes the database anew
// with the dbo tables of tests/fixtures/celerant/dbo.sql. The readers reach it
// through psqlODBC by the driver name of the profile, as they reach SQL
// Server through FreeTDS in the field.
class CelerantDatabase {
public:
    static bool available() { return !pgtest::env("WEXMORA_PG_PORT").empty() && !pgtest::env("WEXMORA_PG_HOST").empty(); }
    static constexpr const char* kSkip = "No test PostgreSQL: run ./test.sh, or start one with "
                                         "eval \"$(scripts/pgtest.sh start)\" before ctest -L pg.";

    // False with the reason when the server or the ODBC driver is missing.
    bool open(std::string& why)
    {
        pgtest::app();
        if (!pgtest::env("WEXMORA_PG_ODBCSYSINI").empty())
            setenv("ODBCSYSINI", pgtest::env("WEXMORA_PG_ODBCSYSINI").c_str(), 1);
        // psqlODBC takes the port from libpq's setting when the string has none.
        setenv("PGPORT", pgtest::env("WEXMORA_PG_PORT").c_str(), 1);
        m_lock = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("celerant_lock"));
        m_lock.setHostName(QString::fromStdString(pgtest::env("WEXMORA_PG_HOST")));
        m_lock.setPort(std::stoi(pgtest::env("WEXMORA_PG_PORT")));
        m_lock.setUserName(QString::fromStdString(pgtest::env("WEXMORA_PG_USER")));
        m_lock.setDatabaseName(QStringLiteral("postgres"));
        if (!m_lock.open()) {
            why = m_lock.lastError().text().toStdString();
            return false;
        }
        run(m_lock, "select pg_advisory_lock(71071)");
        run(m_lock, "DROP DATABASE IF EXISTS celerant WITH (FORCE)");
        run(m_lock, "CREATE DATABASE celerant");
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("celerant_fill"));
        m_db.setHostName(m_lock.hostName());
        m_db.setPort(m_lock.port());
        m_db.setUserName(m_lock.userName());
        m_db.setDatabaseName(QStringLiteral("celerant"));
        if (!m_db.open()) {
            why = m_db.lastError().text().toStdString();
            return false;
        }
        QFile ddl(QStringLiteral(WEXMORA_FIXTURES_DIR "/celerant/dbo.sql"));
        if (!ddl.open(QIODevice::ReadOnly)) {
            why = "dbo.sql is missing";
            return false;
        }
        for (const QString& statement : QString::fromUtf8(ddl.readAll()).split(QLatin1Char(';'))) {
            QString s;
            for (const QString& line : statement.split(QLatin1Char('\n')))
                if (!line.trimmed().startsWith(QLatin1String("--"))) s += line + QLatin1Char('\n');
            if (!s.trimmed().isEmpty()) run(m_db, s.toStdString());
        }
        return true;
    }

    void close()
    {
        bk::CatalogTransactions::closeAll();
        if (m_db.isValid()) {
            m_db.close();
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("celerant_fill"));
        }
        if (m_lock.isValid()) {
            if (m_lock.isOpen()) {
                run(m_lock, "DROP DATABASE IF EXISTS celerant WITH (FORCE)");
                run(m_lock, "select pg_advisory_unlock(71071)");
            }
            m_lock.close();
            m_lock = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("celerant_lock"));
        }
    }

    void exec(const std::string& sql) { run(m_db, sql); }

    // The profile settings that reach the test server.
    static void reach(QObject& profile)
    {
        profile.setProperty("cSQLDriver", QString::fromStdString(pgtest::env("WEXMORA_PG_ODBC_DRIVER")));
        profile.setProperty("cDBAppServerAddress", QString::fromStdString(pgtest::env("WEXMORA_PG_HOST")));
        profile.setProperty("cSQLUsername", QString::fromStdString(pgtest::env("WEXMORA_PG_USER")));
        profile.setProperty("cSQLPassword", QString());
        profile.setProperty("nConnectionTimeout", 30.0);
        profile.setProperty("nInventoryStoreID", 1.0);
    }

private:
    static void run(QSqlDatabase& db, const std::string& sql)
    {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
    }

    QSqlDatabase m_lock, m_db;
};

// A test over the Celerant database with the profile (oBackOfficeApp) and
// the application object (oApp) as plain objects whose properties the
// readers read, in a data session of its own.
class CelerantPgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CelerantDatabase::available()) GTEST_SKIP() << CelerantDatabase::kSkip;
        std::string why;
        ASSERT_TRUE(database.open(why)) << why;
        session = std::make_unique<bk::DataSession>();
        sessionScope = std::make_unique<bk::SessionScope>(*session);
        CelerantDatabase::reach(profile);
        profileScope.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(&profile));
        appScope.emplace("oApp", bk::QObjectAdapter::wrap(&app));
    }
    void TearDown() override
    {
        if (session) session->closeAll();
        profileScope.reset();
        appScope.reset();
        sessionScope.reset();
        session.reset();
        database.close();
    }

    CelerantDatabase database;
    QObject profile, app;
    std::unique_ptr<bk::DataSession> session;
    std::unique_ptr<bk::SessionScope> sessionScope;
    std::optional<bk::GlobalScope> profileScope, appScope;
};

} // namespace celeranttest

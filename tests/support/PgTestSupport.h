/*
 * Gives each parameterised test its own PostgreSQL database and a backend open on it, with the
 * test parameter choosing the driver. Host, port and user come from environment variables, and
 * tests skip when host or port is empty. SetUp() creates the database through admin(), enters a
 * session scope and opens the backend; TearDown() undoes this in reverse.
 */
#pragma once

#include "DataSession.h"
#include "ServerBackend.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace pgtest {

inline std::string env(const char* name)
{
    // getenv gives null for an unset variable, which a std::string must not be built from.
    const char* v = std::getenv(name);
    return v ? v : "";
}

// One event loop for the whole program: timers and Qt Sql want one.
inline QCoreApplication& app()
{
    // Static because QCoreApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "pg_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = QCoreApplication::instance() ? QCoreApplication::instance()
                                                              : new QCoreApplication(argc, argv);
    return *a;
}

inline std::string connectionString(const std::string& driver, const std::string& database)
{
    const std::string host = env("WEXMORA_PG_HOST"), port = env("WEXMORA_PG_PORT"), user = env("WEXMORA_PG_USER");
    // Any driver other than QPSQL gets the ODBC form.
    if (driver == "QPSQL") return "host=" + host + " port=" + port + " dbname=" + database + " user=" + user;
    return "DRIVER={" + env("WEXMORA_PG_ODBC_DRIVER") + "};SERVER=" + host + ";PORT=" + port + ";DATABASE=" + database +
           ";UID=" + user + ";PWD=;BoolsAsChar=0;";
}

// Runs a statement in the maintenance database; answers the first column
// of the first row.
inline QVariant admin(const std::string& sql)
{
    const QString name = QStringLiteral("pg_admin_%1").arg(getpid());
    QVariant result;
    {
        // The connection stays registered under its name, so later calls reuse it while it is
        // open.
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QString::fromStdString(env("WEXMORA_PG_HOST")));
        // stoi throws on an empty text, so available() has to be checked first.
        db.setPort(std::stoi(env("WEXMORA_PG_PORT")));
        db.setUserName(QString::fromStdString(env("WEXMORA_PG_USER")));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.isOpen()) {
            EXPECT_TRUE(db.open());
        }
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql;
        if (q.next()) result = q.value(0);
    }
    return result;
}

// Whether the test PostgreSQL is there; when it is, the settings its
// drivers need are in place.
inline bool available()
{
    if (env("WEXMORA_PG_PORT").empty() || env("WEXMORA_PG_HOST").empty()) return false;
    app();
    // unixODBC looks for its driver list in this folder, so it must be set before the first ODBC
    // connection.
    if (!env("WEXMORA_PG_ODBCSYSINI").empty()) setenv("ODBCSYSINI", env("WEXMORA_PG_ODBCSYSINI").c_str(), 1);
    return true;
}

inline constexpr const char* kNoServer = "No test PostgreSQL: run ./test.sh, or start one with "
                                         "eval \"$(scripts/pgtest.sh start)\" before ctest -L pg.";

// A database of its own for every test, so tests run side by side; made
// and dropped over an administrative connection.
class PgFixture : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (!available()) GTEST_SKIP() << kNoServer;
        static std::atomic<int> counter{0};
        // The process id separates programs running side by side, the counter the tests within
        // one: the third test of process 4711 gets wx_4711_3.
        m_database = "wx_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        admin("CREATE DATABASE " + m_database);
        m_session = std::make_unique<bk::DataSession>();
        m_scope = std::make_unique<bk::SessionScope>(*m_session);
        std::string why;
        m_backend = bk::ServerBackend::open(connectionString(GetParam(), m_database), why);
        ASSERT_TRUE(m_backend) << why;
    }

    void TearDown() override
    {
        // The backend closes before its database is dropped, and the scope goes before the session
        // it refers to.
        m_backend.reset();
        m_scope.reset();
        m_session.reset();
        // The name is empty after a skip, so no server is contacted. FORCE ends connections still
        // open, which would otherwise make the drop fail.
        if (!m_database.empty()) admin("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)");
    }

    static QVariant admin(const std::string& sql) { return pgtest::admin(sql); }

    bk::ServerBackend& backend() { return *m_backend; }

    std::string m_database;
    std::unique_ptr<bk::DataSession> m_session;
    std::unique_ptr<bk::SessionScope> m_scope;
    std::unique_ptr<bk::ServerBackend> m_backend;
};

inline std::string driverName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

} // namespace pgtest

#pragma once

#include "SqlDialect.h"
#include "Value.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <string>
#include <vector>

namespace bk {

// One connection to the server database through Qt Sql. The connection
// string chooses the driver: "postgresql://..." or libpq's "host=... dbname=..."
// is QPSQL, anything else an ODBC connection string for QODBC (SQL Server
// through FreeTDS in the field; psqlODBC speaks PostgreSQL's dialect).
//
// The connection string itself is never part of a message: errors name the
// server and database only, and driver texts have the secrets cut out.
class ServerConnection {
public:
    // The runtime's numbers: a connectivity error, an invalid connection.
    static constexpr int kConnectivityError = 1526;
    static constexpr int kInvalidConnection = 1466;

    explicit ServerConnection(std::string connectionString);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    bool open(std::string& errorText);
    void close();
    // Closes and opens again; the connection string stays. Refused while a
    // transaction is open, since its work would be lost unseen.
    bool reconnect(std::string& errorText);
    bool isOpen() const;
    // "select 1" on the connection; false when the server does not answer.
    bool ping();

    const SqlDialect& dialect() const { return m_dialect; }
    QString driverName() const { return m_driver; }
    const std::string& connectionString() const { return m_connectionString; }
    // The server and database, for messages.
    std::string describe() const;
    QSqlDatabase database() const;

    // Runs a statement with "?" placeholders; a failure is error 1526 with
    // the server's message.
    QSqlQuery run(const std::string& sql, const std::vector<QVariant>& values = {});
    void runScript(const std::string& sql) { run(sql); }

    // Nested transactions: the outermost is the connection's, inner levels
    // are savepoints. A level reaches the server with the first statement run
    // inside it: a level in which nothing is run costs no round trip, and
    // every statement still runs inside all the levels open around it.
    int transactionDepth() const { return m_depth; }
    void begin();
    void commit();
    void rollback();

    // Which driver a connection string is for: "QPSQL" or "QODBC".
    static QString driverFor(const std::string& connectionString);
    static SqlDialect::Kind dialectFor(const std::string& connectionString);
    // The text with every secret value of a connection string masked
    // (PWD=, Password=, a URI's user info) and whatever else redactSecrets
    // finds.
    static std::string redact(const std::string& text);

private:
    std::string scrub(const std::string& text) const;
    // Opens on the server the levels begun since the last statement.
    void openLevels();
    bool configure(QSqlDatabase& db);

    std::string m_connectionString;
    QString m_name;
    QString m_driver;
    SqlDialect m_dialect;
    int m_depth = 0;
    // The outermost levels that the server has been told of.
    int m_opened = 0;
    std::string m_host, m_database;
};

} // namespace bk

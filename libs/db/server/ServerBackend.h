#pragma once

#include "CatalogBackend.h"
#include "ServerConnection.h"
#include "ServerSchema.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bk {

class DataSession;

// The catalogue on a database server (cDBType "sql") through Qt Sql:
// PostgreSQL by QPSQL or, like SQL Server, by QODBC; the connection string
// chooses. Every data session that works on it gets a connection of its
// own, made on first use.
//
// Rows are written by parameterised statements by pk; a new row's key comes
// back from its own insert. Cursors filled from the server hold no nulls:
// a null reads as the empty value of its field, and empty dates are written
// as null.
class ServerBackend : public CatalogBackend {
public:
    // Opens the first connection at once, so a server that cannot be reached
    // is known here: null and the reason in errorText.
    static std::unique_ptr<ServerBackend> open(const std::string& connectionString, std::string& errorText);
    explicit ServerBackend(std::string connectionString);
    ~ServerBackend() override;

    const SqlDialect& dialect() const { return m_schema.dialect(); }
    const ServerSchema& schema() const { return m_schema; }
    // The server and database, for messages; never the connection string.
    std::string describe() const;

    // The connection of the current data session, or of the given one;
    // error 1526 when it cannot be opened.
    ServerConnection& connection();
    ServerConnection& connection(DataSession& session);
    void closeSession(int sessionId);
    void closeAll();

    // Pings every connection and reconnects the ones that do not answer,
    // leaving those inside a transaction alone. Answers how many were
    // reconnected; errorText keeps the last failure.
    int keepAlive();

    std::string lastKeepAliveError() const { return m_keepAliveError; }

    // CatalogBackend
    std::string databaseName() const override;
    std::vector<std::string> tables() override;
    std::optional<std::vector<Field>> columns(const std::string& table) override;
    std::vector<TagDef> tags(const std::string& table) override;
    void createTable(const TableDef& def) override;
    void addColumn(const std::string& table, const Field& f) override;
    void rebuildTable(const TableDef& def, const std::vector<Field>& existing) override;
    void createTag(const std::string& table, const TagDef& tag) override;
    void dropTag(const std::string& table, const std::string& tag) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    // Open levels of the current session's connection.
    int transactionLevel();
    std::string quotedIdentifier(std::string_view name) const override;
    void insertWithKey(const std::string& table, int64_t pk, const std::vector<std::string>& columns,
                       const std::vector<Value>& values) override;
    // The version ("Database Version") is dbMeta's dbVersion; every other
    // key is a tag's declared expression.
    Value metaValue(const std::string& key) override;
    void setMetaValue(const std::string& key, const std::string& value) override;
    bool reindex(const std::vector<std::string>& tables, bool pack, std::string& errorText) override;
    RepairResult repair(const std::string& table) override;
    int64_t maxKey(const std::string& table) override;
    void setNextKey(const std::string& table, int64_t next) override;
    CursorPtr select(const std::string& sql, const std::vector<Value>& args = {}, const Params* named = nullptr,
                     const std::string& alias = {}) override;
    int64_t exec(const std::string& sql, const std::vector<Value>& args = {}, const Params* named = nullptr) override;
    int64_t insertRow(const std::string& table, const std::vector<std::string>& columns,
                      const std::vector<Value>& values) override;
    int64_t updateRow(const std::string& table, int64_t pk, const std::vector<std::string>& columns,
                      const std::vector<Value>& values) override;
    int64_t deleteRow(const std::string& table, int64_t pk) override;

private:
    std::vector<QVariant> variants(const std::string& table, const std::vector<std::string>& columns,
                                   const std::vector<Value>& values);
    std::vector<QVariant> plainVariants(const std::vector<Value>& values) const;
    const std::vector<Field>& cachedColumns(const std::string& table);
    const std::vector<Field>* knownColumns(const std::string& table); // null: no such table
    void forget(const std::string& table);
    bool hasColumn(const std::string& table, const std::string& column);
    Value tagExpression(const std::string& index);
    void setTagExpression(const std::string& index, const std::string& expr);
    void deleteTagExpression(const std::string& index);

    std::string m_connectionString;
    ServerSchema m_schema;
    std::string m_database;
    std::map<int, std::unique_ptr<ServerConnection>> m_connections;
    std::map<std::string, std::vector<Field>> m_columnCache;
    std::string m_keepAliveError;
};

} // namespace bk

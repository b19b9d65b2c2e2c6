#pragma once

#include "CatalogBackend.h"
#include "SqliteDatabase.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bk {

class DataSession;

// The catalogue as one SQLite file ("riRadUdira.wxdb" in the data folder).
// Every data session that works on it gets a connection of its own, made on
// first use and kept until the session ends or the catalogue is closed.
class SqliteBackend : public CatalogBackend {
public:
    static constexpr const char* kExtension = ".wxdb";
    // The file of a database container: "data/riRadUdira" -> "data/riRadUdira.wxdb";
    // a name that has the extension already is kept.
    static std::string containerFile(const std::string& container);

    // The file must exist (error 1) unless create is set, which makes an
    // empty catalogue.
    explicit SqliteBackend(std::string path, SqliteOptions options = {}, bool create = false);
    ~SqliteBackend() override;

    const std::string& path() const { return m_path; }
    const SqliteOptions& options() const { return m_options; }

    // The connection of the current data session, or of the given one.
    SqliteDatabase& connection();
    SqliteDatabase& connection(DataSession& session);
    // Sessions holding a connection now.
    std::vector<int> sessionIds();
    void closeSession(int sessionId);
    void closeAll();

    // A consistent copy of the whole file through SQLite's online backup, so
    // writers elsewhere neither block it nor tear it.
    bool backupTo(const std::string& target, std::string& errorText);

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
    Value metaValue(const std::string& key) override;
    void setMetaValue(const std::string& key, const std::string& value) override;
    bool reindex(const std::vector<std::string>& tables, bool pack, std::string& errorText) override;
    RepairResult repair(const std::string& table) override;
    int64_t maxKey(const std::string& table) override;
    void setNextKey(const std::string& table, int64_t next) override;
    CursorPtr select(const std::string& sql, const std::vector<Value>& args = {}, const Params* named = nullptr,
                     const std::string& alias = {}) override;
    int64_t exec(const std::string& sql, const std::vector<Value>& args = {}, const Params* named = nullptr) override;

    // The SQL name of a tag's index: tags are per table, index names per file.
    static std::string indexName(const std::string& table, const std::string& tag);
    static std::string quoteName(std::string_view name); // error 11 unless a plain identifier
    // The table with its integer key pk and the fields (a field pk is the key).
    static std::string createTableSql(const std::string& name, const std::vector<Field>& fields);

private:
    std::string integrityCheck(const std::string& table);
    RepairResult rebuildFile();

    std::string m_path;
    SqliteOptions m_options;
    std::map<int, std::unique_ptr<SqliteDatabase>> m_connections;
    std::vector<std::unique_ptr<SqliteDatabase::Transaction>> m_transactions;
};

} // namespace bk

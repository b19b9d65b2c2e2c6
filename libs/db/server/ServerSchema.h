#pragma once

#include "CatalogBackend.h"
#include "SqlDialect.h"

#include <string>
#include <vector>

namespace bk {

// The structure statements of the server back end: tables, columns, tags,
// dbMeta and the tag table, and the catalogue queries that read the
// structure back.
// Text only; ServerBackend runs them. Queries take the table name as their
// one "?" parameter.
class ServerSchema {
public:
    // dbMeta holds the catalogue's version in the column dbVersion of its
    // first row, which is all that other programs reading the database expect
    // of it.
    static constexpr const char* kMetaTable = "dbmeta";
    static constexpr const char* kVersionColumn = "dbversion";
    // Each tag's expression as it was declared, by index name: the server
    // gives an index's expression back in its own normal form (or, on SQL
    // Server, not at all).
    static constexpr const char* kTagTable = "dbtags";

    explicit ServerSchema(SqlDialect dialect) : m_d(dialect) {}
    const SqlDialect& dialect() const { return m_d; }

    std::string createTable(const std::string& name, const std::vector<Field>& fields) const;
    // Rows already there get the empty value of the type.
    std::string addColumn(const std::string& table, const Field& f) const;
    std::string dropTable(const std::string& table) const;
    std::string renameTable(const std::string& from, const std::string& to) const;
    // Lets an insert give the key (SQL Server only; empty elsewhere).
    std::string identityInsert(const std::string& table, bool on) const;
    // After rows were copied with their keys, the next key follows the largest.
    std::string syncIdentity(const std::string& table) const;
    std::string setNextKey(const std::string& table, int64_t next) const;

    static std::string indexName(const std::string& table, const std::string& tag);
    std::string createIndex(const std::string& table, const TagDef& tag) const;
    std::string dropIndex(const std::string& table, const std::string& tag) const;
    // SQL Server indexes columns, not expressions: the columns an expression
    // reads ("upper(name), sku" -> name, sku; a quoted "name" or [name] is a
    // column too), in order, each once.
    static std::vector<std::string> indexColumns(const std::string& expr);

    std::string createMetaTable() const;
    std::string createTagTable() const;
    std::string tablesQuery() const;
    // column name, data type, character length, precision, scale
    std::string columnsQuery() const;
    // index names of the table
    std::string indexesQuery() const;
    std::vector<std::string> reindexStatements(const std::string& table, bool pack) const;

    // The empty value of a field's type as a column default (null for dates).
    std::string emptyDefault(FieldType t) const;

private:
    std::string createIfMissing(const std::string& table, const std::vector<Field>& fields) const;

    SqlDialect m_d;
};

} // namespace bk

#pragma once

#include "Schema.h"
#include "Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace bk {

// The SQL text that differs between the server databases the "sql" back end
// speaks: PostgreSQL and SQL Server (T-SQL). Everything here is text only,
// so it can be checked without a server.
//
// Names on the server are lower case and always quoted, so reserved words
// (group, user, timestamp) are plain column names and PostgreSQL's folding
// of unquoted names finds the same column a hand-written select names.
class SqlDialect {
public:
    enum class Kind { PostgreSql, SqlServer };

    explicit SqlDialect(Kind kind = Kind::PostgreSql) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    bool isSqlServer() const { return m_kind == Kind::SqlServer; }

    // Error 11 unless a plain identifier (letters, digits, "_").
    std::string quoteName(std::string_view name) const;
    static bool isPlainIdentifier(std::string_view name);
    // The name checked and in lower case, unquoted (savepoints, index names).
    static std::string plainName(std::string_view name);
    // A text literal; embedded quotes doubled (N'...' on SQL Server).
    std::string quoteText(std::string_view text) const;
    std::string boolLiteral(bool b) const;
    // The empty date is written as null.
    std::string dateLiteral(Date d) const;
    std::string dateTimeLiteral(DateTime t) const;
    // A value as a literal, for DDL defaults where no parameter can stand.
    std::string literal(const Value& v) const;

    // The select limited to its first rows: "select top n ..." on SQL
    // Server, "... limit n" on PostgreSQL. The select must begin with
    // "select" (error 11).
    std::string limitSelect(std::string_view select, int rows) const;

    // The column type of a field.
    std::string columnType(const Field& f) const;
    // The key column of every table.
    std::string pkColumn() const;
    // The field a server column type stands for ("character varying", 30, ...),
    // as the information schema reports it.
    static Field fieldFromColumn(std::string_view name, std::string_view dataType, int charLength, int precision,
                                 int scale);

    // Parameterised row statements by pk; placeholders are "?", values in
    // the order of columns, then the key.
    // The insert answers the new row's key as its one result column, read
    // from the same statement: RETURNING, or SCOPE_IDENTITY() in the same
    // batch (@@identity would give the key of a row a trigger inserted).
    std::string insertReturningKey(const std::string& table, const std::vector<std::string>& columns) const;
    std::string updateByKey(const std::string& table, const std::vector<std::string>& columns) const;
    std::string deleteByKey(const std::string& table) const;

    // Savepoints inside an open transaction.
    std::string savepoint(const std::string& name) const;
    std::string releaseSavepoint(const std::string& name) const; // empty: nothing to say
    std::string rollbackToSavepoint(const std::string& name) const;

    std::string pingStatement() const { return "select 1"; }

private:
    Kind m_kind;
};

} // namespace bk

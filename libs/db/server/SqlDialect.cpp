/*
 * Builds the SQL text in which PostgreSQL and SQL Server differ; the kind set at construction is
 * the only state, and most methods branch on it. Table, column and savepoint names are checked as
 * plain identifiers before they enter a statement, while row values stay "?" marks to be bound in
 * the order stated. columnType turns a field into a server type and fieldFromColumn goes the other
 * way, so a change to one usually needs a matching change to the other.
 */
#include "SqlDialect.h"

#include "Names.h"
#include "SqliteTypes.h"
#include "bkRuntimeError.h"

#include <algorithm>
#include <cctype>

namespace bk {

namespace {

// Widths for fields whose server type carries no length of its own.
int widthOf(FieldType t)
{
    switch (t) {
    case FieldType::Integer: return 4;
    case FieldType::Logical: return 1;
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Currency: return 8;
    default: return 4;
    }
}

// A width of 0 asks for the type's default. Names are upper case in a Field and lower case on the
// server, hence upper here and lower in quoteName.
Field make(std::string_view name, FieldType t, int width = 0, int decimals = 0)
{
    return Field{upper(name), t, width ? width : widthOf(t), decimals};
}

// The suffix follows each quoted name: with " = ?" the names name and sku become "name" = ?, "sku"
// = ?, which is a whole SET list.
std::string joinQuoted(const SqlDialect& d, const std::vector<std::string>& names, std::string_view suffix = {})
{
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) s += ", ";
        s += d.quoteName(names[i]);
        s += suffix;
    }
    return s;
}

} // namespace

std::string SqlDialect::plainName(std::string_view name)
{
    if (!isPlainIdentifier(name))
        throw bkRuntimeError(err::InvalidArgument, "Invalid name \"" + std::string(name) + "\".");
    return lower(name);
}

// One to 128 characters, not starting with a digit. The ranges are spelled out instead of using
// isalpha, so the locale cannot let other letters in.
bool SqlDialect::isPlainIdentifier(std::string_view s)
{
    if (s.empty() || s.size() > 128) return false;
    const auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(s[0])) return false;
    return std::all_of(s.begin(), s.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

// The check comes before the quoting: an accepted name holds no quote or bracket, so nothing has
// to be escaped.
std::string SqlDialect::quoteName(std::string_view name) const
{
    if (!isPlainIdentifier(name))
        throw bkRuntimeError(err::InvalidArgument, "Invalid table, field or tag name \"" + std::string(name) + "\".");
    const std::string n = lower(name);
    return isSqlServer() ? "[" + n + "]" : "\"" + n + "\"";
}

// O'Brien becomes 'O''Brien' on PostgreSQL and N'O''Brien' on SQL Server, where the N marks the
// literal as Unicode.
std::string SqlDialect::quoteText(std::string_view text) const
{
    std::string s = isSqlServer() ? "N'" : "'";
    for (char c : text) {
        if (c == '\'') s += '\'';
        s += c;
    }
    return s + "'";
}

std::string SqlDialect::boolLiteral(bool b) const
{
    if (isSqlServer()) return b ? "1" : "0";
    return b ? "TRUE" : "FALSE";
}

std::string SqlDialect::dateLiteral(Date d) const
{
    if (d.isEmpty()) return "NULL";
    // yyyymmdd is the one date text SQL Server reads alike under every
    // language and date-format setting.
    if (isSqlServer()) return "'" + dtos(d) + "'";
    return "DATE '" + SqliteTypes::isoDate(d) + "'";
}

std::string SqlDialect::dateTimeLiteral(DateTime t) const
{
    if (t.isEmpty()) return "NULL";
    const std::string iso = SqliteTypes::isoDateTime(t);
    // Puts a "T" in place of the character between date and time, giving '2024-03-05T10:20:30', a
    // form SQL Server reads alike under every language setting.
    if (isSqlServer()) return "'" + iso.substr(0, 10) + "T" + iso.substr(11) + "'";
    return "TIMESTAMP '" + iso + "'";
}

// Chooses the form by the value's kind. Empty dates and date-times come out as NULL like a null
// itself, and an object raises an error.
std::string SqlDialect::literal(const Value& v) const
{
    switch (v.kind()) {
    case Value::Kind::Null: return "NULL";
    case Value::Kind::Logical: return boolLiteral(v.logical());
    case Value::Kind::Integer: return std::to_string(v.integer());
    case Value::Kind::Number: return numberToText(v.number());
    case Value::Kind::Currency: return v.currency().toString();
    case Value::Kind::Text: return quoteText(v.text());
    case Value::Kind::Date: return dateLiteral(v.date());
    case Value::Kind::DateTime: return dateTimeLiteral(v.dateTime());
    case Value::Kind::Object: break;
    }
    throw bkRuntimeError(err::DataTypeMismatch, "An object has no SQL literal.");
}

std::string SqlDialect::limitSelect(std::string_view select, int rows) const
{
    std::size_t start = 0;
    while (start < select.size() && std::isspace(static_cast<unsigned char>(select[start]))) ++start;
    const std::string_view body = select.substr(start);
    // Seven characters are the keyword and the blank after it, so body[6] exists when it is read
    // and a word such as "selection" is refused.
    if (body.size() < 7 || !iequals(body.substr(0, 6), "select") ||
        !std::isspace(static_cast<unsigned char>(body[6])))
        throw bkRuntimeError(err::InvalidArgument, "Only a select can be limited to its first rows.");
    if (rows < 0) rows = 0;
    // Resumes behind the keyword and its blank: with 10 rows, "select name from stock" becomes
    // "select top 10 name from stock".
    if (isSqlServer()) return "select top " + std::to_string(rows) + " " + std::string(body.substr(7));
    // A trailing ";" has to go first, or the limit would land behind the end of the statement.
    std::string s(body);
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';')) s.pop_back();
    return s + " limit " + std::to_string(rows);
}

// Widths below 1 are raised to 1 and negative decimals to 0, since the server accepts no zero
// length or precision.
std::string SqlDialect::columnType(const Field& f) const
{
    const bool ms = isSqlServer();
    switch (f.type) {
    case FieldType::Character: return (ms ? "nvarchar(" : "varchar(") + std::to_string(std::max(1, f.width)) + ")";
    case FieldType::Memo: return ms ? "nvarchar(max)" : "text";
    case FieldType::Numeric:
        return "numeric(" + std::to_string(std::max(1, f.width)) + "," + std::to_string(std::max(0, f.decimals)) + ")";
    case FieldType::Integer: return ms ? "int" : "integer";
    case FieldType::Logical: return ms ? "bit" : "boolean";
    case FieldType::Date: return "date";
    case FieldType::DateTime: return ms ? "datetime2(0)" : "timestamp(0)";
    // money has no locale on SQL Server; PostgreSQL's money has, so an
    // exact numeric of four decimals stands for currency there.
    case FieldType::Currency: return ms ? "money" : "numeric(19,4)";
    case FieldType::General: return ms ? "varbinary(max)" : "bytea";
    }
    return "text";
}

// BY DEFAULT lets a PostgreSQL insert supply its own key. An IDENTITY column on SQL Server refuses
// that until identity insert is switched on for the table.
std::string SqlDialect::pkColumn() const
{
    if (isSqlServer()) return "[pk] int IDENTITY(1,1) NOT NULL PRIMARY KEY";
    return "\"pk\" integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
}

// Compares the type name in lower case and ignores the sizes where they do not matter. A type that
// matches nothing is read as a memo.
Field SqlDialect::fieldFromColumn(std::string_view name, std::string_view dataType, int charLength, int precision,
                                  int scale)
{
    const std::string t = lower(dataType);
    const auto is = [&](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&](const char* n) { return t == n; });
    };
    // SQL Server reports nvarchar(max) with length -1, so it becomes a memo, as does anything
    // longer than 254.
    if (is({"character varying", "varchar", "nvarchar", "character", "char", "nchar", "bpchar"}))
        return charLength > 0 && charLength <= 254 ? make(name, FieldType::Character, charLength)
                                                   : make(name, FieldType::Memo);
    if (is({"text", "ntext", "xml", "json", "jsonb", "uuid", "uniqueidentifier"})) return make(name, FieldType::Memo);
    if (is({"integer", "int", "smallint", "bigint", "tinyint"})) return make(name, FieldType::Integer);
    if (is({"money", "smallmoney"})) return make(name, FieldType::Currency);
    if (is({"numeric", "decimal"})) {
        // The counterpart of columnType's numeric(19,4), so a numeric field declared with that
        // size also comes back as currency. A numeric without a reported precision gets 20 and 4.
        if (precision == 19 && scale == 4) return make(name, FieldType::Currency);
        if (precision <= 0) return make(name, FieldType::Numeric, 20, 4);
        return make(name, FieldType::Numeric, precision, std::max(0, scale));
    }
    if (is({"double precision", "real", "float"})) return make(name, FieldType::Numeric, 20, 6);
    if (is({"boolean", "bit"})) return make(name, FieldType::Logical);
    if (t == "date") return make(name, FieldType::Date);
    // The prefix test also takes the longer PostgreSQL names, such as "timestamp without time
    // zone".
    if (t.rfind("timestamp", 0) == 0 || is({"datetime", "datetime2", "smalldatetime", "datetimeoffset"}))
        return make(name, FieldType::DateTime);
    if (is({"bytea", "varbinary", "binary", "image"})) return make(name, FieldType::General);
    return make(name, FieldType::Memo);
}

// For columns name and sku PostgreSQL gets (?, ?) and RETURNING "pk". An empty column list turns
// into DEFAULT VALUES, because empty parentheses are no valid insert.
std::string SqlDialect::insertReturningKey(const std::string& table, const std::vector<std::string>& columns) const
{
    std::string values;
    for (std::size_t i = 0; i < columns.size(); ++i) values += i ? ", ?" : "?";
    const std::string target = quoteName(table) + (columns.empty() ? std::string() : " (" + joinQuoted(*this, columns) + ")");
    const std::string rows = columns.empty() ? " DEFAULT VALUES" : " VALUES (" + values + ")";
    // NOCOUNT keeps the insert's row count from arriving as a result ahead of the key. The cast is
    // there because SCOPE_IDENTITY() returns a numeric(38,0), not an integer.
    if (isSqlServer())
        return "SET NOCOUNT ON; INSERT INTO " + target + rows + "; SELECT CAST(SCOPE_IDENTITY() AS bigint) AS keyval";
    return "INSERT INTO " + target + rows + " RETURNING \"pk\"";
}

// The key is the last "?", so it must be bound after the column values. Without columns the SET
// list would be empty, which is refused here.
std::string SqlDialect::updateByKey(const std::string& table, const std::vector<std::string>& columns) const
{
    if (columns.empty()) throw bkRuntimeError(err::InvalidArgument, "An update needs at least one field.");
    return "UPDATE " + quoteName(table) + " SET " + joinQuoted(*this, columns, " = ?") + " WHERE " + quoteName("pk") +
           " = ?";
}

std::string SqlDialect::deleteByKey(const std::string& table) const
{
    return "DELETE FROM " + quoteName(table) + " WHERE " + quoteName("pk") + " = ?";
}

// The three savepoint methods pass the name through plainName, so differing case still reaches the
// same savepoint.
std::string SqlDialect::savepoint(const std::string& name) const
{
    return (isSqlServer() ? "SAVE TRANSACTION " : "SAVEPOINT ") + plainName(name);
}

// T-SQL has no statement to release a savepoint, so the text is empty there and the caller has
// nothing to run.
std::string SqlDialect::releaseSavepoint(const std::string& name) const
{
    if (isSqlServer()) return {};
    return "RELEASE SAVEPOINT " + plainName(name);
}

std::string SqlDialect::rollbackToSavepoint(const std::string& name) const
{
    return (isSqlServer() ? "ROLLBACK TRANSACTION " : "ROLLBACK TO SAVEPOINT ") + plainName(name);
}

} // namespace bk

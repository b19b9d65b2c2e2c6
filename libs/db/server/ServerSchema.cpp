/*
 * Builds the SQL text for tables, columns, indexes, keys and catalogue queries in the dialect held
 * by m_d; nothing is executed here. Most methods branch on isSqlServer() and otherwise write
 * PostgreSQL. Larger statements are put together from smaller ones: the two catalogue tables come
 * from createIfMissing(), which wraps createTable(), which takes its defaults from emptyDefault().
 * Where a dialect needs no statement the answer is an empty string, which callers have to skip.
 */
#include "ServerSchema.h"

#include "Names.h"
#include "bkRuntimeError.h"

#include <algorithm>
#include <cctype>

namespace bk {

namespace {

// The cast matters: the character functions are undefined for negative char values, which bytes
// above 127 can be.
bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The native file's case-blind order is its own: a server orders a column by
// the column's collation, so a tag declared in that order is the plain column
// there.
std::string withoutFileCollation(std::string expr)
{
    static const std::string kNoCase = " collate nocase";
    // The search runs on a lowered copy and the erase on the original, so positions must agree. It
    // resumes at the same place because the text has moved up: "name collate nocase, city" becomes
    // "name, city".
    for (auto at = lower(expr).find(kNoCase); at != std::string::npos; at = lower(expr).find(kNoCase, at))
        expr.erase(at, kNoCase.size());
    return expr;
}

} // namespace

std::string ServerSchema::emptyDefault(FieldType t) const
{
    switch (t) {
    case FieldType::Character:
    case FieldType::Memo: return "''";
    case FieldType::Numeric:
    case FieldType::Integer:
    case FieldType::Currency: return "0";
    case FieldType::Logical: return m_d.boolLiteral(false);
    // Types without an empty value of their own, dates among them, default to null.
    default: return "NULL";
    }
}

std::string ServerSchema::createTable(const std::string& name, const std::vector<Field>& fields) const
{
    std::string sql = "CREATE TABLE " + m_d.quoteName(name) + " (" + m_d.pkColumn();
    for (const Field& f : fields) {
        // pkColumn() has already declared the key; a second column of that name would make the
        // statement fail.
        if (iequals(f.name, "pk")) continue;
        sql += ", " + m_d.quoteName(f.name) + " " + m_d.columnType(f) + " NULL DEFAULT " + emptyDefault(f.type);
    }
    return sql + ")";
}

std::string ServerSchema::addColumn(const std::string& table, const Field& f) const
{
    const std::string col = m_d.quoteName(f.name) + " " + m_d.columnType(f) + " NULL DEFAULT " + emptyDefault(f.type);
    // Without WITH VALUES, SQL Server leaves a new nullable column null in the existing rows;
    // PostgreSQL fills in the default by itself.
    if (m_d.isSqlServer()) return "ALTER TABLE " + m_d.quoteName(table) + " ADD " + col + " WITH VALUES";
    return "ALTER TABLE " + m_d.quoteName(table) + " ADD COLUMN " + col;
}

std::string ServerSchema::dropTable(const std::string& table) const
{
    return "DROP TABLE IF EXISTS " + m_d.quoteName(table);
}

std::string ServerSchema::renameTable(const std::string& from, const std::string& to) const
{
    // sp_rename takes names as strings, and quoting in the new name would become part of it, hence
    // the plain form.
    if (m_d.isSqlServer()) return "EXEC sp_rename N'" + SqlDialect::plainName(from) + "', N'" + SqlDialect::plainName(to) + "'";
    return "ALTER TABLE " + m_d.quoteName(from) + " RENAME TO " + m_d.quoteName(to);
}

std::string ServerSchema::identityInsert(const std::string& table, bool on) const
{
    if (!m_d.isSqlServer()) return {};
    // SQL Server allows this setting for one table per session at a time, so an ON needs its OFF
    // before another table's turn.
    return "SET IDENTITY_INSERT " + m_d.quoteName(table) + (on ? " ON" : " OFF");
}

std::string ServerSchema::syncIdentity(const std::string& table) const
{
    // SQL Server moves the identity past keys inserted explicitly by itself.
    if (m_d.isSqlServer()) return {};
    const std::string t = SqlDialect::plainName(table);
    // The false makes the next key the given number itself: with a highest pk of 41 the next row
    // gets 42. An empty table has no maximum, so coalesce gives 0 and the first key is 1.
    return "SELECT setval(pg_get_serial_sequence('" + t + "', 'pk'), coalesce(max(\"pk\"), 0) + 1, false) FROM " +
           m_d.quoteName(table);
}

std::string ServerSchema::setNextKey(const std::string& table, int64_t next) const
{
    const std::string t = SqlDialect::plainName(table);
    // A sequence starts at 1 by default and setval refuses anything below its minimum.
    if (next < 1) next = 1;
    if (m_d.isSqlServer()) return "DBCC CHECKIDENT ('" + t + "', RESEED, " + std::to_string(next - 1) + ")";
    return "SELECT setval(pg_get_serial_sequence('" + t + "', 'pk'), " + std::to_string(next) + ", false)";
}

// createIndex() and dropIndex() both take the name from here, so a tag can be dropped knowing only
// its table and name. The table is part of it because PostgreSQL's index names are unique in a
// schema, not in a table.
std::string ServerSchema::indexName(const std::string& table, const std::string& tag)
{
    return "ix_" + SqlDialect::plainName(table) + "_" + SqlDialect::plainName(tag);
}

// Collects the field names of an index expression, in lower case, in order of appearance and once
// each. From "upper(name) || 'x' || City desc" come name and city: upper is a call, 'x' a literal
// and desc a direction.
std::vector<std::string> ServerSchema::indexColumns(const std::string& expr)
{
    std::vector<std::string> out;
    const auto add = [&](std::string word) {
        word = lower(word);
        if (word != "asc" && word != "desc" && std::find(out.begin(), out.end(), word) == out.end())
            out.push_back(std::move(word));
    };
    std::size_t i = 0;
    while (i < expr.size()) {
        const char c = expr[i];
        // A doubled quote inside a literal needs no case of its own: 'it''s' is skipped as two
        // literals side by side.
        if (c == '\'') {
            const auto end = expr.find(c, i + 1);
            i = end == std::string::npos ? expr.size() : end + 1;
            continue;
        }
        if (c == '"' || c == '[') {
            const auto end = expr.find(c == '"' ? '"' : ']', i + 1);
            // A quoted name without its end stops the scan; the names found before it are kept.
            if (end == std::string::npos) break;
            add(expr.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // Takes the letters after the digits too, or "1e5" would leave a field named e5.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < expr.size() && identChar(expr[i])) ++i;
            continue;
        }
        if (!identStart(c)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < expr.size() && identChar(expr[j])) ++j;
        std::size_t k = j;
        while (k < expr.size() && std::isspace(static_cast<unsigned char>(expr[k]))) ++k;
        // Blanks may stand between a function and its bracket. Only the function's name is passed
        // over; its arguments are scanned in the next rounds.
        const bool isCall = k < expr.size() && expr[k] == '(';
        if (!isCall) add(expr.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string ServerSchema::createIndex(const std::string& table, const TagDef& tag) const
{
    // The expression enters the statement as text and cannot be a bound value, so an empty one, or
    // one with a statement separator or comment mark, is refused.
    if (tag.expr.empty() || tag.expr.find(';') != std::string::npos || tag.expr.find("--") != std::string::npos)
        throw bkRuntimeError(err::InvalidArgument, "Invalid expression of tag " + tag.name + ".");
    const std::string expr = withoutFileCollation(tag.expr);
    std::string cols;
    if (m_d.isSqlServer()) {
        // SQL Server indexes columns, not expressions, so "upper(name)" becomes an index on name.
        // PostgreSQL takes the expression as it stands.
        const auto names = indexColumns(expr);
        if (names.empty()) throw bkRuntimeError(err::InvalidArgument, "Tag " + tag.name + " names no field.");
        for (std::size_t i = 0; i < names.size(); ++i) cols += (i ? ", " : "") + m_d.quoteName(names[i]);
    } else {
        cols = expr;
    }
    return "CREATE INDEX " + indexName(table, tag.name) + " ON " + m_d.quoteName(table) + " (" + cols + ")";
}

std::string ServerSchema::dropIndex(const std::string& table, const std::string& tag) const
{
    // SQL Server's index names belong to their table, so the statement must name it.
    if (m_d.isSqlServer()) return "DROP INDEX IF EXISTS " + indexName(table, tag) + " ON " + m_d.quoteName(table);
    return "DROP INDEX IF EXISTS " + indexName(table, tag);
}

std::string ServerSchema::createIfMissing(const std::string& table, const std::vector<Field>& fields) const
{
    const std::string body = createTable(table, fields);
    if (m_d.isSqlServer()) return "IF OBJECT_ID(N'" + SqlDialect::plainName(table) + "', N'U') IS NULL " + body;
    // Swaps the leading words of the statement, so createTable() must go on beginning with exactly
    // "CREATE TABLE".
    return "CREATE TABLE IF NOT EXISTS" + body.substr(std::string("CREATE TABLE").size());
}

std::string ServerSchema::createMetaTable() const
{
    return createIfMissing(kMetaTable, {Field{kVersionColumn, FieldType::Character, 40, 0}});
}

std::string ServerSchema::createTagTable() const
{
    return createIfMissing(kTagTable, {Field{"NAME", FieldType::Character, 128, 0}, Field{"EXPR", FieldType::Memo, 4, 0}});
}

std::string ServerSchema::tablesQuery() const
{
    if (m_d.isSqlServer())
        return "SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE' AND TABLE_SCHEMA = "
               "SCHEMA_NAME() ORDER BY TABLE_NAME";
    return "SELECT table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' AND table_schema = "
           "current_schema() ORDER BY table_name";
}

// Both dialects give the same five columns in the same order, so one reader can serve both by
// position. The table name is the bound value.
std::string ServerSchema::columnsQuery() const
{
    if (m_d.isSqlServer())
        return "SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE FROM "
               "INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = SCHEMA_NAME() AND TABLE_NAME = ? ORDER BY "
               "ORDINAL_POSITION";
    return "SELECT column_name, data_type, character_maximum_length, numeric_precision, numeric_scale FROM "
           "information_schema.columns WHERE table_schema = current_schema() AND table_name = ? ORDER BY "
           "ordinal_position";
}

std::string ServerSchema::indexesQuery() const
{
    if (m_d.isSqlServer())
        return "SELECT name FROM sys.indexes WHERE object_id = OBJECT_ID(?) AND name IS NOT NULL AND is_primary_key = 0";
    return "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = ?";
}

std::vector<std::string> ServerSchema::reindexStatements(const std::string& table, bool pack) const
{
    const std::string t = m_d.quoteName(table);
    // The pack flag makes no difference here. The statements are meant to run in the order given.
    if (m_d.isSqlServer()) return {"ALTER INDEX ALL ON " + t + " REBUILD", "UPDATE STATISTICS " + t};
    // VACUUM FULL rewrites the table compactly; it cannot run in a transaction.
    if (pack) return {"VACUUM FULL ANALYZE " + t};
    return {"REINDEX TABLE " + t, "ANALYZE " + t};
}

} // namespace bk

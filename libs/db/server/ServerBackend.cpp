/*
 * Runs the catalogue's reads, writes and structure changes on a database server, with one
 * connection per data session, opened at first use. Structure calls take their SQL from m_schema
 * and row calls from the dialect; both run it on the current session's connection. Column lists
 * are cached per table for all sessions together, and values are bound by those fields, so a
 * structure change has to drop the table's entry. The version and the tag expressions live in two
 * tables of their own, made at the first write. A method that needs a second statement reads the
 * first result to its end before running it.
 */
#include "ServerBackend.h"

#include "DataSession.h"
#include "Names.h"
#include "SchemaManager.h"
#include "ServerTypes.h"
#include "SqlSelect.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <regex>

namespace bk {

namespace {

// A value of one field in the form of another, as a structure change
// converts it; what has no reading becomes the empty value.
Value convertValue(const Field& to, const Value& v)
{
    // Null stays null through a rebuild, so it remains distinct from an empty value.
    if (v.isNull()) return v;
    try {
        return Schema::coerce(to, v);
    } catch (const bkRuntimeError&) {
    }
    // Reached only when the plain conversion threw. A text field then takes the value's printed
    // form without trailing blanks, and a number field reads text the way a currency amount is
    // read.
    if (to.type == FieldType::Character || to.type == FieldType::Memo)
        return Schema::coerce(to, Value(rtrim(v.toString())));
    if ((to.type == FieldType::Numeric || to.type == FieldType::Integer || to.type == FieldType::Currency) && v.isText())
        return Schema::coerce(to, Value(ServerTypes::currencyFromText(v.text()).toDouble()));
    return Value::emptyOf(to.type);
}

// Whether a column the driver describes may take the table's declared field:
// the same kind of value, where the driver's description is the coarser one
// (a bit read as a number, money as a plain number, a width not reported).
bool sameFamily(FieldType driver, FieldType declared)
{
    if (driver == declared) return true;
    const auto text = [](FieldType t) { return t == FieldType::Character || t == FieldType::Memo; };
    const auto number = [](FieldType t) {
        return t == FieldType::Numeric || t == FieldType::Integer || t == FieldType::Currency || t == FieldType::Logical;
    };
    return (text(driver) && text(declared)) || (number(driver) && number(declared));
}

// Lists the lower-cased names that follow FROM or JOIN, in order of appearance and with repeats:
// "SELECT * FROM [Product] p JOIN stock s" gives "product" and "stock". This is a match on the
// text, so a name may belong to no table; select skips those for which knownColumns answers null.
std::vector<std::string> tablesRead(const std::string& sql)
{
    // A quoted name ("product", [product]) is read as well: the adapters'
    // own re-reads quote the table.
    static const std::regex from(R"(\b(?:from|join)\s+["\[`]?([A-Za-z_][A-Za-z0-9_]*))", std::regex::icase);
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(sql.begin(), sql.end(), from); it != std::sregex_iterator(); ++it)
        out.push_back(lower((*it)[1].str()));
    return out;
}

} // namespace

// Connects at once instead of at the first statement, so a server that cannot be reached shows up
// here as null with the reason in errorText.
std::unique_ptr<ServerBackend> ServerBackend::open(const std::string& connectionString, std::string& errorText)
{
    auto b = std::make_unique<ServerBackend>(connectionString);
    try {
        b->connection();
    } catch (const bkRuntimeError& e) {
        errorText = e.message();
        return nullptr;
    }
    return b;
}

// Opens no connection: the dialect follows from the connection string alone, and the probe is only
// asked for its description.
ServerBackend::ServerBackend(std::string connectionString)
    : m_connectionString(std::move(connectionString)),
      m_schema(SqlDialect(ServerConnection::dialectFor(m_connectionString)))
{
    ServerConnection probe(m_connectionString);
    m_database = probe.describe();
    // The name is what follows the last "database " in the description, 9 being the length of that
    // word with its blank: a text ending in "database shop" gives "shop". Without the word the
    // name stays empty.
    const auto at = m_database.rfind("database ");
    m_database = at == std::string::npos ? std::string() : m_database.substr(at + 9);
}

ServerBackend::~ServerBackend() { closeAll(); }

std::string ServerBackend::describe() const { return ServerConnection(m_connectionString).describe(); }

ServerConnection& ServerBackend::connection() { return connection(DataSession::current()); }

// Gives the session's own connection, opening it when there is none yet. Sessions never share one,
// so a transaction begun in one session does not take in the statements of another. Throws a
// connectivity error when the server cannot be reached.
ServerConnection& ServerBackend::connection(DataSession& session)
{
    // Connections of sessions that no longer exist are dropped on each call. erase returns the
    // next position, which keeps the loop valid while it removes entries.
    for (auto it = m_connections.begin(); it != m_connections.end();)
        it = DataSession::byId(it->first) ? std::next(it) : m_connections.erase(it);
    auto& c = m_connections[session.id()];
    if (!c) {
        auto made = std::make_unique<ServerConnection>(m_connectionString);
        std::string why;
        if (!made->open(why)) {
            // The lookup above has already made an empty entry for this session; it is taken out
            // again, so that a failed attempt leaves nothing behind and the next call tries
            // afresh.
            m_connections.erase(session.id());
            throw bkRuntimeError(ServerConnection::kConnectivityError, why);
        }
        c = std::move(made);
    }
    return *c;
}

void ServerBackend::closeSession(int sessionId) { m_connections.erase(sessionId); }

void ServerBackend::closeAll() { m_connections.clear(); }

// Pings the idle connections and reopens those that no longer answer, returning how many came
// back. One that cannot be reopened stays in the map and is tried again on the next call;
// m_keepAliveError holds the reason of the latest failure.
int ServerBackend::keepAlive()
{
    int reconnected = 0;
    for (auto& [id, c] : m_connections) {
        // A connection with an open transaction is left alone, because a new connection would not
        // carry its uncommitted work.
        if (!c || c->transactionDepth() > 0 || c->ping()) continue;
        std::string why;
        if (c->reconnect(why)) ++reconnected;
        else m_keepAliveError = why;
    }
    return reconnected;
}

std::string ServerBackend::databaseName() const { return m_database; }

int ServerBackend::transactionLevel()
{
    return connection().transactionDepth();
}

// Binds values for statements whose placeholders belong to no known column, hence without a field
// to shape them; variants does the same where the table's fields are known.
std::vector<QVariant> ServerBackend::plainVariants(const std::vector<Value>& values) const
{
    const bool asText = !dialect().isSqlServer();
    std::vector<QVariant> out;
    out.reserve(values.size());
    for (const Value& v : values) out.push_back(ServerTypes::toVariant(v, nullptr, asText));
    return out;
}

// Reads a table's columns from the server once and then answers from the cache, whatever the case
// of the name. The reference must not be held across forget or rollback, which remove the entry. A
// missing table throws here, whereas knownColumns answers null.
const std::vector<Field>& ServerBackend::cachedColumns(const std::string& table)
{
    const std::string key = lower(table);
    auto it = m_columnCache.find(key);
    if (it == m_columnCache.end()) {
        auto cols = columns(table);
        if (!cols) throw bkRuntimeError(err::FileNotFound, "Table " + table + " does not exist.");
        it = m_columnCache.emplace(key, std::move(*cols)).first;
    }
    return it->second;
}

// A missing table is not remembered: each call asks the server again, so a table made in the
// meantime is found without a call to forget.
const std::vector<Field>* ServerBackend::knownColumns(const std::string& table)
{
    const std::string key = lower(table);
    auto it = m_columnCache.find(key);
    if (it == m_columnCache.end()) {
        auto cols = columns(table);
        if (!cols) return nullptr;
        it = m_columnCache.emplace(key, std::move(*cols)).first;
    }
    return &it->second;
}

// Needed whenever a table's structure changes: with an old entry, variants would refuse a column
// just added, or bind a value by its former type or width.
void ServerBackend::forget(const std::string& table) { m_columnCache.erase(lower(table)); }

// Pairs each value with its column's field, so that it is bound in the form the column takes. The
// result keeps the order of columns, and the statement's placeholders must stand in that same
// order. An unknown column throws before anything is sent.
std::vector<QVariant> ServerBackend::variants(const std::string& table, const std::vector<std::string>& columns,
                                              const std::vector<Value>& values)
{
    if (columns.size() != values.size())
        throw bkRuntimeError(err::InvalidArgument, "Every field needs one value.");
    const auto& known = cachedColumns(table);
    const bool asText = !dialect().isSqlServer();
    std::vector<QVariant> out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto f = std::find_if(known.begin(), known.end(), [&](const Field& k) { return iequals(k.name, columns[i]); });
        if (f == known.end())
            throw bkRuntimeError(err::FieldNotFound, "Field " + columns[i] + " is not in table " + table + ".");
        out.push_back(ServerTypes::toVariant(values[i], &*f, asText));
    }
    return out;
}

std::vector<std::string> ServerBackend::tables()
{
    QSqlQuery q = connection().run(m_schema.tablesQuery());
    std::vector<std::string> out;
    while (q.next()) out.push_back(q.value(0).toString().toStdString());
    return out;
}

std::optional<std::vector<Field>> ServerBackend::columns(const std::string& table)
{
    QSqlQuery q = connection().run(m_schema.columnsQuery(), {QVariant(QString::fromStdString(lower(table)))});
    std::vector<Field> out;
    while (q.next()) {
        const auto num = [&](int i) { return q.value(i).isNull() ? 0 : q.value(i).toInt(); };
        out.push_back(SqlDialect::fieldFromColumn(q.value(0).toString().toStdString(), q.value(1).toString().toStdString(),
                                                  num(2), num(3), num(4)));
    }
    // The server's catalogue answers a table it does not have with no rows rather than an error,
    // so an empty list means there is no such table.
    if (out.empty()) return std::nullopt;
    return out;
}

std::vector<TagDef> ServerBackend::tags(const std::string& table)
{
    // An index name is made from the table and the tag. Building one for the dummy tag "x" and
    // cutting off that last letter leaves the part shared by the table's tags: were the name
    // "product_x", the stem would be "product_" and the index "product_code" the tag "code".
    const std::string prefix = ServerSchema::indexName(table, "x");
    const std::string stem = prefix.substr(0, prefix.size() - 1);
    QSqlQuery q = connection().run(m_schema.indexesQuery(), {QVariant(QString::fromStdString(lower(table)))});
    // The names are collected first because tagExpression runs a statement of its own on this
    // connection.
    std::vector<std::string> names;
    while (q.next()) names.push_back(q.value(0).toString().toStdString());
    std::vector<TagDef> out;
    for (const std::string& n : names) {
        // Indexes named otherwise, such as one the server makes for a primary key, are not
        // reported as tags.
        if (!istartsWith(n, stem)) continue;
        const Value expr = tagExpression(lower(n));
        out.push_back(TagDef{n.substr(stem.size()), expr.isText() ? expr.text() : std::string()});
    }
    return out;
}

void ServerBackend::createTable(const TableDef& def)
{
    forget(def.name);
    connection().runScript(m_schema.createTable(def.name, def.fields));
}

void ServerBackend::addColumn(const std::string& table, const Field& f)
{
    forget(table);
    connection().runScript(m_schema.addColumn(table, f));
}

// Copies the rows into a new table of the target structure, drops the old one and gives the copy
// its name, all in one transaction. The old table's indexes go with it and are not made again
// here, so the caller has to create the tags afterwards.
void ServerBackend::rebuildTable(const TableDef& def, const std::vector<Field>& existing)
{
    ServerConnection& c = connection();
    forget(def.name);
    const std::vector<Field> target = def.rebuildFields(existing);
    const std::string tmp = def.name + "_rebuild";
    c.begin();
    try {
        // A table of this name left over from before would make the create fail.
        c.runScript(m_schema.dropTable(tmp));
        c.runScript(m_schema.createTable(tmp, target));

        std::vector<std::string> cols{"pk"};
        // For each target field, its position among the existing columns, or -1 for a new one.
        // Existing (pk, code, name) and target (name, price) give 2 and -1. cols has "pk" in
        // front, so target[i] belongs to cols[i + 1].
        std::vector<int> source;
        for (const Field& t : target) {
            cols.push_back(t.name);
            const auto it = std::find_if(existing.begin(), existing.end(), [&](const Field& e) { return iequals(e.name, t.name); });
            source.push_back(it == existing.end() ? -1 : static_cast<int>(it - existing.begin()));
        }
        std::string selectCols;
        for (std::size_t k = 0; k < existing.size(); ++k) selectCols += (k ? ", " : "") + dialect().quoteName(existing[k].name);
        const auto pkCol = std::find_if(existing.begin(), existing.end(), [](const Field& e) { return iequals(e.name, "pk"); });

        // Rows are read whole first: one connection cannot read and write at once over ODBC.
        std::vector<std::vector<Value>> rows;
        {
            // The block around this query ends it before the first insert runs on the same
            // connection.
            QSqlQuery read = c.run("SELECT " + selectCols + " FROM " + dialect().quoteName(def.name) + " ORDER BY " +
                                   dialect().quoteName("pk"));
            while (read.next()) {
                std::vector<Value> row;
                for (std::size_t k = 0; k < existing.size(); ++k) {
                    const QVariant v = read.value(static_cast<int>(k));
                    row.push_back(v.isNull() ? Value() : ServerTypes::fromVariant(v, existing[k]));
                }
                rows.push_back(std::move(row));
            }
        }
        // The rows keep their keys, since other rows may refer to them. A dialect that needs a
        // switch before it accepts explicit keys gives the statement here; the others give an
        // empty text.
        const std::string on = m_schema.identityInsert(tmp, true);
        if (!on.empty()) c.runScript(on);
        std::string placeholders;
        for (std::size_t i = 0; i < cols.size(); ++i) placeholders += i ? ", ?" : "?";
        std::string colList;
        for (std::size_t i = 0; i < cols.size(); ++i) colList += (i ? ", " : "") + dialect().quoteName(cols[i]);
        const std::string insert = "INSERT INTO " + dialect().quoteName(tmp) + " (" + colList + ") VALUES (" + placeholders + ")";
        const bool asText = !dialect().isSqlServer();
        for (const auto& row : rows) {
            std::vector<QVariant> vals;
            vals.push_back(pkCol == existing.end() ? QVariant() : QVariant(static_cast<qlonglong>(row[pkCol - existing.begin()].toInt())));
            for (std::size_t i = 0; i < target.size(); ++i) {
                // A field the old table did not have starts with the empty value of its type, not
                // with null.
                const Value v = source[i] < 0 ? Value::emptyOf(target[i].type) : convertValue(target[i], row[static_cast<std::size_t>(source[i])]);
                vals.push_back(ServerTypes::toVariant(v, &target[i], asText));
            }
            c.run(insert, vals);
        }
        // SQL Server allows this switch on one table per session at a time, so it is turned off
        // before another table can need it.
        const std::string off = m_schema.identityInsert(tmp, false);
        if (!off.empty()) c.runScript(off);
        // The old table has to go first, because its name must be free for the rename.
        c.runScript(m_schema.dropTable(def.name));
        c.runScript(m_schema.renameTable(tmp, def.name));
        // Comes after the rename, as it addresses the table by its final name. It brings the key
        // generator in line with the keys copied above, which it did not hand out itself.
        const std::string sync = m_schema.syncIdentity(def.name);
        if (!sync.empty()) c.runScript(sync);
        c.commit();
    } catch (...) {
        // Undoes the half-built copy along with any drop or rename, so the old table stands as
        // before, and passes the error on.
        c.rollback();
        forget(def.name);
        throw;
    }
    forget(def.name);
}

// Makes the index and records its expression under the index's name; tags reads the expression
// back from there, so the two writes belong together. dropTag removes both.
void ServerBackend::createTag(const std::string& table, const TagDef& tag)
{
    connection().runScript(m_schema.createIndex(table, tag));
    setTagExpression(ServerSchema::indexName(table, tag.name), tag.expr);
}

void ServerBackend::dropTag(const std::string& table, const std::string& tag)
{
    connection().runScript(m_schema.dropIndex(table, tag));
    deleteTagExpression(ServerSchema::indexName(table, tag));
}

void ServerBackend::begin() { connection().begin(); }
void ServerBackend::commit() { connection().commit(); }
void ServerBackend::rollback()
{
    // Structure made inside the transaction is gone again.
    m_columnCache.clear();
    connection().rollback();
}

// False for a missing table as well as for a missing column.
bool ServerBackend::hasColumn(const std::string& table, const std::string& column)
{
    const auto* cols = knownColumns(table);
    return cols && std::any_of(cols->begin(), cols->end(), [&](const Field& f) { return iequals(f.name, column); });
}

// The version has a column of its own in the meta table; any other key is looked up as an index
// name among the tag expressions. Null comes back when the table, column, row or value is missing.
Value ServerBackend::metaValue(const std::string& key)
{
    if (!iequals(key, SchemaManager::kVersionProperty)) return tagExpression(key);
    // Asked before the table exists: a failing select would spoil an open
    // PostgreSQL transaction, so its presence is looked up first.
    if (!hasColumn(ServerSchema::kMetaTable, ServerSchema::kVersionColumn)) return Value();
    QSqlQuery q = connection().run(dialect().limitSelect("SELECT " + dialect().quoteName(ServerSchema::kVersionColumn) +
                                                             " FROM " + dialect().quoteName(ServerSchema::kMetaTable),
                                                         1));
    if (!q.next() || q.value(0).isNull()) return Value();
    return Value(q.value(0).toString().toStdString());
}

void ServerBackend::setMetaValue(const std::string& key, const std::string& value)
{
    if (!iequals(key, SchemaManager::kVersionProperty)) return setTagExpression(key, value);
    ServerConnection& c = connection();
    if (!knownColumns(ServerSchema::kMetaTable)) {
        c.runScript(m_schema.createMetaTable());
        forget(ServerSchema::kMetaTable);
    } else if (!hasColumn(ServerSchema::kMetaTable, ServerSchema::kVersionColumn)) {
        // A meta table made without the version column gets it now. addColumn also forgets the
        // cached columns, so the next hasColumn sees the new one.
        addColumn(ServerSchema::kMetaTable, Field{ServerSchema::kVersionColumn, FieldType::Character, 40, 0});
    }
    const std::string t = dialect().quoteName(ServerSchema::kMetaTable);
    const std::string col = dialect().quoteName(ServerSchema::kVersionColumn);
    const QVariant v(QString::fromStdString(value));
    // There is no WHERE because the version belongs to the database as a whole, not to a row. The
    // insert runs only when there was no row to update, so storing a version again replaces the
    // old one.
    QSqlQuery q = c.run("UPDATE " + t + " SET " + col + " = ?", {v});
    if (q.numRowsAffected() <= 0) c.run("INSERT INTO " + t + " (" + col + ") VALUES (?)", {v});
}

// Null when the tag table or the index's row is missing; tags turns that into an empty expression.
Value ServerBackend::tagExpression(const std::string& index)
{
    if (!knownColumns(ServerSchema::kTagTable)) return Value();
    QSqlQuery q = connection().run("SELECT " + dialect().quoteName("expr") + " FROM " +
                                       dialect().quoteName(ServerSchema::kTagTable) + " WHERE " +
                                       dialect().quoteName("name") + " = ?",
                                   {QVariant(QString::fromStdString(index))});
    if (!q.next()) return Value();
    return Value(q.value(0).toString().toStdString());
}

// Makes the tag table at the first write, then updates the index's row and inserts it if there was
// none, so that each index keeps a single expression when its tag is made again.
void ServerBackend::setTagExpression(const std::string& index, const std::string& expr)
{
    ServerConnection& c = connection();
    if (!knownColumns(ServerSchema::kTagTable)) {
        c.runScript(m_schema.createTagTable());
        forget(ServerSchema::kTagTable);
    }
    const std::string t = dialect().quoteName(ServerSchema::kTagTable);
    const std::string name = dialect().quoteName("name"), val = dialect().quoteName("expr");
    const QVariant k(QString::fromStdString(index)), v(QString::fromStdString(expr));
    QSqlQuery q = c.run("UPDATE " + t + " SET " + val + " = ? WHERE " + name + " = ?", {v, k});
    if (q.numRowsAffected() <= 0) c.run("INSERT INTO " + t + " (" + name + ", " + val + ") VALUES (?, ?)", {k, v});
}

void ServerBackend::deleteTagExpression(const std::string& index)
{
    // Looked up first, because a delete on a missing table would fail, and inside a PostgreSQL
    // transaction that failure would block the statements after it.
    if (!knownColumns(ServerSchema::kTagTable)) return;
    connection().run("DELETE FROM " + dialect().quoteName(ServerSchema::kTagTable) + " WHERE " +
                         dialect().quoteName("name") + " = ?",
                     {QVariant(QString::fromStdString(index))});
}

std::string ServerBackend::quotedIdentifier(std::string_view name) const { return dialect().quoteName(name); }

// Writes a row under a key the caller chooses, where insertRow lets the server give one. The key
// goes in front of the given columns, so these must not name "pk" themselves.
void ServerBackend::insertWithKey(const std::string& table, int64_t pk, const std::vector<std::string>& columns,
                                  const std::vector<Value>& values)
{
    ServerConnection& c = connection();
    std::vector<std::string> cols{"pk"};
    cols.insert(cols.end(), columns.begin(), columns.end());
    std::vector<Value> vals{Value(pk)};
    vals.insert(vals.end(), values.begin(), values.end());
    std::string names, marks;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        names += (i ? ", " : "") + dialect().quoteName(cols[i]);
        marks += i ? ", ?" : "?";
    }
    const std::string on = m_schema.identityInsert(table, true);
    if (!on.empty()) c.runScript(on);
    c.run("INSERT INTO " + dialect().quoteName(table) + " (" + names + ") VALUES (" + marks + ")",
          variants(table, cols, vals));
    const std::string off = m_schema.identityInsert(table, false);
    if (!off.empty()) c.runScript(off);
    // PostgreSQL's sequence does not move for a key given explicitly.
    const std::string sync = m_schema.syncIdentity(table);
    if (!sync.empty()) c.runScript(sync);
}

// An empty list stands for all tables of the database. The first failing statement ends the run
// with its message in errorText; the tables after it are not reached.
bool ServerBackend::reindex(const std::vector<std::string>& list, bool pack, std::string& errorText)
{
    try {
        ServerConnection& c = connection();
        const std::vector<std::string> names = list.empty() ? tables() : list;
        // VACUUM cannot run inside a transaction; there the indexes are rebuilt only.
        const bool canPack = pack && c.transactionDepth() == 0;
        for (const std::string& t : names)
            for (const std::string& s : m_schema.reindexStatements(t, canPack)) c.runScript(s);
        return true;
    } catch (const bkRuntimeError& e) {
        errorText = e.message();
        return false;
    }
}

RepairResult ServerBackend::repair(const std::string& table)
{
    // The server keeps its own files whole; what can be checked from here is
    // that every row of the tables can still be read.
    RepairResult r;
    try {
        const std::vector<std::string> names = table.empty() ? tables() : std::vector<std::string>{table};
        // Counting makes the server go through the table without changing it. The first table that
        // fails ends the check, and its message becomes the report.
        for (const std::string& t : names) connection().run("SELECT count(*) FROM " + dialect().quoteName(t));
        r.ok = true;
        r.report = "ok";
    } catch (const bkRuntimeError& e) {
        r.report = e.message();
    }
    return r;
}

int64_t ServerBackend::maxKey(const std::string& table)
{
    QSqlQuery q = connection().run("SELECT max(" + dialect().quoteName("pk") + ") FROM " + dialect().quoteName(table));
    // max over an empty table answers one row holding null, which becomes 0.
    return q.next() && !q.value(0).isNull() ? q.value(0).toLongLong() : 0;
}

void ServerBackend::setNextKey(const std::string& table, int64_t next)
{
    connection().runScript(m_schema.setNextKey(table, next));
}

// Copies the whole result into a cursor before returning, so the caller can move through it while
// other statements use the connection.
CursorPtr ServerBackend::select(const std::string& sql, const std::vector<Value>& args, const Params* named,
                                const std::string& alias)
{
    const auto b = ServerTypes::bindPlaceholders(sql, args, named);
    // The declared columns of the tables read are looked up before the query
    // runs: a second statement on the connection while a result is being read
    // makes QPSQL drop the rest of that result.
    std::vector<const std::vector<Field>*> declared;
    for (const std::string& t : tablesRead(b.sql))
        if (const auto* cols = knownColumns(t)) declared.push_back(cols);
    QSqlQuery q = connection().run(b.sql, plainVariants(b.values));
    const QSqlRecord rec = q.record();
    std::vector<std::string> columnNames;
    for (int i = 0; i < rec.count(); ++i) columnNames.push_back(rec.fieldName(i).toStdString());
    const auto names = SqlSelect::fieldNames(columnNames);
    std::vector<Field> fields;
    for (int i = 0; i < rec.count(); ++i) fields.push_back(ServerTypes::fieldFor(rec.field(i), names[static_cast<std::size_t>(i)]));
    // A column read straight from a table keeps the table's field, as far as
    // the driver's description agrees with it.
    for (Field& f : fields) {
        for (const auto* cols : declared) {
            const auto it = std::find_if(cols->begin(), cols->end(), [&](const Field& d) { return iequals(d.name, f.name); });
            if (it == cols->end()) continue;
            // The first table in the statement that has a column of this name decides, even when
            // the types disagree. If price is declared Currency and the driver reports Numeric,
            // the result is Currency with the declared width; if the driver reports Character, its
            // own field stays.
            if (sameFamily(f.type, it->type)) f = Field{f.name, it->type, it->width, it->decimals};
            break;
        }
    }
    auto cursor = Cursor::create(Schema(fields), alias);
    std::vector<Value> row(fields.size());
    while (q.next()) {
        for (std::size_t i = 0; i < fields.size(); ++i) row[i] = ServerTypes::fromVariant(q.value(static_cast<int>(i)), fields[i]);
        cursor->append(row);
    }
    cursor->goTop();
    return cursor;
}

// Returns the number of rows the driver reports as changed, which Qt gives as -1 when it cannot be
// determined.
int64_t ServerBackend::exec(const std::string& sql, const std::vector<Value>& args, const Params* named)
{
    const auto b = ServerTypes::bindPlaceholders(sql, args, named);
    QSqlQuery q = connection().run(b.sql, plainVariants(b.values));
    return q.numRowsAffected();
}

// Returns the key the server gave the new row. A "pk" among the columns is left out together with
// its value, so a whole row read earlier can be passed to make a copy under a new key.
int64_t ServerBackend::insertRow(const std::string& table, const std::vector<std::string>& columns,
                                 const std::vector<Value>& values)
{
    std::vector<std::string> cols;
    std::vector<Value> vals;
    for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
        if (iequals(columns[i], "pk")) continue; // the server gives the key
        cols.push_back(columns[i]);
        vals.push_back(values[i]);
    }
    QSqlQuery q = connection().run(dialect().insertReturningKey(table, cols), variants(table, cols, vals));
    // A batch may answer row counts before the key's result.
    do {
        // If the first result is only a row count and the second holds 57, the first pass finds no
        // key, nextResult moves on, and 57 is returned.
        if (q.next() && !q.value(0).isNull()) return q.value(0).toLongLong();
    } while (q.nextResult());
    throw bkRuntimeError(ServerConnection::kConnectivityError, "The server gave no key for the new row of " + table + ".");
}

int64_t ServerBackend::updateRow(const std::string& table, int64_t pk, const std::vector<std::string>& columns,
                                 const std::vector<Value>& values)
{
    std::vector<std::string> cols;
    std::vector<Value> vals;
    for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
        if (iequals(columns[i], "pk")) continue;
        cols.push_back(columns[i]);
        vals.push_back(values[i]);
    }
    // When "pk" was the only column given there is nothing to set, and an UPDATE without
    // assignments would be a syntax error.
    if (cols.empty()) return 0;
    auto bound = variants(table, cols, vals);
    // The key is bound last because the WHERE placeholder follows those of the SET list.
    bound.push_back(QVariant(static_cast<qlonglong>(pk)));
    return connection().run(dialect().updateByKey(table, cols), bound).numRowsAffected();
}

// A key that is not in the table is no error: the statement then affects no rows.
int64_t ServerBackend::deleteRow(const std::string& table, int64_t pk)
{
    return connection().run(dialect().deleteByKey(table), {QVariant(static_cast<qlonglong>(pk))}).numRowsAffected();
}

} // namespace bk

#include "bkwAudit.h"

#include "AppServices.h"
#include "CatalogSchema.h"
#include "CatalogSettings.h"
#include "CatalogTransactions.h"
#include "DataSession.h"
#include "FreeTable.h"
#include "Names.h"
#include "ServerBackend.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"
#include "TextCompare.h"
#include "bkException.h"
#include "bkRuntimeError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <memory>
#include <set>

using namespace bk;
namespace fs = std::filesystem;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

const TableDef& auditDef()
{
    static const TableDef d = bk::catalog::CatalogSchema::audit();
    return d;
}

// The catalogue as the table objects of one data session reach it: the same
// connection, so that what is written here joins their transactions.
struct Catalogue {
    DataSession* session = nullptr;
    SqliteDatabase* file = nullptr;
    std::shared_ptr<ServerBackend> server;
    std::string key; // the database, for what this process remembers of it

    std::string quote(const std::string& name) const
    {
        return file ? SqliteBackend::quoteName(name) : server->quotedIdentifier(name);
    }
    CursorPtr select(const std::string& sql, const std::vector<Value>& args) const
    {
        if (file) return file->select(sql, args);
        SessionScope scope(*session);
        return server->select(sql, args);
    }
};

Catalogue reach(int sessionId)
{
    Catalogue c;
    c.session = DataSession::byId(sessionId);
    if (!c.session) throw bkRuntimeError(err::InvalidOperation, "The data session of the audit log has ended.");
    CatalogTransactions& tx = CatalogTransactions::of(*c.session);
    if (bk::catalog::settingText("oApp", "cDBType").trimmed().compare(QLatin1String("sql"), Qt::CaseInsensitive) == 0) {
        const std::string cs = bk::catalog::settingText("oApp", "cDBConnectionString").toStdString();
        std::string why;
        c.server = tx.server(cs, why);
        if (!c.server) throw bkRuntimeError(ServerConnection::kConnectivityError, why);
        c.key = "sql:" + cs;
        return c;
    }
    const QString db = bk::catalog::settingText("oApp", "cDatabase", QStringLiteral("data/riRadUdira"));
    c.key = SqliteBackend::containerFile(db.toStdString());
    c.file = &tx.connection(c.key);
    return c;
}

// Catalogues whose audit table this process has seen standing outside any
// transaction that could still take it back.
std::set<std::string>& readyCatalogues()
{
    static std::set<std::string> s;
    return s;
}

bool hasTable(const Catalogue& c)
{
    if (c.file)
        return !c.file->scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                               {Value(auditDef().name)})
                    .isNull();
    SessionScope scope(*c.session);
    return c.server->columns(auditDef().name).has_value();
}

void makeTable(const Catalogue& c)
{
    const TableDef& d = auditDef();
    if (c.file) {
        c.file->execScript(SqliteBackend::createTableSql(d.name, d.fields));
        for (const TagDef& t : d.tags)
            c.file->execScript("CREATE INDEX " + SqliteBackend::quoteName(SqliteBackend::indexName(d.name, t.name)) +
                               " ON " + SqliteBackend::quoteName(d.name) + " (" + t.expr + ")");
        return;
    }
    SessionScope scope(*c.session);
    c.server->createTable(d);
    for (const TagDef& t : d.tags) c.server->createTag(d.name, t);
}

// Answers whether the table now stands for good: made or found outside a
// transaction of the session's own, which a rollback could take back.
bool ensureTable(const Catalogue& c)
{
    CatalogTransactions& tx = CatalogTransactions::of(*c.session);
    const bool enclosed = tx.transactionLevel() > 0;
    try {
        // The level holds the native file for writing: a second workstation
        // making the table at the same time waits here, then finds it made.
        CatalogLevel level(tx);
        if (!hasTable(c)) makeTable(c);
        if (!level.finish(true)) throw bkRuntimeError(err::InvalidOperation, "The audit table was not committed.");
    } catch (const bkRuntimeError&) {
        // On the server two workstations may both have found none: the
        // later one's create fails once the earlier commits, and the table
        // is there.
        if (!hasTable(c)) throw;
    }
    return !enclosed;
}

void insertRow(const Catalogue& c, const std::vector<Value>& values)
{
    const TableDef& d = auditDef();
    std::vector<std::string> cols;
    for (const Field& f : d.fields) cols.push_back(f.name);
    if (c.file) {
        std::string names, marks;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            names += (i ? ", " : "") + SqliteBackend::quoteName(cols[i]);
            marks += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        c.file->exec("INSERT INTO " + SqliteBackend::quoteName(d.name) + " (" + names + ") VALUES (" + marks + ")",
                     values);
        return;
    }
    SessionScope scope(*c.session);
    ServerConnection& conn = c.server->connection(*c.session);
    // Inside a transaction a refused insert must not spoil it (PostgreSQL
    // aborts the whole transaction): the row gets a savepoint.
    const int depth = conn.transactionDepth();
    if (depth > 0) conn.begin();
    try {
        c.server->insertRow(d.name, cols, values);
        if (depth > 0) conn.commit();
    } catch (...) {
        if (conn.transactionDepth() > depth) conn.rollback();
        throw;
    }
}

// A row of the layout in field order, each value in its field's type, texts
// of C fields without trailing blanks as the catalogue stores them.
std::vector<Value> layoutRow(const std::vector<Value>& values)
{
    const std::vector<Field>& fields = auditDef().fields;
    std::vector<Value> out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Value v = i < values.size() ? Schema::coerce(fields[i], values[i]) : Value::emptyOf(fields[i].type);
        if (fields[i].type == FieldType::Character && v.isText()) v = Value(rtrim(v.text()));
        out.push_back(std::move(v));
    }
    return out;
}

std::string textOf(const Value& v) { return v.isText() ? rtrim(v.text()) : v.toString(); }

// A move cut short between its commit and setting the file aside leaves the
// rows in both places: those are not copied again.
bool alreadyThere(const Catalogue& c, const std::vector<Value>& row)
{
    const std::vector<Field>& fields = auditDef().fields;
    const auto col = [&](const char* name) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (iequals(fields[i].name, name)) return i;
        throw bkRuntimeError(err::FieldNotFound, std::string("The audit layout has no field ") + name + ".");
    };
    std::string list;
    for (const Field& f : fields) list += (list.empty() ? "" : ", ") + c.quote(f.name);
    const CursorPtr found =
        c.select("SELECT " + list + " FROM " + c.quote(auditDef().name) + " WHERE " + c.quote("fktable") +
                     " = ?1 AND " + c.quote("timestamp") + " = ?2 AND " + c.quote("action") + " = ?3",
                 {row[col("fktable")], row[col("timestamp")], row[col("action")]});
    for (RecNo r = 1; r <= found->reccount(); ++r) {
        bool same = true;
        for (std::size_t i = 0; i < fields.size() && same; ++i) same = textOf(found->value(r, int(i))) == textOf(row[i]);
        if (same) return true;
    }
    return false;
}

std::string asideName(const std::string& file)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    const std::string stem = file + ".moved-" + stamp.toStdString();
    std::error_code ec;
    std::string name = stem;
    for (int n = 2; fs::exists(name, ec); ++n) name = stem + "-" + std::to_string(n);
    return name;
}

// Earlier free tables this process could not read: said once, not at every open.
std::set<std::string>& unreadableLegacyFiles()
{
    static std::set<std::string> s;
    return s;
}

// Moves the rows of the earlier versions' free table into the catalogue,
// then keeps the file under a time-stamped name. The file is held
// exclusively meanwhile, so an earlier program on another workstation
// neither writes into it nor finds it half moved; while another holds it,
// the move waits for a later open.
void moveLegacyRows(const Catalogue& c, const std::string& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return;
    CatalogTransactions& tx = CatalogTransactions::of(*c.session);
    // Rows moved inside someone's transaction would go again with its
    // rollback, while the file is already set aside.
    if (tx.transactionLevel() > 0) return;
    std::unique_ptr<FreeTable> old;
    CursorPtr rows;
    try {
        old = FreeTable::open(file, true);
        rows = old->read();
    } catch (const bkRuntimeError& e) {
        if (e.number() == err::FileInUse) return;
        unreadableLegacyFiles().insert(file);
        throw;
    }
    {
        CatalogLevel level(tx);
        for (RecNo r = 1; r <= rows->reccount(); ++r) {
            std::vector<Value> values;
            for (const Field& f : auditDef().fields)
                values.push_back(rows->schema().has(f.name) ? rows->value(r, f.name) : Value::emptyOf(f.type));
            values = layoutRow(values);
            if (!alreadyThere(c, values)) insertRow(c, values);
        }
        if (!level.finish(true)) throw bkRuntimeError(err::InvalidOperation, "The moved audit rows were not committed.");
    }
    fs::rename(file, asideName(file));
}

// A value as the change lines show it: its text form without trailing blanks.
QString lineValue(const Value& v)
{
    if (v.isLogical()) return v.logical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    if (v.isDateTime()) return QString::fromStdString(rtrim(formatDateTime(v.dateTime(), true)));
    if (v.isDate()) return QString::fromStdString(rtrim(formatDate(v.date(), true)));
    if (v.isText()) return QString::fromStdString(rtrim(v.text()));
    return QString::fromStdString(rtrim(v.toString()));
}

Value emptyLike(const Value& v)
{
    if (v.isText()) return Value(std::string{});
    if (v.isLogical()) return Value(false);
    if (v.isDateTime()) return Value(DateTime{});
    if (v.isDate()) return Value(Date{});
    if (v.isCurrency()) return Value(Currency{});
    if (v.isNumeric()) return Value(int64_t(0));
    return Value();
}

bool differs(const Value& a, const Value& b)
{
    if (a.isText() && b.isText()) return a.text() != b.text();
    if (a.isNumeric() && b.isNumeric()) return a.toDouble() != b.toDouble();
    return !(a == b);
}

} // namespace

bkwAudit::bkwAudit(QObject* parent) : bkSession(parent) { m_name = QStringLiteral("bkwAudit"); }

bkwAudit::~bkwAudit() = default;

bool bkwAudit::init(const QVariantList& values)
{
    // The factory makes a table object's member in the table's session.
    m_writeSession = DataSession::current().id();
    if (!bkSession::init(values)) return false;
    openTable();
    return true;
}

QString bkwAudit::legacyPath()
{
    const QString db = bk::catalog::settingText("oApp", "cDatabase", QStringLiteral("data/riRadUdira"));
    return QDir(QFileInfo(db).path()).filePath(QStringLiteral("audit"));
}

namespace {

// The log of the session's catalogue with its table standing and the
// earlier free table's rows moved in (a failed move is traced and waits for
// a later open).
Catalogue openLog(int sessionId)
{
    const Catalogue c = reach(sessionId);
    if (!readyCatalogues().count(c.key) && ensureTable(c)) readyCatalogues().insert(c.key);
    const std::string legacy = bkwAudit::legacyPath().toStdString();
    if (unreadableLegacyFiles().count(legacy)) return c;
    try {
        moveLegacyRows(c, legacy);
    } catch (const std::exception& e) {
        AppServices::current().trace(QStringLiteral("Audit rows of the earlier log not moved: ") +
                                         QString::fromUtf8(e.what()),
                                     QStringLiteral("bkwAudit.openTable"), true, false);
    }
    return c;
}

} // namespace

void bkwAudit::openTable()
{
    m_open = false;
    try {
        openLog(m_writeSession);
        m_open = true;
    } catch (const std::exception& e) {
        AppServices::current().trace(QStringLiteral("Audit log not opened: ") + QString::fromUtf8(e.what()),
                                     QStringLiteral("bkwAudit.openTable"), true, false);
    }
}

namespace {

// The log as a reader reaches it in the session current now; a catalogue
// that cannot be reached says that it was the audit log being read.
template <typename F>
auto reading(F&& read)
{
    try {
        return read(DataSession::current().id());
    } catch (const bkRuntimeError& e) {
        throw bkRuntimeError(e.number(), "The audit log could not be read: " + e.message());
    }
}

} // namespace

std::string bkwAudit::column(const char* name)
{
    return reading([&](int session) { return reach(session).quote(name); });
}

std::string bkwAudit::userPartSql()
{
    const Catalogue c = reading(reach);
    const std::string user = c.quote("user");
    const std::string at = (c.file ? "instr(" : "strpos(") + user + ", '@')";
    return "CASE WHEN " + at + " > 0 THEN trim(substr(" + user + ", 1, " + at + " - 1)) ELSE '' END";
}

CursorPtr bkwAudit::selectLog(const std::vector<std::string>& fields, const std::string& condition,
                              const std::vector<Value>& values)
{
    const Catalogue c = reading(openLog);
    std::string list;
    for (const std::string& f : fields) list += (list.empty() ? "" : ", ") + c.quote(f);
    return c.select("SELECT " + list + " FROM " + c.quote(auditDef().name) +
                        (condition.empty() ? std::string() : " WHERE " + condition),
                    values);
}

int64_t bkwAudit::deleteBefore(const DateTime& day)
{
    const Catalogue c = reading(openLog);
    const std::string stamp = c.quote("timestamp");
    // The file keeps an unstamped row as an empty text, the server as null.
    const std::string sql = "DELETE FROM " + c.quote(auditDef().name) + " WHERE " + stamp + " IS NOT NULL AND " +
                            (c.file ? stamp + " > '' AND " : std::string()) + stamp + " < ?1";
    CatalogLevel level(CatalogTransactions::of(*c.session));
    int64_t deleted = 0;
    if (c.file) {
        deleted = c.file->exec(sql, {Value(day)});
    } else {
        SessionScope scope(*c.session);
        deleted = c.server->exec(sql, {Value(day)});
    }
    if (!level.finish(true)) throw bkRuntimeError(err::InvalidOperation, "The purge of the audit log was not committed.");
    return deleted;
}

QString bkwAudit::getChanges(const RecordPtr& oldRecord, const RecordPtr& newRecord)
{
    AppServices& app = AppServices::current();
    const QString bench = app.benchmarkStart();
    m_nChanges = 0;
    QString lines;
    if (newRecord) {
        for (const std::string& name : newRecord->propertyNames()) {
            const std::string up = upper(name);
            if (up.rfind("LAST", 0) == 0 && up != "LASTSAVE" && up != "LASTQTYSAVE") continue;
            const Value now = newRecord->get(name);
            Value before;
            if (oldRecord) before = oldRecord->get(name);
            else before = now.isEmpty() ? now : emptyLike(now);
            if (!differs(before, now)) continue;
            ++m_nChanges;
            lines += QString::fromStdString(up) + QStringLiteral(" changed from [") + lineValue(before) +
                     QStringLiteral("]") + QStringLiteral(" to [") + lineValue(now) + QStringLiteral("]") + kCRLF;
        }
    }
    app.benchmarkStop(bench, QStringLiteral("Audit SAVE field compare"), QStringLiteral("bkwAudit.getChanges"), 4);
    return lines;
}

std::vector<Value> bkwAudit::makeRow(const QString& table, int64_t pk, const QString& changes, const QString& action,
                                     int dropLevels)
{
    const QString user = (bk::catalog::userName() + QStringLiteral(" @ ") + bk::catalog::computerName()).left(40);
    return layoutRow({Value(table.left(30).toStdString()), Value(pk), Value(DateTime::now()),
                      Value(changes.toStdString()), Value(user.toStdString()), Value(action.toStdString()),
                      Value(callstack(-dropLevels).toStdString())});
}

void bkwAudit::writeRow(const std::vector<Value>& values)
{
    if (!m_open) openTable();
    if (!m_open) throw bkRuntimeError(err::FileNotFound, "the audit log is not open");
    const Catalogue c = reach(m_writeSession);
    try {
        insertRow(c, values);
    } catch (...) {
        // The table may have gone (a rollback took back the transaction that
        // made it): the next write opens the log again.
        m_open = false;
        readyCatalogues().erase(c.key);
        throw;
    }
}

void bkwAudit::insert(const QString& table, int64_t pk, const RecordPtr& record)
{
    OperationScope frame(this, m_name, QStringLiteral("insert"), __LINE__);
    const QString lines = record ? getChanges(nullptr, record) : QString();
    writeRow(makeRow(table, pk, lines, QStringLiteral("INSERT"), 2));
}

bool bkwAudit::saveAs(const QString& table, const RecordPtr& oldRecord, const RecordPtr& newRecord,
                      const QString& action, bool hold)
{
    if (!oldRecord || !newRecord) return false;
    AppServices& app = AppServices::current();
    const QString bench = app.benchmarkStart();
    const QString lines = getChanges(oldRecord, newRecord);
    bool wrote = false;
    // Every save stamps lastSave: that change alone is no change.
    if (!lines.isEmpty() && m_nChanges > 1) {
        const QString writeBench = app.benchmarkStart();
        const int64_t pk = newRecord->get("pk").toInt();
        std::vector<Value> row = makeRow(table, pk, lines, action, 1);
        if (hold) m_held.push_back(HeldRow{pk, std::move(row)});
        else writeRow(row);
        app.benchmarkStop(writeBench, QStringLiteral("Audit SAVE write record on change"),
                          QStringLiteral("bkwAudit.save"), 4);
        wrote = true;
    }
    app.benchmarkStop(bench, QStringLiteral("Audit SAVE"), QStringLiteral("bkwAudit.save"), 3);
    return wrote;
}

bool bkwAudit::save(const QString& table, const RecordPtr& oldRecord, const RecordPtr& newRecord)
{
    OperationScope frame(this, m_name, QStringLiteral("save"), __LINE__);
    return saveAs(table, oldRecord, newRecord, QStringLiteral("SAVE"), false);
}

bool bkwAudit::saveQty(const QString& table, const RecordPtr& oldRecord, const RecordPtr& newRecord)
{
    OperationScope frame(this, m_name, QStringLiteral("saveQty"), __LINE__);
    return saveAs(table, oldRecord, newRecord, QStringLiteral("SAVEQTY"), false);
}

bool bkwAudit::holdSaveQty(const QString& table, const RecordPtr& oldRecord, const RecordPtr& newRecord)
{
    OperationScope frame(this, m_name, QStringLiteral("saveQty"), __LINE__);
    return saveAs(table, oldRecord, newRecord, QStringLiteral("SAVEQTY"), true);
}

void bkwAudit::writeHeld(int64_t pk)
{
    std::vector<HeldRow> held = std::move(m_held);
    m_held.clear();
    for (const HeldRow& h : held)
        if (h.pk == pk) writeRow(h.values);
}

void bkwAudit::delete_(const QString& table, const RecordPtr& record)
{
    OperationScope frame(this, m_name, QStringLiteral("delete"), __LINE__);
    writeRow(makeRow(table, record ? record->get("pk").toInt() : 0, QString(), QStringLiteral("DELETE"), 2));
}

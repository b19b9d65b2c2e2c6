#include "bkwAudit.h"

#include "AppServices.h"
#include "CatalogSchema.h"
#include "CatalogSettings.h"
#include "FreeTable.h"
#include "Schema.h"
#include "bkRuntimeError.h"

#include <sqlite3.h>
#include "Names.h"
#include "TextCompare.h"
#include "bkException.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

using namespace bk;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

Schema auditSchema()
{
    std::string text;
    for (const Field& f : bk::catalog::CatalogSchema::audit().fields) text += (text.empty() ? "" : ",") + f.definition();
    return Schema::parse(text);
}

// The free table's file on a plain connection: the tags are indexes of it,
// built with SQLite's own upper() (the catalogue connections replace it with
// the expression language's, which an index may not use).
class TagFile {
public:
    explicit TagFile(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // SQLite makes the handle even when the open fails, and the
            // destructor does not run for a constructor that throws.
            const std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
            sqlite3_close(m_db);
            throw bkRuntimeError(err::FileAccessDenied, why + " in: " + path);
        }
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~TagFile() { sqlite3_close(m_db); }
    void exec(const std::string& sql)
    {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
    }
    // Index names in the order they were made.
    std::vector<std::pair<std::string, std::string>> tags()
    {
        std::vector<std::pair<std::string, std::string>> out;
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(m_db,
                               "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'data' "
                               "AND sql IS NOT NULL ORDER BY rowid",
                               -1, &q, nullptr) != SQLITE_OK)
            fail("the list of tags");
        while (sqlite3_step(q) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                             reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
        sqlite3_finalize(q);
        return out;
    }

private:
    [[noreturn]] void fail(const std::string& what)
    {
        const std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        throw bkRuntimeError(err::FileAccessDenied, why + " in: " + what);
    }
    sqlite3* m_db = nullptr;
};

void buildTags(const std::string& path)
{
    TagFile f(path);
    for (const TagDef& t : bk::catalog::CatalogSchema::audit().tags)
        f.exec("CREATE INDEX IF NOT EXISTS \"" + t.name + "\" ON data(" + t.expr + ")");
}

// The first tag of the file is on the upper-cased table name.
bool currentLayout(const std::string& path)
{
    const auto tags = TagFile(path).tags();
    return !tags.empty() && lower(tags.front().second).find("upper(\"table\")") != std::string::npos;
}

void dropTags(const std::string& path)
{
    TagFile f(path);
    for (const auto& [name, sql] : f.tags()) f.exec("DROP INDEX \"" + name + "\"");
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
    if (!bkSession::init(values)) return false;
    openTable();
    return true;
}

QString bkwAudit::path()
{
    const QString db = bk::catalog::settingText("oApp", "cDatabase", QStringLiteral("data/riRadUdira"));
    return QDir(QFileInfo(db).path()).filePath(QStringLiteral("audit"));
}

void bkwAudit::openTable()
{
    m_table.reset();
    const std::string file = path().toStdString();
    try {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
            FreeTable::create(file, auditSchema());
            buildTags(file);
        }
        if (!currentLayout(file)) {
            try {
                auto only = FreeTable::open(file, true);
                dropTags(file);
                buildTags(file);
            } catch (const std::exception& e) {
                // Another workstation has the log open: it keeps its old tags.
                AppServices::current().trace(QStringLiteral("Audit tags not rebuilt: ") + QString::fromUtf8(e.what()),
                                             QStringLiteral("bkwAudit.openTable"), true, false);
            }
        }
        m_table = FreeTable::open(file);
    } catch (const std::exception& e) {
        AppServices::current().trace(QStringLiteral("Audit log not opened: ") + QString::fromUtf8(e.what()),
                                     QStringLiteral("bkwAudit.openTable"), true, false);
    }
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

void bkwAudit::writeRow(const QString& table, int64_t pk, const QString& changes, const QString& action,
                        int dropLevels)
{
    if (!m_table) throw bkRuntimeError(err::FileNotFound, "the audit log is not open");
    const QString user =
        (bk::catalog::userName() + QStringLiteral(" @ ") + bk::catalog::computerName()).left(40);
    Record row;
    row.set("table", Value(table.left(30).toStdString()));
    row.set("fktable", Value(pk));
    row.set("timestamp", Value(DateTime::now()));
    row.set("changes", Value(changes.toStdString()));
    row.set("user", Value(user.toStdString()));
    row.set("action", Value(action.toStdString()));
    row.set("callstack", Value(callstack(-dropLevels).toStdString()));
    m_table->append(row);
}

void bkwAudit::insert(const QString& table, int64_t pk, const RecordPtr& record)
{
    OperationScope frame(this, m_name, QStringLiteral("insert"), __LINE__);
    const QString lines = record ? getChanges(nullptr, record) : QString();
    writeRow(table, pk, lines, QStringLiteral("INSERT"), 2);
}

bool bkwAudit::saveAs(const QString& table, const RecordPtr& oldRecord, const RecordPtr& newRecord,
                      const QString& action)
{
    if (!oldRecord || !newRecord) return false;
    AppServices& app = AppServices::current();
    const QString bench = app.benchmarkStart();
    const QString lines = getChanges(oldRecord, newRecord);
    bool wrote = false;
    // Every save stamps lastSave: that change alone is no change.
    if (!lines.isEmpty() && m_nChanges > 1) {
        const QString writeBench = app.benchmarkStart();
        writeRow(table, newRecord->get("pk").toInt(), lines, action, 1);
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
    return saveAs(table, oldRecord, newRecord, QStringLiteral("SAVE"));
}

bool bkwAudit::saveQty(const QString& table, const RecordPtr& oldRecord, const RecordPtr& newRecord)
{
    OperationScope frame(this, m_name, QStringLiteral("saveQty"), __LINE__);
    return saveAs(table, oldRecord, newRecord, QStringLiteral("SAVEQTY"));
}

void bkwAudit::delete_(const QString& table, const RecordPtr& record)
{
    OperationScope frame(this, m_name, QStringLiteral("delete"), __LINE__);
    writeRow(table, record ? record->get("pk").toInt() : 0, QString(), QStringLiteral("DELETE"), 2);
}

#include "bkwCursorAdapter.h"

#include "AppServices.h"
#include "CatalogSchema.h"
#include "CatalogSettings.h"
#include "CatalogTransactions.h"
#include "Cursor.h"
#include "DataSession.h"
#include "Expr.h"
#include "QObjectAdapter.h"
#include "SecretNames.h"
#include "SqliteBackend.h"
#include "ServerBackend.h"
#include "SqliteDatabase.h"
#include "Names.h"
#include "TextCompare.h"
#include "bkErrorMgr.h"
#include "bkRuntimeError.h"
#include "bkwAudit.h"
#include "bkwXMLFormatter.h"
#include "jsontext.h"
#include "nameobj.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace bk;
using bk::catalog::settingFlag;
using bk::catalog::settingText;
using bk::catalog::alltrim;

namespace {

std::string toStd(const QString& s) { return s.toStdString(); }
QString toQ(const std::string& s) { return QString::fromStdString(s); }

std::function<DateTime()>& clockFn()
{
    static std::function<DateTime()> f;
    return f;
}

const QString kCRLF = QStringLiteral("\r\n");

// A key that stands for none: null, 0, or blank text.
bool emptyKey(const Value& v)
{
    if (v.isNull()) return true;
    if (v.isText()) return rtrim(v.text()).empty();
    if (v.isNumeric()) return v.toDouble() == 0;
    return v.isEmpty();
}

std::string keyText(const Value& v) { return v.isText() ? rtrim(v.text()) : v.toString(); }

bool sameKey(const Value& a, const Value& b)
{
    if (a.isNumeric() && b.isNumeric()) return a.toDouble() == b.toDouble();
    return keyText(a) == keyText(b);
}

Value readWeb(QObject* web, const QString& name)
{
    if (!web || !QObjectAdapter::hasProperty(web, toStd(name))) return Value();
    return QObjectAdapter::toValue(QObjectAdapter::readProperty(web, toStd(name)));
}

QString webText(QObject* web, const char* name)
{
    const Value v = readWeb(web, QString::fromLatin1(name));
    if (v.isNull()) return {};
    return toQ(v.isText() ? v.text() : v.toString());
}

bool webFlag(QObject* web, const char* name)
{
    const Value v = readWeb(web, QString::fromLatin1(name));
    return v.isLogical() ? v.logical() : (v.isNumeric() && v.toDouble() != 0);
}

// Equal as the back-office comparison sees it: texts without trailing blanks,
// numbers by value, the rest exactly.
bool sameValue(const Value& a, const Value& b)
{
    if (a.isText() && b.isText()) return rtrimView(a.text()) == rtrimView(b.text());
    if (a.isNumeric() && b.isNumeric()) {
        if (a.isCurrency() && b.isCurrency()) return a.currency() == b.currency();
        return a.toDouble() == b.toDouble();
    }
    if (a.isNull() || b.isNull()) return a.isEmpty() == b.isEmpty() && (a.isNull() ? b.isEmpty() : a.isEmpty());
    return a == b;
}

QString valueText(const Value& v) { return toQ(alltrim(v.isText() ? v.text() : v.toString())); }

// The field numbers of a record's names in one cursor, by their place in the
// record: the records a pull compares name the same fields in the same order
// row after row, so a name is looked up in the schema only when it differs
// from the one at its place before. A cursor only ever gains fields.
class FieldNumbers {
public:
    void use(const Cursor& c)
    {
        if (m_of.lock().get() == &c && m_width == c.schema().size()) return;
        m_of = c.weak_from_this();
        m_width = c.schema().size();
        m_byPlace.clear();
    }
    int at(const Cursor& c, std::size_t place, const std::string& name)
    {
        if (place < m_byPlace.size() && m_byPlace[place].first == name) return m_byPlace[place].second;
        const int i = c.fieldIndex(name);
        if (place >= m_byPlace.size()) m_byPlace.resize(place + 1);
        m_byPlace[place] = {name, i};
        return i;
    }

private:
    std::weak_ptr<const Cursor> m_of;
    std::size_t m_width = 0;
    std::vector<std::pair<std::string, int>> m_byPlace;
};

} // namespace

bkwCursorAdapter::bkwCursorAdapter(QObject* parent) : bkCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCursorAdapter");
    m_lAutoQuery = true;
    m_cDatabase = QStringLiteral("data/riRadUdira");
    m_lUseCKCSV = true;
}

bkwCursorAdapter::~bkwCursorAdapter() = default;

void bkwCursorAdapter::setClock(std::function<DateTime()> clock) { clockFn() = std::move(clock); }

DateTime bkwCursorAdapter::now() { return clockFn() ? clockFn()() : DateTime::now(); }

bool bkwCursorAdapter::init(const QVariantList& values)
{
    m_cDBType = settingText("oApp", "cDBType", m_cDBType).toLower();
    if (!isServer()) m_cDatabase = settingText("oApp", "cDatabase", m_cDatabase);
    return bkCursorAdapter::init(values);
}

void bkwCursorAdapter::useTable(const QString& table)
{
    m_tables = table;
    if (m_alias.isEmpty()) m_alias = table.toLower();
    m_selectCmd = QStringLiteral("select * from ") + table;
    const TableDef* def = bk::catalog::CatalogSchema::table(toStd(table));
    if (!def) return;
    QStringList schema{QStringLiteral("pk I")};
    QStringList updatable;
    for (const Field& f : def->fields) {
        schema << toQ(f.definition());
        updatable << toQ(f.name).toLower();
    }
    m_cursorSchema = schema.join(QStringLiteral(", "));
    m_updatableFieldList = updatable.join(QLatin1Char(','));
}

bool bkwCursorAdapter::hasField(const QString& name) const
{
    for (const QString& f : m_aFieldList)
        if (f.compare(name, Qt::CaseInsensitive) == 0) return true;
    if (const CursorPtr c = const_cast<bkwCursorAdapter*>(this)->cursor()) return c->schema().has(toStd(name));
    return false;
}

QString bkwCursorAdapter::buildConnectionString() { return settingText("oApp", "cDBConnectionString"); }

QString bkwCursorAdapter::cWebKeyField() const
{
    if (settingText("oWebApp", "cWebPKType", QStringLiteral("I")).trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("webPKC");
    return m_cWebKeyField;
}

QString bkwCursorAdapter::cWebKeyProperty() const
{
    return cWebKeyField().compare(QLatin1String("webPKC"), Qt::CaseInsensitive) == 0 ? QStringLiteral("cWebPK")
                                                                                     : QStringLiteral("nWebPK");
}

// ====================================================================== sync

void bkwCursorAdapter::saveSync(QObject* web, bool qtyOnly)
{
    guard("saveSync", [&] {
        traceMsg(QStringLiteral("Begin saveSync()"), QStringLiteral("saveSync"));
        updateWebKey(web, qtyOnly);
        updateLastSync(web, qtyOnly);
        traceMsg(QStringLiteral("End saveSync()"), QStringLiteral("saveSync"));
    });
}

Value bkwCursorAdapter::rowValue(const QString& field)
{
    Cursor& c = requireCursor();
    return c.eof() ? Value() : c.get(toStd(field));
}

void bkwCursorAdapter::updateWebKey(QObject* web, bool qtyOnly)
{
    guard("updateWebKey", [&] {
        if (qtyOnly) return;
        const QString field = cWebKeyField();
        if (field.isEmpty() || !hasField(field)) return;
        Cursor& c = requireCursor();
        if (c.eof()) return;
        const Value fresh = readWeb(web, cWebKeyProperty());
        const Value old = c.get(toStd(field));
        traceMsg(QStringLiteral("New web key: ") + valueText(fresh) + QStringLiteral("; old web key: ") + valueText(old),
                 QStringLiteral("updateWebKey"));
        if (emptyKey(fresh) || sameKey(fresh, old)) return;
        if (settingFlag("oApp", "lWebKeyChangeLogEnabled") && !emptyKey(old)) {
            const QString message = QStringLiteral("DEBUG ERROR: Web PK changed from ") + valueText(old) +
                                    QStringLiteral(" to ") + valueText(fresh) + QStringLiteral(" in ") + m_alias;
            // Logged, and the work goes on with the new key.
            if (bkErrorMgr* em = bkErrorMgr::global()) em->addLogRecord(bkRuntimeError(err::UserError, toStd(message)));
        }
        c.replace(toStd(field), fresh);
        if (c.schema().has("firstSync")) c.replace("firstSync", Value(now()));
    });
}

void bkwCursorAdapter::updateLastSync(QObject* web, bool qtyOnly)
{
    guard("updateLastSync", [&] {
        Cursor& c = requireCursor();
        if (c.eof()) return;
        const std::string stamp = qtyOnly ? "lastQtySync" : "lastSync";
        const std::string memo = stamp + "XML";
        const bool failed = webFlag(web, "lRequestFailed");
        if (c.schema().has(stamp) && !failed) c.replace(stamp, Value(now()));
        if (c.schema().has("lastSyncError")) c.replace("lastSyncError", Value(failed));
        if (!c.schema().has(memo)) return;
        const QString kind = webText(web, "cSerializedAs").trimmed().toUpper();
        QString body;
        if (kind == QLatin1String("XML")) {
            QObject* formatter = getXMLFormatter();
            QString response = webText(web, "cXMLSaveResponse");
            if (auto* f = qobject_cast<bkwXMLFormatter*>(formatter); f && f->loadXml(response)) response = f->GetXml();
            body = QStringLiteral("Request:") + kCRLF + kCRLF + webText(web, "cXMLSaveRequest") + kCRLF + kCRLF +
                   kCRLF + QStringLiteral("Response:") + kCRLF + kCRLF + response;
        } else if (kind == QLatin1String("JSON")) {
            body = QStringLiteral("Request:") + kCRLF + kCRLF + QStringLiteral("URL: ") + webText(web, "cRequestURL") +
                   kCRLF + QStringLiteral("Verb: ") + webText(web, "cVerb") + kCRLF + kCRLF +
                   toQ(formatjson(toStd(webText(web, "cRequest")))) + kCRLF + kCRLF + kCRLF +
                   QStringLiteral("Response:") + kCRLF + kCRLF + webText(web, "cResponse");
        } else {
            return;
        }
        const QString head = toQ(formatDateTime(now(), true)) + QStringLiteral(" @ ") + bk::catalog::computerName() +
                             QStringLiteral("[") + bk::catalog::userName() + QStringLiteral("]:") + kCRLF + kCRLF;
        // The memo is shown in forms: no credentials of the request stay in it.
        c.replace(memo, Value(redactSecrets(toStd(head + body))));
    });
}

QString bkwCursorAdapter::unsyncedOnlyCondition() const
{
    if (!m_lUnsyncedOnly) return {};
    QString where = m_cUnsyncedOnlyWhere;
    if (where.isEmpty() && hasField(QStringLiteral("lastSync")) && hasField(QStringLiteral("lastSave"))) {
        // An empty stamp is blank in the native file and null on the server.
        where = isServer() ? QStringLiteral("lastSave IS NULL OR lastSync IS NULL OR lastSync < lastSave")
                           : QStringLiteral("lastSave IS NULL OR lastSave = '' OR lastSync IS NULL OR lastSync = '' "
                                            "OR lastSync < lastSave");
    }
    return where.isEmpty() ? QString() : QStringLiteral("(") + where + QStringLiteral(")");
}

void bkwCursorAdapter::setLUnsyncedOnly(bool on)
{
    guard("lUnsyncedOnly", [&] {
        if (on != m_lUnsyncedOnly && cursor()) cursorClose();
        m_lUnsyncedOnly = on;
    });
}

bool bkwCursorAdapter::preQueryHook()
{
    const QString cond = unsyncedOnlyCondition();
    if (!cond.isEmpty()) m_selectCmd = mergeWhere(m_selectCmd, cond);
    return bkCursorAdapter::preQueryHook();
}

DateTime bkwCursorAdapter::stampAfter(const char* syncField)
{
    DateTime stamp = now();
    CursorPtr c = cursor();
    if (!c || c->eof() || !c->schema().has(syncField)) return stamp;
    const Value synced = c->get(syncField);
    // Stamps are whole seconds of local time: a save in the second of the
    // sync, or after the clock went back, must still come out later.
    if (synced.isDateTime() && !synced.dateTime().isEmpty() && stamp <= synced.dateTime())
        stamp.secs = synced.dateTime().secs + 1;
    return stamp;
}

Value bkwCursorAdapter::saveStamp() { return Value(stampAfter("lastSync")); }

Value bkwCursorAdapter::qtySaveStamp() { return Value(stampAfter("lastQtySync")); }

// ====================================================================== comparisons and keys

bool bkwCursorAdapter::isChanged(const RecordPtr& record)
{
    return guard("isChanged", [&] {
        if (!record) return false;
        Cursor& c = requireCursor();
        if (c.eof()) return true;
        // Read in place: a pull compares every unchanged row this way. Texts
        // are compared without their trailing blanks, so a character cell
        // is read as held, not padded to its width first.
        thread_local FieldNumbers numbers;
        numbers.use(c);
        for (std::size_t k = 0; k < record->size(); ++k) {
            const std::string& name = record->nameAt(k);
            const int i = numbers.at(c, k, name);
            if (i < 0) continue;
            const Value& mine = c.heldValue(c.current(), i);
            const Value& theirs = record->valueAt(k);
            if (sameValue(mine, theirs)) continue;
            traceMsg(QStringLiteral("Property changed: ") + toQ(name) + QStringLiteral("; Existing val: ") +
                         valueText(mine) + QStringLiteral("; New val: ") + valueText(theirs),
                     QStringLiteral("isChanged"));
            return true;
        }
        return false;
    });
}

Value bkwCursorAdapter::getPOSPK(const Value& search, const QString& tag)
{
    return guard("getPOSPK", [&]() -> Value {
        if (!hasField(QStringLiteral("posPK"))) return Value();
        Cursor& c = requireCursor();
        const RecNo was = c.current();
        Value answer(std::string{});
        bool found = false;
        if (search.isNull() || search.isEmpty()) {
            found = !c.eof();
        } else if (!tag.isEmpty()) {
            // The whole key: a seek that stops at the end of the text asked
            // for would take a longer key that begins with it (another row).
            found = search.isText() ? c.seek(Value(upper(alltrim(search.text()))), toStd(tag), 1)
                                    : c.seek(search, toStd(tag));
        } else if (search.isNumeric()) {
            found = c.seek(search, "productNo");
        } else {
            const QString by = settingText("oApp", "cMatchProductsBy", QStringLiteral("Sku"));
            found = c.seek(Value(upper(alltrim(search.toString()))), toStd(by), 1);
        }
        if (found && !c.eof()) answer = Value(rtrim(c.get("posPK").toString()));
        if (was) c.goTo(was);
        return answer;
    });
}

Value bkwCursorAdapter::getWebPK(int64_t pk, bool forceTableRead)
{
    return guard("getWebPK", [&]() -> Value {
        const QString field = cWebKeyField();
        if (pk == 0) pk = getPK();
        if (!isServer() && !forceTableRead) {
            Cursor& c = requireCursor();
            for (RecNo r = 1; r <= c.reccount(); ++r)
                if (c.value(r, "pk").toInt() == pk) return c.value(r, toStd(field));
            return Value(int64_t(0));
        }
        // One read of the stored table, in the adapter's session and, on the
        // server, on its connection. A failed read raises: an answer of 0
        // would send an object to the store without its parent.
        CursorPtr rows = selectStored("select " + toStd(field) + " from " + toStd(getTable()) + " where pk = ?1",
                                      {Value(pk)});
        if (!rows || rows->reccount() == 0) return Value(int64_t(0));
        const Value v = rows->value(1, 0);
        return v.isNull() ? Value(int64_t(0)) : v;
    });
}

CursorPtr bkwCursorAdapter::selectStored(const std::string& sql, const std::vector<Value>& params)
{
    SessionScope scope(workSession());
    if (!isServer()) return connection().select(sql, params);
    if (!serverBackend())
        throw bkRuntimeError(err::InvalidOperation, "No server connection to read " + toStd(getTable()) + ".");
    return serverBackend()->select(sql, params);
}

bkwCursorAdapter::StoredReader bkwCursorAdapter::storedReader(const std::string& sql)
{
    if (!isServer()) {
        SessionScope scope(workSession());
        SqliteDatabase* db = &connection();
        return [db, sql](const std::vector<Value>& params, const StoredRowVisit& visit) {
            db->eachRow(sql, params, visit);
        };
    }
    return [this, sql](const std::vector<Value>& params, const StoredRowVisit& visit) {
        CursorPtr rows = selectStored(sql, params);
        if (!rows) throw bkRuntimeError(err::InvalidOperation, "No rows of " + toStd(getTable()) + " were read.");
        std::vector<Value> row(rows->schema().size());
        for (RecNo r = 1; r <= rows->reccount(); ++r) {
            for (std::size_t i = 0; i < row.size(); ++i) row[i] = rows->value(r, int(i));
            visit(row);
        }
    };
}

int64_t bkwCursorAdapter::getPKByName(const QString& name)
{
    return guard("getPKByName", [&]() -> int64_t {
        if (!hasField(QStringLiteral("name"))) return 0;
        Cursor& c = requireCursor();
        const int width = c.schema()[std::size_t(c.fieldIndex("name"))].width;
        std::string wanted = upper(toStd(name));
        if (width > 0) wanted.resize(std::size_t(width), ' ');
        int64_t hit = 0;
        int hits = 0;
        for (RecNo r : visibleRows()) {
            std::string have = upper(c.value(r, "name").toString());
            if (width > 0) have.resize(std::size_t(width), ' ');
            if (have != wanted) continue;
            ++hits;
            hit = c.value(r, "pk").toInt();
        }
        return hits == 0 ? 0 : (hits == 1 ? hit : -1);
    });
}

QObject* bkwCursorAdapter::getXMLFormatter()
{
    if (!m_oXMLFormatter) m_oXMLFormatter = new bkwXMLFormatter(this);
    return m_oXMLFormatter;
}

void bkwCursorAdapter::addExportExcludeFields()
{
    for (const char* f : {"firstSave", "lastSave", "lastSync", "lastSyncXML", "posPK", "webPK"})
        addExportExcludeField(QString::fromLatin1(f));
}

// ====================================================================== field defaults

void bkwCursorAdapter::afterGetObjectRef(const QString& keyLower, QObject* member)
{
    if (keyLower == QLatin1String("fielddefault") && lIsNewObjRef())
        if (auto* fd = qobject_cast<bkCursorAdapter*>(member))
            fd->setCWhere(QStringLiteral("upper(ltrim(rtrim(\"table\"))) = :forTable"),
                          [&] {
                              Params p;
                              p.set("forTable", Value(upper(alltrim(toStd(getTable())))));
                              return p;
                          }());
    bkCursorAdapter::afterGetObjectRef(keyLower, member);
}

RecordPtr bkwCursorAdapter::appendBlank()
{
    return guard("appendBlank", [&]() -> RecordPtr {
        if (!bkCursorAdapter::appendBlank()) return nullptr;
        applyFieldDefaultRows();
        if (RecordPtr none = droppedAnswer()) return none;
        return getRecord();
    });
}

bool bkwCursorAdapter::KeyCeiling::above(bkCursorAdapter& table, const char* keyColumn, int64_t key)
{
    if (table.isServer()) return false;
    try {
        SqliteDatabase& db = table.connection();
        const std::string name = toStd(table.getTable());
        const uint64_t now = db.tableVersion(name);
        if (now == 0 || version != now) {
            const Value top = db.scalar("SELECT max(" + SqliteBackend::quoteName(keyColumn) + ") FROM " +
                                        SqliteBackend::quoteName(name));
            // A text or fraction among the keys sorts above whole numbers: it says nothing of them.
            if (!top.isNull() && top.kind() != Value::Kind::Integer) {
                *this = KeyCeiling{};
                return false;
            }
            *this = KeyCeiling{now, top.isNull(), top.isNull() ? 0 : top.toInt()};
        }
        return empty || key > highest;
    } catch (const bkRuntimeError&) {
        *this = KeyCeiling{};
        return false;
    }
}

void bkwCursorAdapter::applyFieldDefaultRows()
{
    if (getTable().compare(QLatin1String("fieldDefault"), Qt::CaseInsensitive) == 0) return;
    auto* fd = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("fieldDefault")));
    if (!fd) return;
    CursorPtr rows = fd->cursor();
    if (!rows) {
        fd->query();
        rows = fd->cursor();
    }
    if (!rows) return;
    Cursor& c = requireCursor();
    for (RecNo r = 1; r <= rows->reccount(); ++r) {
        if (rows->isDeleted(r)) continue;
        const std::string field = alltrim(rows->value(r, "field").toString());
        const std::string expr = alltrim(rows->value(r, "value").toString());
        try {
            if (!c.schema().has(field)) throw bkRuntimeError(err::VariableNotFound, "No field " + field);
            Params p;
            p.set("this", QObjectAdapter::wrap(this));
            c.replace(field, evaluate(expr, &p));
        } catch (const std::exception&) {
            AppServices::current().postMessage(QStringLiteral("Invalid default value specified for field: ") +
                                               toQ(field));
        }
    }
}

// ====================================================================== audit

bool bkwCursorAdapter::auditOn() const { return m_lAudit && settingFlag("oApp", "lAudit"); }

bkwAudit* bkwCursorAdapter::audit() { return qobject_cast<bkwAudit*>(getObjectRef(QStringLiteral("audit"))); }

void bkwCursorAdapter::guardedAudit(const char* what, const std::function<void(bkwAudit&)>& write)
{
    try {
        bkwAudit* a = audit();
        if (!a) throw bkRuntimeError(err::InvalidOperation, "no audit writer could be made");
        write(*a);
    } catch (const std::exception& e) {
        AppServices::current().trace(QStringLiteral("Audit ") + QString::fromLatin1(what) + QStringLiteral(" of ") +
                                         getTable() + QStringLiteral(" failed: ") + toQ(e.what()),
                                     m_name + QStringLiteral(".audit"), true, false);
    }
}

void bkwCursorAdapter::storeCurrentRecord()
{
    CursorPtr c = cursor();
    m_oCurrentRecord = (c && !c->eof()) ? c->toRecord() : nullptr;
}

void bkwCursorAdapter::auditReset()
{
    if (!settingFlag("oApp", "lAudit")) return;
    m_lAudited = false;
    // Held only until the row's write: another row or a reread drops it.
    if (auto* a = qobject_cast<bkwAudit*>(QObjectAdapter::objectOf(QObjectAdapter::readProperty(this, "oaudit"))))
        a->dropHeld();
    storeCurrentRecord();
}

void bkwCursorAdapter::auditChanges()
{
    if (!auditOn()) return;
    CursorPtr c = cursor();
    const RecNo r = committingRow() ? committingRow() : (c ? c->current() : 0);
    if (!c || r == 0) return;
    // A change audited before the write (a quantity save) is written with it.
    if (m_lAudited) {
        if (committingRow()) guardedAudit("SAVEQTY", [&](bkwAudit& a) { a.writeHeld(c->value(r, "pk").toInt()); });
        return;
    }
    const RecordPtr now = c->rowRecord(r);
    guardedAudit("SAVE", [&](bkwAudit& a) {
        if (a.save(getTable().toUpper(), m_oCurrentRecord, now)) m_lAudited = true;
    });
}

bool bkwCursorAdapter::rowNeedsOwnLevel()
{
    if (!auditOn()) return false;
    // The writer is made, and its table opened, before the row's level.
    audit();
    return true;
}

void bkwCursorAdapter::BeforeUpdate()
{
    auditChanges();
    bkCursorAdapter::BeforeUpdate();
}

void bkwCursorAdapter::AfterInsert(bool ok)
{
    bkCursorAdapter::AfterInsert(ok);
    if (!ok || !auditOn()) return;
    CursorPtr c = cursor();
    const RecNo r = committingRow() ? committingRow() : (c ? c->current() : 0);
    if (!c || r == 0) return;
    const RecordPtr row = c->rowRecord(r);
    guardedAudit("INSERT", [&](bkwAudit& a) { a.insert(getTable(), c->value(r, "pk").toInt(), row); });
    m_lAudited = true;
}

void bkwCursorAdapter::AfterCursorUpdate(bool ok)
{
    bkCursorAdapter::AfterCursorUpdate(ok);
    auditReset();
}

void bkwCursorAdapter::AfterRecordRefresh()
{
    bkCursorAdapter::AfterRecordRefresh();
    auditReset();
}

void bkwCursorAdapter::AfterCursorRefresh()
{
    bkCursorAdapter::AfterCursorRefresh();
    auditReset();
}

void bkwCursorAdapter::postQueryHook()
{
    bkCursorAdapter::postQueryHook();
    auditReset();
}

void bkwCursorAdapter::recordPointerChanged()
{
    bkCursorAdapter::recordPointerChanged();
    auditReset();
}

bool bkwCursorAdapter::delete_()
{
    return guard("delete", [&] {
        CursorPtr c = cursor();
        if (!auditOn() || !c || c->eof()) return bkCursorAdapter::delete_();
        const RecordPtr row = c->toRecord();
        audit();
        // The DELETE row, the cascade and the row's delete are stored together or not at all.
        CatalogLevel level(CatalogTransactions::of(workSession()));
        guardedAudit("DELETE", [&](bkwAudit& a) { a.delete_(getTable(), row); });
        return level.finish(bkCursorAdapter::delete_());
    });
}

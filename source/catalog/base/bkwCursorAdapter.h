#pragma once

#include "bkCursorAdapter.h"

#include <QPointer>

#include <functional>

class bkwAudit;

// The base of every catalogue table class: the back end and database from
// the application settings, the web key and the sync stamps written after a
// web request (saveSync), the unsynced-only selection, the per-installation
// field defaults, the comparison with a back-office record, key look-ups and
// the audit rows of inserts, saves and deletes.
//
// Settings are read from the application object and the profiles at each
// use (CatalogSettings.h); a subclass names its table with useTable, which
// takes the fields from the registered catalogue declaration.
class bkwCursorAdapter : public bkCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cDBType READ cDBType WRITE setCDBType)
    Q_PROPERTY(QString cWebKeyField READ cWebKeyField WRITE setCWebKeyField)
    Q_PROPERTY(QString cWebKeyProperty READ cWebKeyProperty)
    Q_PROPERTY(QString cUnsyncedOnlyWhere MEMBER m_cUnsyncedOnlyWhere)
    Q_PROPERTY(bool lUnsyncedOnly READ lUnsyncedOnly WRITE setLUnsyncedOnly)
    Q_PROPERTY(bool lAudit MEMBER m_lAudit)
    Q_PROPERTY(bool lAudited READ lAudited)

public:
    explicit bkwCursorAdapter(QObject* parent = nullptr);
    ~bkwCursorAdapter() override;

    // Back end and database from oApp before the framework's creation.
    bool init(const QVariantList& values = {}) override;

    QString cDBType() const { return m_cDBType.toLower(); }
    void setCDBType(const QString& t) { m_cDBType = t; }
    // "webPKC" for every table while the web store's keys are text.
    QString cWebKeyField() const;
    void setCWebKeyField(const QString& f) { m_cWebKeyField = f; }
    QString cWebKeyProperty() const;

    // ---- sync ----
    // Records the outcome of one web request on the current row without a
    // save stamp: the changed row reaches the table when the pointer leaves
    // it or the cursor is written.
    Q_INVOKABLE virtual void saveSync(QObject* web, bool qtyOnly = false);
    Q_INVOKABLE virtual void updateWebKey(QObject* web, bool qtyOnly = false);
    Q_INVOKABLE void updateLastSync(QObject* web, bool qtyOnly = false);

    // Unsynced-only: a condition of its own added to every query; cWhere is
    // left alone. A change closes the cursor.
    bool lUnsyncedOnly() const { return m_lUnsyncedOnly; }
    void setLUnsyncedOnly(bool on);
    // The condition the next query adds while unsynced-only is on.
    QString unsyncedOnlyCondition() const;

    // The stamp a quantity save writes into lastQtySave: now, but at least
    // one second after the row's lastQtySync.
    bk::Value qtySaveStamp();

    // Tests (and a product table's record) stamp with this clock.
    static void setClock(std::function<bk::DateTime()> clock);
    static bk::DateTime now();

    // ---- comparisons and keys ----
    virtual bool isChanged(const bk::RecordPtr& record);
    // Null without a posPK field, "" when nothing is found.
    bk::Value getPOSPK(const bk::Value& search = {}, const QString& tag = {});
    // The web key of the row (0: the current one); 0 when no row has that
    // pk. A read of the stored table that fails is an error of the object.
    bk::Value getWebPK(int64_t pk = 0, bool forceTableRead = false);
    // 0: none, -1: several.
    int64_t getPKByName(const QString& name);
    QObject* getXMLFormatter();

    // ---- audit ----
    bool lAudited() const { return m_lAudited; }
    bk::RecordPtr oCurrentRecord() const { return m_oCurrentRecord; }
    bool auditOn() const;
    void auditChanges();
    void auditReset();
    void storeCurrentRecord();
    bkwAudit* audit();

    bool delete_() override;
    bk::RecordPtr appendBlank() override;

    void BeforeUpdate() override;
    void AfterInsert(bool ok) override;
    void AfterCursorUpdate(bool ok) override;
    void AfterRecordRefresh() override;
    void AfterCursorRefresh() override;

protected:
    // The table of the declaration: table, alias (when none is set), select
    // of all rows, cursor schema and updatable fields.
    void useTable(const QString& table);
    bool hasField(const QString& name) const;
    // One read of the stored table with bound values, in the adapter's
    // session and, on the server, on its connection; a failure raises.
    bk::CursorPtr selectStored(const std::string& sql, const std::vector<bk::Value>& params);
    // The same read for one that runs at every move, made once for an
    // operation that repeats it with other values: each call hands each
    // row's values, in the select's column order, to visit. On the native
    // file the connection is looked up once and the statement stays prepared.
    using StoredRowVisit = std::function<void(const std::vector<bk::Value>&)>;
    using StoredReader = std::function<void(const std::vector<bk::Value>&, const StoredRowVisit&)>;
    StoredReader storedReader(const std::string& sql);

    bool preQueryHook() override;
    void postQueryHook() override;
    QString buildConnectionString() override;
    void addExportExcludeFields() override;
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    void recordPointerChanged() override;
    bk::Value saveStamp() override;
    // While auditing: a row and its audit row go into one level.
    bool rowNeedsOwnLevel() override;
    QString classLibrary() const override { return QStringLiteral("bkwData"); }

    // The highest value of a key column of a table of the catalogue file,
    // read again only when the table's rows may have changed: a key above
    // it has no rows there.
    struct KeyCeiling {
        uint64_t version = 0; // the table's version it was read at; 0: not known
        bool empty = true;
        int64_t highest = 0;
        // Whether no row of the table holds key or a higher one in
        // keyColumn; false when that cannot be told (a server, a failed read).
        bool above(bkCursorAdapter& table, const char* keyColumn, int64_t key);
    };

    // The rows of fieldDefault for this table, applied to the current row.
    void applyFieldDefaultRows();
    // Runs an audit write; a failure is traced and the table operation goes on.
    void guardedAudit(const char* what, const std::function<void(bkwAudit&)>& write);

    QString m_cWebKeyField = QStringLiteral("webPK");
    QString m_cUnsyncedOnlyWhere;
    bool m_lUnsyncedOnly = false;
    bool m_lAudit = true;
    bool m_lAudited = false;
    bk::RecordPtr m_oCurrentRecord;
    QPointer<QObject> m_oXMLFormatter;

private:
    bk::DateTime stampAfter(const char* syncField);
    bk::Value rowValue(const QString& field);
};
